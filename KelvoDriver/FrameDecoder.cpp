// SPDX-License-Identifier: BSD-3-Clause
#include "FrameDecoder.h"

#include "UserMessages/AutomationMessage.h"
#include "UserMessages/CenMessage.h"
#include "UserMessages/CenPlusMessage.h"
#include "UserMessages/InterfaceDeviceMessage.h"
#include "UserMessages/LightSensorMessage.h"
#include "UserMessages/LightsMessage.h"
#include "UserMessages/LoadManagementMessage.h"
#include "UserMessages/LoadManagementPartialMessage.h"
#include "UserMessages/PresenceSensorMessage.h"
#include "UserMessages/ScenarioMessage.h"
#include "UserMessages/ScenarioPlusMessage.h"
#include "UserMessages/SoundMessage.h"
#include "UserMessages/TemperatureMessage.h"

#include <QMetaEnum>

using namespace Velmar::KelvoDriver;
using namespace Velmar::KelvoDriver::UserMessages;

namespace Velmar {
namespace KelvoDriver {

namespace {

// One decimal is always shown: 20.5 gives "20.5 °C", 21 gives "21.0 °C".
QString degrees(float value)
{
    return QString::number(double(value), 'f', 1) + QStringLiteral(" °C");
}

QString duration(int tenths)
{
    // Whole minutes print as minutes and anything else as seconds: 1200 gives "2 min", 25 gives
    // "2.5 s"; 0 counts as whole minutes and gives "0 min".
    if (tenths % 600 == 0)
        return QStringLiteral("%1 min").arg(tenths / 600);
    return QString::number(tenths / 10.0) + QStringLiteral(" s");
}

QString joinedNumbers(const QList<int>& values, const QString& separator)
{
    QStringList texts;
    texts.reserve(values.size());
    for (const int value : values)
        texts << QString::number(value);
    // An empty list gives an empty string.
    return texts.join(separator);
}

QString seriesName(int kind)
{
    // Any other kind, non-series kinds included, reads plain "series".
    switch (kind) {
    case LoadManagementMessage::KindMonthPerDay:
        return QStringLiteral("month-per-day series");
    case LoadManagementMessage::KindMonthPerHour:
        return QStringLiteral("month-per-hour series");
    case LoadManagementMessage::KindDayPerHour:
        return QStringLiteral("day-per-hour series");
    default:
        return QStringLiteral("series");
    }
}

QString energyTypeName(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("electricity");
    case 2:
        return QStringLiteral("gas");
    case 3:
        return QStringLiteral("heat");
    case 4:
        return QStringLiteral("water");
    default:
        // Unknown types keep their number, e.g. 7 gives "type 7".
        return QStringLiteral("type %1").arg(type);
    }
}

// "SoundDiffusionNextStation" -> "next station", "AskRDS" -> "ask RDS"; the
// family's own name is left out, the device label already says it.
QString wordsOf(const char* key, const QLatin1String& kind)
{
    static const char* const FAMILIES[]
        = {"SoundDiffusion", "HeatingAdjustment", "Temperature", "Load"};
    // The enum prefix, such as "Command", is cut first; then only the first family in FAMILIES
    // that matches is removed.
    QString name = QString::fromLatin1(key).mid(kind.size());
    for (const char* family : FAMILIES) {
        if (name.startsWith(QLatin1String(family))) {
            name.remove(0, int(qstrlen(family)));
            break;
        }
    }
    // Runs after the family cut: "CommandLoad_OLD_DayPerHour" becomes "_OLD_DayPerHour", then
    // "OldDayPerHour", and finally "old day per hour".
    name.replace(QLatin1String("_OLD_"), QLatin1String("Old"));
    QStringList words;
    QString word;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // An uppercase letter starts a word after a lowercase one, or when a lowercase letter
        // follows it, so a run of capitals stays whole: in "RDSText" the T starts "Text".
        const bool startsWord
            = c.isUpper() && !word.isEmpty()
              && (word.back().isLower() || (i + 1 < name.size() && name.at(i + 1).isLower()));
        if (startsWord) {
            words << word;
            word.clear();
        }
        word += c;
    }
    if (!word.isEmpty())
        words << word;
    for (QString& w : words) {
        // Words whose second letter is lowercase, and single letters, are lowered; acronyms keep
        // their case.
        if (w.size() < 2 || w.at(1).isLower())
            w = w.toLower();
    }
    return words.join(QLatin1Char(' '));
}

// What a frame without a reading asks, from the name of its command or dimension.
QString requestText(const Message& frame)
{
    // Status requests get a fixed text; standard frames are named by their command key and all
    // other frames by their dimension key.
    switch (frame.messageType) {
    case KelvoEnums::MessageStatusRequest:
        return QStringLiteral("status request");
    case KelvoEnums::MessageStandard: {
        const char* key
            = QMetaEnum::fromType<KelvoEnums::CommandType>().valueToKey(frame.commandType);
        // valueToKey returns null for values the enum does not declare; the number is then printed
        // with only its last five decimal digits, so 1234567 prints as "command 34567".
        return key ? wordsOf(key, QLatin1String("Command"))
                   : QStringLiteral("command %1").arg(frame.commandType % 100000);
    }
    default: {
        const char* key
            = QMetaEnum::fromType<KelvoEnums::DimensionType>().valueToKey(frame.dimensionType);
        return key ? wordsOf(key, QLatin1String("Dimension"))
                   : QStringLiteral("dimension %1").arg(frame.dimensionType % 100000);
    }
    }
}

// The load-management commands, which carry no reading: what they ask of a load or meter.
QString loadCommandText(const Message& frame)
{
    // p() reads a parameter by position; a missing one gives the value of a default-constructed
    // entry instead of failing.
    const QList<Utilities::Value<int>> values = frame.parameters();
    const auto p = [&values](int index) { return values.value(index).value; };
    switch (frame.commandType) {
    case KelvoEnums::CommandLoadForceActuator:
        return QStringLiteral("force on");
    case KelvoEnums::CommandLoadEndForceActuator:
        return QStringLiteral("end of forcing");
    case KelvoEnums::CommandLoadResetCounters:
        return QStringLiteral("reset counter %1").arg(p(0));
    case KelvoEnums::CommandLoadDayPerHour:
    case KelvoEnums::CommandLoad_OLD_DayPerHour:
        // The parameters come month first, so [3, 14] reads "day 14 of month 3".
        return QStringLiteral("day-per-hour series asked for day %1 of month %2")
            .arg(p(1))
            .arg(p(0));
    case KelvoEnums::CommandLoadMonthPerHour:
    case KelvoEnums::CommandLoad_OLD_MonthPerHour:
        return QStringLiteral("month-per-hour series asked for month %1").arg(p(0));
    case KelvoEnums::CommandLoadMonthPerDay:
    case KelvoEnums::CommandLoad_OLD_MonthPerDay:
        return QStringLiteral("month-per-day series asked for month %1").arg(p(0));
    case KelvoEnums::CommandLoadMonthPerDayPrev:
        return QStringLiteral("month-per-day series of last year asked for month %1").arg(p(0));
    default:
        // Other commands fall back to the name of their command or dimension.
        return requestText(frame);
    }
}

bool isLoadActuator(const Message& frame)
{
    switch (frame.commandType) {
    case KelvoEnums::CommandLoadForceActuator:
    case KelvoEnums::CommandLoadEndForceActuator:
    case KelvoEnums::CommandLoadResetCounters:
        return true;
    default:
        // Other frames count as load frames by their WHERE prefix; the answer picks "load" over
        // "energy meter" in loadManagementMessageReceived.
        return frame.where.startsWith(QLatin1Char('7'));
    }
}

} // namespace

