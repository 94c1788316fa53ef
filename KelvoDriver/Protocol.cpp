// SPDX-License-Identifier: BSD-3-Clause
#include "Protocol.h"

#include "Encrypter.h"
#include "HandshakeHash.h"
#include "HandshakeMask.h"
#include "HexStringConverter.h"
#include "MessageQueue.h"
#include "PhysicalLayer.h"
#include "Socket.h"
#include "TrafficObserver.h"

#include <Log/Logger.h>

#include <QMetaMethod>
#include <QRandomGenerator>

namespace Velmar {
namespace KelvoDriver {

namespace {

const QString HMAC_CLIENT_CONSTANT_A = QStringLiteral("736F70653E");
const QString HMAC_CLIENT_CONSTANT_B = QStringLiteral("636F70653E");

// The client random must not be guessable: it is drawn from the system's
// cryptographic source, never from a clock-seeded generator.
QByteArray systemRandomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator* generator = QRandomGenerator::system();
    for (int i = 0; i < size; ++i)
        bytes[i] = char(generator->generate() & 0xff);
    return bytes;
}

// The gateway's challenge of the numeric method: "*#", decimal digits, "##". A
// nonce of zeros is none: its answer is the password itself, whatever it is.
bool isChallenge(const QString& text)
{
    const int size = text.size();
    if (size < 5 || !text.startsWith(QLatin1String("*#")) || !text.endsWith(QLatin1String("##")))
        return false;
    bool zeros = true;
    for (int i = 2; i < size - 2; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        zeros = zeros && c == QLatin1Char('0');
    }
    return !zeros;
}

} // namespace

Protocol::Protocol(KelvoEnums::ConnectionType type)
    : m_type(type)
    , m_queue(new MessageQueue)
    , m_currentMessage(new Message)
{
    m_responseTimer.setInterval(RESPONSE_TIMEOUT);
    m_responseTimer.setSingleShot(false);
    connect(&m_responseTimer, SIGNAL(timeout()), this, SLOT(onWaitForResponseTick()));
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, SIGNAL(timeout()), this, SLOT(onReconnectTimer()));
}

Protocol::~Protocol()
{
    if (m_link) {
        // The socket's last disconnect must not reach a half-destroyed connection.
        m_link->disconnect(this);
        delete m_link;
    }
    delete m_queue;
}

void Protocol::setConnection(const QString& host, quint16 port, bool hmac,
                             KelvoEnums::ConnectionType type, const QString& password)
{
    m_password = password;
    m_hmac = hmac;
    m_type = type;
    m_guard.interrupt();
    PhysicalLayer* const old = m_link;
    // A connection that is up or on its way up ends here like any other: its end is
    // reported below, once the new link is in place for whatever the owner does next.
    const bool ended = old && (old->isConnected() || m_status != KelvoEnums::StatusClosed);
    if (old) {
        old->disconnect(this);
        old->close();
        delete old;
    }
    // The old link's end is no step on the way to opening it again.
    m_disconnectIsOurOwn = false;
    m_link = Socket::create(host, port, type);
    m_link->setFrameReceiver(this);
    connect(m_link, SIGNAL(communicationError(Error)), this, SLOT(onCommunicationError(Error)));
    connect(m_link, SIGNAL(connectionError(Error)), this, SLOT(onConnectionError(Error)));
    connect(m_link, SIGNAL(disconnected()), this, SLOT(onDisconnected()));
    connect(m_link, SIGNAL(connected()), this, SLOT(onConnected()));
    if (ended)
        onDisconnected();
}

void Protocol::open(bool reconnectAutomatically, bool reconnectOnTimeout)
{
    if (!m_link)
        return;
    m_status = KelvoEnums::StatusWaitingForOpen;
    m_reconnectOnResponseTimeout = reconnectOnTimeout;
    m_reconnectInterval = reconnectAutomatically ? m_reconnectBaseInterval : -1;
    m_reconnectOptionsSet = true;
    connectLink();
}

