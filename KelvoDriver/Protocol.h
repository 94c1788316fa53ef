// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"
#include "Error.h"
#include "KelvoEnums.h"
#include "Message.h"
#include "PhysicalLayer.h"
#include "ReentryGuard.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace Velmar {
namespace KelvoDriver {

class MessageQueue;
class TrafficObserver;

/**
 * One connection to a gateway: opens the link, answers the gateway's opening,
 * declares the connection type, authenticates (numeric password or HMAC), then
 * sends the queued frames one at a time, each waiting for the gateway's
 * acknowledge, and reports every received frame with the frame it answers.
 *
 * It reconnects by itself according to the options given to open() or the
 * per-type defaults. Everything runs on the event loop of the owning thread.
 */
class KELVODRIVER_EXPORT Protocol : public QObject, private PhysicalLayer::FrameReceiver
{
    Q_OBJECT

public:
    /**
     * The owner of the connection, told of each received frame by a plain call
     * before messageReceived() is emitted: every received frame takes this path,
     * and a call costs a fraction of a signal. It may close, reconfigure or
     * delete the connection from within the call, as a receiver of the signal may.
     */
    class MessageReceiver
    {
    public:
        virtual void messageReceived(const Protocol* protocol, const Message& message,
                                     const Message& source)
            = 0;

    protected:
        ~MessageReceiver() = default;
    };

    /** Time to wait for an acknowledge, and for the whole handshake. */
    static constexpr int RESPONSE_TIMEOUT = 25000;
    /** First delay of the automatic reconnect; it doubles on every attempt. */
    static constexpr int RECONNECT_INTERVAL = 1000;
    /** Largest delay between two automatic reconnects. */
    static constexpr int RECONNECT_INTERVAL_MAX = 30000;
    /** Delay of the retry after an error while frames are waiting. */
    static constexpr int RETRY_INTERVAL = 2000;

    explicit Protocol(KelvoEnums::ConnectionType type);
    ~Protocol() override;

    /**
     * Stores the credentials and replaces the link with a new one to host:port.
     * A connection that was up or being opened ends as if the gateway had closed
     * it (disconnected(), and the reconnect rules, now towards the new link);
     * otherwise the status and the queued frames are kept.
     */
    void setConnection(const QString& host, quint16 port, bool hmac,
                       KelvoEnums::ConnectionType type, const QString& password);
    /** Starts connecting with the given reconnect options; does nothing without a link. */
    void open(bool reconnectAutomatically, bool reconnectOnTimeout);
    /** Closes the connection, drops the queued frames and clears the reconnect options. */
    void reset();
    /** The application's close: reset(), and an automatic reconnect already scheduled is cancelled. */
    void close();
    /** Queues the frame and sends it as soon as the connection is ready (opening it if needed). */
    void sendMessage(const Message& message);
    /** While closing, nothing new is queued; readyToClose() tells when no urgent frame waits. */
    void setIsClosing(bool isClosing);

    KelvoEnums::ConnectionStatus status() const { return m_status; }
    KelvoEnums::ConnectionType type() const { return m_type; }
    /** Whether a link exists and its socket is connected. */
    bool isConnected() const;
    bool isClosing() const { return m_isClosing; }
    /** The frame most recently taken from the queue and sent. */
    Message currentMessage() const { return *m_currentMessage; }
    /** Delay of the next automatic reconnect in ms; -1 when there is none. */
    int reconnectInterval() const { return m_reconnectInterval; }
    bool reconnectsOnResponseTimeout() const { return m_reconnectOnResponseTimeout; }
    /**
     * Whether something is still due without a new call or frame: the acknowledge
     * wait, an automatic reconnect or a retry.
     */
    bool hasPendingTimer() const
    {
        return m_responseTimer.isActive() || m_reconnectTimer.isActive();
    }

    int responseTimeout() const;
    void setResponseTimeout(int milliseconds);
    void setReconnectBaseInterval(int milliseconds);
    void setRetryInterval(int milliseconds);
    /** Tells @p observer (or nobody, for null) of every frame sent and received. */
    void setTrafficObserver(TrafficObserver* observer) { m_observer = observer; }
    /** Sets the one receiver told of frames directly (not owned), or none for null. */
    void setMessageReceiver(MessageReceiver* receiver) { m_receiver = receiver; }