FrameDecoder::FrameDecoder()
{
    // Registering makes m_reader's dispatch call back into the *MessageReceived methods below; the
    // destructor removes this listener again.
    m_reader.registerListener(this);
}

FrameDecoder::~FrameDecoder()
{
    m_reader.unregisterListener(this);
}

QStringList FrameDecoder::decode(const Message& message)
{
    // Each call starts from an empty list, so lines of earlier frames never reach this result.
    m_lines.clear();
    // Series parts are described on their own unless m_collectingSeries is set; then they go
    // through m_reader like every other frame.
    if (!m_collectingSeries && isSeriesFrame(message)) {
        addSeriesFrameLine(message);
        return m_lines;
    }
    // Handlers read m_frame for what the parsed message lacks: the command, the raw dimension and
    // the WHERE prefix. It is reset afterwards, so handler calls outside decode see
    // Message::Empty.
    m_frame = message;
    // Dispatch is synchronous: handlers append to m_lines before this returns, and a frame no
    // handler takes yields an empty list.
    m_reader.sendMessageToListeners(message, Message::Empty, true);
    m_frame = Message::Empty;
    return m_lines;
}

void FrameDecoder::addCommandLine(const QString& device, const QString& where)
{
    // Used when a parsed message carries no reading: the line names what the frame asks instead,
    // e.g. "sound 12: status request".
    m_lines << QStringLiteral("%1 %2: %3").arg(device, where, requestText(m_frame));
}