void Protocol::reset()
{
    m_guard.interrupt();
    m_responseTimer.stop();
    m_status = KelvoEnums::StatusClosed;
    m_reconnectOptionsSet = false;
    m_reconnectInterval = -1;
    m_reconnectOnResponseTimeout = false;
    m_queue->clear();
    if (m_link) {
        const ReentryGuard::Scope scope(m_guard);
        m_link->close();
        if (!scope.alive())
            return;
    }
    // Nothing is left to wait for: an owner that is shutting down must not wait forever.
    if (m_isClosing)
        emit readyToClose();
}

void Protocol::close()
{
    // Asked for by the application: a reconnect already scheduled by a lost
    // connection must not undo it.
    m_reconnectTimer.stop();
    reset();
}

void Protocol::sendMessage(const Message& message)
{
    if (m_isClosing)
        return;
    m_queue->push(message);
    if (m_status > KelvoEnums::StatusIdle)
        return;
    openAndExecuteNextMessage();
}

void Protocol::setIsClosing(bool isClosing)
{
    m_isClosing = isClosing;
    if (m_isClosing && noUrgentMessageWaiting())
        emit readyToClose();
}

bool Protocol::isConnected() const
{
    return m_link && m_link->isConnected();
}

int Protocol::responseTimeout() const
{
    return m_responseTimer.interval();
}

void Protocol::setResponseTimeout(int milliseconds)
{
    m_responseTimer.setInterval(milliseconds);
}

void Protocol::setReconnectBaseInterval(int milliseconds)
{
    if (milliseconds > 0)
        m_reconnectBaseInterval = milliseconds;
}

void Protocol::setRetryInterval(int milliseconds)
{
    if (milliseconds >= 0)
        m_retryInterval = milliseconds;
}

QString Protocol::connectionTypeFrame(KelvoEnums::ConnectionType type)
{
    switch (type) {
    case KelvoEnums::ConnectionTypeMonitor:
        return Message::MSG_BEGIN_MONITOR_SOCKET;
    case KelvoEnums::ConnectionTypeNotify:
        return Message::MSG_BEGIN_NOTIFY_SOCKET;
    case KelvoEnums::ConnectionTypeScenario:
        return Message::MSG_BEGIN_SCENARIO_SOCKET;
    case KelvoEnums::ConnectionTypeAction:
        break;
    }
    return Message::MSG_BEGIN_ACTION_SOCKET;
}

void Protocol::frameReceived(const QString& frame)
{
    onMessageReceived(frame);
}

void Protocol::onMessageReceived(const QString& messageText)
{
    if (m_observer)
        m_observer->frameTravelled(m_type, TrafficObserver::Received, messageText,
                                   isSecret(messageText));
    const Message frame(messageText);
    const KelvoEnums::MessageType kind = frame.messageType;

    // Every frame this connection sends itself may fail at once and close it: each
    // step goes on only while the connection is still the one that sent.
    switch (m_status) {
    case KelvoEnums::StatusClosed:
    case KelvoEnums::StatusTimeoutAfterError:
        return;

    case KelvoEnums::StatusIdle:
        reportMessage(frame);
        return;

    case KelvoEnums::StatusWaitingForOpen:
        if (kind != KelvoEnums::MessageAck) {
            fail(Error::ErrorAccess);
            return;
        }
        m_status = KelvoEnums::StatusWaitingForAuthorization;
        sendDirect(connectionTypeFrame(m_type));
        return;

    case KelvoEnums::StatusWaitingForAuthorization:
        switch (kind) {
        case KelvoEnums::MessageNack:
            fail(Error::ErrorAccess);
            return;
        case KelvoEnums::MessageAck:
            setAuthenticated(false);
            return;
        case KelvoEnums::MessageAuthAlgorithm:
            m_authMode = frame.authMode;
            if (m_authMode != 1 && m_authMode != 2) {
                fail(Error::ErrorHandshakeFailed);
            } else if (!m_hmac) {
                refuseAndFail(QT_TRANSLATE_NOOP("Error", "The gateway asked for the HMAC method."));
            } else if (sendDirect(Message::MSG_ACK)) {
                enterSecretStep(KelvoEnums::StatusWaitingForHMACHandshake_1);
            }
            return;
        default:
            answerNonce(frame);
            return;
        }

    case KelvoEnums::StatusWaitingForConfirmAuthorization:
        if (kind == KelvoEnums::MessageAck) {
            setAuthenticated(false);
            return;
        }
        m_status = KelvoEnums::StatusTimeoutAfterError;
        fail(Error::translatable(Error::ErrorAccess,
                                 QT_TRANSLATE_NOOP("Error", "The gateway refused the password.")));
        return;

    case KelvoEnums::StatusWaitingForHMACHandshake_1:
        if (kind != KelvoEnums::MessageHMACHandshake) {
            refuseAndFail();
            return;
        }
        hmacClientStep(frame);
        return;

    case KelvoEnums::StatusWaitingForHMACHandshake_2:
        if (kind == KelvoEnums::MessageNack) {
            fail(Error::translatable(
                Error::ErrorHandshakeFailed,
                QT_TRANSLATE_NOOP("Error", "The gateway refused the password.")));
            return;
        }
        if (kind == KelvoEnums::MessageHMACHandshake && hmacGatewayProofMatches(frame)) {
            if (sendDirect(Message::MSG_ACK))
                setAuthenticated(true);
            return;
        }
        refuseAndFail();
        return;

    case KelvoEnums::StatusWaitingForServerAck:
        if (!reportMessage(frame))
            return;
        if (kind != KelvoEnums::MessageAck && kind != KelvoEnums::MessageNack)
            return;
        m_responseTimer.stop();
        m_status = KelvoEnums::StatusIdle;
        if (executeNextMessage() && m_isClosing && noUrgentMessageWaiting())
            emit readyToClose();
        return;
    }
}

