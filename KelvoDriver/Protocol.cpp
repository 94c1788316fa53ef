#include "Protocol.h"

#include "Encrypter.h"
#include "HandshakeHash.h"
#include "HexStringConverter.h"
#include "MessageQueue.h"
#include "PhysicalLayer.h"
#include "Socket.h"

#include <Log/Logger.h>

#include <QPointer>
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
    if (m_link) {
        m_link->disconnect(this);
        m_link->close();
        delete m_link;
        m_link = nullptr;
    }
    m_link = Socket::create(host, port, type);
    connect(m_link, SIGNAL(messageReceived(QString)), this, SLOT(onMessageReceived(QString)));
    connect(m_link, SIGNAL(communicationError(Error)), this, SLOT(onCommunicationError(Error)));
    connect(m_link, SIGNAL(connectionError(Error)), this, SLOT(onConnectionError(Error)));
    connect(m_link, SIGNAL(disconnected()), this, SLOT(onDisconnected()));
    connect(m_link, SIGNAL(connected()), this, SLOT(onConnected()));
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
    m_responseTimer.stop();
    m_status = KelvoEnums::StatusClosed;
    m_reconnectOptionsSet = false;
    m_reconnectInterval = -1;
    m_reconnectOnResponseTimeout = false;
    m_queue->clear();
    if (m_link)
        m_link->close();
    // Nothing is left to wait for: an owner that is shutting down must not wait forever.
    if (m_isClosing)
        emit readyToClose();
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

void Protocol::onMessageReceived(const QString& messageText)
{
    const Message frame(messageText);
    const KelvoEnums::MessageType kind = frame.messageType;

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
        m_responseTimer.start();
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
            } else if (m_hmac) {
                sendDirect(Message::MSG_ACK);
                m_status = KelvoEnums::StatusWaitingForHMACHandshake_1;
                m_responseTimer.start();
            } else {
                sendDirect(Message::MSG_NACK);
                fail(Error::ErrorHandshakeFailed, tr("The gateway asked for the HMAC method."));
            }
            return;
        case KelvoEnums::MessagePassword:
            if (m_hmac) {
                sendDirect(Message::MSG_NACK);
                fail(Error::ErrorHandshakeFailed,
                     tr("The gateway asked for the numeric password method."));
                return;
            }
            m_status = KelvoEnums::StatusWaitingForConfirmAuthorization;
            m_responseTimer.start();
            sendDirect(Message::createPasswordMessage(Encrypter::Encrypt(frame.where, m_password)));
            return;
        default:
            // Only a numeric nonce may be answered with the password: anything else
            // would make the client send its password for a frame that is no challenge.
            if (m_hmac)
                sendDirect(Message::MSG_NACK);
            fail(Error::ErrorHandshakeFailed);
            return;
        }

    case KelvoEnums::StatusWaitingForConfirmAuthorization:
        if (kind == KelvoEnums::MessageAck) {
            setAuthenticated(false);
            return;
        }
        m_status = KelvoEnums::StatusTimeoutAfterError;
        fail(Error::ErrorAccess);
        return;

    case KelvoEnums::StatusWaitingForHMACHandshake_1:
        if (kind != KelvoEnums::MessageHMACHandshake) {
            sendDirect(Message::MSG_NACK);
            fail(Error::ErrorHandshakeFailed);
            return;
        }
        m_status = KelvoEnums::StatusWaitingForHMACHandshake_2;
        m_responseTimer.start();
        hmacClientStep(frame);
        return;

    case KelvoEnums::StatusWaitingForHMACHandshake_2:
        if (kind == KelvoEnums::MessageNack) {
            fail(Error::ErrorHandshakeFailed);
            return;
        }
        if (kind == KelvoEnums::MessageHMACHandshake && hmacGatewayProofMatches(frame)) {
            sendDirect(Message::MSG_ACK);
            setAuthenticated(true);
            return;
        }
        sendDirect(Message::MSG_NACK);
        fail(Error::ErrorHandshakeFailed);
        return;

    case KelvoEnums::StatusWaitingForServerAck:
        reportMessage(frame);
        if (kind != KelvoEnums::MessageAck && kind != KelvoEnums::MessageNack)
            return;
        // A listener may have closed or reconfigured the connection meanwhile.
        if (m_status != KelvoEnums::StatusWaitingForServerAck)
            return;
        m_responseTimer.stop();
        m_status = KelvoEnums::StatusIdle;
        executeNextMessage();
        if (m_isClosing && noUrgentMessageWaiting())
            emit readyToClose();
        return;
    }
}

