// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"
#include "Error.h"
#include "KelvoEnums.h"
#include "Message.h"
#include "Protocol.h"
#include "ReentryGuard.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

namespace Velmar {
namespace KelvoDriver {

class Listener;
class TrafficObserver;

/**
 * The public entry point of the protocol library: one driver per gateway.
 *
 * A listener may do anything from its callbacks, deleting the driver included:
 * the driver then stops calling listeners and touches nothing of itself.
 *
 * It owns a command connection, on which frames are sent and answered, and an
 * event connection, on which the gateway reports what happens on the bus. Every
 * event reaches the registered listeners synchronously, in registration order.
 * The event connection is kept alive with an acknowledge frame after a long
 * silence, and setIsClosing() lets the owner wait until no urgent frame waits.
 */
class KELVODRIVER_EXPORT Driver : public QObject, private Protocol::MessageReceiver
{
    Q_OBJECT

public:
    /** Silence on the event connection after which a keep-alive frame is sent. */
    static constexpr int KEEP_ALIVE_INTERVAL = 100000;
    /**
     * How often per interval the silence is checked: after an event the keep-alive
     * may come up to interval / KEEP_ALIVE_TICKS late, never early.
     */
    static constexpr int KEEP_ALIVE_TICKS = 10;

    explicit Driver(QObject* parent = nullptr);
    ~Driver() override;

    /** Appends @p listener unless it is registered already. */
    virtual void registerListener(Listener* listener);
    /** Removes every occurrence of @p listener. */
    virtual void unregisterListener(Listener* listener);
    /**
     * Queues @p message on the command connection, which opens itself when
     * needed. Dropped before the command connection is configured and while closing.
     */
    virtual void sendMessage(const Message& message);
    /** Whether the event connection has a link and the link is connected. */
    virtual bool isMonitorConnected() const;
    /** Passes a received frame to every listener. */
    virtual void sendMessageToListeners(const Message& message, const Message& source,
                                        bool monitor);

    /** Configures both connections with the same gateway and credentials. */
    void setTcpConnection(const QString& host, quint16 port, bool hmac, const QString& password);
    void setActionConnection(const QString& host, quint16 port, bool hmac,
                             const QString& password, KelvoEnums::ConnectionType type);
    void setMonitorConnection(const QString& host, quint16 port, bool hmac,
                              const QString& password);
    void openActionConnection(bool reconnectAutomatically, bool reconnectOnResponseTimeout);
    void openMonitorConnection(bool reconnectAutomatically, bool reconnectOnResponseTimeout);
    /**
     * Closes that connection and drops its queued frames; an automatic reconnect
     * already scheduled (by a lost connection) is cancelled, so the close sticks
     * even when asked for from a disconnected() callback.
     */
    void closeActionConnection();
    void closeMonitorConnection();
    KelvoEnums::ConnectionStatus actionConnectionStatus() const;
    KelvoEnums::ConnectionStatus monitorConnectionStatus() const;

    bool isInitialized() const { return m_initialized; }
    void setInitialized(bool initialized);
    bool isClosing() const { return m_isClosing; }
    /**
     * Starts (or cancels) an orderly shutdown: nothing new is sent, and
     * readyToClose() is emitted once the command connection has no urgent frame
     * waiting, possibly before this call returns.
     */
    void setIsClosing(bool closing);

    /** Time the connections wait for an acknowledge or a handshake step, in ms. */
    int responseTimeout() const;
    void setResponseTimeout(int milliseconds);
    /** First delay of the automatic reconnects of both connections, in ms. */
    void setReconnectBaseInterval(int milliseconds);
    int keepAliveInterval() const { return m_keepAliveInterval; }
    void setKeepAliveInterval(int milliseconds);
    /** Whether the keep-alive timer of the event connection is running. */
    bool isKeepAliveActive() const { return m_inactivityTimer.isActive(); }

    /**
     * Tells @p observer (or nobody, for null) of every frame both connections
     * send and receive, handshake included; see TrafficObserver. Not owned.
     */
    void setTrafficObserver(TrafficObserver* observer);

    static int waitForResponseTimeout();
    static bool defaultReconnectsAutomatically(KelvoEnums::ConnectionType type);
    static bool defaultReconnectsOnResponseTimeout(KelvoEnums::ConnectionType type);

signals:
    void readyToClose();

private slots:
    void onActionCommunicationError(const Error& error);
    void onMonitorCommunicationError(const Error& error);
    void onActionConnected();
    void onMonitorConnected();
    void onActionAuthenticated();
    void onMonitorAuthenticated();
    void onActionDisconnected();
    void onMonitorDisconnected();
    void onMonitorConnectionError(const Error& error);
    void onActionConnectionError(const Error& error);
    void onInactivityTimerTick();
    void onProtocolReadyToClose();

private:
    void messageReceived(const Protocol* protocol, const Message& message,
                         const Message& source) override;
    template<typename Call>
    bool forEachListener(Call call);
    void startKeepAlive();
    void closeMonitorAfterError();

    Protocol* m_action;
    Protocol* m_monitor;
    QList<Listener*> m_listeners;
    bool m_initialized = false;
    QTimer m_inactivityTimer;
    bool m_isClosing = false;
    QSet<Protocol*> m_pendingClose;

    int m_keepAliveInterval = KEEP_ALIVE_INTERVAL;
    // Restarting a timer (or reading a clock) for every event costs more than the
    // event itself: the timer ticks a few times per interval instead, and an event
    // only clears the count of silent ticks.
    int m_silentTicks = 0;
    int m_ticksPerInterval = 1;
    bool m_listenersRemoved = false;
    ReentryGuard m_guard;
};

} // namespace KelvoDriver
} // namespace Velmar
