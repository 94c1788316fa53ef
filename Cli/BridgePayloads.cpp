// SPDX-License-Identifier: BSD-3-Clause
#include "BridgePayloads.h"

#include "JsonOutput.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace Velmar {
namespace Cli {

// Namespace-scope definitions of the in-class constants, needed when one of them is bound to a
// reference.
const int BridgePayloads::MAX_COMMAND_BYTES;
const int BridgePayloads::MAX_COMMAND_KEYS;
const int BridgePayloads::MAX_TEXT_LENGTH;
const int BridgePayloads::MAX_FRAME_BYTES;
const int BridgePayloads::MAX_QUOTED_TOPIC;

namespace {

// Bytes of 0x80 and above fail this test whether char is signed (they are negative, so below 0x20)
// or unsigned (they are at least 0x80, so not below 0x7f).
bool isPrintableAscii(char c)
{
    return c >= 0x20 && c < 0x7f;
}

} // namespace

bool BridgePayloads::parseCommand(const QByteArray& payload, QVariantMap* command, QString* error)
{
    // The size is checked before parsing, so an oversized payload is never handed to the JSON
    // parser.
    if (payload.size() > MAX_COMMAND_BYTES) {
        *error = QStringLiteral("command larger than %1 bytes").arg(MAX_COMMAND_BYTES);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &parseError);
    // The message gives the parser's reason and byte offset but none of the payload itself.
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("malformed command: %1 at byte %2")
                     .arg(parseError.errorString())
                     .arg(parseError.offset);
        return false;
    }
    if (!document.isObject()) {
        *error
            = QStringLiteral("malformed command: a JSON object such as {\"on\":true} is expected");
        return false;
    }
    const QJsonObject object = document.object();
    // Arrays, bare values and objects with 0 or more than MAX_COMMAND_KEYS keys are all refused
    // before any value is read.
    if (object.isEmpty() || object.size() > MAX_COMMAND_KEYS) {
        *error = QStringLiteral("a command has 1 to %1 keys").arg(MAX_COMMAND_KEYS);
        return false;
    }
    QVariantMap result;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        // Lengths are counted in QString characters (UTF-16 code units), both for keys and for
        // string values.
        if (key.isEmpty() || key.size() > MAX_TEXT_LENGTH) {
            *error = QStringLiteral("a command key has 1 to %1 characters").arg(MAX_TEXT_LENGTH);
            return false;
        }
        const QJsonValue value = it.value();
        // The key is the client's text: it is quoted only after the size check above,
        // and the message goes out as JSON, which escapes it.
        switch (value.type()) {
        case QJsonValue::Bool:
            result.insert(key, value.toBool());
            break;
        case QJsonValue::Double: {
            const double number = value.toDouble();
            if (!std::isfinite(number)) {
                *error = QStringLiteral("value of \"%1\" is not a finite number").arg(key);
                return false;
            }
            // A finite number inside int range with no fraction becomes an int, so {"level":40}
            // gives int 40. The numbers 21.5 and 3e10 stay double, the second because it lies
            // outside int range.
            const bool whole = std::floor(number) == number
                               && number >= double(std::numeric_limits<int>::min())
                               && number <= double(std::numeric_limits<int>::max());
            result.insert(key, whole ? QVariant(int(number)) : QVariant(number));
            break;
        }
        case QJsonValue::String:
            if (value.toString().size() > MAX_TEXT_LENGTH) {
                *error = QStringLiteral("value of \"%1\" is longer than %2 characters")
                             .arg(key)
                             .arg(MAX_TEXT_LENGTH);
                return false;
            }
            result.insert(key, value.toString());
            break;
        // null, arrays and nested objects are refused.
        default:
            *error
                = QStringLiteral("value of \"%1\" must be true/false, a number or a text").arg(key);
            return false;
        }
    }
    *command = result;
    return true;
}

bool BridgePayloads::parseFrame(const QByteArray& payload, QString* frame, QString* error)
{
    // The first check allows two bytes over the limit, room for a line end, so anything larger is
    // refused before trimming copies it. The check after trimming then applies the true limit.
    if (payload.size() > MAX_FRAME_BYTES + 2) {
        *error = QStringLiteral("frame longer than %1 bytes").arg(MAX_FRAME_BYTES);
        return false;
    }
    // trimmed() drops whitespace at both ends, including a trailing "\r\n".
    const QByteArray text = payload.trimmed();
    if (text.size() > MAX_FRAME_BYTES) {
        *error = QStringLiteral("frame longer than %1 bytes").arg(MAX_FRAME_BYTES);
        return false;
    }
    for (const char c : text) {
        if (!isPrintableAscii(c)) {
            *error = QStringLiteral("a frame holds printable ASCII only");
            return false;
        }
    }
    // One frame: "*...##" with no "##" before its end.
    if (text.size() < 4 || !text.startsWith('*') || !text.endsWith("##")
        || text.indexOf("##") != text.size() - 2) {
        *error = QStringLiteral("not one frame (\"*...##\")");
        return false;
    }
    *frame = QString::fromLatin1(text);
    return true;
}

QByteArray BridgePayloads::error(const QString& message, const QString& topic)
{
    // A topic longer than MAX_QUOTED_TOPIC characters is cut to that length and "..." is added.
    QString quoted = topic;
    if (quoted.size() > MAX_QUOTED_TOPIC)
        quoted = quoted.left(MAX_QUOTED_TOPIC) + QStringLiteral("...");
    return JsonOutput::compact(QJsonDocument(
        QJsonObject{{QStringLiteral("error"), message}, {QStringLiteral("topic"), quoted}}));
}

QByteArray BridgePayloads::state(const QVariantMap& state)
{
    // Goes through QJsonObject::fromVariantMap(), so the state's keys become the JSON keys, in the
    // map's order.
    return JsonOutput::compact(QJsonDocument(QJsonObject::fromVariantMap(state)));
}

} // namespace Cli
} // namespace Velmar
