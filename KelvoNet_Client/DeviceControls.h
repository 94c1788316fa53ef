// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <Devices/BaseDeviceProperties.h>
#include <KelvoDriver/KelvoListener.h>

#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QSlider;
QT_END_NAMESPACE

namespace Velmar {
namespace Commissioning {
class PlantSession;
}

namespace Tester {

/**
 * The operations of one project device, as controls that send through a live
 * gateway session: on/off and a level slider for lights and dimmers, up/stop/down
 * for shutters, a set-point and a mode for zones and air conditioners, on/off,
 * volume and source for amplifiers, the device's scenario, and an energy meter's
 * power and totals.
 *
 * The controls show the device's live state as the session reports it; showing a
 * state never sends anything. A command the session refuses leaves its message in
 * the widget. While the session is offline the controls are disabled.
 *
 * The widget copies what it needs of the device's properties, so the project may
 * change while it is shown; the session must outlive it or be deleted with it.
 */
class DeviceControls : public QWidget, public KelvoDriver::KelvoListener
{
    Q_OBJECT

public:
    DeviceControls(Commissioning::PlantSession* session, int deviceId,
                   const Devices::BaseDeviceProperties& device, QWidget* parent = nullptr);
    ~DeviceControls() override;

    int deviceId() const { return m_deviceId; }
    /** The message of the last refused command; empty once a command went through. */
    QString lastError() const { return m_lastError; }

    /** Carries out @p command as the controls do; false, with the message shown, when refused. */
    bool send(const QVariantMap& command);

    void
    loadManagementMessageReceived(const KelvoDriver::OpenDriver* driver,
                                  const KelvoDriver::UserMessages::LoadManagementMessage& message,
                                  const KelvoDriver::Message& source, bool monitor) override;

signals:
    /** The session refused a command; @p message says why. */
    void commandRefused(const QString& message);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildControls(const Devices::BaseDeviceProperties& device);
    void sendAndShow(const QVariantMap& command);
    void showState();
    void showOnline(bool online);
    void askTotals();
    void retranslate();
    /** Adds a row of @p widget named @p name (untranslated) to @p form. */
    void addRow(QFormLayout* form, const char* name, QWidget* widget);
    static QString modeText(const QString& mode);
    QString stateText(const QVariantMap& state) const;
    void setStateText(const QString& text);
    QString unitText() const;

    QPointer<Commissioning::PlantSession> m_session;
    int m_deviceId;
    QStringList m_keys;
    QString m_description;
    QString m_meterWhere;
    QString m_meterUnit;
    int m_scenario = -1;
    /** The mode words the mode box offers, in its order. */
    QStringList m_modes;
    QString m_lastError;

    QWidget* m_controls = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_onButton = nullptr;
    QPushButton* m_offButton = nullptr;
    QSlider* m_level = nullptr;
    QLabel* m_levelText = nullptr;
    QPushButton* m_upButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QPushButton* m_downButton = nullptr;
    QDoubleSpinBox* m_setpoint = nullptr;
    QPushButton* m_setpointButton = nullptr;
    QComboBox* m_mode = nullptr;
    QSlider* m_volume = nullptr;
    QLabel* m_volumeText = nullptr;
    QComboBox* m_source = nullptr;
    QPushButton* m_scenarioButton = nullptr;
    QLabel* m_power = nullptr;
    QPushButton* m_totalsButton = nullptr;
    QLabel* m_dayTotal = nullptr;
    QLabel* m_monthTotal = nullptr;
    /** The labels of the rows, with their untranslated texts. */
    QList<QPair<QLabel*, const char*>> m_rowLabels;
};

} // namespace Tester
} // namespace Velmar
