#include "SingleInstanceApplication.h"

#include <QByteArray>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSharedMemory>

namespace Velmar {
namespace Utilities {

const int SingleInstanceApplication::TIMEOUT = 2000;

namespace {

// A command line fits many times over; anything larger is not a request.
const int MAX_REQUEST_BYTES = 1024 * 1024;
// The count, and the length in front of every string.
const int LENGTH_BYTES = 4;

enum class Request { Complete, Incomplete, Malformed };

// A request is a 32-bit count followed by that many strings, as QDataStream writes them.
Request parseRequest(const QByteArray& data, QStringList* arguments)
{
    QDataStream in(data);
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return Request::Incomplete;
    if (count < 0 || count > (MAX_REQUEST_BYTES - LENGTH_BYTES) / LENGTH_BYTES)
        return Request::Malformed;
    QStringList read;
    for (qint32 i = 0; i < count; ++i) {
        QString argument;
        in >> argument;
        if (in.status() == QDataStream::ReadPastEnd)
            return Request::Incomplete;
        if (in.status() != QDataStream::Ok)
            return Request::Malformed;
        read.append(argument);
    }
    *arguments = read;
    return Request::Complete;
}

// Collects the request as it arrives, in as many pieces as it takes, within one TIMEOUT.
bool readRequest(QLocalSocket* socket, QStringList* arguments)
{
    const QDeadlineTimer deadline(SingleInstanceApplication::TIMEOUT);
    QByteArray data;
    for (;;) {
        if (socket->bytesAvailable() <= 0
            && !socket->waitForReadyRead(int(deadline.remainingTime())))
            return false;
        data += socket->read(MAX_REQUEST_BYTES + 1 - data.size());
        if (data.size() > MAX_REQUEST_BYTES)
            return false;
        switch (parseRequest(data, arguments)) {
        case Request::Complete:
            return true;
        case Request::Malformed:
            return false;
        case Request::Incomplete:
            break;
        }
        if (deadline.hasExpired())
            return false;
    }
}

} // namespace

SingleInstanceApplication::SingleInstanceApplication(int& argc, char** argv, const QString& key)
    : QApplication(argc, argv), m_key(key)
{
    m_sharedMemory = new QSharedMemory(key, this);
    if (checkIfRunning(key)) {
        m_isRunning = true;
        sendAppStartRequest(argc, argv);
        return;
    }
    m_isRunning = false;
    // An instance that holds the segment without answering may still be alive: share its
    // segment, so that it stays for as long as this instance runs and later starts find us.
    if (!m_sharedMemory->create(1) && m_sharedMemory->error() == QSharedMemory::AlreadyExists)
        m_sharedMemory->attach();
    // A crashed instance leaves its socket file behind.
    QLocalServer::removeServer(key);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, SIGNAL(newConnection()), this, SLOT(appStartRequest()));
    m_server->listen(key);
}

SingleInstanceApplication::~SingleInstanceApplication()
{
    // While the application still is: the server's notifiers need its event dispatcher.
    delete m_server;
    delete m_sharedMemory;
}

bool SingleInstanceApplication::checkIfRunning(const QString& key)
{
    QSharedMemory probe(key);
    if (!probe.attach(QSharedMemory::ReadOnly))
        return false;
    QLocalSocket socket;
    socket.connectToServer(key, QIODevice::WriteOnly);
    if (!socket.waitForConnected(TIMEOUT))
        return false;
    socket.disconnectFromServer();
    return true;
}

bool SingleInstanceApplication::sendAppStartRequest(int argc, char** argv)
{
    if (!m_isRunning)
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_key, QIODevice::WriteOnly);
    if (!socket.waitForConnected(TIMEOUT))
        return false;

    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    const qint32 count = qMax(argc, 0);
    out << count;
    for (qint32 i = 0; i < count; ++i)
        out << (argv[i] ? QString::fromLocal8Bit(argv[i]) : QString());
    socket.write(data);

    const QDeadlineTimer deadline(TIMEOUT);
    bool written = true;
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(int(deadline.remainingTime()));
    if (written)
        socket.disconnectFromServer();
    return written;
}

void SingleInstanceApplication::appStartRequest()
{
    if (!m_server)
        return;
    QLocalSocket* socket = m_server->nextPendingConnection();
    if (!socket)
        return;
    QStringList arguments;
    const bool complete = readRequest(socket, &arguments);
    socket->disconnectFromServer();
    socket->deleteLater();
    if (complete)
        emit appStartRequested(arguments);
}

} // namespace Utilities
} // namespace Velmar
