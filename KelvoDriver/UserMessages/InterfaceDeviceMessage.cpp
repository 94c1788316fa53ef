// SPDX-License-Identifier: BSD-3-Clause
#include "InterfaceDeviceMessage.h"

#include <KelvoDriver/IntegerReader.h>

#include <QVarLengthArray>

#include <charconv>
#include <limits>

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

namespace {

// Zone codes at or above this base stand for negative hours. The code is the base minus the hours,
// so -5 h is sent as 105, and 105 reads back as 100 - 105 = -5.
const int NEGATIVE_ZONE_BASE = 100;

// One gateway type code, as sent in a DimensionInterfaceDeviceType answer, paired with its model
// name; modelName searches these pairs.
struct Model
{
    int code;
    const char* name;
};

const Model MODELS[] = {{2, "Talvaren"},   {4, "Orbel"},  {6, "Kest"},   {7, "Pruna"},
                        {11, "Talvaren2"}, {13, "Quill"}, {44, "Zantor"}};

// Every dimension read here has a few numbers at most: they stay on the stack.
using Numbers = QVarLengthArray<int, 8>;

// Reads every raw parameter as an integer and appends it in order. At the first text IntegerReader
// cannot read it returns false, leaving the numbers read so far in the array; callers then discard
// them.
bool readAll(const Message& message, Numbers* numbers)
{
    for (const QString& text : message.rawParameters) {
        int value = 0;
        if (!IntegerReader::read(QStringRef(&text), &value))
            return false;
        numbers->append(value);
    }
    return true;
}

// The numbers in decimal, as QString::number writes them, without a string for each.
QString joined(const Numbers& numbers, QChar separator)
{
    QString result;
    char digits[16];
    for (int i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            result += separator;
        // std::to_chars writes no terminator, so the length comes from the returned end pointer.
        // Sixteen characters hold any int: -2147483648 takes 11.
        const char* end = std::to_chars(digits, digits + sizeof digits, numbers.at(i)).ptr;
        result += QLatin1String(digits, int(end - digits));
    }
    return result;
}

int decodeTimeZone(int code)
{
    // Undoes encodeTimeZone: codes 0 to 99 pass through unchanged, and 105 becomes -5.
    return code < NEGATIVE_ZONE_BASE ? code : NEGATIVE_ZONE_BASE - code;
}

// Sunday is day 0 on the bus, day 7 for Qt.
int weekday(const QDate& date)
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so % 7 keeps Monday to Saturday as 1 to 6 and
    // turns Sunday into 0.
    return date.dayOfWeek() % 7;
}

} // namespace

InterfaceDeviceMessage::InterfaceDeviceMessage(const Message& message)
    : AbstractUserMessage(message)
{
    parseMessage(message);
}

InterfaceDeviceMessage::InterfaceDeviceMessage(const InterfaceDeviceMessage& other) = default;
InterfaceDeviceMessage& InterfaceDeviceMessage::operator=(const InterfaceDeviceMessage& other)
    = default;

void InterfaceDeviceMessage::parseMessage(const Message& message)
{
    // A frame from another system changes nothing here except valid.
    if (message.systemType != KelvoEnums::SystemInterfaceDevice) {
        valid = false;
        return;
    }
    where = message.where;
    // dimension is stored before parseDimension runs, because parseDimension switches on this
    // member and not on the message.
    dimension = message.dimensionType;
    valid = parseDimension(message);
}

bool InterfaceDeviceMessage::parseDimension(const Message& message)
{
    const int count = parameterCount(message);
    // Every fixed-size dimension needs exactly its own count of values; one value more or fewer
    // makes the frame invalid.
    const auto needs = [count](int required) { return count == required; };

    // Each description parameter is one UTF-16 code unit. A missing value, 0, anything above
    // 0xFFFF or a lone surrogate becomes U+FFFD, so the text still has one character per
    // parameter.
    if (dimension == KelvoEnums::DimensionInterfaceDeviceDescription) {
        if (count < 1)
            return false;
        for (int i = 0; i < count; ++i) {
            const Utilities::Value<int> code = parameter(message, i);
            const bool usable = code.hasValue && code.value > 0 && code.value <= 0xFFFF
                                && !QChar::isSurrogate(uint(code.value));
            description.append(usable ? QChar(code.value) : QChar(QChar::ReplacementCharacter));
        }
        return true;
    }

    Numbers p;
    switch (dimension) {
    case KelvoEnums::DimensionInterfaceDeviceTime:
        if (!needs(4) || !readAll(message, &p))
            return false;
        // The values are hour, minute, second and zone code. QTime rejects values such as hour 24
        // or minute 60, which makes the frame invalid, but timeZone is set either way.
        time = QTime(p.at(0), p.at(1), p.at(2));
        timeZone = decodeTimeZone(p.at(3));
        return time.isValid();
    case KelvoEnums::DimensionInterfaceDeviceDate:
        if (!needs(4) || !readAll(message, &p))
            return false;
        // The values are weekday, day, month and year; the weekday at index 0 is never compared
        // with the date.
        date = QDate(p.at(3), p.at(2), p.at(1));
        return date.isValid();
    case KelvoEnums::DimensionInterfaceDeviceDateTime:
        if (!needs(8) || !readAll(message, &p))
            return false;
        time = QTime(p.at(0), p.at(1), p.at(2));
        timeZone = decodeTimeZone(p.at(3));
        // The time fields come first and the date block sits at 4 to 7, in the order createMessage
        // writes them; index 4 holds the weekday and is skipped.
        date = QDate(p.at(7), p.at(6), p.at(5));
        return time.isValid() && date.isValid();
    case KelvoEnums::DimensionInterfaceDeviceIP:
    case KelvoEnums::DimensionInterfaceDeviceNetMask:
        if (!needs(4) || !readAll(message, &p))
            return false;
        for (const int byte : p) {
            if (byte < 0 || byte > 255)
                return false;
        }
        (dimension == KelvoEnums::DimensionInterfaceDeviceIP ? ipAddress : netMask)
            = joined(p, QLatin1Char('.'));
        return true;
    case KelvoEnums::DimensionInterfaceDeviceFirmware:
        if (!needs(3) || !readAll(message, &p))
            return false;
        // Firmware parts are not range-checked; 1, 12, 3 gives "1.12.3".
        firmware = joined(p, QLatin1Char('.'));
        return true;
    case KelvoEnums::DimensionInterfaceDeviceMAC: {
        if (!needs(6) || !readAll(message, &p))
            return false;
        // Each arg call fills the lowest placeholder still left, so the six bytes fill %1 to %6 in
        // order as two-digit hex. After toUpper, 0, 26, 255 begin the text as "00:1A:FF".
        QString text = QStringLiteral("%1:%2:%3:%4:%5:%6");
        for (const int byte : p) {
            if (byte < 0 || byte > 255)
                return false;
            text = text.arg(byte, 2, 16, QLatin1Char('0'));
        }
        macAddress = text.toUpper();
        return true;
    }
    case KelvoEnums::DimensionInterfaceDeviceUptime: {
        if (!needs(4) || !readAll(message, &p))
            return false;
        // Days, hours, minutes and seconds are summed in 64 bits, so a large day count cannot
        // overflow before the range check; 1, 2, 3, 4 gives 86400 + 7200 + 180 + 4 = 93784
        // seconds.
        const qint64 seconds
            = qint64(p.at(0)) * 86400 + qint64(p.at(1)) * 3600 + qint64(p.at(2)) * 60 + p.at(3);
        if (seconds < 0 || seconds > std::numeric_limits<int>::max())
            return false;
        uptime = int(seconds);
        return true;
    }
    case KelvoEnums::DimensionInterfaceDeviceType:
        if (!needs(1) || !readAll(message, &p))
            return false;
        // An unknown type code still gives a valid message, with an empty model name.
        deviceTypeName = modelName(p.at(0));
        return true;
    default:
        return false;
    }
}

