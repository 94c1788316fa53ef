// SPDX-License-Identifier: BSD-3-Clause
#include "AddressEditor.h"

#include <Devices/AddressVerification/AddressVerifier.h>
#include <Devices/ConfigUtilities.h>
#include <Devices/Utilities.h>

#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace Velmar {
namespace Tester {

using Devices::ConfigUtilities;
using Devices::DeviceAddress;
using Devices::AddressVerification::AddressVerifier;

namespace {

// Selects which text conversion partText applies to a value; PartInterface is also the fallback
// for any number outside the first three.
enum Part { PartArea, PartPoint, PartLevel, PartInterface };

// Without rules an area is still a number a frame can carry.
const int FREE_AREA_MAX = 2047;

// Only the shown text comes from here; fillBox stores the raw value as item data, and onPartChosen
// reads that data back rather than the text.
QString partText(int part, int value)
{
    switch (part) {
    case PartArea:
        return Devices::Utilities::areaIdToString(value);
    case PartPoint:
        return Devices::Utilities::pointIdToString(value);
    case PartLevel:
        return ConfigUtilities::levelToString(value);
    default:
        return Devices::Utilities::interfaceToString(value);
    }
}

} // namespace

AddressEditor::AddressEditor(QWidget* parent)
    : QWidget(parent)
    , m_address(DeviceAddress::empty())
    , m_area(new QComboBox(this))
    , m_point(new QComboBox(this))
    , m_level(new QComboBox(this))
    , m_interface(new QComboBox(this))
    , m_areaNumber(new QSpinBox(this))
    , m_areaLabel(new QLabel(this))
    , m_pointLabel(new QLabel(this))
    , m_levelLabel(new QLabel(this))
    , m_interfaceLabel(new QLabel(this))
{
    m_area->setObjectName(QStringLiteral("areaBox"));
    m_point->setObjectName(QStringLiteral("pointBox"));
    m_level->setObjectName(QStringLiteral("levelBox"));
    m_interface->setObjectName(QStringLiteral("interfaceBox"));
    m_areaNumber->setObjectName(QStringLiteral("areaNumber"));
    // The spin box only reaches 0..FREE_AREA_MAX, so fill clamps a larger stored area to show it;
    // for example, 3000 shows as 2047.
    m_areaNumber->setRange(0, FREE_AREA_MAX);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // One part a row: a level's name is long, and the pane is narrow.
    layout->addWidget(m_areaLabel, 0, 0);
    layout->addWidget(m_area, 0, 1);
    // The spin box shares the area box's cell. fill shows the combo only when the type lists
    // areas, and the spin box only when it does not, so the two never show together.
    layout->addWidget(m_areaNumber, 0, 1);
    layout->addWidget(m_pointLabel, 1, 0);
    layout->addWidget(m_point, 1, 1);
    layout->addWidget(m_levelLabel, 2, 0);
    layout->addWidget(m_level, 2, 1);
    layout->addWidget(m_interfaceLabel, 3, 0);
    layout->addWidget(m_interface, 3, 1);
    layout->setColumnStretch(1, 1);
    for (QComboBox* box : {m_area, m_point, m_level, m_interface}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(4);
        // activated fires only for a user's pick, not for fill's setCurrentIndex calls. Even so,
        // onPartChosen also checks m_filling.
        connect(box, QOverload<int>::of(&QComboBox::activated), this, &AddressEditor::onPartChosen);
    }
    connect(m_areaNumber, &QSpinBox::editingFinished, this, &AddressEditor::onPartChosen);
    // The labels get their text before fill decides which rows are visible.
    retranslate();
    fill();
}

// Nothing is emitted because fill changes the boxes through code only. The only paths into
// onPartChosen are activated and editingFinished.
void AddressEditor::setAddress(const DeviceAddress& address, Devices::AddressType type)
{
    m_address = address;
    m_type = type;
    fill();
}

// With an empty list, the box and its label are hidden and nothing is selected. With values {1, 2,
// 3} and current 7, a red "7 (not allowed)" item holding 7 goes in at row 0 and is selected, which
// moves the allowed values to rows 1 to 3.
void AddressEditor::fillBox(QComboBox* box, QLabel* label, const QList<int>& values, int current,
                            int part)
{
    box->clear();
    for (int value : values)
        box->addItem(partText(part, value), value);
    int row = values.indexOf(current);
    if (row < 0 && !values.isEmpty()) {
        // Shown as it is, so that the user sees what the file holds, but marked.
        box->insertItem(0, tr("%1 (not allowed)").arg(partText(part, current)), current);
        box->setItemData(0, QColor(Qt::red), Qt::ForegroundRole);
        row = 0;
    }
    box->setCurrentIndex(row);
    box->setVisible(!values.isEmpty());
    label->setVisible(!values.isEmpty());
}

void AddressEditor::fill()
{
    m_filling = true;
    QList<int> areas;
    AddressVerifier::areaIdValues(m_type, areas);
    // A typed area number is only for a type that has rules but lists no areas. AddressTypeNone
    // gets neither the list nor the number.
    const bool free = areas.isEmpty() && m_type != Devices::AddressTypeNone;
    fillBox(m_area, m_areaLabel, areas, m_address.areaId(), PartArea);
    m_areaNumber->setVisible(free);
    // The value is kept in range even while the spin box is hidden. A stored area of -1 shows as
    // 0.
    m_areaNumber->setValue(qBound(0, m_address.areaId(), FREE_AREA_MAX));
    // fillBox hid the area label because the list was empty, so the plain number needs the label
    // shown again.
    if (free)
        m_areaLabel->setVisible(true);
    QList<int> points;
    // Points and levels are listed for the address's current area. They are filled after the area
    // so that they follow an area just chosen.
    AddressVerifier::pointIdValues(m_type, points, m_address.areaId());
    fillBox(m_point, m_pointLabel, points, m_address.pointId(), PartPoint);
    QList<int> levels;
    AddressVerifier::levelValues(m_type, levels, m_address.areaId());
    fillBox(m_level, m_levelLabel, levels, m_address.level(), PartLevel);
    QList<int> interfaces;
    AddressVerifier::interfaceValues(m_type, interfaces);
    fillBox(m_interface, m_interfaceLabel, interfaces, m_address.interface(), PartInterface);
    // Without a local bus the interface means nothing.
    m_interface->setEnabled(levels.isEmpty()
                            || m_address.level() != DeviceAddress::LEVEL_PRIVATE_RISER);
    m_filling = false;
}

void AddressEditor::onPartChosen()
{
    // fill rebuilds the boxes, and a choice seen during that rebuild would be taken as the user's.
    if (m_filling)
        return;
    // An empty box keeps the address's current value for its part, so hidden parts never change.
    const auto valueOf = [](const QComboBox* box, int fallback) {
        return box->count() > 0 ? box->currentData().toInt() : fallback;
    };
    // This is the same rule fill uses to show the spin box, so the area is read from whichever
    // widget is visible.
    const int area = m_area->count() == 0 && m_type != Devices::AddressTypeNone
                         ? m_areaNumber->value()
                         : valueOf(m_area, m_address.areaId());
    // pul and groups have no widget here and carry over unchanged.
    DeviceAddress chosen(
        area, valueOf(m_point, m_address.pointId()), valueOf(m_level, m_address.level()),
        valueOf(m_interface, m_address.interface()), m_address.pul(), m_address.groups());
    // Another area may allow other points and levels: the nearest allowed ones are taken.
    QList<int> areas;
    AddressVerifier::areaIdValues(m_type, areas);
    // Only a type with listed areas is passed through validate. A free type keeps the number
    // exactly as typed.
    if (!areas.isEmpty())
        chosen = AddressVerifier::validate(chosen, m_type);
    // Re-picking the shown entry, or a choice that validate turns back into the current address,
    // emits nothing and refills nothing.
    if (chosen == m_address)
        return;
    m_address = chosen;
    // The refill runs before the signal, so a listener that reads the boxes sees the lists for the
    // new area.
    fill();
    emit addressEdited(chosen);
}

void AddressEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The item texts, including "not allowed", are built in fill, so the lists must be rebuilt
        // after a language change.
        fill();
    }
    QWidget::changeEvent(event);
}

void AddressEditor::retranslate()
{
    m_areaLabel->setText(tr("Area"));
    m_pointLabel->setText(tr("Point"));
    m_levelLabel->setText(tr("Level"));
    m_interfaceLabel->setText(tr("Interface"));
}

} // namespace Tester
} // namespace Velmar
