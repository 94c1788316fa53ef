// SPDX-License-Identifier: BSD-3-Clause
#include "Message.h"

#include "IntegerReader.h"

#include "UserMessages/AutomationMessage.h"
#include "UserMessages/CenMessage.h"
#include "UserMessages/CenPlusMessage.h"
#include "UserMessages/InterfaceDeviceMessage.h"
#include "UserMessages/LightSensorMessage.h"
#include "UserMessages/LightsMessage.h"
#include "UserMessages/LoadManagementMessage.h"
#include "UserMessages/PresenceSensorMessage.h"
#include "UserMessages/ScenarioMessage.h"
#include "UserMessages/ScenarioPlusMessage.h"
#include "UserMessages/TemperatureMessage.h"

#include <QVarLengthArray>

#include <limits>

namespace Velmar {
namespace KelvoDriver {

// Frame grammar: a frame opens with "*", separates fields with "*" and sub-fields with "#", and
// closes with "##".
const QString Message::MSG_START = QStringLiteral("*");
const QString Message::MSG_TAG_DELIMITER = QStringLiteral("*");
const QString Message::MSG_SUB_DELIMITER = QStringLiteral("#");
const QString Message::MSG_END = QStringLiteral("##");
// parse() compares against its own literals rather than these constants, so a change here must be
// made there too.
const QString Message::MSG_ACK = QStringLiteral("*#*1##");
const QString Message::MSG_NACK = QStringLiteral("*#*0##");
const QString Message::MSG_BEGIN_ACTION_SOCKET = QStringLiteral("*99*0##");
const QString Message::MSG_BEGIN_MONITOR_SOCKET = QStringLiteral("*99*1##");
const QString Message::MSG_BEGIN_NOTIFY_SOCKET = QStringLiteral("*99*11##");
const QString Message::MSG_BEGIN_SCENARIO_SOCKET = QStringLiteral("*99*9##");
// First field of the algorithm offer. parse() turns mode "1" into authMode 1, "2" into 2 and any
// other mode into 3.
const QString Message::MSG_AUTH_ALGORITHM_TAG = QStringLiteral("98");
const QString Message::MSG_AUTH_MODE_HMAC_SHA1_TAG = QStringLiteral("1");
const QString Message::MSG_AUTH_MODE_HMAC_SHA2_TAG = QStringLiteral("2");
// Out-of-class definition of the in-class constant, so it also works where it is bound to a
// reference.
const int Message::SYSTEM_FACTOR;
const Message Message::Empty;

namespace {

// Registers the type at static start-up under its full name, and again under the plain name
// "Message", so queued connections and QVariant find it whichever spelling a signature uses.
const int s_messageMetaType = qRegisterMetaType<Message>();
const int s_messageAliasMetaType = qRegisterMetaType<Message>("Message");

const QChar STAR = QLatin1Char('*');
const QChar HASH = QLatin1Char('#');

using Tokens = QVarLengthArray<QStringRef, 8>;

QStringRef subRef(const QStringRef& text, int position, int size)
{
    // Positions are relative to text, but the result points into the underlying string. Nothing
    // checks bounds, so callers must keep position + size within text.
    return QStringRef(text.string(), text.position() + position, size);
}

bool startsWithHash(const QStringRef& text)
{
    // Checks for an empty text before reading its first character.
    return !text.isEmpty() && text.at(0) == HASH;
}

// A text that is not a decimal int reads as 0.
int toInt(const QStringRef& text)
{
    // Overflowing digit runs also read as 0, as do texts with anything but white space or a sign
    // around the digits.
    int value = 0;
    return IntegerReader::read(text, &value) ? value : 0;
}

bool isInt64(const QStringRef& text)
{
    // Accepts what toLongLong accepts in base 10, including a sign and surrounding white space.
    qint64 value = 0;
    return IntegerReader::read(text, &value);
}

// Texts of one or two digits are the most common values and WHEREs in frames.
// They come from literals: copying a literal QString touches no reference count
// and allocates nothing, so such fields cost no more than a pointer to fill,
// copy into typed messages and free.
#define KELVO_DIGIT_TEXTS(prefix)                                                               \
    QStringLiteral(prefix "0"), QStringLiteral(prefix "1"), QStringLiteral(prefix "2"),         \
        QStringLiteral(prefix "3"), QStringLiteral(prefix "4"), QStringLiteral(prefix "5"),     \
        QStringLiteral(prefix "6"), QStringLiteral(prefix "7"), QStringLiteral(prefix "8"),     \
        QStringLiteral(prefix "9")

QString toString(const QStringRef& text)
{
    // The static tables are built once, on the first call, and shared by every later call.
    static const QString oneDigit[10] = {KELVO_DIGIT_TEXTS("")};
    static const QString twoDigits[100] = {
        KELVO_DIGIT_TEXTS("0"), KELVO_DIGIT_TEXTS("1"), KELVO_DIGIT_TEXTS("2"),
        KELVO_DIGIT_TEXTS("3"), KELVO_DIGIT_TEXTS("4"), KELVO_DIGIT_TEXTS("5"),
        KELVO_DIGIT_TEXTS("6"), KELVO_DIGIT_TEXTS("7"), KELVO_DIGIT_TEXTS("8"),
        KELVO_DIGIT_TEXTS("9")};
    // "7" returns oneDigit[7] and "07" returns twoDigits[7]; any other text, including digits in
    // other scripts, is copied.
    const QChar* chars = text.unicode();
    // Characters below '0' give a negative digit, so isDigit rejects them just as it rejects those
    // above '9'.
    const auto digit = [](QChar c) { return int(c.unicode()) - '0'; };
    const auto isDigit = [&](QChar c) { return digit(c) >= 0 && digit(c) <= 9; };
    if (text.size() == 1 && isDigit(chars[0]))
        return oneDigit[digit(chars[0])];
    if (text.size() == 2 && isDigit(chars[0]) && isDigit(chars[1]))
        return twoDigits[digit(chars[0]) * 10 + digit(chars[1])];
    return QString(chars, text.size());
}

#undef KELVO_DIGIT_TEXTS

// QList has no moving append: appending a copy would cost a reference count round trip.
void appendString(QStringList& list, const QStringRef& text)
{
    // The empty placeholder costs nothing; the assignment then moves the returned string into
    // place.
    list.append(QString());
    list.last() = toString(text);
}

void split(const QStringRef& text, QChar separator, bool keepEmptyParts, Tokens& parts)
{
    // Walks the raw characters without allocating; new parts are appended after whatever parts
    // already holds.
    const QChar* const begin = text.unicode();
    const QChar* const end = begin + text.size();
    const QChar* start = begin;
    for (const QChar* c = begin; c != end; ++c) {
        if (*c != separator)
            continue;
        // With '#' and "1##2", keeping empty parts gives "1", "", "2"; dropping them gives "1",
        // "2".
        if (keepEmptyParts || c != start)
            parts.append(subRef(text, int(start - begin), int(c - start)));
        start = c + 1;
    }
    // The text after the last separator counts too: an empty text gives one empty part when empty
    // parts are kept, and none otherwise.
    if (keepEmptyParts || end != start)
        parts.append(subRef(text, int(start - begin), int(end - start)));
}

// Appends the non-empty parts of @p text between @p separator.
void appendParts(QStringList& list, const QStringRef& text, QChar separator)
{
    const QChar* const begin = text.unicode();
    const QChar* const end = begin + text.size();
    const QChar* start = begin;
    for (const QChar* c = begin; c != end; ++c) {
        if (*c != separator)
            continue;
        // Empty runs between separators add nothing: "1##2" adds "1" and "2".
        if (c != start)
            appendString(list, subRef(text, int(start - begin), int(c - start)));
        start = c + 1;
    }
    if (end != start)
        appendString(list, subRef(text, int(start - begin), int(end - start)));
}

/*
 * WHO * 100000 + code. A WHO or code so large that the sum leaves the int range
 * cannot name a command or dimension; the caller treats the frame as unusable.
 */
bool combine(int system, int code, int* result)
{
    // Multiplying in qint64 keeps the product from overflowing int before the range test.
    const qint64 value = qint64(system) * Message::SYSTEM_FACTOR + code;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    *result = int(value);
    return true;
}

// The code written in frames for a command or dimension value of @p system.
qint64 frameCode(int value, int system)
{
    // System 0 has no system part, and taking the remainder by 0 would be undefined.
    if (system == 0)
        return value;
    // Undoes combine: a value that combines system 13 with code 22 leaves 22.
    return value % (qint64(system) * Message::SYSTEM_FACTOR);
}

QString paddedNumber(qint64 value, int width)
{
    const QString digits = QString::number(value);
    // Only pads, never truncates: 7 at width 2 gives "07", while 123 at width 2 stays "123".
    return width > digits.size() ? digits.rightJustified(width, QLatin1Char('0')) : digits;
}

} // namespace

Message::Message() = default;

// Text-only construction defaults to PriorityHigh.
Message::Message(const QString& text) : Message(text, PriorityHigh) {}

Message::Message(const QString& text, Priority priority)
    : empty(false), valid(true), text(beautifyMessage(text)), priority(priority)
{
    // parse() relies on the closing "##", which the initialiser list has already ensured through
    // beautifyMessage.
    parse();
}

Message::Message(QString&& text) : Message(std::move(text), PriorityHigh) {}

Message::Message(QString&& text, Priority priority)
    : empty(false), valid(true), text(std::move(text)), priority(priority)
{
    // Keeps the moved buffer when the text is already normalised, so the common case copies
    // nothing.
    if (!isNormalised(this->text))
        this->text = beautifyMessage(this->text);
    parse();
}

// Builds from fields instead of text: nothing is parsed, and text is generated by commandText().
Message::Message(KelvoEnums::MessageType messageType, KelvoEnums::SystemType systemType,
                 const QString& where, KelvoEnums::CommandType commandType,
                 KelvoEnums::DimensionType dimensionType, const QList<int>& parameters,
                 int dimensionParameterCount)
    : where(where)
    , messageType(messageType)
    , systemType(systemType)
    , commandType(commandType)
    , dimensionType(dimensionType)
    , empty(false)
    , valid(true)
    , dimensionParameterCount(dimensionParameterCount)
{
    rawParameters.reserve(parameters.size());
    // A negative parameter becomes an empty text, which parameters() reports as having no value
    // and commandText() writes as an empty field; 1, -1, 5 give "1", "", "5".
    for (int parameter : parameters)
        rawParameters.append(parameter >= 0 ? QString::number(parameter) : QString());
    text = commandText();
}

Message::~Message() = default;

bool Message::isNormalised(const QString& text)
{
    const int size = text.size();
    // The text must end in "##" and not start with white space. A trailing space fails the end
    // test, so beautifyMessage trims it.
    return size >= 2 && text.at(size - 1) == HASH && text.at(size - 2) == HASH
           && !text.at(0).isSpace();
}

QString Message::beautifyMessage(const QString& text) const
{
    // Text that is already normalised is returned unchanged, without trimming.
    if (isNormalised(text))
        return text;
    // Trims, then completes the end: "*1*1*12" gains "##", "*1*1*12#" gains one "#", and an empty
    // text becomes "##".
    QString result = text.trimmed();
    if (result.endsWith(MSG_END))
        return result;
    if (result.endsWith(HASH))
        result.append(HASH);
    else
        result.append(MSG_END);
    return result;
}

void Message::parse()
{
    const int size = text.size();
    // Acknowledge frames carry no fields, so parsing stops at once.
    if (size == 6 && text == QLatin1String("*#*1##")) {
        messageType = KelvoEnums::MessageAck;
        return;
    }
    if (size == 6 && text == QLatin1String("*#*0##")) {
        messageType = KelvoEnums::MessageNack;
        return;
    }
    // The type stays MessageError unless one of the forms below matches; every early return leaves
    // the type as set so far.
    messageType = KelvoEnums::MessageError;
    // The shortest acceptable frame is "*", one body character and "##".
    if (size < 4 || text.at(0) != STAR || text.at(size - 1) != HASH || text.at(size - 2) != HASH)
        return;

    // The body lies between the leading "*" and the closing "##": "*1*1*12##" gives "1*1*12".
    const QStringRef body(&text, 1, size - 3);
    int bodyEnd = body.size();
    // Trailing stars are counted only here: a body of one character followed by nothing but stars,
    // such as "1" or "1**", is unusable. The tokens below still come from the whole body.
    while (bodyEnd > 0 && body.at(bodyEnd - 1) == STAR)
        --bodyEnd;
    if (bodyEnd == 1)
        return;

    Tokens tokens;
    // Empty fields are kept so that each field stays at its position; the token list is therefore
    // never empty.
    split(body, STAR, true, tokens);
    const QStringRef& first = tokens.at(0);

    // A number holds no "*": only a body whose sole "*" (if any) leads can be one.
    if (tokens.size() == 1 || (tokens.size() == 2 && first.isEmpty())) {
        // Skips the body's first character whatever it is (the "#" of "*#12345##" or the "*" of
        // "**12345##") and reads the rest as a number.
        const QStringRef afterFirst = subRef(body, 1, body.size() - 1);
        if (isInt64(afterFirst)) {
            messageType = KelvoEnums::MessagePassword;
            where = toString(afterFirst);
            return;
        }
    }

    if (tokens.size() == 1) {
        const int restSize = first.size() - 1;
        // A single field that is not a number is a handshake only when "#" is followed by 80 or
        // 128 characters, the decimal-pair lengths of a SHA-1 or SHA-256 digest. Anything else
        // stays an error.
        if (startsWithHash(first) && (restSize == 128 || restSize == 80)) {
            messageType = KelvoEnums::MessageHMACHandshake;
            where = toString(subRef(first, 1, restSize));
        }
        return;
    }

    int system = 0;
    int combined = 0;
    // A leading "#" in the first field marks a status request, a dimension request or a dimension
    // write; a WHO that is not a number reads as 0.
    if (startsWithHash(first)) {
        system = toInt(subRef(first, 1, first.size() - 1));
        // "*#1*12##" is a status request of system 1 for "12".
        if (tokens.size() == 2) {
            messageType = KelvoEnums::MessageStatusRequest;
            systemType = KelvoEnums::SystemType(system);
            where = toString(tokens.at(1));
            return;
        }
        const QStringRef& dimension = tokens.at(2);
        // "*#4*1*0##" asks for dimension 0, and "*#4*1*#0*5##" writes it with the value 5.
        const bool isWrite = startsWithHash(dimension);
        Tokens dimensionParts;
        // Splits on "#" and drops empty parts: the field "14#1" gives code 14 and the dimension
        // parameter "1".
        split(isWrite ? subRef(dimension, 1, dimension.size() - 1) : dimension, HASH, false,
              dimensionParts);
        // A dimension field that is empty or holds only "#" has no parts and reads as code 0.
        const int code = dimensionParts.isEmpty() ? 0 : toInt(dimensionParts.at(0));
        if (!combine(system, code, &combined))
            return;

        messageType
            = isWrite ? KelvoEnums::MessageDimensionValue : KelvoEnums::MessageDimensionRequest;
        systemType = KelvoEnums::SystemType(system);
        dimensionType = KelvoEnums::DimensionType(combined);
        where = toString(tokens.at(1));
        rawParameters.reserve(qMax(0, dimensionParts.size() - 1) + tokens.size() - 3);
        // Dimension-field parameters come first and value fields after them, so the order of
        // rawParameters follows the frame.
        for (int i = 1; i < dimensionParts.size(); ++i)
            appendString(rawParameters, dimensionParts.at(i));
        // Counts the parameters taken from the dimension field; dimensionText() joins those with
        // "#" and the later ones with "*".
        dimensionParameterCount = rawParameters.size();
        for (int i = 3; i < tokens.size(); ++i) {
            // A value holding "#" gives its non-empty parts; without "#" this
            // is the value itself, unless it is empty.
            const QStringRef& token = tokens.at(i);
            // Write values and empty fields are kept as they stand, so an empty field keeps its
            // slot as a parameter without value.
            if (isWrite || token.isEmpty()) {
                appendString(rawParameters, token);
                continue;
            }
            // Request values are split on "#" with empty parts dropped: "3#4" adds "3" and "4".
            appendParts(rawParameters, token, HASH);
        }
        return;
    }

    // Without a leading "#", only two fields (the algorithm offer) or three (WHO, WHAT, WHERE) are
    // usable.
    if (tokens.size() > 3)
        return;
    if (tokens.size() == 2) {
        // "*98*2##" gives authMode 2; any other two-field frame stays an error.
        if (first == MSG_AUTH_ALGORITHM_TAG) {
            messageType = KelvoEnums::MessageAuthAlgorithm;
            const QStringRef& mode = tokens.at(1);
            authMode = mode == MSG_AUTH_MODE_HMAC_SHA1_TAG   ? 1
                       : mode == MSG_AUTH_MODE_HMAC_SHA2_TAG ? 2
                                                             : 3;
        }
        return;
    }

    // "*1*0#5*12##" gives system 1, command code 0, WHERE "12" and one parameter "5".
    system = toInt(first);
    Tokens whatParts;
    // Empty parts are kept here, so "0##5" yields an empty parameter before "5".
    split(tokens.at(1), HASH, true, whatParts);
    // whatParts is never empty, because empty parts are kept.
    if (!combine(system, toInt(whatParts.at(0)), &combined))
        return;
    messageType = KelvoEnums::MessageStandard;
    systemType = KelvoEnums::SystemType(system);
    commandType = KelvoEnums::CommandType(combined);
    where = toString(tokens.at(2));
    rawParameters.reserve(whatParts.size() - 1);
    for (int i = 1; i < whatParts.size(); ++i)
        appendString(rawParameters, whatParts.at(i));
}

QString Message::messageTypeText() const
{
    // The "#" prefix matches the forms that parse() reads with a "#" before the system number.
    switch (messageType) {
    case KelvoEnums::MessageDimensionValue:
    case KelvoEnums::MessageStatusRequest:
    case KelvoEnums::MessageDimensionRequest:
        return MSG_SUB_DELIMITER;
    default:
        return QString();
    }
}

QString Message::commandTypeText() const
{
    // Writes the code without its system part, padded to commandMinWidth, then one "#" per
    // parameter: code 1 with 5 and a parameter without value gives "1#5#".
    QString result = paddedNumber(frameCode(commandType, systemType), commandMinWidth);
    // Values are read anew from rawParameters, so a received "0225" is written as "225" unless a
    // minimum width was set.
    const QList<Utilities::Value<int>> values = parameters();
    for (int i = 0; i < values.size(); ++i) {
        result += HASH;
        if (values.at(i).hasValue)
            result += paddedNumber(values.at(i).value, parameterMinWidths.value(i, 0));
    }
    return result;
}

QString Message::dimensionText() const
{
    QString result;
    // Write frames mark the dimension with a leading "#", as parse() expects.
    if (messageType == KelvoEnums::MessageDimensionValue)
        result += HASH;
    // Like the command, the dimension code is written without its system part.
    result += QString::number(frameCode(dimensionType, systemType));
    const QList<Utilities::Value<int>> values = parameters();
    for (int i = 0; i < values.size(); ++i) {
        // A write of dimension 14 with no dimension parameters and the values 225 and 3 gives
        // "#14*225*3".
        result += i < dimensionParameterCount ? HASH : STAR;
        if (values.at(i).hasValue)
            result += paddedNumber(values.at(i).value, parameterMinWidths.value(i, 0));
    }
    return result;
}

QString Message::commandText() const
{
    // Acknowledge frames have fixed texts and no fields.
    if (messageType == KelvoEnums::MessageAck)
        return MSG_ACK;
    if (messageType == KelvoEnums::MessageNack)
        return MSG_NACK;
    // Assembles "*", the optional "#" and the system number, then the command, WHERE and dimension
    // fields each behind a "*", and finally "##". The command and dimension are left out when they
    // are None.
    QString result = MSG_START + messageTypeText() + QString::number(systemType);
    if (commandType != KelvoEnums::CommandNone)
        result += STAR + commandTypeText();
    result += STAR + where;
    if (dimensionType != KelvoEnums::DimensionNone)
        result += STAR + dimensionText();
    result += MSG_END;
    return result;
}

QList<Utilities::Value<int>> Message::parameters() const
{
    QList<Utilities::Value<int>> result;
    // One entry per raw parameter, in the same order, so indices match rawParameters and
    // parameterMinWidths.
    result.reserve(rawParameters.size());
    for (const QString& raw : rawParameters) {
        // An empty text is a parameter without value.
        if (raw.isEmpty()) {
            result.append(Utilities::Value<int>());
            continue;
        }
        bool ok = false;
        const int value = raw.toInt(&ok, 10);
        if (ok) {
            result.append(Utilities::Value<int>(true, value));
            continue;
        }
        raw.toLongLong(&ok, 10);
        result.append(Utilities::Value<int>(ok, 0));
    }
    return result;
}

bool Message::isValidParameterIndex(int index) const
{
    return index >= 0 && index < rawParameters.size();
}

void Message::setParameterMinWidth(int index, int width)
{
    // Out-of-range indices and negative widths are ignored and change nothing.
    if (!isValidParameterIndex(index) || width < 0)
        return;
    // The width is stored per index, so commandText() pads this parameter again whenever text is
    // regenerated.
    parameterMinWidths.insert(index, width);
    QString& parameter = rawParameters[index];
    // The stored text is made exactly width characters long: "5" at width 3 becomes "005", "12345"
    // becomes "345", and width 0 empties it, which parameters() then reads as no value.
    if (parameter.size() < width)
        parameter = parameter.rightJustified(width, QLatin1Char('0'));
    else if (parameter.size() > width)
        parameter = parameter.right(width);
    // Text is regenerated to match the new widths only for the types that have a field form.
    if (textCanBeRegenerated())
        text = commandText();
}

void Message::setCommandMinWidth(int width)
{
    if (width < 0)
        return;
    commandMinWidth = width;
    // The new width reaches text at once for types with a field form, and reaches every later
    // commandText() call for any type.
    if (textCanBeRegenerated())
        text = commandText();
}

// Password, handshake, algorithm-offer and unusable frames have no field form:
// generating them would replace the received text with a frame nobody sent.
bool Message::textCanBeRegenerated() const
{
    switch (messageType) {
    case KelvoEnums::MessageAck:
    case KelvoEnums::MessageNack:
    case KelvoEnums::MessageStandard:
    case KelvoEnums::MessageDimensionValue:
    case KelvoEnums::MessageStatusRequest:
    case KelvoEnums::MessageDimensionRequest:
        return true;
    default:
        return false;
    }
}

bool Message::operator==(const Message& other) const
{
    // valid, authMode and the width settings are not compared; the widths count only through text.
    return where == other.where && messageType == other.messageType
           && systemType == other.systemType && commandType == other.commandType
           && dimensionType == other.dimensionType && rawParameters == other.rawParameters
           && empty == other.empty && dimensionParameterCount == other.dimensionParameterCount
           && text == other.text && priority == other.priority;
}

bool Message::operator!=(const Message& other) const
{
    // Defined through operator== so that the two can never disagree.
    return !(*this == other);
}

QString Message::createPasswordMessage(const QString& password)
{
    // "12345" gives "*#12345##", which parse() reads as MessagePassword.
    return QLatin1String("*#") + password + MSG_END;
}

QString Message::createHMACClientMessage(const QString& random, const QString& hash)
{
    // A random value of "12" and a hash of "34" give "*#12*34##".
    return QLatin1String("*#") + random + STAR + hash + MSG_END;
}

Message Message::createLightMessage(const QString& where, bool on)
{
    // The create functions below forward to the UserMessages classes, which build each frame;
    // nothing is added here.
    return UserMessages::LightsMessage::createOnOffMessage(where, on);
}

Message Message::createLightUpMessage(const QString& where, bool up)
{
    return UserMessages::LightsMessage::createLightUpMessage(where, up);
}

Message Message::createDimmer10Message(const QString& where, int level)
{
    return UserMessages::LightsMessage::createDimmer10Message(where, level);
}

Message Message::createDimmer100Message(const QString& where, int level, int speed)
{
    return UserMessages::LightsMessage::createDimmer100Message(where, level, speed);
}

Message Message::createLightStatusMessage(const QString& where)
{
    return UserMessages::LightsMessage::createLightStatusMessage(where);
}

Message Message::createDimmer100StatusMessage(const QString& where)
{
    return UserMessages::LightsMessage::createDimmer100StatusMessage(where);
}

Message Message::createShutterMessage(const QString& where, ShutterCommandType type)
{
    return UserMessages::AutomationMessage::createShutterMessage(where, type);
}

Message Message::createShutterStatusMessage(const QString& where)
{
    return UserMessages::AutomationMessage::createShutterStatusMessage(where);
}

Message Message::createServerMessage(ServerCommandType type, const QDate& date, const QTime& time,
                                     int zone)
{
    // date, time and zone are passed on unchanged; InterfaceDeviceMessage decides which of them a
    // given type uses.
    return UserMessages::InterfaceDeviceMessage::createMessage(type, date, time, zone);
}

Message Message::createServerStatusMessage(ServerSettings setting)
{
    return UserMessages::InterfaceDeviceMessage::createStatusMessage(setting);
}

Message Message::createLightSensorStatusMessage(const QString& where, bool lighting2)
{
    return UserMessages::LightSensorMessage::createStatusMessage(where, lighting2);
}

Message Message::createLightSensorsGatewayTypeRecognitionMessage()
{
    return UserMessages::LightSensorMessage::createGatewayTypeRecognitionMessage();
}

Message Message::createPresenceSensorGranularityStatusMessage(const QString& where)
{
    return UserMessages::PresenceSensorMessage::createGranularityMessage(where);
}

Message Message::createTemperatureStatusMessage(const QString& where)
{
    // The temperature requests and commands from here on all come from TemperatureMessage.
    return UserMessages::TemperatureMessage::createStatusMessage(where);
}

Message Message::createTemperatureZoneStatusMessage(const QString& where)
{
    return UserMessages::TemperatureMessage::createZoneStatusMessage(where);
}

Message Message::createNotControlledZoneStatusMessage(const QString& where)
{
    return UserMessages::TemperatureMessage::createNotControlledZoneStatusMessage(where);
}

Message Message::createFancoilSetupStatusMessage(const QString& where)
{
    return UserMessages::TemperatureMessage::createFancoilSetupStatusMessage(where);
}

Message Message::createAirConditionerStatusMessage(const QString& where)
{
    return UserMessages::TemperatureMessage::createAirConditionerStatusMessage(where);
}

Message Message::createExternalTemperatureProbeStatusMessage(const QString& where)
{
    return UserMessages::TemperatureMessage::createExternalStatusMessage(where);
}

Message Message::createUnlockTemperatureUnitMessage(const QString& where)
{
    return UserMessages::TemperatureMessage::createUnlockTemperatureUnitMessage(where);
}

Message Message::createSetTemperatureUnitAutoModeMessage(const QString& where)
{
    return UserMessages::TemperatureMessage::createSetTemperatureUnitAutoModeMessage(where);
}

Message Message::createSwitchOffTemperatureUnitMessage(const QString& where)
{
    return UserMessages::TemperatureMessage::createSwitchOffTemperatureUnitMessage(where);
}

Message Message::createSetGenericProtectionModeMessage(const QString& where)
{
    return UserMessages::TemperatureMessage::createSetGenericProtectionModeMessage(where);
}

Message Message::createSetTemperatureManuallyMessage(const QString& where, float temperature)
{
    // The temperature is passed as a float; TemperatureMessage formats it into the frame.
    return UserMessages::TemperatureMessage::createSetTemperatureManuallyMessage(where,
                                                                               temperature);
}

Message Message::createSetFancoilSpeedMessage(const QString& where,
                                              Utilities::Devices::DeviceEnums::FancoilSetup setup)
{
    return UserMessages::TemperatureMessage::createSetFancoilSpeedMessage(where, setup);
}

Message Message::createSetAirConditionerProperties(
    const QString& where,
    const Utilities::Value<Utilities::Devices::DeviceEnums::AirConditionerMode>& mode,
    const Utilities::Value<float>& temperature,
    const Utilities::Value<Utilities::Devices::DeviceEnums::AirConditionerSpeed>& speed,
    const Utilities::Value<Utilities::Devices::DeviceEnums::AirConditionerSwing>& swing)
{
    // Each setting is a Utilities::Value, so settings without a value can be passed alongside
    // those with one; TemperatureMessage decides how absent settings are written.
    return UserMessages::TemperatureMessage::createSetAirConditionerProperties(
        where, mode, temperature, speed, swing);
}

Message Message::createScenarioMessage(const QString& where, int scenario)
{
    // Scenario and CEN frames come from their own UserMessages classes.
    return UserMessages::ScenarioMessage::createMessage(where, scenario);
}

Message Message::createScenarioPlusMessage(const QString& where, bool start, int value)
{
    return UserMessages::ScenarioPlusMessage::createMessage(where, start, value);
}

Message Message::createCenMessage(const QString& where, int button, CenAction action)
{
    return UserMessages::CenMessage::createMessage(where, button, action);
}

Message Message::createCenPlusMessage(const QString& where, int button, CenPlusAction action)
{
    return UserMessages::CenPlusMessage::createMessage(where, button, action);
}

Message Message::createStartAutoUpdateMessage(const QString& where,
                                              Utilities::Devices::DeviceEnums::EnergyType type,
                                              int interval)
{
    // The energy requests from here to the end all come from LoadManagementMessage, with their
    // arguments passed through unchanged.
    return UserMessages::LoadManagementMessage::createStartAutoUpdateMessage(where, type,
                                                                            interval);
}

Message Message::createStopAutoUpdateMessage(const QString& where,
                                             Utilities::Devices::DeviceEnums::EnergyType type)
{
    return UserMessages::LoadManagementMessage::createStopAutoUpdateMessage(where, type);
}

Message Message::createCurrentDayTotalMessage(const QString& where)
{
    return UserMessages::LoadManagementMessage::createCurrentDayTotalMessage(where);
}

Message Message::createDayPerHourMessage(const QString& where, int month, int day, bool old)
{
    return UserMessages::LoadManagementMessage::createDayPerHourMessage(where, month, day, old);
}

Message Message::createCurrentMonthTotalMessage(const QString& where)
{
    return UserMessages::LoadManagementMessage::createCurrentMonthTotalMessage(where);
}

Message Message::createMonthTotalMessage(const QString& where, int year, int month)
{
    return UserMessages::LoadManagementMessage::createMonthTotalMessage(where, year, month);
}

Message Message::createMonthPerDayMessage(const QString& where, int month, bool old)
{
    return UserMessages::LoadManagementMessage::createMonthPerDayMessage(where, month, old);
}

Message Message::createMonthPerHourMessage(const QString& where, int month, bool old)
{
    return UserMessages::LoadManagementMessage::createMonthPerHourMessage(where, month, old);
}

Message Message::createMonthPerDayPrevMessage(const QString& where, int month)
{
    return UserMessages::LoadManagementMessage::createMonthPerDayPrevMessage(where, month);
}

Message Message::createInstantEnergyMessage(const QString& where)
{
    return UserMessages::LoadManagementMessage::createInstantEnergyMessage(where);
}

Message Message::createInstantGasMessage(const QString& where)
{
    return UserMessages::LoadManagementMessage::createInstantGasMessage(where);
}

Message Message::createInstantHeatMessage(const QString& where)
{
    return UserMessages::LoadManagementMessage::createInstantHeatMessage(where);
}

Message Message::createInstantWaterMessage(const QString& where)
{
    return UserMessages::LoadManagementMessage::createInstantWaterMessage(where);
}

Message Message::createLoadActuatorStatusMessage(const QString& where)
{
    return UserMessages::LoadManagementMessage::createActuatorStatusMessage(where);
}

Message Message::createForceActuatorMessage(const QString& where, bool force)
{
    return UserMessages::LoadManagementMessage::createForceActuatorMessage(where, force);
}

Message Message::createAskCountersMessage(const QString& where, int counter)
{
    return UserMessages::LoadManagementMessage::createAskCountersMessage(where, counter);
}

Message Message::createResetCountersMessage(const QString& where, int counter)
{
    return UserMessages::LoadManagementMessage::createResetCountersMessage(where, counter);
}

} // namespace KelvoDriver
} // namespace Velmar
