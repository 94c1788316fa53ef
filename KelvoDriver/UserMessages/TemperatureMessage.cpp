// SPDX-License-Identifier: BSD-3-Clause
#include "TemperatureMessage.h"

#include <KelvoDriver/IntegerReader.h>

#include <cmath>

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

namespace {

// Codes 0 to 999 are tenths of a degree, so 215 means 21.5 °C.
const int TEMPERATURE_CODE_MAX = 999;
// A code with this flag added is negative: 1050 means -5.0 °C.
const int NEGATIVE_TEMPERATURE_FLAG = 1000;
// The minimum width given to the set-point code parameter in createSetTemperatureManuallyMessage.
const int SETPOINT_MIN_WIDTH = 4;
// The last parameter of a manual set-point: the mode the zone switches to.
const int SETPOINT_MANUAL_MODE = 3;
const int EXTERNAL_PROBE_PARAMETER = 1;

/** The temperature of parameter @p index, absent when it is no code of a temperature. */
Utilities::Value<float> decodedTemperature(const Message& message, int index)
{
    // An index past the list gives an absent value instead of reading out of range.
    if (index >= message.rawParameters.size())
        return {};
    int code = 0;
    // ok is false for text that is not an integer. The value is then absent rather than 0.
    const bool ok = IntegerReader::read(QStringRef(&message.rawParameters.at(index)), &code);
    // Accepts only 0 to 1999. "2005" and "-3" are both absent.
    if (!ok || code < 0 || code > NEGATIVE_TEMPERATURE_FLAG + TEMPERATURE_CODE_MAX)
        return {};
    return {true, TemperatureMessage::composeTemperatureValue(code)};
}

} // namespace

TemperatureMessage::TemperatureMessage(const Message& message) : AbstractUserMessage(message)
{
    parseMessage(message);
}

void TemperatureMessage::parseMessage(const Message& message)
{
    if (message.systemType != KelvoEnums::SystemHeatingAdjustment) {
        valid = false;
        return;
    }
    where = message.where;

    // A dimension frame's validity is exactly the result of parseDimension, which overwrites
    // valid.
    if (isDimensionFrame(message)) {
        valid = parseDimension(message);
        return;
    }
    // Frames that are neither dimension nor standard, such as status requests, are not valid.
    if (message.messageType != KelvoEnums::MessageStandard) {
        valid = false;
        return;
    }
    switch (message.commandType) {
    case KelvoEnums::CommandTemperatureLocked:
        locked = {true, true};
        break;
    case KelvoEnums::CommandTemperatureNotLocked:
        locked = {true, false};
        break;
    // The winter, summer and generic variants collapse into one Mode, so the season is not kept.
    case KelvoEnums::CommandTemperatureOffWinter:
    case KelvoEnums::CommandTemperatureOffSummer:
    case KelvoEnums::CommandTemperatureOffGeneric:
        mode = {true, ModeOff};
        break;
    case KelvoEnums::CommandTemperatureProtectionWinter:
    case KelvoEnums::CommandTemperatureProtectionSummer:
    case KelvoEnums::CommandTemperatureProtectionGeneric:
        mode = {true, ModeProtection};
        break;
    case KelvoEnums::CommandTemperatureManualWinter:
    case KelvoEnums::CommandTemperatureManualSummer:
    case KelvoEnums::CommandTemperatureManualGeneric:
        mode = {true, ModeManual};
        break;
    case KelvoEnums::CommandTemperatureAutomaticWinter:
    case KelvoEnums::CommandTemperatureAutomaticSummer:
    case KelvoEnums::CommandTemperatureAutomaticGeneric:
        mode = {true, ModeAutomatic};
        break;
    // Any command not listed here, including CommandTemperatureUnlock, makes the frame invalid.
    default:
        valid = false;
        break;
    }
}

