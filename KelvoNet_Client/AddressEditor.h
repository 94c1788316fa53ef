// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <Devices/AddressType.h>
#include <Devices/DeviceAddress.h>

#include <QWidget>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QSpinBox;
QT_END_NAMESPACE

namespace Velmar {
namespace Tester {

/**
 * A device address as drop-down lists of the values the address verification allows for
 * its address type (area, point, level, interface), so that no address it would correct can
 * be chosen. Changing one part brings the others to the nearest allowed values. An address
 * that came with a value outside the lists shows it, marked, until another is chosen. A type
 * without rules gets a plain number for its area.
 */
class AddressEditor : public QWidget
{
    Q_OBJECT

public:
    explicit AddressEditor(QWidget* parent = nullptr);

    /** Shows @p address under the rules of @p type, without emitting addressEdited(). */
    void setAddress(const Devices::DeviceAddress& address, Devices::AddressType type);
    Devices::DeviceAddress address() const { return m_address; }

    QComboBox* areaBox() const { return m_area; }
    QComboBox* pointBox() const { return m_point; }
    QComboBox* levelBox() const { return m_level; }
    QComboBox* interfaceBox() const { return m_interface; }
    QSpinBox* areaNumber() const { return m_areaNumber; }

signals:
    /** The user chose @p address. */
    void addressEdited(const Velmar::Devices::DeviceAddress& address);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fill();
    void fillBox(QComboBox* box, QLabel* label, const QList<int>& values, int current, int part);
    void onPartChosen();
    void retranslate();

    Devices::DeviceAddress m_address;
    Devices::AddressType m_type = Devices::AddressTypeNone;
    QComboBox* m_area;
    QComboBox* m_point;
    QComboBox* m_level;
    QComboBox* m_interface;
    QSpinBox* m_areaNumber;
    QLabel* m_areaLabel;
    QLabel* m_pointLabel;
    QLabel* m_levelLabel;
    QLabel* m_interfaceLabel;
    bool m_filling = false;
};

} // namespace Tester
} // namespace Velmar
