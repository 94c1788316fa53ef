// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <Devices/BaseDeviceProperties.h>
#include <KelvoDriver/KelvoListener.h>
#include <KelvoDriver/Message.h>

#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
namespace QtCharts {
class QChartView;
}
QT_END_NAMESPACE

namespace Velmar {
namespace KelvoDriver {
class OpenDriver;
}

namespace Tester {

/**
 * An energy meter's consumption at a glance: "Day" asks the meter for the hours of
 * the chosen day, "Month" for the days of its month, through the driver's energy
 * requests; the answer arrives as a burst of frames, whose progress a bar shows, and
 * is drawn as bars in the unit of the meter's properties. "Export CSV…" saves the
 * values drawn.
 *
 * The chart copies what it needs of the meter's properties, so the project may
 * change while it is shown. It listens to the driver while it lives; the buttons
 * are enabled while the driver's command connection is up.
 */
class EnergyChart : public QWidget, public KelvoDriver::KelvoListener
{
    Q_OBJECT

public:
    enum Series { NoSeries, DaySeries, MonthSeries };

    /** The longest wait for a whole series, in milliseconds. */
    static const int SERIES_TIMEOUT = 30000;

    /** For @p meter, an energy meter of the project, asked through @p driver. */
    EnergyChart(KelvoDriver::OpenDriver* driver, const Devices::BaseDeviceProperties& meter,
                QWidget* parent = nullptr);
    ~EnergyChart() override;

    /** Asks for the hours of @p day; false, with the reason shown, when offline. */
    bool requestDay(const QDate& day);
    /** Asks for the days of the month of @p day; false, with the reason shown, when offline. */
    bool requestMonth(const QDate& day);

    /** The series drawn: NoSeries until one has arrived whole. */
    Series series() const { return m_series; }
    /** The day or month the series drawn is about. */
    QDate seriesDate() const { return m_seriesDate; }
    /** The values drawn, one per bar: 24 hours, or the days of the month. */
    QList<int> values() const { return m_values; }
    /** The meter's unit, as the project gives it ("kW", "m³"…). */
    QString unit() const { return m_unit; }
    /** Whether a request waits for its answer. */
    bool isWaiting() const { return m_waiting != NoSeries; }

    /** The values drawn as CSV: a header, then one line per hour or day. */
    QByteArray csv() const;
    /**
     * Writes csv() to @p path through OutputFile (a new file is its owner's alone,
     * never written through a link); false with a translated message otherwise.
     */
    bool exportCsv(const QString& path, QString* errorMessage) const;

    void authenticated(const KelvoDriver::Driver* driver, bool monitor) override;
    void disconnected(const KelvoDriver::Driver* driver, bool monitor) override;
    void messageReceived(const KelvoDriver::Driver* driver, const KelvoDriver::Message& message,
                         const KelvoDriver::Message& source, bool monitor) override;
    void communicationError(const KelvoDriver::Driver* driver, bool monitor,
                            const KelvoDriver::Error& error) override;
    void connectionError(const KelvoDriver::Driver* driver, bool monitor,
                         const KelvoDriver::Error& error) override;
    void
    loadManagementMessageReceived(const KelvoDriver::OpenDriver* driver,
                                  const KelvoDriver::UserMessages::LoadManagementMessage& message,
                                  const KelvoDriver::Message& source, bool monitor) override;
    void receivedDataProgress(const KelvoDriver::OpenDriver* driver,
                              KelvoDriver::KelvoEnums::SystemType system,
                              KelvoDriver::KelvoEnums::DimensionType dimension,
                              const QString& where, double start, double received, double expected,
                              int reserved) override;

signals:
    /** A whole series arrived and is drawn. */
    void seriesReceived();
    /** A request failed: refused, timed out or cut off; @p message says why. */
    void requestFailed(const QString& message);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool request(Series series, const QDate& day);
    void draw();
    void fail(const QString& message);
    void showMessage(const QString& message);
    void setOnline(bool online);
    void updateButtons();
    void retranslate();
    void exportWithDialog();
    bool isOurs(const QString& where, KelvoDriver::KelvoEnums::DimensionType dimension) const;

    QPointer<KelvoDriver::OpenDriver> m_driver;
    QString m_where;
    QString m_description;
    QString m_unit;

    bool m_online = false;
    Series m_waiting = NoSeries;
    QDate m_waitingDate;
    /** Whether a frame of the series asked for has arrived. */
    bool m_answered = false;
    KelvoDriver::Message m_request;
    Series m_series = NoSeries;
    QDate m_seriesDate;
    QList<int> m_values;

    QDateEdit* m_dateEdit = nullptr;
    QPushButton* m_dayButton = nullptr;
    QPushButton* m_monthButton = nullptr;
    QPushButton* m_exportButton = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_message = nullptr;
    QtCharts::QChartView* m_view = nullptr;
    QTimer* m_timeout = nullptr;
};

} // namespace Tester
} // namespace Velmar
