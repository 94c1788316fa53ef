#include "Driver.h"

#include "Listener.h"
#include "Protocol.h"

namespace Velmar {
namespace KelvoDriver {

namespace {

// A callback may unregister listeners (itself or others): walk a copy and call
// only those that are still registered.
template<typename Call>
void forEachListener(const QList<Listener*>& registered, Call call)
{
    const QList<Listener*> listeners = registered;
    for (Listener* listener : listeners) {
        if (registered.contains(listener))
            call(listener);
    }
}

} // namespace

Driver::Driver(QObject* parent)
    : QObject(parent)
    , m_action(new Protocol(KelvoEnums::ConnectionTypeAction))
    , m_monitor(new Protocol(KelvoEnums::ConnectionTypeMonitor))
{
    connect(m_action, SIGNAL(readyToClose()), this, SLOT(onProtocolReadyToClose()));

    connect(m_action, SIGNAL(messageReceived(Message, Message)),
            this, SLOT(onActionMessageReceived(Message, Message)));
    connect(m_action, SIGNAL(communicationError(Error)),
            this, SLOT(onActionCommunicationError(Error)));
    connect(m_action, SIGNAL(connectionError(Error)), this, SLOT(onActionConnectionError(Error)));
    connect(m_action, SIGNAL(connected()), this, SLOT(onActionConnected()));
    connect(m_action, SIGNAL(authenticated()), this, SLOT(onActionAuthenticated()));
    connect(m_action, SIGNAL(disconnected()), this, SLOT(onActionDisconnected()));

    connect(m_monitor, SIGNAL(messageReceived(Message, Message)),
            this, SLOT(onMonitorMessageReceived(Message, Message)));
    connect(m_monitor, SIGNAL(communicationError(Error)),
            this, SLOT(onMonitorCommunicationError(Error)));
    connect(m_monitor, SIGNAL(connectionError(Error)), this, SLOT(onMonitorConnectionError(Error)));
    connect(m_monitor, SIGNAL(connected()), this, SLOT(onMonitorConnected()));
    connect(m_monitor, SIGNAL(authenticated()), this, SLOT(onMonitorAuthenticated()));
    connect(m_monitor, SIGNAL(disconnected()), this, SLOT(onMonitorDisconnected()));

    m_inactivityTimer.setInterval(KEEP_ALIVE_INTERVAL);
    m_inactivityTimer.setSingleShot(false);
    connect(&m_inactivityTimer, SIGNAL(timeout()), this, SLOT(onInactivityTimerTick()));
}

Driver::~Driver()
{
    // The connections' last signals must not reach listeners that may be gone already.
    m_listeners.clear();
    m_action->disconnect(this);
    m_monitor->disconnect(this);
    delete m_action;
    delete m_monitor;
}

void Driver::registerListener(Listener* listener)
{
    if (listener && !m_listeners.contains(listener))
        m_listeners.append(listener);
}

void Driver::unregisterListener(Listener* listener)
{
    m_listeners.removeAll(listener);
}

void Driver::sendMessage(const Message& message)
{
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
    forEachListener(m_listeners, [&](Listener* l) {
        l->messageReceived(this, message, source, monitor);
    });
}

void Driver::setTcpConnection(const QString& host, quint16 port, bool hmac,
                              const QString& password)
{
    m_action->setConnection(host, port, hmac, KelvoEnums::ConnectionTypeAction, password);
    m_monitor->setConnection(host, port, hmac, KelvoEnums::ConnectionTypeMonitor, password);
    m_initialized = true;
}

void Driver::setActionConnection(const QString& host, quint16 port, bool hmac,
                                 const QString& password, KelvoEnums::ConnectionType type)
{
    m_action->setConnection(host, port, hmac, type, password);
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
    m_action->reset();
}

void Driver::closeMonitorConnection()
{
    m_monitor->reset();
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
    m_inactivityTimer.setInterval(milliseconds);
}

int Driver::waitForResponseTimeout()
{
    return Protocol::RESPONSE_TIMEOUT;
}

bool Driver::defaultReconnectsAutomatically(KelvoEnums::ConnectionType type)
{
    return type == KelvoEnums::ConnectionTypeMonitor;
}

bool Driver::defaultReconnectsOnResponseTimeout(KelvoEnums::ConnectionType type)
{
    return type == KelvoEnums::ConnectionTypeAction;
}

void Driver::onActionMessageReceived(Message message, Message source)
{
    sendMessageToListeners(message, source, false);
}

void Driver::onMonitorMessageReceived(Message message, Message source)
{
    sendMessageToListeners(message, source, true);
    m_inactivityTimer.start();
}

void Driver::onActionCommunicationError(Error error)
{
    forEachListener(m_listeners, [&](Listener* l) { l->communicationError(this, false, error); });
}

void Driver::onMonitorCommunicationError(Error error)
{
    forEachListener(m_listeners, [&](Listener* l) { l->communicationError(this, true, error); });
    m_monitor->reset();
    m_inactivityTimer.stop();
}

void Driver::onActionConnected()
{
    forEachListener(m_listeners, [&](Listener* l) { l->connected(this, false); });
}

void Driver::onMonitorConnected()
{
    forEachListener(m_listeners, [&](Listener* l) { l->connected(this, true); });
    m_inactivityTimer.start();
}

void Driver::onActionAuthenticated()
{
    forEachListener(m_listeners, [&](Listener* l) { l->authenticated(this, false); });
}

void Driver::onMonitorAuthenticated()
{
    forEachListener(m_listeners, [&](Listener* l) { l->authenticated(this, true); });
}

void Driver::onActionDisconnected()
{
    forEachListener(m_listeners, [&](Listener* l) { l->disconnected(this, false); });
}

void Driver::onMonitorDisconnected()
{
    forEachListener(m_listeners, [&](Listener* l) { l->disconnected(this, true); });
    m_inactivityTimer.stop();
}

void Driver::onMonitorConnectionError(Error error)
{
    forEachListener(m_listeners, [&](Listener* l) { l->connectionError(this, true, error); });
    m_monitor->reset();
    m_inactivityTimer.stop();
}

void Driver::onActionConnectionError(Error error)
{
    forEachListener(m_listeners, [&](Listener* l) { l->connectionError(this, false, error); });
}

void Driver::onInactivityTimerTick()
{
    m_monitor->sendMessage(Message(Message::MSG_ACK));
}

void Driver::onProtocolReadyToClose()
{
    if (!m_isClosing)
        return;
    Protocol* protocol = qobject_cast<Protocol*>(sender());
    if (!protocol || !m_pendingClose.remove(protocol))
        return;
    if (m_pendingClose.isEmpty())
        emit readyToClose();
}

} // namespace KelvoDriver
} // namespace Velmar
