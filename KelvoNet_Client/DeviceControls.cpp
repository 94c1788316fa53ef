// SPDX-License-Identifier: BSD-3-Clause
#include "DeviceControls.h"

#include <Commissioning/DeviceCommand.h>
#include <Commissioning/LiveState.h>
#include <Commissioning/PlantSession.h>
#include <Commissioning/StateQuery.h>
#include <Devices/Configuration.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/ScenarioDeviceProperties.h>
#include <Devices/StringConsts.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <KelvoDriver/OpenDriver.h>
#include <KelvoDriver/UserMessages/LoadManagementMessage.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

using Velmar::Devices::BaseDeviceProperties;
using Velmar::KelvoDriver::UserMessages::LoadManagementMessage;

namespace Velmar {
namespace Tester {

namespace {

// A set-point box reaches past any zone's limits, so that a value the zone refuses
// can still be entered and its refusal read.
const double SETPOINT_LOWEST = 3.0;
// buildControls widens these limits when a zone's own range reaches further. The lowest limit
// takes the minimum and the highest takes the maximum.
const double SETPOINT_HIGHEST = 40.0;
// The volume slider runs from 0 to this value, and its text width is measured on "31".
const int MAX_VOLUME = 31;

// The text format is plain, so a description or a gateway value is never read as rich text.
QLabel* plainLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* button(QWidget* parent, const char* name)
{
    auto* made = new QPushButton(parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

// The page step is a tenth of the range: 10 for a maximum of 100, 3 for 31. qMax keeps it at 1 for
// any maximum below 10.
QSlider* slider(QWidget* parent, const char* name, int maximum)
{
    auto* made = new QSlider(Qt::Horizontal, parent);
    made->setObjectName(QLatin1String(name));
    made->setRange(0, maximum);
    made->setPageStep(qMax(1, maximum / 10));
    return made;
}

} // namespace

// m_keys decides which rows buildControls makes. The description is copied, so the title does not
// depend on the device object after construction.
DeviceControls::DeviceControls(Commissioning::PlantSession* session, int deviceId,
                               const BaseDeviceProperties& device, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_deviceId(deviceId)
    , m_keys(Commissioning::DeviceCommand::keys(device))
    , m_description(device.description())
{
    m_title = plainLabel(this, "deviceTitle");
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setText(m_description);
    m_state = plainLabel(this, "stateLabel");
    m_state->setWordWrap(true);
    m_error = plainLabel(this, "errorLabel");
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    // The error line stays hidden until send fails, and send hides it again after a success.
    m_error->setVisible(false);

    m_controls = new QWidget(this);
    m_controls->setObjectName(QStringLiteral("controls"));
    // buildControls has to run before the session hook-up, because it sets m_meterWhere, which
    // decides whether the listener is registered.
    buildControls(device);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_state);
    layout->addWidget(m_controls);
    layout->addWidget(m_error);
    layout->addStretch();

    if (m_session) {
        // stateChanged carries a device id, and only this device's id leads to a repaint.
        connect(m_session.data(), &Commissioning::PlantSession::stateChanged, this, [this](int id) {
            if (id == m_deviceId)
                showState();
        });
        connect(m_session.data(), &Commissioning::PlantSession::online, this,
                [this] { showOnline(true); });
        connect(m_session.data(), &Commissioning::PlantSession::offline, this,
                [this] { showOnline(false); });
        // The widget registers as a driver listener only when buildControls found a meter where.
        // Without it, loadManagementMessageReceived would have nothing to match.
        if (!m_meterWhere.isEmpty() && m_session->driver())
            m_session->driver()->registerListener(static_cast<KelvoDriver::KelvoListener*>(this));
    }
    // retranslate sets all texts and either shows the state or "Not connected". showOnline then
    // enables or disables the controls to match.
    retranslate();
    showState();
    showOnline(m_session && m_session->isOnline());
}

// Unregistering happens while the session and its driver are still there, so the driver keeps no
// pointer to this widget. m_session is a QPointer, and a session already gone skips this.
DeviceControls::~DeviceControls()
{
    if (m_session && m_session->driver())
        m_session->driver()->unregisterListener(static_cast<KelvoDriver::KelvoListener*>(this));
}

// The label is created without text. retranslate fills it from the untranslated name kept here,
// which QT_TR_NOOP marks for translation.
void DeviceControls::addRow(QFormLayout* form, const char* name, QWidget* widget)
{
    auto* label = new QLabel(m_controls);
    label->setBuddy(widget);
    // Only the char pointer is stored, so each name must be a string literal, as the QT_TR_NOOP
    // arguments are.
    m_rowLabels.append(qMakePair(label, name));
    form->addRow(label, widget);
}

void DeviceControls::buildControls(const BaseDeviceProperties& device)
{
    auto* form = new QFormLayout(m_controls);
    form->setContentsMargins(0, 0, 0, 0);

    // Each block below runs only for a key the device supports. Otherwise its widget pointers stay
    // null, and showState and retranslate test those pointers before use.
    if (m_keys.contains(QLatin1String("on"))) {
        auto* row = new QWidget(m_controls);
        auto* buttons = new QHBoxLayout(row);
        buttons->setContentsMargins(0, 0, 0, 0);
        m_onButton = button(row, "onButton");
        m_offButton = button(row, "offButton");
        // The buttons are checkable so that showState can mark which state the gateway reports.
        m_onButton->setCheckable(true);
        m_offButton->setCheckable(true);
        buttons->addWidget(m_onButton);
        buttons->addWidget(m_offButton);
        buttons->addStretch();
        addRow(form, QT_TR_NOOP("Switch"), row);
        // A click asks; the checked button follows the state the gateway reports.
        connect(m_onButton, &QPushButton::clicked, this, [this] {
            sendAndShow({{QStringLiteral("on"), true}});
        });
        connect(m_offButton, &QPushButton::clicked, this, [this] {
            sendAndShow({{QStringLiteral("on"), false}});
        });
    }
    if (m_keys.contains(QLatin1String("level"))) {
        auto* row = new QWidget(m_controls);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // The slider runs from 0 to 100 percent.
        m_level = slider(row, "levelSlider", 100);
        m_levelText = plainLabel(row, "levelText");
        m_levelText->setMinimumWidth(
            m_levelText->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
        line->addWidget(m_level, 1);
        line->addWidget(m_levelText);
        addRow(form, QT_TR_NOOP("Level"), row);
        // During a drag only the text follows; the release sends the final value once. For
        // example, dragging from 20 to 80 sends only 80. Keys, page steps and clicks send every
        // change.
        connect(m_level, &QSlider::valueChanged, this, [this](int value) {
            m_levelText->setText(QStringLiteral("%1 %").arg(value));
            if (!m_level->isSliderDown())
                send({{QStringLiteral("level"), value}});
        });
        // This sends the value where the drag ended, which valueChanged skipped while the slider
        // was held down.
        connect(m_level, &QSlider::sliderReleased, this, [this] {
            send({{QStringLiteral("level"), m_level->value()}});
        });
    }
    if (m_keys.contains(QLatin1String("position"))) {
        auto* row = new QWidget(m_controls);
        auto* buttons = new QHBoxLayout(row);
        buttons->setContentsMargins(0, 0, 0, 0);
        m_upButton = button(row, "upButton");
        m_stopButton = button(row, "stopButton");
        m_downButton = button(row, "downButton");
        for (QPushButton* b : {m_upButton, m_stopButton, m_downButton}) {
            b->setCheckable(true);
            buttons->addWidget(b);
        }
        buttons->addStretch();
        addRow(form, QT_TR_NOOP("Move"), row);
        // Each word is sent as the position value, and showState compares the reported position
        // with these same words.
        const QList<QPair<QPushButton*, QString>> moves{{m_upButton, QStringLiteral("up")},
                                                        {m_stopButton, QStringLiteral("stop")},
                                                        {m_downButton, QStringLiteral("down")}};
        for (const auto& move : moves) {
            // The word is copied into the lambda, so it outlives the loop.
            const QString word = move.second;
            connect(move.first, &QPushButton::clicked, this, [this, word] {
                sendAndShow({{QStringLiteral("position"), word}});
            });
        }
    }
    if (m_keys.contains(QLatin1String("setpoint"))) {
        double lowest = SETPOINT_LOWEST;
        double highest = SETPOINT_HIGHEST;
        double step = 0.5;
        if (device.objectType() == BaseDeviceProperties::ObjectTypeThermoregulation) {
            const auto& zone
                = static_cast<const Devices::ThermoregulationDeviceProperties&>(device);
            // For example, a zone of 5 to 35 keeps 3 to 40, while a zone of 0 to 45 widens the box
            // to 0 to 45.
            lowest = qMin(lowest, zone.minTemperature());
            highest = qMax(highest, zone.maxTemperature());
            // A zone step of zero or less keeps the default step of 0.5.
            if (zone.step() > 0)
                step = zone.step();
        }
        auto* row = new QWidget(m_controls);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        m_setpoint = new QDoubleSpinBox(row);
        m_setpoint->setObjectName(QStringLiteral("setpointBox"));
        m_setpoint->setDecimals(1);
        m_setpoint->setRange(lowest, highest);
        m_setpoint->setSingleStep(step);
        m_setpoint->setSuffix(QStringLiteral(" °C"));
        // The box shows 20.0 until a reported setpoint replaces it.
        m_setpoint->setValue(20.0);
        m_setpointButton = button(row, "setpointButton");
        line->addWidget(m_setpoint);
        line->addWidget(m_setpointButton);
        line->addStretch();
        addRow(form, QT_TR_NOOP("Set point"), row);
        // Only the Set button sends, so stepping through values sends nothing.
        connect(m_setpointButton, &QPushButton::clicked, this, [this] {
            send({{QStringLiteral("setpoint"), m_setpoint->value()}});
        });
    }
    if (m_keys.contains(QLatin1String("mode"))) {
        m_mode = new QComboBox(m_controls);
        m_mode->setObjectName(QStringLiteral("modeBox"));
        // An air conditioner offers "off" plus the names of its own modes. A mode with no name is
        // dropped, and a repeated name is listed once.
        if (device.objectType() == BaseDeviceProperties::ObjectTypeThermoregulation
            && device.deviceGroup() == BaseDeviceProperties::GroupThermoregulation
            && (device.deviceType() == BaseDeviceProperties::TypeAirConditioningBasic
                || device.deviceType() == BaseDeviceProperties::TypeAirConditioningAdvanced)) {
            const auto& conditioner
                = static_cast<const Devices::ThermoregulationDeviceProperties&>(device);
            m_modes << QStringLiteral("off");
            for (const auto mode : conditioner.airConditioningModes()) {
                const QString word = Commissioning::LiveState::airConditionerModeName(int(mode));
                if (!word.isEmpty() && !m_modes.contains(word))
                    m_modes << word;
            }
        } else {
            // "manual" is what a set-point gives.
            m_modes << QStringLiteral("automatic") << QStringLiteral("off")
                    << QStringLiteral("protection");
        }
        for (const QString& mode : qAsConst(m_modes))
            m_mode->addItem(QString(), mode);
        // Nothing is selected until showState finds a reported mode in m_modes.
        m_mode->setCurrentIndex(-1);
        addRow(form, QT_TR_NOOP("Mode"), m_mode);
        // The English word kept as item data is what gets sent. The item text is only its
        // translation.
        connect(m_mode, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
            sendAndShow({{QStringLiteral("mode"), m_mode->itemData(index).toString()}});
        });
    }
    if (m_keys.contains(QLatin1String("volume"))) {
        auto* row = new QWidget(m_controls);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        m_volume = slider(row, "volumeSlider", MAX_VOLUME);
        m_volumeText = plainLabel(row, "volumeText");
        m_volumeText->setMinimumWidth(
            m_volumeText->fontMetrics().horizontalAdvance(QStringLiteral("31")));
        line->addWidget(m_volume, 1);
        line->addWidget(m_volumeText);
        addRow(form, QT_TR_NOOP("Volume"), row);
        connect(m_volume, &QSlider::valueChanged, this, [this](int value) {
            m_volumeText->setText(QString::number(value));
            if (!m_volume->isSliderDown())
                send({{QStringLiteral("volume"), value}});
        });
        connect(m_volume, &QSlider::sliderReleased, this, [this] {
            send({{QStringLiteral("volume"), m_volume->value()}});
        });
    }
    if (m_keys.contains(QLatin1String("source"))) {
        m_source = new QComboBox(m_controls);
        m_source->setObjectName(QStringLiteral("sourceBox"));
        // The list offers the larger of the two source limits, numbered from 1. For example,
        // limits of 4 and 8 give sources 1 to 8.
        const int sources = qMax(Devices::Configuration::MAX_MONOCHANNEL_SOURCES,
                                 Devices::Configuration::MAX_MULTICHANNEL_SOURCES);
        for (int source = 1; source <= sources; ++source)
            m_source->addItem(QString::number(source), source);
        // The gateway never reports the source: the first stands in, sent only when picked.
        m_source->setCurrentIndex(0);
        addRow(form, QT_TR_NOOP("Source"), m_source);
        connect(m_source, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
            send({{QStringLiteral("source"), m_source->itemData(index).toInt()}});
        });
    }
    if (m_keys.contains(QLatin1String("scenario"))
        && device.objectType() == BaseDeviceProperties::ObjectTypeScenario) {
        const auto& scenario = static_cast<const Devices::ScenarioDeviceProperties&>(device);
        // A ScenarioPlus device takes its level as the number to run, and any other takes its
        // scenario number. The number is fixed when the controls are built.
        m_scenario = device.deviceType() == BaseDeviceProperties::TypeScenarioPlus
                         ? scenario.level()
                         : scenario.scenarioNumber();
        m_scenarioButton = button(m_controls, "scenarioButton");
        addRow(form, QT_TR_NOOP("Scenario"), m_scenarioButton);
        connect(m_scenarioButton, &QPushButton::clicked, this, [this] {
            send({{QStringLiteral("scenario"), m_scenario}});
        });
    }
    if (device.objectType() == BaseDeviceProperties::ObjectTypeEnergy) {
        // This where is matched against each load management message in
        // loadManagementMessageReceived.
        m_meterWhere = Commissioning::StateQuery::where(device);
        m_meterUnit = Devices::StringConsts::getMeasurementUnitString(
            static_cast<const Devices::EnergyDeviceProperties&>(device).measurementUnit());
        m_power = plainLabel(m_controls, "powerLabel");
        addRow(form, QT_TR_NOOP("Power"), m_power);
        m_dayTotal = plainLabel(m_controls, "dayTotalLabel");
        addRow(form, QT_TR_NOOP("Today"), m_dayTotal);
        m_monthTotal = plainLabel(m_controls, "monthTotalLabel");
        addRow(form, QT_TR_NOOP("This month"), m_monthTotal);
        m_totalsButton = button(m_controls, "totalsButton");
        // The totals button sits in a row without a label, so addRow and m_rowLabels are not used
        // for it.
        form->addRow(QString(), m_totalsButton);
        connect(m_totalsButton, &QPushButton::clicked, this, [this] { askTotals(); });
    }
}

// send returns true only when there is a session and it accepts the command. The error line then
// shows the refusal, or is cleared and hidden on success.
bool DeviceControls::send(const QVariantMap& command)
{
    QString error;
    // Without a session, command is never called and sent stays false.
    const bool sent = m_session && m_session->command(m_deviceId, command, &error);
    if (!m_session)
        error = tr("The gateway is not connected.");
    m_lastError = sent ? QString() : error;
    m_error->setText(m_lastError);
    m_error->setVisible(!sent);
    // The signal comes last because a listener may delete this widget. sendAndShow relies on that
    // order.
    if (!sent)
        emit commandRefused(m_lastError);
    return sent;
}

void DeviceControls::sendAndShow(const QVariantMap& command)
{
    // A checked button or a chosen mode shows the state the gateway reports, not the wish;
    // whoever hears a refusal may delete the controls.
    const QPointer<DeviceControls> alive(this);
    send(command);
    if (alive)
        showState();
}

// The answers arrive later through loadManagementMessageReceived, which fills the Today and This
// month rows.
void DeviceControls::askTotals()
{
    KelvoDriver::OpenDriver* driver = m_session ? m_session->driver() : nullptr;
    // A driver that is missing or offline, or a meter with no where, requests nothing and shows no
    // error.
    if (!driver || !m_session->isOnline() || m_meterWhere.isEmpty())
        return;
    driver->requestCurrentDayTotal(m_meterWhere);
    driver->requestCurrentMonthTotal(m_meterWhere);
}

void DeviceControls::loadManagementMessageReceived(const KelvoDriver::OpenDriver*,
                                                   const LoadManagementMessage& message,
                                                   const KelvoDriver::Message&, bool)
{
    // Messages for another meter, invalid messages and messages without values are ignored. Only
    // the first value is shown.
    if (!message.valid || message.where != m_meterWhere || message.values.isEmpty())
        return;
    // For example, 12.5 with the unit "kWh" shows "12.5 kWh" in the locale's format. With an empty
    // unit, the trailing space is trimmed away.
    const QString text
        = QStringLiteral("%1 %2").arg(QLocale().toString(message.values.constFirst()), unitText());
    // Any other kind of message leaves both rows unchanged.
    if (message.kind == LoadManagementMessage::KindCurrentDayTotal)
        m_dayTotal->setText(text.trimmed());
    else if (message.kind == LoadManagementMessage::KindCurrentMonthTotal)
        m_monthTotal->setText(text.trimmed());
}

QString DeviceControls::unitText() const
{
    return m_meterUnit;
}

void DeviceControls::showState()
{
    // Without a session, the empty map shows "State unknown".
    const QVariantMap state = m_session ? m_session->state(m_deviceId) : QVariantMap();
    setStateText(stateText(state));

    if (m_onButton) {
        const bool known = state.contains(QStringLiteral("on"));
        const bool on = state.value(QStringLiteral("on")).toBool();
        // With no reported on-state, both buttons are unchecked. This also clears the check that a
        // click itself put on a button.
        m_onButton->setChecked(known && on);
        m_offButton->setChecked(known && !on);
    }
    // A reported level does not move a slider the user is dragging. The blocker keeps the reported
    // value from being sent back as a command.
    if (m_level && state.contains(QStringLiteral("level")) && !m_level->isSliderDown()) {
        const QSignalBlocker blocker(m_level);
        m_level->setValue(state.value(QStringLiteral("level")).toInt());
        m_levelText->setText(QStringLiteral("%1 %").arg(m_level->value()));
    }
    if (m_upButton) {
        // A missing position reads as an empty word, so no button is checked.
        const QString position = state.value(QStringLiteral("position")).toString();
        m_upButton->setChecked(position == QLatin1String("up"));
        m_stopButton->setChecked(position == QLatin1String("stop"));
        m_downButton->setChecked(position == QLatin1String("down"));
    }
    // A setpoint box the user is typing in keeps what is typed.
    if (m_setpoint && state.contains(QStringLiteral("setpoint")) && !m_setpoint->hasFocus()) {
        const QSignalBlocker blocker(m_setpoint);
        m_setpoint->setValue(state.value(QStringLiteral("setpoint")).toDouble());
    }
    if (m_mode) {
        const QSignalBlocker blocker(m_mode);
        // A missing or unknown mode gives index -1, which clears the selection.
        m_mode->setCurrentIndex(m_modes.indexOf(state.value(QStringLiteral("mode")).toString()));
    }
    if (m_volume && state.contains(QStringLiteral("volume")) && !m_volume->isSliderDown()) {
        const QSignalBlocker blocker(m_volume);
        m_volume->setValue(state.value(QStringLiteral("volume")).toInt());
        m_volumeText->setText(QString::number(m_volume->value()));
    }
    // The power row takes its unit from the state, not from m_meterUnit, and is empty while no
    // power is reported.
    if (m_power) {
        m_power->setText(state.contains(QStringLiteral("power")) ? QStringLiteral("%1 %2").arg(
                             QLocale().toString(state.value(QStringLiteral("power")).toDouble()),
                             state.value(QStringLiteral("unit")).toString())
                                                                 : QString());
    }
}

// Each mode word maps to its translated name, and an unknown word is shown unchanged.
QString DeviceControls::modeText(const QString& mode)
{
    if (mode == QLatin1String("automatic"))
        return tr("Automatic");
    if (mode == QLatin1String("off"))
        return tr("Off");
    if (mode == QLatin1String("protection"))
        return tr("Protection");
    if (mode == QLatin1String("manual"))
        return tr("Manual");
    if (mode == QLatin1String("heating"))
        return tr("Heating");
    if (mode == QLatin1String("cooling"))
        return tr("Cooling");
    if (mode == QLatin1String("fan"))
        return tr("Fan");
    if (mode == QLatin1String("dry"))
        return tr("Dry");
    return mode;
}

QString DeviceControls::stateText(const QVariantMap& state) const
{
    // Only an empty map reads as unknown. Otherwise the known keys are joined in a fixed order;
    // for example, on true with level 40 gives "On, level 40 %".
    if (state.isEmpty())
        return tr("State unknown");
    QStringList parts;
    const QLocale locale;
    if (state.contains(QStringLiteral("on")))
        parts << (state.value(QStringLiteral("on")).toBool() ? tr("On") : tr("Off"));
    if (state.contains(QStringLiteral("level")))
        parts << tr("level %1 %").arg(state.value(QStringLiteral("level")).toInt());
    if (state.contains(QStringLiteral("position"))) {
        const QString position = state.value(QStringLiteral("position")).toString();
        // Any position other than up or down, including an empty one, reads as stopped.
        parts << (position == QLatin1String("up")     ? tr("going up")
                  : position == QLatin1String("down") ? tr("going down")
                                                      : tr("stopped"));
    }
    if (state.contains(QStringLiteral("temperature")))
        parts << tr("temperature %1 °C")
                     .arg(locale.toString(state.value(QStringLiteral("temperature")).toDouble(),
                                          'f', 1));
    if (state.contains(QStringLiteral("setpoint")))
        parts << tr("set point %1 °C")
                     .arg(locale.toString(state.value(QStringLiteral("setpoint")).toDouble(), 'f',
                                          1));
    if (state.contains(QStringLiteral("mode")))
        parts << modeText(state.value(QStringLiteral("mode")).toString()).toLower();
    // Locked appears only when it is true; an absent key reads as false.
    if (state.value(QStringLiteral("locked")).toBool())
        parts << tr("locked");
    if (state.contains(QStringLiteral("volume")))
        parts << tr("volume %1").arg(state.value(QStringLiteral("volume")).toInt());
    // A meter's own row shows its power; the line would only repeat it.
    if (state.contains(QStringLiteral("power")) && !m_power)
        parts << tr("power %1 %2")
                     .arg(locale.toString(state.value(QStringLiteral("power")).toDouble()),
                          state.value(QStringLiteral("unit")).toString());
    if (state.contains(QStringLiteral("lux")))
        parts << tr("%1 lx").arg(state.value(QStringLiteral("lux")).toInt());
    if (state.contains(QStringLiteral("presence")))
        parts << (state.value(QStringLiteral("presence")).toBool() ? tr("presence") : tr("nobody"));
    if (state.contains(QStringLiteral("station")))
        parts << tr("station %1").arg(state.value(QStringLiteral("station")).toInt());
    return parts.join(QStringLiteral(", "));
}

// Going offline disables every control and replaces the state text. The title and any error line
// stay as they are.
void DeviceControls::showOnline(bool online)
{
    m_controls->setEnabled(online);
    if (!online)
        setStateText(tr("Not connected"));
    else
        showState();
}

void DeviceControls::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void DeviceControls::retranslate()
{
    for (const auto& row : qAsConst(m_rowLabels))
        row.first->setText(tr(row.second) + QLatin1Char(':'));
    if (m_onButton) {
        m_onButton->setText(tr("On"));
        m_offButton->setText(tr("Off"));
    }
    if (m_upButton) {
        m_upButton->setText(tr("Up"));
        m_stopButton->setText(tr("Stop"));
        m_downButton->setText(tr("Down"));
    }
    if (m_setpointButton)
        m_setpointButton->setText(tr("Set"));
    if (m_mode) {
        for (int i = 0; i < m_modes.size(); ++i)
            m_mode->setItemText(i, modeText(m_modes.at(i)));
    }
    if (m_scenarioButton)
        m_scenarioButton->setText(tr("Run scenario %1").arg(m_scenario));
    if (m_totalsButton)
        m_totalsButton->setText(tr("Ask Totals"));
    // Offline, the text becomes "Not connected", just as showOnline sets it.
    if (m_session && m_session->isOnline())
        showState();
    else
        setStateText(tr("Not connected"));
}

void DeviceControls::setStateText(const QString& text)
{
    // The same line carries both the state summary and "Not connected".
    m_state->setText(text);
    // A meter's state may be all in its rows: no empty line under the title.
    m_state->setVisible(!text.isEmpty());
}

} // namespace Tester
} // namespace Velmar
