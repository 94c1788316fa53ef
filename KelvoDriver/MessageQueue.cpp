// SPDX-License-Identifier: BSD-3-Clause
#include "MessageQueue.h"

#include <Log/Logger.h>

#include <QMutexLocker>

#include <limits>

namespace Velmar {
namespace KelvoDriver {

const int MessageQueue::FACTOR;
const int MessageQueue::CAPACITY;
// A single counter serves every queue, and each push takes its next value. Stamps therefore rise
// from front to back within a list, and comparing the front entries finds the frame pushed first.
std::atomic<quint64> MessageQueue::s_nextStamp{0};

MessageQueue::MessageQueue() = default;

MessageQueue::~MessageQueue() = default;

void MessageQueue::push(const Message& message)
{
    if (message.empty || message.text.size() < 4)
        return;
    // The priority is used directly as the index into m_lists, so a value outside 0..2 would index
    // past the array.
    const int list = message.priority;
    if (list < Message::PriorityHigh || list > Message::PriorityLow)
        return;
    {
        QMutexLocker locker(&m_mutex);
        // The capacity check and the append happen under one lock, so two pushers cannot both pass
        // the check at CAPACITY - 1.
        if (m_size < CAPACITY) {
            m_lists[list].append(
                Entry{message, s_nextStamp.fetch_add(1, std::memory_order_relaxed)});
            ++m_size;
            return;
        }
    }
    // Logged outside the lock: the log calls out.
    Log::Logger(Log::Logger::Warning)
        << QStringLiteral("Outgoing queue full (%1 frames waiting): dropped").arg(CAPACITY)
        << message.text;
}

int MessageQueue::size() const
{
    QMutexLocker locker(&m_mutex);
    return m_size;
}

Message MessageQueue::pop()
{
    QMutexLocker locker(&m_mutex);
    bool fromFairPick = false;
    // While high frames wait, FACTOR (5) pops take them in turn and the sixth makes a fair pick.
    // With ten high frames and one older low frame, pops 1 to 5 are high and pop 6 takes the low
    // frame.
    if (!m_lists[0].isEmpty()) {
        if (m_highPicks < FACTOR) {
            ++m_highPicks;
            return takeFront(0);
        }
        m_highPicks = 0;
        const int oldest = highestOrderQueueLocked();
        // If the oldest front is low but medium frames wait, medium gets this turn instead,
        // through its own counter.
        if (oldest != 2 || m_lists[1].isEmpty())
            return takeFront(oldest);
        fromFairPick = true;
    }
    if (fromFairPick || !m_lists[1].isEmpty()) {
        if (m_mediumPicks < FACTOR) {
            ++m_mediumPicks;
            return takeFront(1);
        }
        m_mediumPicks = 0;
        return takeFront(highestOrderQueueLocked());
    }
    if (!m_lists[2].isEmpty())
        return takeFront(2);
    return Message();
}

bool MessageQueue::isEmpty(Message::Priority priority) const
{
    QMutexLocker locker(&m_mutex);
    switch (priority) {
    case Message::PriorityHigh:
        return m_lists[0].isEmpty();
    case Message::PriorityMedium:
        return m_lists[0].isEmpty() && m_lists[1].isEmpty();
    default:
        return m_lists[0].isEmpty() && m_lists[1].isEmpty() && m_lists[2].isEmpty();
    }
}

Message::Priority MessageQueue::highestOrderQueue() const
{
    QMutexLocker locker(&m_mutex);
    return Message::Priority(highestOrderQueueLocked());
}

void MessageQueue::clear()
{
    QMutexLocker locker(&m_mutex);
    for (QList<Entry>& list : m_lists)
        list.clear();
    m_size = 0;
}

// An empty list gets the largest stamp so it never wins. With every list empty the result is 2.
int MessageQueue::highestOrderQueueLocked() const
{
    quint64 stamps[3];
    for (int i = 0; i < 3; ++i) {
        stamps[i]
            = m_lists[i].isEmpty() ? std::numeric_limits<quint64>::max() : m_lists[i].first().stamp;
    }
    if (stamps[0] < stamps[1] && stamps[0] < stamps[2])
        return 0;
    return stamps[2] <= stamps[1] ? 2 : 1;
}

// The caller must hold the mutex and pass a non-empty list.
Message MessageQueue::takeFront(int list)
{
    --m_size;
    return m_lists[list].takeFirst().message;
}

} // namespace KelvoDriver
} // namespace Velmar