bool FrameDecoder::isSeriesFrame(const Message& message)
{
    // Only load-management value and request frames whose dimension spans more than one frame
    // count as series parts.
    return message.systemType == KelvoEnums::SystemLoadManagement
           && (message.messageType == KelvoEnums::MessageDimensionValue
               || message.messageType == KelvoEnums::MessageDimensionRequest)
           && LoadManagementMessage::messagesCount(message.dimensionType) > 1;
}

void FrameDecoder::addSeriesFrameLine(const Message& message)
{
    const LoadManagementPartialMessage part(message);
    // A part that fails to parse adds no line.
    if (!part.valid)
        return;
    const int count = LoadManagementMessage::messagesCount(message.dimensionType);
    // These three kind and count pairs mark the older layout, which numbers its parts instead of
    // giving day and hour.
    const bool oldFormat = (part.kind == LoadManagementMessage::KindDayPerHour && count == 10)
                           || (part.kind == LoadManagementMessage::KindMonthPerHour && count == 19)
                           || (part.kind == LoadManagementMessage::KindMonthPerDay && count == 25);
    // A new day-per-hour part for month 3, day 14, hour 5 gives "month 3, day 14, hour 5"; an old
    // month-per-hour part gives "month 3, part 2".
    QStringList place{QStringLiteral("month %1").arg(part.month)};
    if (part.kind == LoadManagementMessage::KindDayPerHour
        || (part.kind == LoadManagementMessage::KindMonthPerDay && !oldFormat))
        place << QStringLiteral("day %1").arg(part.day);
    if (oldFormat)
        place << QStringLiteral("part %1").arg(part.index);
    else if (part.kind != LoadManagementMessage::KindMonthPerDay)
        place << QStringLiteral("hour %1").arg(part.hour);
    m_lines << QStringLiteral("energy meter %1: %2 frame, %3: %4")
                   .arg(message.where, seriesName(part.kind), place.join(QStringLiteral(", ")),
                        joinedNumbers(part.values, QStringLiteral(" ")));
}

void FrameDecoder::lightMessageReceived(const OpenDriver*, const LightsMessage& m, const Message&,
                                        bool)
{
    QString state;
    // The order of tests matters: diagnostics come first, then a missing load, a level-at-speed
    // command, the relative steps, off, and last on.
    if (m.diagnostic) {
        state = m.errorType() == LightsMessage::ErrorTypeNone        ? QStringLiteral("working")
                : m.errorType() == LightsMessage::ErrorTypeLoadFault ? QStringLiteral("load fault")
                                                                     : QStringLiteral("diagnostic");
    } else if (m.errorType() == LightsMessage::ErrorTypeNoLoad) {
        state = QStringLiteral("no load");
    } else if (m.levelAtSpeed) {
        state = QStringLiteral("level %1% at speed %2").arg(m.level).arg(m.speed);
    } else if (m.level == -1 && !m.on) {
        state = QStringLiteral("one step up");
    } else if (m.level == -2) {
        state = QStringLiteral("one step down");
    } else if (!m.on) {
        state = QStringLiteral("off");
    } else {
        // Level 0 with on reads plain "on". A blinking light shows its timer even at 0, otherwise
        // the timer shows only when positive: level 60 with timer 1200 gives "on 60% for 2 min".
        state = m.level > 0 ? QStringLiteral("on %1%").arg(m.level) : QStringLiteral("on");
        if (m.blinking)
            state += QStringLiteral(", blinking for ") + duration(m.timer);
        else if (m.timer > 0)
            state += QStringLiteral(" for ") + duration(m.timer);
    }
    m_lines << QStringLiteral("light %1: %2").arg(m.where, state);
}

