// SPDX-License-Identifier: BSD-3-Clause
#include "CommandQueue.h"

namespace Velmar {
namespace Cli {

const int CommandQueue::MAX_COMMANDS;
const qint64 CommandQueue::MAX_BYTES;

namespace {

// What a map entry costs beyond its text, roughly: enough that many tiny keys still count.
const qint64 ENTRY_OVERHEAD = 32;

qint64 textBytes(const QString& text)
{
    return qint64(text.size()) * qint64(sizeof(QChar));
}

} // namespace

qint64 CommandQueue::Command::bytes() const
{
    qint64 total = ENTRY_OVERHEAD + textBytes(topic) + textBytes(frame);
    for (auto it = command.cbegin(); it != command.cend(); ++it)
        total += ENTRY_OVERHEAD + textBytes(it.key()) + textBytes(it.value().toString());
    return total;
}

bool CommandQueue::enqueue(const Command& command)
{
    const qint64 size = command.bytes();
    if (m_commands.size() >= MAX_COMMANDS || m_bytes + size > MAX_BYTES)
        return false;
    m_commands.append(command);
    m_bytes += size;
    return true;
}

QList<CommandQueue::Command> CommandQueue::takeExpired(qint64 now)
{
    QList<Command> expired;
    // Deadlines are not in order when the time-to-live changes; look at every command.
    for (auto it = m_commands.begin(); it != m_commands.end();) {
        if (it->deadline <= now) {
            m_bytes -= it->bytes();
            expired.append(*it);
            it = m_commands.erase(it);
        } else {
            ++it;
        }
    }
    return expired;
}

CommandQueue::Command CommandQueue::takeFirst()
{
    Command first = m_commands.takeFirst();
    m_bytes -= first.bytes();
    return first;
}

QList<CommandQueue::Command> CommandQueue::takeAll()
{
    QList<Command> all;
    all.swap(m_commands);
    m_bytes = 0;
    return all;
}

qint64 CommandQueue::nextDeadline() const
{
    qint64 earliest = -1;
    for (const Command& command : m_commands) {
        if (earliest < 0 || command.deadline < earliest)
            earliest = command.deadline;
    }
    return earliest;
}

} // namespace Cli
} // namespace Velmar