void Protocol::answerNonce(const Message& frame)
{
    // Only a numeric challenge is answered with the password: a frame that merely
    // parses as a number, or a nonce of zeros, would hand a fake gateway the password
    // itself. (Other nonces may happen to give the password back too, for about one
    // login in three hundred; refusing those would fail as many honest logins.)
    if (!isChallenge(frame.text)) {
        if (m_hmac)
            refuseAndFail();
        else
            fail(Error::ErrorHandshakeFailed);
        return;
    }
    if (m_hmac) {
        refuseAndFail(
            QT_TRANSLATE_NOOP("Error", "The gateway asked for the numeric password method."));
        return;
    }
    const QString nonce = frame.text.mid(2, frame.text.size() - 4);
    enterSecretStep(KelvoEnums::StatusWaitingForConfirmAuthorization);
    sendDirect(Message::createPasswordMessage(Encrypter::Encrypt(nonce, m_password)));
}

void Protocol::onConnected()
{
    // The handshake starts with the gateway's acknowledge. The whole of it, from
    // here to authenticated, gets one response time: a gateway that answers every
    // step just in time must not hold the connection for a multiple of it.
    if (isHandshakeStatus())
        m_responseTimer.start();
    emit connected();
}

void Protocol::onDisconnected()
{
    m_responseTimer.stop();
    if (m_disconnectIsOurOwn) {
        // We closed the link on the way to opening it again: the state and the queue stay.
        emit disconnected();
        return;
    }
    m_guard.interrupt();
    m_cutOffAt = isHandshakeStatus() ? m_status : KelvoEnums::StatusClosed;
    if (KelvoEnums::authenticatedStatus(m_status)) {
        m_status = KelvoEnums::StatusClosed;
        if (m_reconnectInterval > 0) {
            m_reconnectInterval = m_reconnectBaseInterval;
            scheduleReconnect(0);
        }
    } else {
        m_status = KelvoEnums::StatusClosed;
        m_queue->clear();
    }
    emit disconnected();
}

void Protocol::onCommunicationError(const Error& error)
{
    const ReentryGuard::Scope scope(m_guard);
    // "Connection was closed!" alone does not say how far the login had got.
    const KelvoEnums::ConnectionStatus step = isHandshakeStatus() ? m_status : m_cutOffAt;
    m_cutOffAt = KelvoEnums::StatusClosed;
    const Error reported = error.detail().isEmpty()
                               ? handshakeError(error.errorType(), false, step)
                               : error;
    handleError();
    if (scope.alive())
        emit communicationError(reported);
}

void Protocol::onConnectionError(const Error& error)
{
    const ReentryGuard::Scope scope(m_guard);
    handleError();
    if (scope.alive())
        emit connectionError(error);
}

