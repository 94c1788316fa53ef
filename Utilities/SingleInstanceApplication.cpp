// SPDX-License-Identifier: BSD-3-Clause
#include "SingleInstanceApplication.h"

#include <QByteArray>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSharedMemory>

#ifdef Q_OS_UNIX
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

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

// The key's socket and segment file must lie where no other user can plant their own: the
// user's runtime folder when it is private, else the temporary folder with the user id in the
// names (there the owner checks below keep another user's files out).
QString privateRuntimeDir()
{
#ifdef Q_OS_UNIX
    const QByteArray dir = qgetenv("XDG_RUNTIME_DIR");
    struct stat status;
    if (dir.startsWith('/') && ::lstat(dir.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0)
        return QFile::decodeName(dir);
#endif
    return QString();
}

QString userKey(const QString& key)
{
#ifdef Q_OS_UNIX
    return key + QLatin1Char('-') + QString::number(::geteuid());
#else
    return key;
#endif
}

QString serverName(const QString& key)
{
    const QString dir = privateRuntimeDir();
    return dir.isEmpty() ? userKey(key) : dir + QLatin1Char('/') + key;
}

// The segment is known by its key file alone, Qt's file for the key: the lock Qt adds for a
// plain key would be one more file in the temporary folder for another user to take.
void setSegmentKey(QSharedMemory* memory, const QString& key)
{
    const QString dir = privateRuntimeDir();
    memory->setKey(dir.isEmpty() ? userKey(key) : key);
    const QString file = memory->nativeKey();
    memory->setNativeKey(dir.isEmpty() ? file
                                       : dir + QLatin1Char('/') + QFileInfo(file).fileName());
}

// Whether the segment of @p memory exists, was created by this user and is this user's alone:
// another user can create a segment under the same key first, and even hand it to this user.
bool isOwnSegment(const QSharedMemory& memory)
{
#if defined(Q_OS_UNIX) && !defined(QT_POSIX_IPC)
    // Qt derives the System V key from its key file this way.
    const key_t ipcKey = ::ftok(QFile::encodeName(memory.nativeKey()).constData(), 'Q');
    if (ipcKey == -1)
        return false;
    const int id = ::shmget(ipcKey, 0, 0);
    struct shmid_ds segment;
    if (id == -1 || ::shmctl(id, IPC_STAT, &segment) != 0)
        return false;
    return segment.shm_perm.uid == ::geteuid() && segment.shm_perm.cuid == ::geteuid()
           && (segment.shm_perm.mode & 077) == 0;
#else
    Q_UNUSED(memory)
    return true;
#endif
}

// Whether the process at the other end of @p socket runs as this user.
bool isOwnPeer(const QLocalSocket& socket)
{
#if defined(Q_OS_LINUX)
    struct ucred peer;
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == ::geteuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(int(socket.socketDescriptor()), &uid, &gid) == 0 && uid == ::geteuid();
#else
    Q_UNUSED(socket)
    return true;
#endif
}

// Connects @p socket to the key's server; false unless it answers in time as this user.
bool connectToOwnServer(QLocalSocket& socket, const QString& key)
{
    socket.connectToServer(serverName(key), QIODevice::WriteOnly);
    if (!socket.waitForConnected(SingleInstanceApplication::TIMEOUT))
        return false;
    if (isOwnPeer(socket))
        return true;
    qWarning("SingleInstanceApplication: the server of key \"%s\" belongs to another user; "
             "nothing is sent to it",
             qPrintable(key));
    socket.abort();
    return false;
}

} // namespace

SingleInstanceApplication::SingleInstanceApplication(int& argc, char** argv, const QString& key)
    : QApplication(argc, argv), m_key(key)
{
    m_sharedMemory = new QSharedMemory(this);
    setSegmentKey(m_sharedMemory, key);
    if (checkIfRunning(key)) {
        m_isRunning = true;
        sendAppStartRequest(argc, argv);
        return;
    }
    m_isRunning = false;
    // An instance that holds the segment without answering may still be alive: share its
    // segment, so that it stays for as long as this instance runs and later starts find us.
    // Another user's segment is left alone.
    if (!m_sharedMemory->create(1) && m_sharedMemory->error() == QSharedMemory::AlreadyExists
        && isOwnSegment(*m_sharedMemory)) {
        // A segment known by its file alone cannot attach after a failed create(): Qt keeps
        // the error of the lock it then has no key for.
        delete m_sharedMemory;
        m_sharedMemory = new QSharedMemory(this);
        setSegmentKey(m_sharedMemory, key);
        m_sharedMemory->attach();
    }
    // A crashed instance leaves its socket file behind.
    const QString name = serverName(key);
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, SIGNAL(newConnection()), this, SLOT(appStartRequest()));
    if (!m_server->listen(name))
        qWarning("SingleInstanceApplication: cannot listen under key \"%s\" (%s); later starts "
                 "run on their own",
                 qPrintable(key), qPrintable(m_server->errorString()));
}

SingleInstanceApplication::~SingleInstanceApplication()
{
    // While the application still is: the server's notifiers need its event dispatcher.
    delete m_server;
    delete m_sharedMemory;
}

bool SingleInstanceApplication::checkIfRunning(const QString& key)
{
    QSharedMemory probe;
    setSegmentKey(&probe, key);
    if (!isOwnSegment(probe) || !probe.attach(QSharedMemory::ReadOnly))
        return false;
    QLocalSocket socket;
    if (!connectToOwnServer(socket, key))
        return false;
    socket.disconnectFromServer();
    return true;
}

bool SingleInstanceApplication::sendAppStartRequest(int argc, char** argv)
{
    if (!m_isRunning)
        return false;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    const qint32 count = qMax(argc, 0);
    out << count;
    for (qint32 i = 0; i < count; ++i)
        out << (argv[i] ? QString::fromLocal8Bit(argv[i]) : QString());
    // The running instance drops a request this large: it would never arrive.
    if (data.size() > MAX_REQUEST_BYTES)
        return false;

    QLocalSocket socket;
    if (!connectToOwnServer(socket, m_key))
        return false;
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
    // Only a start of this user's may hand over a command line.
    const bool complete = isOwnPeer(*socket) && readRequest(socket, &arguments);
    socket->disconnectFromServer();
    socket->deleteLater();
    if (complete)
        emit appStartRequested(arguments);
}

} // namespace Utilities
} // namespace Velmar
