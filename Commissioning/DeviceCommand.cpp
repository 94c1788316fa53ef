// SPDX-License-Identifier: BSD-3-Clause
#include "DeviceCommand.h"

#include "LiveState.h"
#include "StateQuery.h"

#include <Devices/AmplifierDevice.h>
#include <Devices/Configuration.h>
#include <Devices/DeviceAddress.h>
#include <Devices/ScenarioDeviceProperties.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <KelvoDriver/UserMessages/AbstractUserMessage.h>
#include <KelvoDriver/UserMessages/AutomationMessage.h>
#include <KelvoDriver/UserMessages/LightsMessage.h>
#include <KelvoDriver/UserMessages/ScenarioMessage.h>
#include <KelvoDriver/UserMessages/ScenarioPlusMessage.h>
#include <KelvoDriver/UserMessages/SoundMessage.h>
#include <KelvoDriver/UserMessages/TemperatureMessage.h>

#include <cmath>

namespace Velmar {
namespace Commissioning {

using Devices::BaseDeviceProperties;
using Devices::DeviceAddress;
using KelvoDriver::Address;
using KelvoDriver::KelvoEnums;
using KelvoDriver::Message;
using namespace KelvoDriver::UserMessages;
using Enums = Utilities::Devices::DeviceEnums;
using T = BaseDeviceProperties;

namespace {

// Device types grouped by the command keys they accept. CommandNone accepts none.
enum CommandKind {
    CommandNone,
    CommandLight,
    CommandDimmer10,
    CommandDimmer100,
    CommandShutter,
    CommandZone,
    CommandAirConditioner,
    CommandAmplifier,
    CommandScenario,
    CommandScenarioPlus
};

// Every command key, in the order keys() lists them and frames() sends them.
const char* const KEYS[]
    = {"on", "level", "position", "setpoint", "mode", "volume", "source", "scenario"};
// Each bit equals 1 << (index in KEYS): "level" is index 1 and so bit 0x2. keyBit and keys depend
// on the two lists staying in step.
enum KeyBit {
    On = 0x1,
    Level = 0x2,
    Position = 0x4,
    Setpoint = 0x8,
    Mode = 0x10,
    Volume = 0x20,
    Source = 0x40,
    Scenario = 0x80
};

// A setpoint range for a zone whose project gives none that makes sense.
const double SANE_MIN_SETPOINT = 3.0;
const double SANE_MAX_SETPOINT = 40.0;
// The longest piece of a caller's key that a message repeats.
const int MAX_QUOTED = 40;

// Single and Multi variants of a type share one kind. Any type code not listed here takes no
// commands.
CommandKind commandKind(int typeCode)
{
    switch (typeCode) {
    case T::TypeOnOff:
    case T::TypeOnOffMulti:
        return CommandLight;
    case T::TypeDimmer10:
    case T::TypeDimmer10Multi:
        return CommandDimmer10;
    case T::TypeDimmer100:
    case T::TypeDimmer100Multi:
        return CommandDimmer100;
    case T::TypeUpDown:
    case T::TypeOpenClose:
    case T::TypeUpDownMulti:
    case T::TypeOpenCloseMulti:
        return CommandShutter;
    case T::TypeZone99:
    case T::TypeZone4:
        return CommandZone;
    case T::TypeAirConditioningAdvanced:
        return CommandAirConditioner;
    case T::TypeAmplifier:
        return CommandAmplifier;
    case T::TypeScenario:
        return CommandScenario;
    case T::TypeScenarioPlus:
        return CommandScenarioPlus;
    default:
        return CommandNone;
    }
}

// The keys a kind accepts. An amplifier, for example, accepts On | Volume | Source = 0x61.
int keyBits(CommandKind kind)
{
    switch (kind) {
    case CommandLight:
        return On;
    case CommandDimmer10:
    case CommandDimmer100:
        return On | Level;
    case CommandShutter:
        return Position;
    case CommandZone:
    case CommandAirConditioner:
        return Setpoint | Mode;
    case CommandAmplifier:
        return On | Volume | Source;
    case CommandScenario:
    case CommandScenarioPlus:
        return Scenario;
    case CommandNone:
        break;
    }
    return 0;
}

// Matching is exact and case-sensitive. An unknown key gives 0, which frames treats as "not a
// command".
int keyBit(const QString& key)
{
    for (int i = 0; i < int(sizeof(KEYS) / sizeof(KEYS[0])); ++i) {
        if (key == QLatin1String(KEYS[i]))
            return 1 << i;
    }
    return 0;
}

// A caller's text repeated in a message: short, and without anything a terminal
// or a log line would act on.
QString quoted(const QString& text)
{
    QString safe;
    for (const QChar c : text.left(MAX_QUOTED)) {
        const bool control
            = c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        safe += control ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                        : QString(c);
    }
    if (text.size() > MAX_QUOTED)
        safe += QStringLiteral("...");
    return QLatin1Char('"') + safe + QLatin1Char('"');
}

// Only numeric variant types count. A string such as "40" or a bool is refused even if it could be
// converted.
bool isNumber(const QVariant& value)
{
    switch (int(value.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The value as a whole number; JSON gives every number as a double, so 40.0 is 40.
bool readWhole(const QVariant& value, qint64* out)
{
    if (!isNumber(value))
        return false;
    // A floating-point value must be finite and whole: 40.0 gives 40, while 40.5 and NaN are
    // refused. It is clamped to ±1e12 so that the cast to qint64 stays defined.
    if (value.type() == QVariant::Double || int(value.type()) == QMetaType::Float) {
        const double number = value.toDouble();
        if (!std::isfinite(number) || number != std::floor(number))
            return false;
        // Far beyond any range asked for; kept within what the conversion can hold.
        *out = qint64(qBound(-1e12, number, 1e12));
        return true;
    }
    bool ok = false;
    *out = value.toLongLong(&ok);
    // A ULongLong above the qint64 range fails the conversion and is pinned to the qint64 maximum,
    // which any range check then refuses.
    if (!ok && value.type() == QVariant::ULongLong) {
        *out = Q_INT64_C(0x7fffffffffffffff);
        ok = true;
    }
    return ok;
}

// Plural, so that no language needs an article or a gender for it.
QString kindName(CommandKind kind)
{
    switch (kind) {
    case CommandLight:
        return DeviceCommand::tr("Lights");
    case CommandDimmer10:
    case CommandDimmer100:
        return DeviceCommand::tr("Dimmers");
    case CommandShutter:
        return DeviceCommand::tr("Shutters");
    case CommandZone:
        return DeviceCommand::tr("Zones");
    case CommandAirConditioner:
        return DeviceCommand::tr("Air conditioners");
    case CommandAmplifier:
        return DeviceCommand::tr("Amplifiers");
    case CommandScenario:
    case CommandScenarioPlus:
        return DeviceCommand::tr("Scenarios");
    case CommandNone:
        break;
    }
    return QString();
}

// Reads and checks the values of one command; every check says why it refuses.
class Reader
{
public:
    // The reader keeps a reference to the map, so it must not outlive the command passed to
    // frames.
    explicit Reader(const QVariantMap& command) : m_command(command) {}

    bool has(const char* key) const { return m_command.contains(QLatin1String(key)); }
    const QString& error() const { return m_error; }

    // Only a real bool is accepted: 1 or "true" are refused.
    bool boolean(const char* key, bool* out)
    {
        const QVariant value = m_command.value(QLatin1String(key));
        if (value.type() != QVariant::Bool)
            return fail(DeviceCommand::tr("%1 must be true or false.").arg(quoted(key)));
        *out = value.toBool();
        return true;
    }

    // The range is inclusive at both ends, and the error message names both bounds.
    bool whole(const char* key, int low, int high, int* out)
    {
        qint64 number = 0;
        if (!readWhole(m_command.value(QLatin1String(key)), &number))
            return fail(DeviceCommand::tr("%1 must be a whole number.").arg(quoted(key)));
        if (number < low || number > high)
            return fail(
                DeviceCommand::tr("%1 must be from %2 to %3.").arg(quoted(key)).arg(low).arg(high));
        *out = int(number);
        return true;
    }

    // Unlike whole, fractions are allowed. A setpoint of 2.5 against the default 3..40 range is
    // refused with that range in the message.
    bool number(const char* key, double low, double high, double* out)
    {
        const QVariant value = m_command.value(QLatin1String(key));
        const double number = value.toDouble();
        if (!isNumber(value) || !std::isfinite(number))
            return fail(DeviceCommand::tr("%1 must be a finite number.").arg(quoted(key)));
        if (number < low || number > high)
            return fail(
                DeviceCommand::tr("%1 must be from %2 to %3.").arg(quoted(key)).arg(low).arg(high));
        *out = number;
        return true;
    }

    // A missing key reads as an invalid variant and fails here, which makes "position" required
    // for shutters. The match is exact and case-sensitive.
    bool word(const char* key, const QStringList& words, QString* out)
    {
        const QVariant value = m_command.value(QLatin1String(key));
        if (value.type() != QVariant::String || !words.contains(value.toString()))
            return fail(DeviceCommand::tr("%1 must be one of: %2.")
                            .arg(quoted(key), words.join(QLatin1String(", "))));
        *out = value.toString();
        return true;
    }

    // Stores the message and returns false, so callers can simply write "return in.fail(...)".
    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }

    bool contradiction(const char* first, const char* second)
    {
        return fail(DeviceCommand::tr("%1 and %2 contradict each other.")
                        .arg(quoted(first), quoted(second)));
    }

private:
    const QVariantMap& m_command;
    QString m_error;
};

// Every frame that frames returns passes through here and is sent with high priority.
Message urgent(Message message)
{
    message.priority = Message::PriorityHigh;
    return message;
}

// "on" defaults to true and "level" to -1 (not given). Only dimmers can receive "level", because
// frames refuses it for plain lights.
bool lightFrames(CommandKind kind, const QString& at, Reader& in, QList<Message>* out)
{
    bool on = true;
    if (in.has("on") && !in.boolean("on", &on))
        return false;
    int level = -1;
    if (in.has("level") && !in.whole("level", 0, 100, &level))
        return false;
    // Both keys given must agree: {"on":true,"level":0} is a contradiction, while
    // {"on":false,"level":0} and {"on":true,"level":40} are consistent.
    if (level >= 0 && in.has("on") && on != (level > 0))
        return in.contradiction("on", "level");
    // A level of 0, or no level at all, sends a plain on/off frame. It means "on" only when no
    // level was given and "on" is true.
    if (level <= 0) {
        *out << LightsMessage::createOnOffMessage(at, level < 0 && on);
    } else if (kind == CommandDimmer10) {
        // The step a dimmer reports back reads as ten times its number: 60 % is step 6.
        *out << LightsMessage::createDimmer10Message(at, qBound(2, (level + 5) / 10, 10));
    } else {
        *out << LightsMessage::createDimmer100Message(at, 100 + level, 0);
    }
    return true;
}

// The position is required, and exactly one shutter frame is built for up, down or stop.
bool shutterFrames(const QString& at, Reader& in, QList<Message>* out)
{
    static const QStringList words
        = {QStringLiteral("up"), QStringLiteral("down"), QStringLiteral("stop")};
    QString position;
    if (!in.word("position", words, &position))
        return false;
    const Message::ShutterCommandType type = position == words.at(0) ? Message::ShutterCommandUp
                                             : position == words.at(1)
                                                 ? Message::ShutterCommandDown
                                                 : Message::ShutterCommandStop;
    *out << AutomationMessage::createShutterMessage(at, type);
    return true;
}

// Starts from 3..40 and takes the project's limits only if they are finite, in order and within
// -50..100. Devices other than thermoregulation ones always get 3..40.
void setpointRange(const BaseDeviceProperties& device, double* low, double* high)
{
    *low = SANE_MIN_SETPOINT;
    *high = SANE_MAX_SETPOINT;
    const auto* zone = dynamic_cast<const Devices::ThermoregulationDeviceProperties*>(&device);
    if (!zone)
        return;
    const double min = zone->minTemperature();
    const double max = zone->maxTemperature();
    // A project's limits count only when they are a range a zone can hold.
    if (std::isfinite(min) && std::isfinite(max) && min < max && min >= -50.0 && max <= 100.0) {
        *low = min;
        *high = max;
    }
}

// Only "setpoint" and "mode" can reach here, and the command is not empty. So when neither
// setpoint nor manual, automatic or off applies, the mode must be "protection".
bool zoneFrames(const BaseDeviceProperties& device, const QString& at, Reader& in,
                QList<Message>* out)
{
    static const QStringList words = {QStringLiteral("automatic"), QStringLiteral("off"),
                                      QStringLiteral("protection"), QStringLiteral("manual")};
    double low = 0.0;
    double high = 0.0;
    setpointRange(device, &low, &high);
    double setpoint = 0.0;
    if (in.has("setpoint") && !in.number("setpoint", low, high, &setpoint))
        return false;
    QString mode;
    if (in.has("mode") && !in.word("mode", words, &mode))
        return false;
    // A setpoint means manual control: alone or with "manual" it sends a manual setpoint frame,
    // and with any other mode it is a contradiction.
    if (in.has("setpoint")) {
        if (!mode.isEmpty() && mode != QLatin1String("manual"))
            return in.contradiction("setpoint", "mode");
        *out << TemperatureMessage::createSetTemperatureManuallyMessage(at, float(setpoint));
    } else if (mode == QLatin1String("manual")) {
        return in.fail(DeviceCommand::tr("\"mode\": \"manual\" needs a \"setpoint\"."));
    } else if (mode == QLatin1String("automatic")) {
        *out << TemperatureMessage::createSetTemperatureUnitAutoModeMessage(at);
    } else if (mode == QLatin1String("off")) {
        *out << TemperatureMessage::createSwitchOffTemperatureUnitMessage(at);
    } else {
        *out << TemperatureMessage::createSetGenericProtectionModeMessage(at);
    }
    return true;
}

// Either key may be missing. The one frame built carries the mode and the temperature as optional
// values, and its two remaining optional fields are left empty.
bool airConditionerFrames(const BaseDeviceProperties& device, const QString& at, Reader& in,
                          QList<Message>* out)
{
    const auto* properties
        = dynamic_cast<const Devices::ThermoregulationDeviceProperties*>(&device);
    double low = 0.0;
    double high = 0.0;
    setpointRange(device, &low, &high);
    Utilities::Value<float> temperature;
    double setpoint = 0.0;
    if (in.has("setpoint")) {
        if (!in.number("setpoint", low, high, &setpoint))
            return false;
        temperature = {true, float(setpoint)};
    }
    Utilities::Value<Enums::AirConditionerMode> mode;
    if (in.has("mode")) {
        // Off always; the others as far as the project says the unit has them.
        QStringList words{LiveState::airConditionerModeName(Enums::AirConditionerModeOff)};
        // Walks the enum from heating to automatic inclusive, keeping the modes the project
        // enables. Without thermoregulation properties, only "off" is accepted.
        for (int m = Enums::AirConditionerModeHeating; m <= Enums::AirConditionerModeAutomatic;
             ++m) {
            if (properties && properties->airConditioningMode(Enums::AirConditionerMode(m)))
                words << LiveState::airConditionerModeName(m);
        }
        QString word;
        if (!in.word("mode", words, &word))
            return false;
        mode = {true, Enums::AirConditionerMode(LiveState::airConditionerMode(word))};
    }
    // Setting a temperature while switching the unit off is refused as a contradiction.
    if (mode.hasValue && mode.value == Enums::AirConditionerModeOff && temperature.hasValue)
        return in.contradiction("setpoint", "mode");
    *out << TemperatureMessage::createSetAirConditionerProperties(at, mode, temperature, {}, {});
    return true;
}

// "on" defaults to true and "source" to 1. The source range is 1..maxSources, but never narrower
// than 1..1.
bool amplifierFrames(const QString& at, Reader& in, int maxSources, QList<Message>* out)
{
    bool on = true;
    if (in.has("on") && !in.boolean("on", &on))
        return false;
    int source = 1;
    if (in.has("source") && !in.whole("source", 1, qMax(1, maxSources), &source))
        return false;
    int volume = -1;
    if (in.has("volume") && !in.whole("volume", 0, Devices::AmplifierDevice::MAX_VOLUME, &volume))
        return false;
    // Switching off together with a source or a volume is a contradiction. When both are given,
    // the message names "source".
    if (!on && (in.has("source") || in.has("volume")))
        return in.contradiction("on", in.has("source") ? "source" : "volume");
    // {"volume":20} sends only a volume frame. {"source":2,"volume":20} sends a switch-on to
    // source 2 first, then the volume frame.
    if (in.has("on") || in.has("source"))
        *out << SoundMessage::createSwitchAmplifierMessage(at, on, source);
    if (volume >= 0)
        *out << SoundMessage::createSetAmplifierVolumeMessage(at, volume);
    return true;
}

bool scenarioFrames(CommandKind kind, const BaseDeviceProperties& device, const QString& at,
                    Reader& in, QList<Message>* out)
{
    const auto* scenario = dynamic_cast<const Devices::ScenarioDeviceProperties*>(&device);
    if (!scenario)
        return in.fail(DeviceCommand::tr("The device holds no scenario."));
    // A plain scenario compares against its scenario number, and a scenario-plus against its
    // level. The requested number must be in range and equal that value: a device with 5 accepts 5
    // and refuses 6.
    const int own = kind == CommandScenario ? scenario->scenarioNumber() : scenario->level();
    const int low = kind == CommandScenario ? ScenarioMessage::MIN_SCENARIO : 1;
    const int high = kind == CommandScenario ? ScenarioMessage::MAX_SCENARIO
                                             : ScenarioPlusMessage::MAX_START_VALUE;
    int number = 0;
    if (!in.whole("scenario", low, high, &number))
        return false;
    if (number != own)
        return in.fail(DeviceCommand::tr("The device runs scenario %1 only.").arg(own));
    if (kind == CommandScenario)
        *out << ScenarioMessage::createMessage(at, number);
    else
        *out << ScenarioPlusMessage::createMessage(at, true, number);
    return true;
}

} // namespace

// The keys are listed in KEYS order, filtered by the device's kind. A device that takes no
// commands gives an empty list.
QStringList DeviceCommand::keys(const BaseDeviceProperties& device)
{
    const int bits = keyBits(commandKind(device.deviceType()));
    QStringList names;
    for (int i = 0; i < int(sizeof(KEYS) / sizeof(KEYS[0])); ++i) {
        if (bits & (1 << i))
            names << QLatin1String(KEYS[i]);
    }
    return names;
}

QString DeviceCommand::where(const BaseDeviceProperties& device)
{
    const CommandKind kind = commandKind(device.deviceType());
    const DeviceAddress& a = device.address();
    const StateQuery::Entry row = StateQuery::entry(device.deviceType());
    // The address starts as a point address. A level is kept only when it is positive and is
    // otherwise written as 0.
    Address address(KelvoEnums::AddressTypePoint, row.addressDeviceType, a.areaId(), a.pointId(),
                    a.level() > 0 ? a.level() : 0, a.interface());
    switch (kind) {
    case CommandLight:
    case CommandDimmer10:
    case CommandDimmer100:
    case CommandShutter:
        // Lights and shutters may be commanded together: by group, by area or all.
        if (a.areaId() == DeviceAddress::ADDRESS_GEN) {
            address.addressType = KelvoEnums::AddressTypeGeneral;
        } else if (a.areaId() == DeviceAddress::ADDRESS_AMB) {
            if (a.pointId() < 0)
                return QString();
            address.addressType = KelvoEnums::AddressTypeArea;
        } else if (a.areaId() == DeviceAddress::ADDRESS_GR) {
            if (a.pointId() < 1)
                return QString();
            address.addressType = KelvoEnums::AddressTypeGroup;
        } else {
            return StateQuery::where(device);
        }
        break;
    case CommandScenario:
    case CommandScenarioPlus:
        // A scenario needs a non-negative area and a non-default, non-empty address.
        if (a.areaId() < 0 || a.isDefaultOrEmpty())
            return QString();
        break;
    case CommandAmplifier:
        // The amplifiers of an area, or all of them, are one device of a project too.
        if (a.areaId() == DeviceAddress::ADDRESS_GEN) {
            address.addressType = KelvoEnums::AddressTypeGeneral;
        } else if (a.areaId() == DeviceAddress::ADDRESS_AMB) {
            if (a.pointId() < 0)
                return QString();
            address.addressType = KelvoEnums::AddressTypeArea;
        } else {
            return StateQuery::where(device);
        }
        break;
    case CommandZone:
    case CommandAirConditioner:
        return StateQuery::where(device);
    case CommandNone:
        return QString();
    }
    // The text is built without a direction. An empty result means there is no usable WHERE, and
    // frames refuses the command on that.
    const QString text = AbstractUserMessage::createAddressString(address, Address::DirectionNone);
    return AbstractUserMessage::isUsableWhere(text) ? text : QString();
}

// Uses the configuration's limit on mono-channel sources as the highest amplifier source.
QList<Message> DeviceCommand::frames(const BaseDeviceProperties& device, const QVariantMap& command,
                                     QString* error)
{
    return frames(device, command, error, Devices::Configuration::MAX_MONOCHANNEL_SOURCES);
}

QList<Message> DeviceCommand::frames(const BaseDeviceProperties& device, const QVariantMap& command,
                                     QString* error, int maxSources)
{
    // Every refusal returns an empty list. The message is stored only when the caller passed
    // somewhere to put it.
    auto refuse = [error](const QString& message) {
        if (error)
            *error = message;
        return QList<Message>();
    };
    const CommandKind kind = commandKind(device.deviceType());
    const int allowed = keyBits(kind);
    if (!allowed)
        return refuse(tr("This device takes no commands."));
    if (command.isEmpty())
        return refuse(tr("The command is empty."));
    // The keys are checked before any value. QVariantMap iterates in sorted key order, so with
    // several bad keys the alphabetically first one is reported.
    for (auto it = command.constBegin(); it != command.constEnd(); ++it) {
        const int bit = keyBit(it.key());
        if (!bit)
            return refuse(tr("%1 is not a command.").arg(quoted(it.key())));
        if (!(allowed & bit))
            return refuse(tr("%1 take no %2 command.").arg(kindName(kind), quoted(it.key())));
    }
    const QString at = where(device);
    if (at.isEmpty())
        return refuse(tr("The device has no bus address to send the command to."));

    Reader in(command);
    QList<Message> built;
    bool ok = false;
    switch (kind) {
    case CommandLight:
    case CommandDimmer10:
    case CommandDimmer100:
        ok = lightFrames(kind, at, in, &built);
        break;
    case CommandShutter:
        ok = shutterFrames(at, in, &built);
        break;
    case CommandZone:
        ok = zoneFrames(device, at, in, &built);
        break;
    case CommandAirConditioner:
        ok = airConditionerFrames(device, at, in, &built);
        break;
    case CommandAmplifier:
        ok = amplifierFrames(at, in, maxSources, &built);
        break;
    case CommandScenario:
    case CommandScenarioPlus:
        ok = scenarioFrames(kind, device, at, in, &built);
        break;
    case CommandNone:
        break;
    }
    if (!ok)
        return refuse(in.error());
    QList<Message> frames;
    // All or nothing: if any built frame is empty or invalid, the whole command is refused and no
    // frame is returned.
    for (const Message& frame : qAsConst(built)) {
        // A builder refuses what it cannot write: then nothing of the command is sent.
        if (frame.text.isEmpty() || !frame.valid)
            return refuse(tr("The command cannot be written as a frame for this device."));
        frames << urgent(frame);
    }
    return frames;
}

} // namespace Commissioning
} // namespace Velmar