void Protocol::handleError()
{
    m_guard.interrupt();
    m_responseTimer.stop();
    if (!KelvoEnums::authenticatedStatus(m_status)) {
        reset();
        return;
    }
    m_status = KelvoEnums::StatusClosed;
    if (m_reconnectInterval > 0)
        scheduleReconnect(m_reconnectInterval);
    else if (!m_queue->isEmpty(Message::PriorityLow))
        scheduleReconnect(m_retryInterval);
}

void Protocol::onReconnectTimer()
{
    if (m_reconnectInterval >= 1 && m_reconnectInterval < RECONNECT_INTERVAL_MAX) {
        m_reconnectInterval = qMin(m_reconnectInterval * 2, RECONNECT_INTERVAL_MAX);
        m_reconnectOptionsSet = true;
    }
    // Someone may have opened the connection again since the attempt was scheduled.
    if (m_link && m_status == KelvoEnums::StatusClosed)
        reopenLink();
}

void Protocol::onWaitForResponseTick()
{
    Log::Logger(Log::Logger::Trace) << "Wait for responce TIMEOUT";
    m_responseTimer.stop();

    if (isHandshakeStatus()) {
        fail(handshakeError(Error::ErrorHandshakeFailed, true, m_status));
        return;
    }
    if (m_status != KelvoEnums::StatusWaitingForServerAck)
        return;

    const ReentryGuard::Scope scope(m_guard);
    if (!m_reconnectOnResponseTimeout) {
        m_status = KelvoEnums::StatusIdle;
        executeNextMessage();
    } else if (m_queue->isEmpty(Message::PriorityLow)) {
        // Closing because the gateway went silent is no routine close: the owner hears why.
        const QString unanswered = m_currentMessage ? m_currentMessage->text : QString();
        reset();
        if (scope.alive()) {
            emit communicationError(Error::translatable(
                Error::ErrorTimeout, QT_TRANSLATE_NOOP("Error", "No acknowledge for %1 within %2 s"),
                {unanswered, responseSeconds()}));
        }
        return;
    } else if (m_link) {
        reopenLink();
    }
    // The frame that timed out no longer holds up an orderly shutdown.
    if (scope.alive() && m_isClosing && m_status != KelvoEnums::StatusWaitingForServerAck
        && noUrgentMessageWaiting())
        emit readyToClose();
}

void Protocol::openAndExecuteNextMessage()
{
    if (!m_link || !m_link->isConnected() || m_status == KelvoEnums::StatusClosed)
        connectLink();
    else
        executeNextMessage();
}

void Protocol::connectLink()
{
    if (!m_link)
        return;
    m_status = KelvoEnums::StatusWaitingForOpen;
    if (!m_reconnectOptionsSet)
        applyDefaultReconnectOptions();
    else if (m_reconnectInterval > 0 && m_reconnectInterval != m_reconnectBaseInterval)
        m_reconnectInterval = m_reconnectBaseInterval;
    openLink();
}

void Protocol::reopenLink()
{
    m_status = KelvoEnums::StatusWaitingForOpen;
    openLink();
}

void Protocol::openLink()
{
    m_cutOffAt = KelvoEnums::StatusClosed;
    m_guard.interrupt();
    const ReentryGuard::Scope scope(m_guard);
    // A connection that is still up is dropped first; the disconnect it reports is ours.
    m_disconnectIsOurOwn = true;
    m_link->close();
    if (!scope.alive())
        return;
    m_disconnectIsOurOwn = false;
    // A receiver of that disconnect may have closed or reconfigured the connection.
    if (!scope.interrupted()) {
        m_link->setMasksSecrets(false);
        m_link->open();
    }
}

void Protocol::applyDefaultReconnectOptions()
{
    m_reconnectInterval = m_type == KelvoEnums::ConnectionTypeMonitor ? m_reconnectBaseInterval
                                                                      : -1;
    m_reconnectOnResponseTimeout = m_type == KelvoEnums::ConnectionTypeAction;
    m_reconnectOptionsSet = true;
}

