// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/Address.h>
#include <KelvoDriver/Message.h>

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <limits>

using namespace Velmar::KelvoDriver;

namespace {

// Traps instead of returning, so the fuzzer records any broken expectation as a crash at this
// point.
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// A text Qt rejects gives 0, so a failed conversion and a literal "0" look the same here, as they
// do for the parser's default numbers.
int qtInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Reads the frame again with Qt's own splitting and number conversions and
// compares the classification and the numbers with the parser's.
void compareWithQt(const Message& message)
{
    const QString& text = message.text;
    // Only frames of the form '*', body, "##" other than the acknowledge frames are rechecked; the
    // body is what lies between them, e.g. "*1*2#5*3##" gives "1*2#5*3".
    if (text.size() < 4 || !text.startsWith(QLatin1Char('*')) || !text.endsWith(QLatin1String("##"))
        || text == Message::MSG_ACK || text == Message::MSG_NACK)
        return;
    const QString body = text.mid(1, text.size() - 3);
    int end = body.size();
    while (end > 0 && body.at(end - 1) == QLatin1Char('*'))
        --end;
    // A body of one character followed only by stars, such as "1**", is left to the reference
    // parser.
    if (end == 1)
        return;

    bool isNumber = false;
    // Both directions are checked: the parser must call the frame a password exactly when
    // everything after the body's first character is a 64-bit number, e.g. body "#12345".
    body.mid(1).toLongLong(&isNumber, 10);
    check(isNumber == (message.messageType == KelvoEnums::MessagePassword));
    if (message.messageType != KelvoEnums::MessageStandard)
        return;

    // A standard frame must split into exactly system, what and where: "1*2#5*3" gives system 1,
    // code 2 (the part before the first '#'), where "3" and parameters ["5"].
    const QStringList tokens = body.split(QLatin1Char('*'));
    check(tokens.size() == 3);
    const int system = qtInt(tokens.at(0));
    const int code = qtInt(tokens.at(1).section(QLatin1Char('#'), 0, 0));
    check(message.systemType == system);
    // The expected command is computed in 64 bits so the check itself cannot overflow.
    check(message.commandType == qint64(system) * Message::SYSTEM_FACTOR + code);
    check(message.where == tokens.at(2));
    check(message.rawParameters == tokens.at(1).split(QLatin1Char('#')).mid(1));
}


/*
 * The parser as it stood before it was tuned for speed, kept here as a slow
 * reference: every input must be read into the same fields by both. Numbers go
 * through Qt's own conversions, which the parser's integer reader agrees with.
 */
namespace Reference {

const QChar STAR = QLatin1Char('*');
const QChar HASH = QLatin1Char('#');

// The defaults are what parse returns for a frame it does not recognise: an error type and
// authentication mode 3.
struct Fields
{
    QString text;
    QString where;
    int messageType = KelvoEnums::MessageError;
    int authMode = 3;
    int systemType = KelvoEnums::SystemNone;
    int commandType = KelvoEnums::CommandNone;
    int dimensionType = KelvoEnums::DimensionNone;
    QStringList rawParameters;
    int dimensionParameterCount = 0;
};

// Unchanged when the text already ends in "##" and starts with no space; otherwise trimmed and its
// ending completed, e.g. "*1*1*21#" becomes "*1*1*21##" and "abc" becomes "abc##".
QString normalised(const QString& text)
{
    const int size = text.size();
    if (size >= 2 && text.at(size - 1) == HASH && text.at(size - 2) == HASH
        && !text.at(0).isSpace())
        return text;
    QString result = text.trimmed();
    if (result.endsWith(QLatin1String("##")))
        return result;
    if (result.endsWith(HASH))
        result.append(HASH);
    else
        result.append(QLatin1String("##"));
    return result;
}

int toInt(const QStringRef& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

bool isInt64(const QStringRef& text)
{
    bool ok = false;
    text.toLongLong(&ok, 10);
    return ok;
}

QVector<QStringRef> split(const QStringRef& text, QChar separator, bool keepEmptyParts)
{
    return text.split(separator, keepEmptyParts ? Qt::KeepEmptyParts : Qt::SkipEmptyParts);
}

// The sum is formed in 64 bits and refused when it leaves the int range; on refusal result is not
// written and the caller keeps the frame as an error.
bool combine(int system, int code, int* result)
{
    const qint64 value = qint64(system) * Message::SYSTEM_FACTOR + code;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    *result = int(value);
    return true;
}

Fields parse(const QString& input)
{
    Fields f;
    f.text = normalised(input);
    const QString& text = f.text;
    const int size = text.size();
    if (text == QLatin1String("*#*1##")) {
        f.messageType = KelvoEnums::MessageAck;
        return f;
    }
    if (text == QLatin1String("*#*0##")) {
        f.messageType = KelvoEnums::MessageNack;
        return f;
    }
    if (size < 4 || text.at(0) != STAR || !text.endsWith(QLatin1String("##")))
        return f;

    // Drops the leading '*' and the trailing "##": "*#12345##" (size 9) gives "#12345".
    const QStringRef body(&text, 1, size - 3);
    int bodyEnd = body.size();
    while (bodyEnd > 0 && body.at(bodyEnd - 1) == STAR)
        --bodyEnd;
    if (bodyEnd == 1)
        return f;

    // Empty parts are kept so positions stay fixed: "#1**5" gives ["#1", "", "5"].
    const QVector<QStringRef> tokens = split(body, STAR, true);
    const QStringRef first = tokens.at(0);

    // A password is one token, as body "#123", or an empty token before one, as in "**123##",
    // whose body "*123" gives "123" after its first character.
    if (tokens.size() == 1 || (tokens.size() == 2 && first.isEmpty())) {
        const QStringRef afterFirst = body.mid(1);
        if (isInt64(afterFirst)) {
            f.messageType = KelvoEnums::MessagePassword;
            f.where = afterFirst.toString();
            return f;
        }
    }

    if (tokens.size() == 1) {
        const int restSize = first.size() - 1;
        // A handshake is a single token of '#' followed by exactly 128 or 80 characters.
        if (first.startsWith(HASH) && (restSize == 128 || restSize == 80)) {
            f.messageType = KelvoEnums::MessageHMACHandshake;
            f.where = first.mid(1).toString();
        }
        return f;
    }

    int system = 0;
    int combined = 0;
    // "*#1*21##" is a status request for system 1 at "21"; "*#1*21*#5#10##" writes dimension 5
    // with parameter "10" and a parameter count of 1.
    if (first.startsWith(HASH)) {
        system = toInt(first.mid(1));
        if (tokens.size() == 2) {
            f.messageType = KelvoEnums::MessageStatusRequest;
            f.systemType = system;
            f.where = tokens.at(1).toString();
            return f;
        }
        const QStringRef dimension = tokens.at(2);
        const bool isWrite = dimension.startsWith(HASH);
        const QVector<QStringRef> dimensionParts
            = split(isWrite ? dimension.mid(1) : dimension, HASH, false);
        const int code = dimensionParts.isEmpty() ? 0 : toInt(dimensionParts.at(0));
        if (!combine(system, code, &combined))
            return f;

        f.messageType
            = isWrite ? KelvoEnums::MessageDimensionValue : KelvoEnums::MessageDimensionRequest;
        f.systemType = system;
        f.dimensionType = combined;
        f.where = tokens.at(1).toString();
        for (int i = 1; i < dimensionParts.size(); ++i)
            f.rawParameters << dimensionParts.at(i).toString();
        f.dimensionParameterCount = f.rawParameters.size();
        // Tokens after the dimension are kept whole for a write, empty ones included; for a
        // request they are split on '#' without empties, but an empty token still adds one empty
        // parameter.
        for (int i = 3; i < tokens.size(); ++i) {
            const QStringRef token = tokens.at(i);
            if (isWrite || token.isEmpty()) {
                f.rawParameters << token.toString();
                continue;
            }
            for (const QStringRef& part : split(token, HASH, false))
                f.rawParameters << part.toString();
        }
        return f;
    }

    // Without a leading '#', more than three tokens is an error.
    if (tokens.size() > 3)
        return f;
    if (tokens.size() == 2) {
        if (first == QLatin1String("98")) {
            f.messageType = KelvoEnums::MessageAuthAlgorithm;
            const QStringRef mode = tokens.at(1);
            // "*98*2##" gives mode 2; any second token other than "1" or "2" gives 3.
            f.authMode = mode == QLatin1String("1") ? 1 : mode == QLatin1String("2") ? 2 : 3;
        }
        return f;
    }

    system = toInt(first);
    // Empty parts are kept here, so "1*#5*3" gives what parts ["", "5"]: code 0 from the empty
    // text and parameters ["5"].
    const QVector<QStringRef> whatParts = split(tokens.at(1), HASH, true);
    if (!combine(system, toInt(whatParts.at(0)), &combined))
        return f;
    f.messageType = KelvoEnums::MessageStandard;
    f.systemType = system;
    f.commandType = combined;
    f.where = tokens.at(2).toString();
    for (int i = 1; i < whatParts.size(); ++i)
        f.rawParameters << whatParts.at(i).toString();
    return f;
}

void compare(const Message& message, const QString& input)
{
    // Every field the reference fills must match the parser's; a single difference traps.
    const Fields f = parse(input);
    check(message.text == f.text);
    check(message.messageType == f.messageType);
    check(message.authMode == f.authMode);
    check(message.systemType == f.systemType);
    check(message.commandType == f.commandType);
    check(message.dimensionType == f.dimensionType);
    check(message.where == f.where);
    check(message.rawParameters == f.rawParameters);
    check(message.dimensionParameterCount == f.dimensionParameterCount);
}

} // namespace Reference

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Invalid UTF-8 sequences become replacement characters, so every input yields some text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const Message message(text);
    compareWithQt(message);
    Reference::compare(message, text);
    // The frame handed over, as the link does with each frame it cuts out.
    Reference::compare(Message(QString(text)), text);

