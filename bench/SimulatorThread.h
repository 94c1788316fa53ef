// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Shared by the benchmarks that talk to the gateway simulator over loopback.

#include <Simulator/GatewaySimulator.h>

#include <QEventLoop>
#include <QHostAddress>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <ctime>
#include <functional>

namespace BenchSupport {

// No case may hang a bench: a stuck loop gives up after this long.
const int LOOP_GUARD_MS = 60000;

inline qint64 threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

/**
 * The gateway simulator, living in a thread of its own, so that its work
 * overlaps with the client's as a real gateway's would.
 */
class SimulatorThread
{
public:
    SimulatorThread()
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_context,
            [this] {
                m_simulator = new Velmar::Simulator::GatewaySimulator;
                m_simulator->setFrameLogEnabled(false);
                m_simulator->listen(QHostAddress::LocalHost, 0);
                m_port = m_simulator->port();
            },
            Qt::BlockingQueuedConnection);
    }

    ~SimulatorThread()
    {
        QMetaObject::invokeMethod(
            &m_context, [this] { delete m_simulator; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    quint16 port() const { return m_port; }

    /** Sends @p frame @p count times on the event sessions. */
    void pushEvents(const QString& frame, int count)
    {
        QMetaObject::invokeMethod(
            &m_context, [this, frame, count] { m_simulator->pushEventRepeated(frame, count); },
            Qt::QueuedConnection);
    }

    /** Sends @p frames, in order, on the event sessions. */
    void pushEvents(const QStringList& frames)
    {
        QMetaObject::invokeMethod(
            &m_context, [this, frames] { m_simulator->pushEvents(frames); }, Qt::QueuedConnection);
    }

private:
    QThread m_thread;
    QObject m_context;
    Velmar::Simulator::GatewaySimulator* m_simulator = nullptr;
    quint16 m_port = 0;
};

/** Runs the event loop until @p start's callback is called or the guard expires; false on the
 * guard. */
inline bool runUntil(const std::function<void(const std::function<void()>&)>& start)
{
    QEventLoop loop;
    bool finished = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(LOOP_GUARD_MS);
    start([&] {
        finished = true;
        loop.quit();
    });
    if (!finished)
        loop.exec();
    return finished;
}

} // namespace BenchSupport