bool Protocol::executeNextMessage()
{
    if (!m_link || m_status != KelvoEnums::StatusIdle)
        return true;
    if (m_queue->isEmpty(Message::PriorityLow))
        return true;
    if (m_link->isBusy())
        return true;
    // Receivers up the stack may still hold the frame being replaced as their source.
    m_guard.keepWhileCallingOut(std::move(m_currentMessage));
    m_currentMessage.reset(new Message(m_queue->pop()));
    if (m_type != KelvoEnums::ConnectionTypeMonitor) {
        m_status = KelvoEnums::StatusWaitingForServerAck;
        m_responseTimer.start();
    }
    const ReentryGuard::Scope scope(m_guard);
    if (m_link->send(*m_currentMessage) && m_observer && scope.alive())
        m_observer->frameTravelled(m_type, TrafficObserver::Sent, m_currentMessage->text, false);
    return !scope.interrupted();
}

bool Protocol::reportMessage(const Message& frame)
{
    const ReentryGuard::Scope scope(m_guard);
    // The receiver's reaction may send the next frame: the source stays the one answered.
    const Message& source = *m_currentMessage;
    if (m_receiver) {
        m_receiver->messageReceived(this, frame, source);
        if (scope.interrupted())
            return false;
    }
    if (m_messageReceivedConnections > 0)
        emit messageReceived(frame, source);
    return !scope.interrupted();
}

void Protocol::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&Protocol::messageReceived))
        ++m_messageReceivedConnections;
}

void Protocol::disconnectNotify(const QMetaMethod& signal)
{
    // Disconnecting every signal at once names none: the count stays, too high at worst.
    if (signal == QMetaMethod::fromSignal(&Protocol::messageReceived)
        && m_messageReceivedConnections > 0)
        --m_messageReceivedConnections;
}

bool Protocol::sendDirect(const QString& frame)
{
    if (!m_link)
        return false;
    const ReentryGuard::Scope scope(m_guard);
    const Message message(frame);
    if (m_link->send(message) && m_observer && scope.alive())
        m_observer->frameTravelled(m_type, TrafficObserver::Sent, message.text,
                                   isSecret(message.text));
    return !scope.interrupted();
}

void Protocol::setAuthenticated(bool executeForEveryType)
{
    m_responseTimer.stop();
    if (m_link)
        m_link->setMasksSecrets(false);
    m_cutOffAt = KelvoEnums::StatusClosed;
    {
        const ReentryGuard::Scope scope(m_guard);
        emit authenticated();
        if (scope.interrupted())
            return;
    }
    m_status = KelvoEnums::StatusIdle;
    if (executeForEveryType || m_type != KelvoEnums::ConnectionTypeMonitor)
        executeNextMessage();
}

void Protocol::fail(const Error& error)
{
    const ReentryGuard::Scope scope(m_guard);
    reset();
    if (scope.alive())
        emit communicationError(error);
}

void Protocol::refuseAndFail(const char* detailSource)
{
    if (sendDirect(Message::MSG_NACK))
        fail(Error::translatable(Error::ErrorHandshakeFailed, detailSource));
}

Error Protocol::handshakeError(Error::ErrorType code, bool timedOut,
                               KelvoEnums::ConnectionStatus status) const
{
    const char* timeout = nullptr;
    const char* cutOff = nullptr;
    switch (status) {
    case KelvoEnums::StatusWaitingForOpen:
        timeout = QT_TRANSLATE_NOOP("Error", "No greeting from the gateway within %1 s.");
        cutOff = QT_TRANSLATE_NOOP("Error", "Cut off while waiting for the gateway's greeting.");
        break;
    case KelvoEnums::StatusWaitingForAuthorization:
        timeout = QT_TRANSLATE_NOOP("Error", "No answer to the connection type within %1 s.");
        cutOff = QT_TRANSLATE_NOOP("Error",
                                   "Cut off while waiting for the answer to the connection type.");
        break;
    case KelvoEnums::StatusWaitingForConfirmAuthorization:
        timeout = QT_TRANSLATE_NOOP("Error", "No answer to the password within %1 s.");
        cutOff = QT_TRANSLATE_NOOP("Error",
                                   "Cut off while waiting for the answer to the password.");
        break;
    case KelvoEnums::StatusWaitingForHMACHandshake_1:
        timeout = QT_TRANSLATE_NOOP("Error", "No HMAC challenge from the gateway within %1 s.");
        cutOff = QT_TRANSLATE_NOOP("Error",
                                   "Cut off while waiting for the gateway's HMAC challenge.");
        break;
    case KelvoEnums::StatusWaitingForHMACHandshake_2:
        timeout = QT_TRANSLATE_NOOP("Error", "No HMAC proof from the gateway within %1 s.");
        cutOff = QT_TRANSLATE_NOOP("Error", "Cut off while waiting for the gateway's HMAC proof.");
        break;
    case KelvoEnums::StatusClosed:
    case KelvoEnums::StatusIdle:
    case KelvoEnums::StatusWaitingForServerAck:
    case KelvoEnums::StatusTimeoutAfterError:
        return Error(code);
    }
    if (timedOut)
        return Error::translatable(code, timeout, {responseSeconds()});
    return Error::translatable(code, cutOff);
}

