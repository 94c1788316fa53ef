// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"
#include "Message.h"

#include <QList>
#include <QMutex>
#include <QObject>

#include <atomic>

namespace Velmar {
namespace KelvoDriver {

/**
 * The frames that wait to be sent on one connection, in three FIFO lists, one
 * per priority. Higher priorities are served first, but after FACTOR plain picks
 * from a busy list the oldest waiting frame of all is handed out, so lower
 * priorities never starve. Every operation is guarded by the queue's mutex.
 */
class KELVODRIVER_EXPORT MessageQueue : public QObject
{
public:
    /** The length of the run of plain picks after which a fair pick is made. */
    static const int FACTOR = 5;
    /**
     * The most frames that wait at once. A connection that is stuck (connecting,
     * or waiting for an acknowledge) must not pile up what a timer keeps sending.
     */
    static const int CAPACITY = 10000;

    MessageQueue();
    ~MessageQueue() override;

    /**
     * Appends a copy of @p message to the list of its priority. Empty messages,
     * frames shorter than 4 characters and unknown priorities are ignored; a frame
     * pushed while CAPACITY frames wait is dropped with a warning in the log.
     */
    void push(const Message& message);
    /** The number of frames waiting, all priorities together. */
    int size() const;
    /** Removes and returns the next message; an empty message when nothing waits. */
    Message pop();
    /** True when no message of priority @p priority or higher waits. */
    bool isEmpty(Message::Priority priority) const;
    /** The priority of the list whose front entry was pushed first. */
    Message::Priority highestOrderQueue() const;
    /** Drops every waiting message; the pick counters are kept. */
    void clear();

private:
    struct Entry
    {
        Message message;
        quint64 stamp = 0;
    };

    int highestOrderQueueLocked() const;
    Message takeFront(int list);

    mutable QMutex m_mutex;
    QList<Entry> m_lists[3];
    int m_highPicks = 0;
    int m_mediumPicks = 0;
    int m_size = 0;

    static std::atomic<quint64> s_nextStamp;
};

} // namespace KelvoDriver
} // namespace Velmar