bool TemperatureMessage::parseDimension(const Message& message)
{
    // Each dimension demands an exact number of values, except the air conditioner, which takes 1
    // to 4.
    const int count = parameterCount(message);
    switch (message.dimensionType) {
    case KelvoEnums::DimensionHeatingAdjustmentTemperature:
        if (count != 1)
            return false;
        temperature = decodedTemperature(message, 0);
        return temperature.hasValue;
    case KelvoEnums::DimensionHeatingAdjustmentOffset:
        if (count != 1)
            return false;
        // The offset is kept as the raw integer code and is not decoded as a temperature.
        offset = parameter(message, 0);
        return offset.hasValue;
    case KelvoEnums::DimensionHeatingAdjustmentSetpointTemperature:
        // Only the first of the two values is decoded. The second, such as the mode value that
        // createSetTemperatureManuallyMessage writes, is ignored.
        if (count != 2)
            return false;
        setpoint = decodedTemperature(message, 0);
        return setpoint.hasValue;
    case KelvoEnums::DimensionHeatingAdjustmentExternalProbe:
        // The probe temperature sits at index 1 and is stored in the same field as a zone
        // temperature.
        if (count != 3)
            return false;
        temperature = decodedTemperature(message, 1);
        return temperature.hasValue;
    case KelvoEnums::DimensionHeatingAdjustmentFancoilSetup:
        if (count != 1)
            return false;
        fancoilSetup = parameter(message, 0);
        return fancoilSetup.hasValue;
    case KelvoEnums::DimensionHeatingAdjustmentAirConditioner: {
        if (count < 1 || count > 4)
            return false;
        // The slots follow the order mode, temperature, speed, swing, the same order
        // createSetAirConditionerProperties writes. The null slot marks index 1 as a temperature
        // code that goes into setpoint.
        Utilities::Value<int>* const fields[]
            = {&airConditionerMode, nullptr, &airConditionerSpeed, &airConditionerSwing};
        for (int i = 0; i < count; ++i) {
            // An empty parameter means absent, and its field keeps whatever it held. For example,
            // "1", "", "2" sets mode 1 and speed 2 and leaves setpoint and swing untouched.
            if (message.rawParameters.at(i).isEmpty())
                continue;
            if (!fields[i]) {
                setpoint = decodedTemperature(message, i);
                if (!setpoint.hasValue)
                    return false;
                continue;
            }
            *fields[i] = parameter(message, i);
            // An unreadable value stops the loop with false, but fields filled before it stay set.
            if (!fields[i]->hasValue)
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

QString TemperatureMessage::getAddressString(const Address& address,
                                             Address::Direction direction) const
{
    const int area = address.areaId;
    const int point = address.pointId;
    switch (address.deviceType) {
    case Address::DeviceTypeTemperatureCentralUnit:
        // Multiplying in qint64 keeps a large area from overflowing int. For example, area 3 gives
        // "300".
        return QString::number(qint64(area) * 100);
    case Address::DeviceTypeTemperatureExternalProbe:
        // Area and point are joined without a delimiter. For example, area 1, point 2 and
        // interface 1 give "3", DELIMITER, "12", DELIMITER, "1".
        return QStringLiteral("3") + Address::DELIMITER + QString::number(area)
               + QString::number(point) + Address::DELIMITER + QString::number(address.interface);
    case Address::DeviceTypeTemperatureInterfaceZone:
    case Address::DeviceTypeTemperatureZone:
    case Address::DeviceTypeTemperatureSensor:
    case Address::DeviceTypeTemperatureZoneGroup:
    case Address::DeviceTypeTemperatureNotControlledZone: {
        // Only an interface zone is prefixed by its interface number.
        const QString prefix = address.deviceType == Address::DeviceTypeTemperatureInterfaceZone
                                   ? QString::number(address.interface)
                                   : QString();
        QString zone;
        // Examples: area 0 and point 5 with no prefix give "5"; area 12 and point 3 give "1203";
        // area 2 and point 15 give "0215"; area 2 and point 3 give "23". With interface 1, area 0
        // and point 5 fall to the last branch and give "1" + "05" = "105".
        if (area == 0 && prefix.isEmpty())
            zone = QString::number(point);
        else if (area > 9 && point <= 9)
            zone = QString::number(area) + QLatin1Char('0') + QString::number(point);
        else if (area <= 9 && point > 9)
            zone = QLatin1Char('0') + QString::number(area) + QString::number(point);
        else
            zone = QString::number(area) + QString::number(point);
        const QString text = prefix + zone;
        // A zone group is the same text with DELIMITER in front.
        return address.deviceType == Address::DeviceTypeTemperatureZoneGroup
                   ? Address::DELIMITER + text
                   : text;
    }
    default:
        // Device types not listed use the common WHERE format.
        return AbstractUserMessage::getAddressString(address, direction);
    }
}

int TemperatureMessage::composeTemperatureParameter(float temperature)
{
    // NaN or infinity gives -1, which the set-point and air-conditioner builders treat as not
    // valid.
    if (!std::isfinite(temperature))
        return -1;
    // Whole tenths, but a value typed as 23.3 is stored as 23.2999...: the small
    // allowance keeps it from losing a tenth.
    const double tenths = std::floor(std::fabs(double(temperature)) * 10.0 + 1e-4);
    // Clamped to 999. For example, 150.0 °C gives 1500 tenths and the code 999, which is 99.9 °C.
    const int code = tenths >= TEMPERATURE_CODE_MAX ? TEMPERATURE_CODE_MAX : int(tenths);
    // For example, -5.25 gives floor(52.5 + 0.0001) = 52, then 52 + 1000 = 1052. A small negative
    // such as -0.04 gives 1000, which decodes as 0 °C.
    return temperature < 0 ? code + NEGATIVE_TEMPERATURE_FLAG : code;
}

float TemperatureMessage::composeTemperatureValue(int code)
{
    // Above 999 the code is negative. For example, 1052 gives (1000 - 1052) / 10 = -5.2 °C.
    if (code > TEMPERATURE_CODE_MAX)
        return float(NEGATIVE_TEMPERATURE_FLAG - code) / 10.0f;
    return float(code) / 10.0f;
}

Message TemperatureMessage::createZoneStatusMessage(const QString& where)
{
    return build(KelvoEnums::MessageStatusRequest, KelvoEnums::SystemHeatingAdjustment, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionNone);
}

Message TemperatureMessage::createStatusMessage(const QString& where)
{
    return createNotControlledZoneStatusMessage(where);
}

Message TemperatureMessage::createRequestSetpointTemperatureMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemHeatingAdjustment, where,
                 KelvoEnums::CommandNone,
                 KelvoEnums::DimensionHeatingAdjustmentSetpointTemperature);
}

Message TemperatureMessage::createNotControlledZoneStatusMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemHeatingAdjustment, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionHeatingAdjustmentTemperature);
}

