#include "Socket.h"

#include "Message.h"

#include <Log/Logger.h>

#include <QPointer>
#include <QTcpSocket>

using Velmar::Log::Logger;

namespace Velmar {
namespace KelvoDriver {

namespace {

// Reading in bounded pieces keeps a long burst from piling up in one buffer.
const qint64 READ_CHUNK_SIZE = 64 * 1024;

QLatin1String typeTag(KelvoEnums::ConnectionType type)
{
    switch (type) {
    case KelvoEnums::ConnectionTypeMonitor:
        return QLatin1String("-MON");
    case KelvoEnums::ConnectionTypeNotify:
        return QLatin1String("-NTY");
    case KelvoEnums::ConnectionTypeScenario:
        return QLatin1String("-SS ");
    case KelvoEnums::ConnectionTypeAction:
        break;
    }
    return QLatin1String("-ACT");
}

const QString& sentTag(int priority)
{
    static const QString q1 = QStringLiteral("Sent Q1:  ");
    static const QString q2 = QStringLiteral("Sent Q2:  ");
    static const QString q3 = QStringLiteral("Sent Q3:  ");
    switch (priority) {
    case Message::PriorityMedium:
        return q2;
    case Message::PriorityLow:
        return q3;
    default:
        return q1;
    }
}

const QString& receivedTag()
{
    static const QString tag = QStringLiteral("Received: ");
    return tag;
}

// Marks a socket signal being handled. Receivers of the link's signals may delete
// the link; the scope then knows it and leaves the counter alone.
class SignalScope
{
public:
    SignalScope(QObject* link, int* depth)
        : m_link(link)
        , m_depth(depth)
    {
        ++*m_depth;
    }
    ~SignalScope()
    {
        if (m_link)
            --*m_depth;
    }
    SignalScope(const SignalScope&) = delete;
    SignalScope& operator=(const SignalScope&) = delete;

    bool linkAlive() const { return !m_link.isNull(); }

private:
    QPointer<QObject> m_link;
    int* m_depth;
};

} // namespace

Socket::Socket(const QString& host, quint16 port, KelvoEnums::ConnectionType type,
               QObject* parent)
    : PhysicalLayer(type, parent)
    , m_socket(new QTcpSocket)
    , m_host(host)
    , m_port(port)
{
    connect(m_socket, SIGNAL(connected()), this, SLOT(onConnected()));
    connect(m_socket, SIGNAL(disconnected()), this, SLOT(onDisconnected()));
    connect(m_socket, SIGNAL(readyRead()), this, SLOT(onReadyRead()));
    connect(m_socket, SIGNAL(errorOccurred(QAbstractSocket::SocketError)), this,
            SLOT(onError(QAbstractSocket::SocketError)));
}

Socket::~Socket()
{
    // The owner is deleting us: it wants no disconnected() from a half-destroyed link.
    m_socket->disconnect(this);
    if (m_socketSignalDepth > 0) {
        // Deleted by a receiver while the socket is still inside one of its signals.
        m_socket->abort();
        m_socket->deleteLater();
    } else {
        delete m_socket;
    }
}

PhysicalLayer* Socket::create(const QString& host, quint16 port, KelvoEnums::ConnectionType type)
{
    return new Socket(host, port, type);
}

QAbstractSocket::SocketState Socket::state() const
{
    return m_socket->state();
}

bool Socket::isBusy() const
{
    return m_isBusy;
}

bool Socket::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

void Socket::open()
{
    const QPointer<Socket> self(this);
    if (m_socket->isOpen())
        m_socket->abort();
    if (!self)
        return;
    m_receiveBuffer.clear();
    m_socket->connectToHost(m_host, m_port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

bool Socket::send(const Message& message)
{
    if (isBusy())
        return false;
    m_receiveBuffer.clear();
    QByteArray bytes = message.text.toLatin1();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const QPointer<Socket> self(this);
    m_socket->write(bytes);
    m_socket->flush();
    if (!self)
        return true;
    Logger(Logger::Trace) << peerTag() << sentTag(message.priority) << message.text;
    return true;
}

void Socket::close()
{
    const QPointer<Socket> self(this);
    ++m_generation;
    m_receiveBuffer.clear();
    m_socket->close();
    if (self)
        m_socket->abort();
}

QString Socket::host() const
{
    return m_host;
}

quint16 Socket::port() const
{
    return m_port;
}

int Socket::bufferedSize() const
{
    return m_receiveBuffer.bufferedSize();
}

void Socket::onConnected()
{
    const SignalScope scope(this, &m_socketSignalDepth);
    m_wasConnected = true;
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // Frames are tiny and each waits for its answer: without this, a frame written
    // right after another sits in the kernel waiting for the peer's delayed ACK.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    emit connected();
}

void Socket::onDisconnected()
{
    const SignalScope scope(this, &m_socketSignalDepth);
    ++m_generation;
    m_receiveBuffer.clear();
    m_wasConnected = false;
    emit disconnected();
}

void Socket::onReadyRead()
{
    // A receiver may close or delete the link while frames are being handed out.
    const SignalScope scope(this, &m_socketSignalDepth);
    const quint64 generation = m_generation;
    const QString tag = peerTag();
    while (m_socket->bytesAvailable() > 0) {
        const QByteArray bytes = m_socket->read(READ_CHUNK_SIZE);
        if (bytes.isEmpty())
            break;
        const quint64 droppedBefore = m_receiveBuffer.droppedFrames();
        const QStringList frames = m_receiveBuffer.feed(bytes);
        if (m_receiveBuffer.droppedFrames() != droppedBefore) {
            Logger(Logger::Warning)
                << tag << QStringLiteral("Dropped a received frame of more than %1 bytes")
                       .arg(FrameSplitter::MAX_BUFFERED_SIZE);
        }
        for (const QString& frame : frames) {
            Logger(Logger::Trace) << tag << receivedTag() << frame;
            emit messageReceived(frame);
            if (!scope.linkAlive() || m_generation != generation)
                return;
        }
    }
}

void Socket::onError(QAbstractSocket::SocketError error)
{
    // Aborting an established link reports disconnected() at once; the error belongs to that link.
    const SignalScope scope(this, &m_socketSignalDepth);
    const bool wasConnected = m_wasConnected;
    m_socket->abort();
    if (!scope.linkAlive())
        return;
    m_wasConnected = false;
    m_receiveBuffer.clear();
    const Error linkError = Error::fromSocketError(error);
    if (wasConnected)
        emit communicationError(linkError);
    else
        emit connectionError(linkError);
}

const QString& Socket::peerTag()
{
    const QHostAddress peer = m_socket->peerAddress();
    if (m_peerTag.isEmpty() || peer != m_taggedPeer) {
        m_taggedPeer = peer;
        m_peerTag = peer.toString().leftJustified(15) + typeTag(m_connectionType);
    }
    return m_peerTag;
}

} // namespace KelvoDriver
} // namespace Velmar