void Protocol::onConnected()
{
    // The handshake starts with the gateway's acknowledge; a gateway that never
    // sends it (or stalls later) is given up after the response time.
    if (isHandshakeStatus())
        m_responseTimer.start();
    emit connected();
}

void Protocol::onDisconnected()
{
    m_responseTimer.stop();
    if (m_reopening) {
        // Our own close on the way to opening again: the state and the queue stay.
        emit disconnected();
        return;
    }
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
    handleError();
    emit communicationError(error);
}

void Protocol::onConnectionError(const Error& error)
{
    handleError();
    emit connectionError(error);
}

void Protocol::handleError()
{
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
        fail(Error::ErrorHandshakeFailed);
        return;
    }
    if (m_status != KelvoEnums::StatusWaitingForServerAck)
        return;

    if (!m_reconnectOnResponseTimeout) {
        m_status = KelvoEnums::StatusIdle;
        executeNextMessage();
    } else if (m_queue->isEmpty(Message::PriorityLow)) {
        // Closing because the gateway went silent is no routine close: the owner hears why.
        const QPointer<Protocol> self(this);
        reset();
        if (self)
            emit communicationError(Error(Error::ErrorTimeout));
        return;
    } else if (m_link) {
        reopenLink();
    }
    // The frame that timed out no longer holds up an orderly shutdown.
    if (m_isClosing && m_status != KelvoEnums::StatusWaitingForServerAck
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
    m_reopening = true;
    m_link->open();
    m_reopening = false;
}

void Protocol::reopenLink()
{
    m_status = KelvoEnums::StatusWaitingForOpen;
    m_reopening = true;
    m_link->close();
    m_link->open();
    m_reopening = false;
}

void Protocol::applyDefaultReconnectOptions()
{
    m_reconnectInterval = m_type == KelvoEnums::ConnectionTypeMonitor ? m_reconnectBaseInterval
                                                                      : -1;
    m_reconnectOnResponseTimeout = m_type == KelvoEnums::ConnectionTypeAction;
    m_reconnectOptionsSet = true;
}

void Protocol::executeNextMessage()
{
    if (!m_link || m_status != KelvoEnums::StatusIdle)
        return;
    if (m_queue->isEmpty(Message::PriorityLow))
        return;
    if (m_link->isBusy())
        return;
    std::unique_ptr<Message> next(new Message(m_queue->pop()));
    if (m_reportDepth > 0)
        m_retiredMessages.push_back(std::move(m_currentMessage));
    m_currentMessage = std::move(next);
    if (m_type != KelvoEnums::ConnectionTypeMonitor) {
        m_status = KelvoEnums::StatusWaitingForServerAck;
        m_responseTimer.start();
    }
    m_link->send(*m_currentMessage);
}

void Protocol::reportMessage(const Message& frame)
{
    ++m_reportDepth;
    emit messageReceived(frame, *m_currentMessage);
    if (--m_reportDepth == 0 && !m_retiredMessages.empty())
        m_retiredMessages.clear();
}

void Protocol::sendDirect(const QString& frame)
{
    if (m_link)
        m_link->send(Message(frame));
}

void Protocol::setAuthenticated(bool executeForEveryType)
{
    m_responseTimer.stop();
    const KelvoEnums::ConnectionStatus before = m_status;
    emit authenticated();
    // A listener may have closed the connection from its callback.
    if (m_status != before)
        return;
    m_status = KelvoEnums::StatusIdle;
    if (executeForEveryType || m_type != KelvoEnums::ConnectionTypeMonitor)
        executeNextMessage();
}

void Protocol::fail(Error::ErrorType code, const QString& detail)
{
    const QPointer<Protocol> self(this);
    reset();
    if (self)
        emit communicationError(Error(code, detail));
}

void Protocol::scheduleReconnect(int milliseconds)
{
    m_reconnectTimer.start(milliseconds);
}

void Protocol::hmacClientStep(const Message& frame)
{
    HandshakeHash hash(m_authMode != 1);
    m_gatewayRandom = HexStringConverter::IntStringToHex(frame.where);
    m_clientRandom = HexStringConverter::HexToHexString(systemRandomBytes(hash.randomSize()));
    hash.setKey(m_password);
    hash.addData(m_gatewayRandom);
    hash.addData(m_clientRandom);
    hash.addData(HMAC_CLIENT_CONSTANT_A);
    hash.addData(HMAC_CLIENT_CONSTANT_B);
    const QByteArray proof = hash.result();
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