    /** The opening frame that declares a connection of this type to the gateway. */
    static QString connectionTypeFrame(KelvoEnums::ConnectionType type);

signals:
    /** A received frame and the frame it answers; after the MessageReceiver has had them. */
    void messageReceived(const Message& message, const Message& source);
    void communicationError(const Error& error);
    void connectionError(const Error& error);
    void connected();
    void authenticated();
    void disconnected();
    void readyToClose();

private slots:
    void onMessageReceived(const QString& messageText);
    void onConnected();
    void onDisconnected();
    void onCommunicationError(const Error& error);
    void onConnectionError(const Error& error);
    void handleError();
    void onReconnectTimer();
    void onWaitForResponseTick();
    void openAndExecuteNextMessage();

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void frameReceived(const QString& frame) override;
    void connectLink();
    void reopenLink();
    void openLink();
    // These return false when the connection they acted on is gone meanwhile (a send
    // that failed at once, a receiver that closed or deleted it): the caller stops.
    bool executeNextMessage();
    bool sendDirect(const QString& frame);
    bool reportMessage(const Message& frame);
    void answerNonce(const Message& frame);
    void setAuthenticated(bool executeForEveryType);
    void fail(const Error& error);
    /**
     * Sends the not-acknowledge, then fails with ErrorHandshakeFailed and the translatable
     * @p detailSource (of the context "Error") as its detail line.
     */
    void refuseAndFail(const char* detailSource = nullptr);
    /**
     * An error of code @p code whose detail says which step of the handshake was being
     * waited for: given up after the response time, or cut off by the link.
     */
    Error handshakeError(Error::ErrorType code, bool timedOut,
                         KelvoEnums::ConnectionStatus status) const;
    /** The response time in seconds, as a detail line shows it. */
    QString responseSeconds() const;
    void scheduleReconnect(int milliseconds);
    void hmacClientStep(const Message& frame);
    bool hmacGatewayProofMatches(const Message& frame) const;
    bool isHandshakeStatus() const;
    /** Moves to a handshake step whose frames carry secrets; see HandshakeMask. */
    void enterSecretStep(KelvoEnums::ConnectionStatus status);
    /** Whether @p frame, travelling now, is a secret of the handshake. */
    bool isSecret(const QString& frame) const;
    bool noUrgentMessageWaiting() const;
    void applyDefaultReconnectOptions();

    KelvoEnums::ConnectionType m_type;
    PhysicalLayer* m_link = nullptr;
    MessageQueue* m_queue = nullptr;
    bool m_reconnectOptionsSet = false;
    int m_reconnectInterval = -1;
    bool m_reconnectOnResponseTimeout = false;
    KelvoEnums::ConnectionStatus m_status = KelvoEnums::StatusClosed;
    // The handshake step a link that went down was at: its error comes after the disconnect.
    KelvoEnums::ConnectionStatus m_cutOffAt = KelvoEnums::StatusClosed;
    QTimer m_responseTimer;
    QTimer m_reconnectTimer;
    QString m_password;
    // On the heap so that a frame being reported as a source stays intact while a
    // listener's reaction already sends the next one (see ReentryGuard).
    std::unique_ptr<Message> m_currentMessage;
    bool m_isClosing = false;
    bool m_hmac = false;
    QString m_gatewayRandom;
    QString m_clientRandom;
    int m_authMode = 3;

    int m_reconnectBaseInterval = RECONNECT_INTERVAL;
    int m_retryInterval = RETRY_INTERVAL;
    // Set while we close the link ourselves to open it again: the disconnect that
    // arrives meanwhile keeps the state and the queue.
    bool m_disconnectIsOurOwn = false;
    TrafficObserver* m_observer = nullptr;
    MessageReceiver* m_receiver = nullptr;
    // Connections made to messageReceived() less those reported gone: too many at
    // worst (one disconnect may remove several), never too few. Emitting costs
    // even when nobody listens, and every received frame would pay it.
    int m_messageReceivedConnections = 0;
    ReentryGuard m_guard;
};

} // namespace KelvoDriver
} // namespace Velmar