Message TemperatureMessage::createFancoilSetupStatusMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemHeatingAdjustment, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionHeatingAdjustmentFancoilSetup);
}

Message TemperatureMessage::createAirConditionerStatusMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemHeatingAdjustment, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionHeatingAdjustmentAirConditioner);
}

Message TemperatureMessage::createExternalStatusMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemHeatingAdjustment, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionHeatingAdjustmentExternalProbe,
                 {EXTERNAL_PROBE_PARAMETER}, 1);
}

Message TemperatureMessage::createUnlockTemperatureUnitMessage(const QString& where)
{
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemHeatingAdjustment, where,
                 KelvoEnums::CommandTemperatureUnlock, KelvoEnums::DimensionNone);
}

Message TemperatureMessage::createSetTemperatureUnitAutoModeMessage(const QString& where)
{
    // The three mode commands sent from here always use the generic variant.
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemHeatingAdjustment, where,
                 KelvoEnums::CommandTemperatureAutomaticGeneric, KelvoEnums::DimensionNone);
}

Message TemperatureMessage::createSwitchOffTemperatureUnitMessage(const QString& where)
{
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemHeatingAdjustment, where,
                 KelvoEnums::CommandTemperatureOffGeneric, KelvoEnums::DimensionNone);
}

Message TemperatureMessage::createSetGenericProtectionModeMessage(const QString& where)
{
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemHeatingAdjustment, where,
                 KelvoEnums::CommandTemperatureProtectionGeneric, KelvoEnums::DimensionNone);
}

Message TemperatureMessage::createSetFancoilSpeedMessage(const QString& where,
                                                         DeviceEnums::FancoilSetup setup)
{
    return build(KelvoEnums::MessageDimensionValue, KelvoEnums::SystemHeatingAdjustment, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionHeatingAdjustmentFancoilSetup,
                 {int(setup)});
}

Message TemperatureMessage::createSetTemperatureManuallyMessage(const QString& where,
                                                                float temperature)
{
    const int code = composeTemperatureParameter(temperature);
    Message message
        = build(KelvoEnums::MessageDimensionValue, KelvoEnums::SystemHeatingAdjustment, where,
                KelvoEnums::CommandNone, KelvoEnums::DimensionHeatingAdjustmentSetpointTemperature,
                {code, SETPOINT_MANUAL_MODE});
    // The width is applied only when build returned a valid message.
    if (message.valid)
        message.setParameterMinWidth(0, SETPOINT_MIN_WIDTH);
    return message;
}

Message TemperatureMessage::createSetAirConditionerProperties(
    const QString& where, const Utilities::Value<DeviceEnums::AirConditionerMode>& mode,
    const Utilities::Value<float>& temperature,
    const Utilities::Value<DeviceEnums::AirConditionerSpeed>& speed,
    const Utilities::Value<DeviceEnums::AirConditionerSwing>& swing)
{
    // The code is computed even when the temperature is absent, but it is used only when
    // temperature.hasValue.
    const int code = composeTemperatureParameter(temperature.value);
    // Every check returns a default Message, and the WHERE is checked here because the Message is
    // constructed directly. For example, mode 1, 22.5 °C, no speed and swing 0 give {1, 225, -1,
    // 0}.
    if ((mode.hasValue && int(mode.value) < 0) || (temperature.hasValue && code < 0)
        || (speed.hasValue && int(speed.value) < 0) || (swing.hasValue && int(swing.value) < 0)
        || !isUsableWhere(where))
        return Message();
    // An absent value is sent as -1, which Message writes as an empty parameter.
    return Message(KelvoEnums::MessageDimensionValue, KelvoEnums::SystemHeatingAdjustment, where,
                   KelvoEnums::CommandNone, KelvoEnums::DimensionHeatingAdjustmentAirConditioner,
                   {mode.hasValue ? int(mode.value) : -1, temperature.hasValue ? code : -1,
                    speed.hasValue ? int(speed.value) : -1, swing.hasValue ? int(swing.value) : -1},
                   0);
}

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