int InterfaceDeviceMessage::encodeTimeZone(int hours)
{
    // Hours 0 to 12 pass through and -11 to -1 become 111 to 101. Anything else, -12 or 13
    // included, is sent as 0, the same code as zone 0.
    if (hours >= 0 && hours <= 12)
        return hours;
    if (hours >= -11 && hours <= -1)
        return NEGATIVE_ZONE_BASE - hours;
    return 0;
}

QString InterfaceDeviceMessage::modelName(int code)
{
    for (const Model& model : MODELS) {
        if (model.code == code)
            return QString::fromLatin1(model.name);
    }
    return QString();
}

Message InterfaceDeviceMessage::createStatusMessage(Message::ServerSettings setting)
{
    switch (setting) {
    case Message::ServerSettingsTime:
    case Message::ServerSettingsDate:
    case Message::ServerSettingsIP:
    case Message::ServerSettingsNetMask:
    case Message::ServerSettingsMAC:
    case Message::ServerSettingsDeviceType:
    case Message::ServerSettingsFirmware:
    case Message::ServerSettingsUptime:
    case Message::ServerSettingsDateTime:
    case Message::ServerSettingsDescription:
        // Each listed setting maps to a dimension by its offset from DimensionInterfaceDeviceTime,
        // so ServerSettings must keep the same order as those dimensions.
        return Message(
            KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemInterfaceDevice, QString(),
            KelvoEnums::CommandNone,
            KelvoEnums::DimensionType(KelvoEnums::DimensionInterfaceDeviceTime + int(setting)),
            QList<int>(), 0);
    default: {
        // Without a dimension the frame would be a status request nobody asked for.
        Message message(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemInterfaceDevice,
                        QString(), KelvoEnums::CommandNone, KelvoEnums::DimensionNone, QList<int>(),
                        0);
        message.valid = false;
        return message;
    }
    }
}

Message InterfaceDeviceMessage::createMessage(Message::ServerCommandType type, const QDate& date,
                                              const QTime& time, int zone)
{
    // ServerCommandDate needs only the date and ServerCommandTime only the time; every other type
    // needs both. Only the parts a type needs are checked for validity.
    const bool needsDate = type != Message::ServerCommandTime;
    const bool needsTime = type != Message::ServerCommandDate;
    if ((needsDate && !date.isValid()) || (needsTime && !time.isValid()))
        return Message();

    QList<int> dateParameters;
    if (needsDate)
        dateParameters = {weekday(date), date.day(), date.month(), date.year()};
    // A zone outside -11 to 12 is sent as code 0.
    QList<int> parameters;
    if (needsTime)
        parameters = {time.hour(), time.minute(), time.second(), encodeTimeZone(zone)};
    // The time values go first and the date block after, so a frame carries 4, 4 or 8 values in
    // the layout parseDimension reads: hour, minute, second, zone code, weekday, day, month, year.
    parameters.append(dateParameters);

    // Any type other than ServerCommandDate or ServerCommandTime sends the combined date-and-time
    // dimension.
    const KelvoEnums::DimensionType dimension
        = type == Message::ServerCommandDate   ? KelvoEnums::DimensionInterfaceDeviceDate
          : type == Message::ServerCommandTime ? KelvoEnums::DimensionInterfaceDeviceTime
                                               : KelvoEnums::DimensionInterfaceDeviceDateTime;
    return build(KelvoEnums::MessageDimensionValue, KelvoEnums::SystemInterfaceDevice, QString(),
                 KelvoEnums::CommandNone, dimension, parameters);
}

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