void FrameDecoder::interfaceDeviceMessageReceived(const OpenDriver*,
                                                  const InterfaceDeviceMessage& m, const Message&,
                                                  bool)
{
    // An offset of -2 gives "UTC-2", and 0 gives "UTC+0".
    const QString zone = QStringLiteral("UTC%1%2")
                             .arg(m.timeZone < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                             .arg(qAbs(m.timeZone));
    QString text;
    switch (m.dimension) {
    case KelvoEnums::DimensionInterfaceDeviceTime:
        text = QStringLiteral("time %1 %2").arg(m.time.toString(Qt::ISODate), zone);
        break;
    case KelvoEnums::DimensionInterfaceDeviceDate:
        text = QStringLiteral("date ") + m.date.toString(Qt::ISODate);
        break;
    case KelvoEnums::DimensionInterfaceDeviceDateTime:
        text = QStringLiteral("date and time %1 %2 %3")
                   .arg(m.date.toString(Qt::ISODate), m.time.toString(Qt::ISODate), zone);
        break;
    case KelvoEnums::DimensionInterfaceDeviceIP:
        text = QStringLiteral("IP address ") + m.ipAddress;
        break;
    case KelvoEnums::DimensionInterfaceDeviceNetMask:
        text = QStringLiteral("net mask ") + m.netMask;
        break;
    case KelvoEnums::DimensionInterfaceDeviceMAC:
        text = QStringLiteral("MAC address ") + m.macAddress;
        break;
    case KelvoEnums::DimensionInterfaceDeviceFirmware:
        text = QStringLiteral("firmware ") + m.firmware;
        break;
    case KelvoEnums::DimensionInterfaceDeviceUptime:
        // Seconds are split into days and zero-padded hours, minutes and seconds: 90061 gives "up
        // 1 d 01:01:01".
        text = QStringLiteral("up %1 d %2:%3:%4")
                   .arg(m.uptime / 86400)
                   .arg(m.uptime / 3600 % 24, 2, 10, QLatin1Char('0'))
                   .arg(m.uptime / 60 % 60, 2, 10, QLatin1Char('0'))
                   .arg(m.uptime % 60, 2, 10, QLatin1Char('0'));
        break;
    case KelvoEnums::DimensionInterfaceDeviceType:
        text = m.deviceTypeName.isEmpty() ? QStringLiteral("unknown model")
                                          : QStringLiteral("model ") + m.deviceTypeName;
        break;
    case KelvoEnums::DimensionInterfaceDeviceDescription:
        text = QStringLiteral("description \"%1\"").arg(m.description);
        break;
    default:
        // Other dimensions return without adding a line.
        return;
    }
    m_lines << QStringLiteral("gateway: ") + text;
}

void FrameDecoder::automationMessageReceived(const OpenDriver*, const AutomationMessage& m,
                                             const Message&, bool)
{
    // Any command other than up or down reads "stop".
    const QString state = m.command == KelvoEnums::CommandAutomationUp     ? QStringLiteral("up")
                          : m.command == KelvoEnums::CommandAutomationDown ? QStringLiteral("down")
                                                                           : QStringLiteral("stop");
    m_lines << QStringLiteral("shutter %1: %2").arg(m.where, state);
}

void FrameDecoder::lightSensorMessageReceived(const OpenDriver*, const LightSensorMessage& m,
                                              const Message&, bool)
{
    // Gateway-type replies name no sensor, so they get a line of their own.
    if (m.kind == LightSensorMessage::KindGatewayType) {
        m_lines << QStringLiteral("gateway %1: %2")
                       .arg(m.where, m.gatewayType == LightSensorMessage::GatewayTypeLighting
                                         ? QStringLiteral("lighting gateway")
                                         : QStringLiteral("not a lighting gateway"));
        return;
    }
    m_lines << QStringLiteral("light sensor %1: %2")
                   .arg(m.sensorAddress, m.isLuxValueValid() ? QStringLiteral("%1 lux").arg(m.lux)
                                                             : QStringLiteral("no value"));
}

void FrameDecoder::presenceMessageReceived(const OpenDriver*, const PresenceSensorMessage& m,
                                           const Message&, bool)
{
    QString state;
    // A message with presence neither detected nor none is read as a granularity reply.
    if (m.presence == PresenceSensorMessage::PresenceDetected)
        state = QStringLiteral("presence");
    else if (m.presence == PresenceSensorMessage::PresenceNone)
        state = QStringLiteral("no presence");
    else
        state = QStringLiteral("granularity %1 s").arg(m.granularity);
    m_lines << QStringLiteral("presence sensor %1: %2").arg(m.where, state);
}

void FrameDecoder::temperatureMessageReceived(const OpenDriver*, const TemperatureMessage& m,
                                              const Message&, bool)
{
    static const char* const MODES[] = {"off", "protection", "manual", "automatic"};
    QStringList parts;
    // Only the fields present in the message are listed, in this fixed order.
    if (m.temperature.hasValue)
        parts << QStringLiteral("temperature ") + degrees(m.temperature.value);
    if (m.airConditionerMode.hasValue)
        parts << QStringLiteral("air conditioner mode %1").arg(m.airConditionerMode.value);
    if (m.setpoint.hasValue)
        parts << QStringLiteral("set-point ") + degrees(m.setpoint.value);
    if (m.airConditionerSpeed.hasValue)
        parts << QStringLiteral("speed %1").arg(m.airConditionerSpeed.value);
    if (m.airConditionerSwing.hasValue)
        parts << QStringLiteral("swing %1").arg(m.airConditionerSwing.value);
    if (m.offset.hasValue)
        parts << QStringLiteral("offset %1").arg(m.offset.value);
    if (m.fancoilSetup.hasValue)
        parts << QStringLiteral("fan coil %1").arg(m.fancoilSetup.value);
    // Modes outside 0 to 3 add nothing, since MODES has four entries.
    if (m.mode.hasValue && m.mode.value >= 0 && m.mode.value <= 3)
        parts << QStringLiteral("mode ") + QLatin1String(MODES[m.mode.value]);
    if (m.locked.hasValue)
        parts << (m.locked.value ? QStringLiteral("locked") : QStringLiteral("not locked"));
    // A WHERE starting with "#" addresses several zones at once.
    const QString device
        = m_frame.dimensionType == KelvoEnums::DimensionHeatingAdjustmentExternalProbe
              ? QStringLiteral("external probe")
          : m.where.startsWith(QLatin1Char('#')) ? QStringLiteral("zones")
                                                 : QStringLiteral("zone");
    // With no field present the frame is a request or command, and the line names what it asks
    // instead of a reading.
    if (parts.isEmpty())
        addCommandLine(device, m.where);
    else
        m_lines
            << QStringLiteral("%1 %2: %3").arg(device, m.where, parts.join(QStringLiteral(", ")));
}

void FrameDecoder::scenarioMessageReceived(const OpenDriver*, const ScenarioMessage& m,
                                           const Message&, bool)
{
    // Only the WHERE and the scenario number are shown.
    m_lines << QStringLiteral("scenario unit %1: scenario %2").arg(m.where).arg(m.scenario);
}

void FrameDecoder::scenarioPlusMessageReceived(const OpenDriver*, const ScenarioPlusMessage& m,
                                               const Message&, bool)
{
    m_lines << QStringLiteral("scenario plus %1: %2")
                   .arg(m.where, m.hasStartValue ? QStringLiteral("start %1").arg(m.startValue)
                                                 : QStringLiteral("stop"));
}

void FrameDecoder::cenMessageReceived(const OpenDriver*, const CenMessage& m, const Message&, bool)
{
    static const char* const ACTIONS[]
        = {"pressed", "short press", "end of long press", "long press"};
    // Actions outside 0 to 3 are printed as their number.
    const QString action = m.action >= 0 && m.action <= 3
                               ? QLatin1String(ACTIONS[m.action])
                               : QStringLiteral("action %1").arg(m.action);
    m_lines << QStringLiteral("CEN %1 button %2: %3").arg(m.where).arg(m.button).arg(action);
}

void FrameDecoder::cenPlusMessageReceived(const OpenDriver*, const CenPlusMessage& m,
                                          const Message&, bool)
{
    static const char* const ACTIONS[]
        = {"short press", "long press start", "long press", "release"};
    // m.action & 3 keeps the index inside ACTIONS, so every value maps to one of the four texts: 5
    // reads "long press start".
    m_lines << QStringLiteral("CEN plus %1 button %2: %3")
                   .arg(m.where)
                   .arg(m.button)
                   .arg(QLatin1String(ACTIONS[m.action & 3]));
}

void FrameDecoder::soundMessageReceived(const OpenDriver*, const SoundMessage& m, const Message&,
                                        bool)
{
    QStringList parts;
    if (m.state == SoundMessage::StateOn)
        parts << QStringLiteral("on");
    else if (m.state == SoundMessage::StateOff)
        parts << QStringLiteral("off");
    // Negative numbers mean the field is absent, so each one is listed only when 0 or above.
    if (m.volume >= 0)
        parts << QStringLiteral("volume %1").arg(m.volume);
    if (m.source >= 0)
        parts << QStringLiteral("source %1").arg(m.source);
    if (m.trackStation >= 0)
        parts << QStringLiteral("track or station %1").arg(m.trackStation);
    // The frequency is shown only when frequency2 is present, with frequency1 printed in front of
    // it.
    if (m.frequency2 >= 0)
        parts << QStringLiteral("frequency %1 %2").arg(m.frequency1).arg(m.frequency2);
    if (m.channel >= 0)
        parts << QStringLiteral("channel %1").arg(m.channel);
    if (!m.rdsText.isEmpty())
        parts << QStringLiteral("RDS \"%1\"").arg(m.rdsText);
    if (!m.activeAmbients.isEmpty())
        parts << QStringLiteral("active areas ")
                     + joinedNumbers(m.activeAmbients, QStringLiteral(", "));
    // With no field present the frame is a request or command, and the line names it instead.
    if (parts.isEmpty())
        addCommandLine(QStringLiteral("sound"), m.where);
    else
        m_lines << QStringLiteral("sound %1: %2").arg(m.where, parts.join(QStringLiteral(", ")));
}

void FrameDecoder::loadManagementMessageReceived(const OpenDriver*, const LoadManagementMessage& m,
                                                 const Message&, bool)
{
    const QString meter = QStringLiteral("energy meter ") + m.where;
    const QString load = QStringLiteral("load ") + m.where;
    // The first value, or 0 when values is empty, because QList::value returns a default int for
    // an index out of range.
    const int value = m.values.value(0);
    switch (m.kind) {
    case LoadManagementMessage::KindAutoUpdate:
        m_lines << QStringLiteral("%1: %2 auto-update %3")
                       .arg(meter, energyTypeName(m.energyType),
                            m.updateInterval > 0 ? QStringLiteral("every %1").arg(m.updateInterval)
                                                 : QStringLiteral("stopped"));
        break;
    case LoadManagementMessage::KindInstantValue:
        m_lines << QStringLiteral("%1: instant %2 %3")
                       .arg(meter, energyTypeName(m.energyType))
                       .arg(value);
        break;
    case LoadManagementMessage::KindCurrentDayTotal:
        m_lines << QStringLiteral("%1: today %2").arg(meter).arg(value);
        break;
    case LoadManagementMessage::KindCurrentMonthTotal:
        m_lines << QStringLiteral("%1: this month %2").arg(meter).arg(value);
        break;
    case LoadManagementMessage::KindMonthTotal:
        m_lines << QStringLiteral("%1: month %2 of %3, total %4")
                       .arg(meter)
                       .arg(m.month)
                       .arg(m.year)
                       .arg(value);
        break;
    case LoadManagementMessage::KindMonthPerDay:
    case LoadManagementMessage::KindMonthPerHour:
    case LoadManagementMessage::KindDayPerHour:
        m_lines << QStringLiteral("%1: %2 of month %3: %4")
                       .arg(meter, seriesName(m.kind))
                       .arg(m.month)
                       .arg(joinedNumbers(m.values, QStringLiteral(" ")));
        break;
    case LoadManagementMessage::KindActuatorStatus:
        m_lines << QStringLiteral("%1: %2").arg(
            load, m.actuatorState == 1 ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        break;
    case LoadManagementMessage::KindCounters:
        // Each date and time field is zero-padded to two digits, so 5 prints as "05".
        m_lines << QStringLiteral("%1: counter %2 at %3 since %4.%5.%6 %7:%8")
                       .arg(load)
                       .arg(m.counterNumber)
                       .arg(value)
                       .arg(m.day, 2, 10, QLatin1Char('0'))
                       .arg(m.month, 2, 10, QLatin1Char('0'))
                       .arg(m.year, 2, 10, QLatin1Char('0'))
                       .arg(m.hour, 2, 10, QLatin1Char('0'))
                       .arg(m.minute, 2, 10, QLatin1Char('0'));
        break;
    default:
        // The remaining kinds are commands without a reading, described from the raw frame;
        // isLoadActuator chooses between the load and meter label.
        m_lines << QStringLiteral("%1: %2").arg(isLoadActuator(m_frame) ? load : meter,
                                                loadCommandText(m_frame));
        break;
    }
}

void FrameDecoder::receivedDataProgress(const OpenDriver*, KelvoEnums::SystemType,
                                        KelvoEnums::DimensionType dimension, const QString& where,
                                        double, double received, double expected, int)
{
    // Reports how far the collection of a multi-frame series has got; the dimension is mapped to
    // its series kind for the name, and the counts are doubles that print without decimals when
    // whole, e.g. "3 of 24 frames".
    m_lines << QStringLiteral("energy meter %1: %2, %3 of %4 frames")
                   .arg(where,
                        seriesName(LoadManagementMessage::dimensionTypeToMessageType(dimension)))
                   .arg(received)
                   .arg(expected);
}

} // namespace KelvoDriver
} // namespace Velmar
