// SPDX-License-Identifier: BSD-3-Clause
#include "Socket.h"

#include "Message.h"

#include <Log/Logger.h>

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
    if (m_guard.isCallingOut()) {
        // Deleted by a receiver while the socket is still inside one of its calls.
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
    if (m_socket->isOpen()) {
        const ReentryGuard::Scope scope(m_guard);
        m_socket->abort();
        if (!scope.alive())
            return;
    }
    m_guard.interrupt();
    m_frameSplitter.clear();
    m_socket->connectToHost(m_host, m_port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

bool Socket::send(const Message& message)
{
    if (isBusy())
        return false;
    // A frame half received stays: its rest may be on the way while we send.
    QByteArray bytes = message.text.toLatin1();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const ReentryGuard::Scope scope(m_guard);
    // A write that fails at once aborts the socket and reports the error from here.
    m_socket->write(bytes);
    m_socket->flush();
    if (scope.interrupted())
        return false;
    Logger(Logger::Trace) << peerTag() << sentTag(message.priority) << loggedFrame(message.text);
    return true;
}

void Socket::close()
{
    m_guard.interrupt();
    m_frameSplitter.clear();
    const ReentryGuard::Scope scope(m_guard);
    m_socket->close();
    if (scope.alive())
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
    return m_frameSplitter.bufferedSize();
}

void Socket::onConnected()
{
    const ReentryGuard::Scope scope(m_guard);
    m_wasConnected = true;
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // Frames are tiny and each waits for its answer: without this, a frame written
    // right after another sits in the kernel waiting for the peer's delayed ACK.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    emit connected();
}

void Socket::onDisconnected()
{
    const ReentryGuard::Scope scope(m_guard);
    m_guard.interrupt();
    m_frameSplitter.clear();
    m_wasConnected = false;
    emit disconnected();
}

void Socket::onReadyRead()
{
    // A receiver may close or delete the link while frames are being handed out.
    const ReentryGuard::Scope scope(m_guard);
    const QString tag = peerTag();
    while (m_socket->bytesAvailable() > 0) {
        const QByteArray bytes = m_socket->read(READ_CHUNK_SIZE);
        if (bytes.isEmpty())
            break;
        m_frameSplitter.append(bytes.constData(), bytes.size());
        // Frames are taken one at a time: each is handed on and released before
        // the next is decoded, so the memory of one frame serves them all.
        QString frame;
        for (;;) {
            const quint64 droppedBefore = m_frameSplitter.droppedFrames();
            const bool taken = m_frameSplitter.nextFrame(&frame);
            if (m_frameSplitter.droppedFrames() != droppedBefore) {
                Logger(Logger::Warning)
                    << tag << QStringLiteral("Dropped a received frame of more than %1 bytes")
                           .arg(FrameSplitter::MAX_BUFFERED_SIZE);
            }
            if (!taken)
                break;
            Logger(Logger::Trace) << tag << receivedTag() << loggedFrame(frame);
            if (FrameReceiver* receiver = frameReceiver()) {
                receiver->frameReceived(frame);
                if (scope.interrupted())
                    return;
            }
            if (isMessageReceivedConnected()) {
                emit messageReceived(frame);
                if (scope.interrupted())
                    return;
            }
        }
    }
}

void Socket::onError(QAbstractSocket::SocketError error)
{
    // Aborting an established link reports disconnected() at once; the error belongs to that link.
    const ReentryGuard::Scope scope(m_guard);
    const bool wasConnected = m_wasConnected;
    m_socket->abort();
    if (!scope.alive())
        return;
    m_guard.interrupt();
    m_wasConnected = false;
    m_frameSplitter.clear();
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
