// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace Velmar {
namespace Cli {

/**
 * Commands that wait for their gateway, oldest first, each with a deadline.
 * Bounded by MAX_COMMANDS and MAX_BYTES together: a flood of commands while the
 * gateway is away costs at most that much, and a command past its deadline is
 * taken out by takeExpired() rather than ever being sent. Times are milliseconds
 * of one monotonic clock, passed in by the owner.
 */
class CommandQueue
{
public:
    static const int MAX_COMMANDS = 256;
    static const qint64 MAX_BYTES = 1024 * 1024;

    struct Command
    {
        /** The set topic it came on (P/G/D/set or P/G/raw/set). */
        QString topic;
        /** A device id, or -1 for a raw frame. */
        int deviceId = -1;
        QVariantMap command;
        /** The frame, for a raw command. */
        QString frame;
        qint64 deadline = 0;
        /** What it counts against MAX_BYTES. */
        qint64 bytes() const;
    };

    /** Adds @p command at the end; false when either bound would be passed. */
    bool enqueue(const Command& command);
    /** Takes out, oldest first, every command whose deadline is at or before @p now. */
    QList<Command> takeExpired(qint64 now);
    /** Takes out the oldest command; the queue must not be empty. */
    Command takeFirst();
    /** Takes out every command, oldest first. */
    QList<Command> takeAll();
    /** The earliest deadline; -1 when empty. */
    qint64 nextDeadline() const;

    int size() const { return m_commands.size(); }
    qint64 bytes() const { return m_bytes; }
    bool isEmpty() const { return m_commands.isEmpty(); }

private:
    QList<Command> m_commands;
    qint64 m_bytes = 0;
};

} // namespace Cli
} // namespace Velmar
