// SPDX-License-Identifier: BSD-3-Clause
#include "Driver.h"

#include "Listener.h"
#include "Protocol.h"

namespace Velmar {
namespace KelvoDriver {

// Listeners may register or unregister listeners from their callbacks, and may
// delete the driver: the list is walked by index, entries removed meanwhile are
// only blanked until the outermost walk ends, and the walk stops when the driver
// is gone. Returns false then: the caller must not touch the driver either.
template<typename Call>
bool Driver::forEachListener(Call call)
{
    const ReentryGuard::Scope scope(m_guard);
    // The size is re-read on every pass, so listeners appended during the walk are called in the
    // same walk.
    for (int i = 0; i < m_listeners.size(); ++i) {
        // Null slots are listeners unregistered during a walk.
        if (Listener* listener = m_listeners.at(i)) {
            call(listener);
            // The driver was deleted inside the callback, so no member may be touched from here
            // on.
            if (!scope.alive())
                return false;
        }
    }
    // Compaction waits for the outermost walk, because removing slots would shift the indices that
    // outer walks are still using.
    if (m_listenersRemoved && scope.isOutermost()) {
        m_listeners.removeAll(nullptr);
        m_listenersRemoved = false;
    }
    return true;
}

Driver::Driver(QObject* parent)
    : QObject(parent)
    , m_action(new Protocol(KelvoEnums::ConnectionTypeAction))
    , m_monitor(new Protocol(KelvoEnums::ConnectionTypeMonitor))
{
    // Only the action connection's readyToClose is connected, which matches setIsClosing waiting
    // only for m_action.
    connect(m_action, SIGNAL(readyToClose()), this, SLOT(onProtocolReadyToClose()));

    // Frames come by a plain call: a signal per frame would cost more than the frame.
    m_action->setMessageReceiver(this);
    connect(m_action, SIGNAL(communicationError(Error)),
            this, SLOT(onActionCommunicationError(Error)));
    connect(m_action, SIGNAL(connectionError(Error)), this, SLOT(onActionConnectionError(Error)));
    connect(m_action, SIGNAL(connected()), this, SLOT(onActionConnected()));
    connect(m_action, SIGNAL(authenticated()), this, SLOT(onActionAuthenticated()));
    connect(m_action, SIGNAL(disconnected()), this, SLOT(onActionDisconnected()));

    m_monitor->setMessageReceiver(this);
    connect(m_monitor, SIGNAL(communicationError(Error)),
            this, SLOT(onMonitorCommunicationError(Error)));
    connect(m_monitor, SIGNAL(connectionError(Error)), this, SLOT(onMonitorConnectionError(Error)));
    connect(m_monitor, SIGNAL(connected()), this, SLOT(onMonitorConnected()));
    connect(m_monitor, SIGNAL(authenticated()), this, SLOT(onMonitorAuthenticated()));
    connect(m_monitor, SIGNAL(disconnected()), this, SLOT(onMonitorDisconnected()));

    // The timer ticks several times per interval. startKeepAlive recomputes the tick from
    // m_keepAliveInterval.
    m_inactivityTimer.setInterval(KEEP_ALIVE_INTERVAL / KEEP_ALIVE_TICKS);
    m_inactivityTimer.setSingleShot(false);
    connect(&m_inactivityTimer, SIGNAL(timeout()), this, SLOT(onInactivityTimerTick()));
}

Driver::~Driver()
{
    // The connections' last signals must not reach listeners that may be gone already.
    m_listeners.clear();
    m_action->disconnect(this);
    m_monitor->disconnect(this);
    // Receivers are cleared before deletion so that frames arriving while the connections are
    // destroyed never reach the half-destroyed driver.
    m_action->setMessageReceiver(nullptr);
    m_monitor->setMessageReceiver(nullptr);
    delete m_action;
    delete m_monitor;
}

void Driver::registerListener(Listener* listener)
{
    // Null pointers and duplicates are ignored, so each listener is registered at most once.
    if (listener && !m_listeners.contains(listener))
        m_listeners.append(listener);
}

void Driver::unregisterListener(Listener* listener)
{
    if (!listener)
        return;
    // Outside a walk the listener is removed at once. During a walk its slot is blanked instead,
    // so indices stay valid.
    if (!m_guard.isCallingOut()) {
        m_listeners.removeAll(listener);
        return;
    }
    for (int i = 0; i < m_listeners.size(); ++i) {
        if (m_listeners.at(i) == listener) {
            m_listeners[i] = nullptr;
            m_listenersRemoved = true;
        }
    }
}

void Driver::setTrafficObserver(TrafficObserver* observer)
{
    m_action->setTrafficObserver(observer);
    m_monitor->setTrafficObserver(observer);
}

void Driver::sendMessage(const Message& message)
{
    // Messages are dropped silently until a connection is configured and while closing. Messages
    // go out only on the action connection.
    if (!m_initialized || m_isClosing)
        return;
    m_action->sendMessage(message);
}

bool Driver::isMonitorConnected() const
{
    return m_monitor->isConnected();
}

void Driver::sendMessageToListeners(const Message& message, const Message& source, bool monitor)
{
    // The monitor flag tells listeners which connection the message came from.
    forEachListener([&](Listener* l) {
        l->messageReceived(this, message, source, monitor);
    });
}

void Driver::setTcpConnection(const QString& host, quint16 port, bool hmac,
                              const QString& password)
{
    // Both connections share the host, port and password. Their types are fixed as action and
    // monitor.
    m_action->setConnection(host, port, hmac, KelvoEnums::ConnectionTypeAction, password);
    m_monitor->setConnection(host, port, hmac, KelvoEnums::ConnectionTypeMonitor, password);
    m_initialized = true;
}

void Driver::setActionConnection(const QString& host, quint16 port, bool hmac,
                                 const QString& password, KelvoEnums::ConnectionType type)
{
    m_action->setConnection(host, port, hmac, type, password);
    // setMonitorConnection does not set m_initialized, so configuring only the monitor never
    // enables sendMessage.
    m_initialized = true;
}

void Driver::setMonitorConnection(const QString& host, quint16 port, bool hmac,
                                  const QString& password)
{
    m_monitor->setConnection(host, port, hmac, KelvoEnums::ConnectionTypeMonitor, password);
}

void Driver::openActionConnection(bool reconnectAutomatically, bool reconnectOnResponseTimeout)
{
    m_action->open(reconnectAutomatically, reconnectOnResponseTimeout);
}

void Driver::openMonitorConnection(bool reconnectAutomatically, bool reconnectOnResponseTimeout)
{
    m_monitor->open(reconnectAutomatically, reconnectOnResponseTimeout);
}

void Driver::closeActionConnection()
{
    m_action->close();
}

void Driver::closeMonitorConnection()
{
    m_monitor->close();
}

KelvoEnums::ConnectionStatus Driver::actionConnectionStatus() const
{
    return m_action->status();
}

KelvoEnums::ConnectionStatus Driver::monitorConnectionStatus() const
{
    return m_monitor->status();
}

void Driver::setInitialized(bool initialized)
{
    m_initialized = initialized;
}

void Driver::setIsClosing(bool closing)
{
    // Filled before the connection is told: it may answer before the call returns.
    if (closing) {
        m_pendingClose.clear();
        m_pendingClose.insert(m_action);
    }
    m_isClosing = closing;
    m_action->setIsClosing(closing);
}

int Driver::responseTimeout() const
{
    return m_action->responseTimeout();
}

void Driver::setResponseTimeout(int milliseconds)
{
    m_action->setResponseTimeout(milliseconds);
    m_monitor->setResponseTimeout(milliseconds);
}

void Driver::setReconnectBaseInterval(int milliseconds)
{
    m_action->setReconnectBaseInterval(milliseconds);
    m_monitor->setReconnectBaseInterval(milliseconds);
}

void Driver::setKeepAliveInterval(int milliseconds)
{
    // A non-positive interval is ignored.
    if (milliseconds <= 0)
        return;
    m_keepAliveInterval = milliseconds;
    // A running keep-alive restarts with the new interval at once. Otherwise the interval applies
    // at the next monitor connect.
    if (m_inactivityTimer.isActive())
        startKeepAlive();
}

int Driver::waitForResponseTimeout()
{
    return Protocol::RESPONSE_TIMEOUT;
}

bool Driver::defaultReconnectsAutomatically(KelvoEnums::ConnectionType type)
{
    // By default the monitor reconnects automatically, while the action connection reconnects only
    // after a response timeout.
    return type == KelvoEnums::ConnectionTypeMonitor;
}

bool Driver::defaultReconnectsOnResponseTimeout(KelvoEnums::ConnectionType type)
{
    return type == KelvoEnums::ConnectionTypeAction;
}

void Driver::messageReceived(const Protocol* protocol, const Message& message,
                             const Message& source)
{
    // The connection is identified by comparing pointers.
    const bool monitor = protocol == m_monitor;
    // An event fell between two ticks: the next one does not yet count as silent.
    // Set first: a listener may delete the driver.
    if (monitor)
        m_silentTicks = -1;
    sendMessageToListeners(message, source, monitor);
}

void Driver::onActionCommunicationError(const Error& error)
{
    forEachListener([&](Listener* l) { l->communicationError(this, false, error); });
}

void Driver::onMonitorCommunicationError(const Error& error)
{
    // The monitor is closed only if the driver survived the listeners.
    if (forEachListener([&](Listener* l) { l->communicationError(this, true, error); }))
        closeMonitorAfterError();
}

void Driver::onActionConnected()
{
    forEachListener([&](Listener* l) { l->connected(this, false); });
}

void Driver::onMonitorConnected()
{
    // The keep-alive runs only while the monitor is connected, and only if a listener did not
    // delete the driver.
    if (forEachListener([&](Listener* l) { l->connected(this, true); }))
        startKeepAlive();
}

void Driver::onActionAuthenticated()
{
    forEachListener([&](Listener* l) { l->authenticated(this, false); });
}

void Driver::onMonitorAuthenticated()
{
    forEachListener([&](Listener* l) { l->authenticated(this, true); });
}

void Driver::onActionDisconnected()
{
    forEachListener([&](Listener* l) { l->disconnected(this, false); });
}

void Driver::onMonitorDisconnected()
{
    if (forEachListener([&](Listener* l) { l->disconnected(this, true); }))
        m_inactivityTimer.stop();
}

void Driver::onMonitorConnectionError(const Error& error)
{
    if (forEachListener([&](Listener* l) { l->connectionError(this, true, error); }))
        closeMonitorAfterError();
}

void Driver::closeMonitorAfterError()
{
    // Not close(): the one immediate reconnect of a lost connection stays scheduled.
    const ReentryGuard::Scope scope(m_guard);
    m_monitor->reset();
    // reset() may emit signals whose listeners delete the driver, so the timer is touched only if
    // it is still alive.
    if (scope.alive())
        m_inactivityTimer.stop();
}

void Driver::onActionConnectionError(const Error& error)
{
    forEachListener([&](Listener* l) { l->connectionError(this, false, error); });
}

void Driver::onInactivityTimerTick()
{
    // A whole interval of silent ticks: a connection that stays silent gets its
    // keep-alive exactly every interval, one that had an event at most a tick late.
    if (++m_silentTicks < m_ticksPerInterval)
        return;
    m_silentTicks = 0;
    // An ACK on the monitor connection is the keep-alive message.
    m_monitor->sendMessage(Message(Message::MSG_ACK));
}

void Driver::startKeepAlive()
{
    // The tick is at least 1 ms, so a short interval never starts the timer at 0.
    const int tick = qMax(1, m_keepAliveInterval / KEEP_ALIVE_TICKS);
    // Rounding up keeps the ticks from adding up to less than the interval. For example, 1000 ms
    // with a 300 ms tick gives 4 ticks, which is 1200 ms.
    m_ticksPerInterval = (m_keepAliveInterval + tick - 1) / tick;
    m_silentTicks = 0;
    m_inactivityTimer.start(tick);
}

void Driver::onProtocolReadyToClose()
{
    // Signals outside a close are ignored.
    if (!m_isClosing)
        return;
    Protocol* protocol = qobject_cast<Protocol*>(sender());
    // Senders not awaited, or already removed, are ignored, so a repeated signal counts only once.
    if (!protocol || !m_pendingClose.remove(protocol))
        return;
    // readyToClose is emitted once, when the last awaited connection has answered.
    if (m_pendingClose.isEmpty())
        emit readyToClose();
}

} // namespace KelvoDriver
} // namespace Velmar