    const Message regenerated(message.commandText());
    const QList<Velmar::Utilities::Value<int>> parameters = message.parameters();
    // Each raw parameter must yield exactly one parsed value.
    check(parameters.size() == message.rawParameters.size());

    // Widths come from the input's first bytes, kept small.
    const int width = size > 0 ? data[0] % 12 : 0;
    // Index runs from -1 to 2, so indices outside the parameter list also reach the setters.
    const int index = size > 1 ? data[1] % 4 - 1 : 0;
    Message padded = message;
    padded.setParameterMinWidth(index, width);
    padded.setCommandMinWidth(width);
    // For a valid index, the check requires the padded parameter to be exactly the requested width
    // long.
    if (padded.isValidParameterIndex(index))
        check(padded.rawParameters.at(index).size() == width);

    const Address address(message.where);
    const QList<int> tokens = Address::toTokens(message.where);
    // The address tokens are either none or one per '#'-separated part of where.
    check(tokens.isEmpty() || tokens.size() == message.where.count(QLatin1Char('#')) + 1);

    check(message == message);
    // A frame parsed twice from the same text must compare equal, and no parsed frame may equal
    // Message::Empty.
    check(message == Message(QString(text)));
    check(message != Message::Empty);
    // A message rebuilt from its command text must keep that text unchanged.
    check(regenerated.text == message.commandText());
    (void)(padded == regenerated);
    (void)(address == Address(text));
    return 0;
}