QString Protocol::responseSeconds() const
{
    return QString::number(m_responseTimer.interval() / 1000.0);
}

void Protocol::scheduleReconnect(int milliseconds)
{
    m_reconnectTimer.start(milliseconds);
}

void Protocol::hmacClientStep(const Message& frame)
{
    // A random that is not digit pairs of the right length would make the proof
    // cover nothing the gateway chose: refuse it at once.
    m_gatewayRandom = HexStringConverter::IntStringToHex(frame.where);
    if (m_gatewayRandom.isEmpty()) {
        refuseAndFail();
        return;
    }
    HandshakeHash hash(m_authMode != 1);
    m_clientRandom = HexStringConverter::HexToHexString(systemRandomBytes(hash.randomSize()));
    hash.setKey(m_password);
    hash.addData(m_gatewayRandom);
    hash.addData(m_clientRandom);
    hash.addData(HMAC_CLIENT_CONSTANT_A);
    hash.addData(HMAC_CLIENT_CONSTANT_B);
    const QByteArray proof = hash.result();
    enterSecretStep(KelvoEnums::StatusWaitingForHMACHandshake_2);
    sendDirect(Message::createHMACClientMessage(HexStringConverter::HexToIntString(m_clientRandom),
                                                HexStringConverter::HexToIntString(proof)));
}

bool Protocol::hmacGatewayProofMatches(const Message& frame) const
{
    HandshakeHash hash(m_authMode != 1);
    hash.setKey(m_password);
    hash.addData(m_gatewayRandom);
    hash.addData(m_clientRandom);
    const QString expected = HexStringConverter::HexToHexString(hash.result());
    return !expected.isEmpty() && HexStringConverter::IntStringToHex(frame.where) == expected;
}

void Protocol::enterSecretStep(KelvoEnums::ConnectionStatus status)
{
    m_status = status;
    // Set before the step's frames travel: the link logs them as they go.
    if (m_link)
        m_link->setMasksSecrets(true);
}

bool Protocol::isSecret(const QString& frame) const
{
    switch (m_status) {
    case KelvoEnums::StatusWaitingForConfirmAuthorization:
    case KelvoEnums::StatusWaitingForHMACHandshake_1:
    case KelvoEnums::StatusWaitingForHMACHandshake_2:
        return HandshakeMask::isSecretShape(frame);
    default:
        return false;
    }
}

bool Protocol::isHandshakeStatus() const
{
    switch (m_status) {
    case KelvoEnums::StatusWaitingForOpen:
    case KelvoEnums::StatusWaitingForAuthorization:
    case KelvoEnums::StatusWaitingForConfirmAuthorization:
    case KelvoEnums::StatusWaitingForHMACHandshake_1:
    case KelvoEnums::StatusWaitingForHMACHandshake_2:
        return true;
    case KelvoEnums::StatusClosed:
    case KelvoEnums::StatusIdle:
    case KelvoEnums::StatusWaitingForServerAck:
    case KelvoEnums::StatusTimeoutAfterError:
        break;
    }
    return false;
}

bool Protocol::noUrgentMessageWaiting() const
{
    return m_queue->isEmpty(Message::PriorityHigh);
}

} // namespace KelvoDriver
} // namespace Velmar
