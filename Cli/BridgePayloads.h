// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace Velmar {
namespace Cli {

/**
 * The payloads the bridge reads and writes. What arrives on a set topic comes
 * from any client of the broker: it is checked for size, syntax and types
 * before anything else looks at it.
 */
class BridgePayloads
{
public:
    /** The largest command payload read, in bytes. */
    static const int MAX_COMMAND_BYTES = 4096;
    /** The most keys one command may hold. */
    static const int MAX_COMMAND_KEYS = 8;
    /** The longest text value or key of a command, in characters. */
    static const int MAX_TEXT_LENGTH = 64;
    /** The longest raw frame, in bytes. */
    static const int MAX_FRAME_BYTES = 1024;
    /** The longest topic quoted back in an error payload, in characters. */
    static const int MAX_QUOTED_TOPIC = 512;

    /**
     * A command object such as {"on":false} or {"setpoint":21.5}: a JSON object of
     * 1 to MAX_COMMAND_KEYS keys whose values are true/false, numbers or short
     * texts. Whole numbers come out as int, others as double. False with a
     * message otherwise; the message never quotes the payload.
     */
    static bool parseCommand(const QByteArray& payload, QVariantMap* command, QString* error);
    /**
     * A raw frame: printable ASCII from "*" to "##", at most MAX_FRAME_BYTES, spaces
     * and a line end around it dropped. False with a message otherwise.
     */
    static bool parseFrame(const QByteArray& payload, QString* frame, QString* error);

    /** {"error":"…","topic":"…"}, the topic cut at MAX_QUOTED_TOPIC. */
    static QByteArray error(const QString& message, const QString& topic);
    /** A state as a compact JSON object. */
    static QByteArray state(const QVariantMap& state);
};

} // namespace Cli
} // namespace Velmar
