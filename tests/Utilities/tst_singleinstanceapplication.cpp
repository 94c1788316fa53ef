// SPDX-License-Identifier: BSD-3-Clause
#include "common/ProcessRunner.h"

#include <Utilities/SingleInstanceApplication.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QSharedMemory>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using Velmar::Utilities::SingleInstanceApplication;

namespace {

const QString HELPER = QStringLiteral(SINGLE_INSTANCE_HELPER);
const int PROCESS_TIMEOUT = 60000;
// The exit code of a start that handed over to a running instance.
const int HANDED_OVER = 3;

QString uniqueKey(const char* purpose)
{
    static int counter = 0;
    return QStringLiteral("kelvo-tst-%1-%2-%3")
        .arg(QCoreApplication::applicationPid())
        .arg(++counter)
        .arg(QLatin1String(purpose));
}

QByteArray request(qint32 count, const QStringList& strings, const QByteArray& tail = {})
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << count;
    for (const QString& string : strings)
        out << string;
    return bytes + tail;
}

QByteArray stringLength(quint32 bytes)
{
    QByteArray length;
    QDataStream(&length, QIODevice::WriteOnly) << bytes;
    return length;
}

QStringList requestArguments(const QString& line)
{
    const QString prefix = QStringLiteral("request ");
    if (!line.startsWith(prefix))
        return {QStringLiteral("<not a request: %1>").arg(line)};
    QStringList arguments;
    const QJsonArray array = QJsonDocument::fromJson(line.mid(prefix.size()).toUtf8()).array();
    for (const QJsonValue& value : array)
        arguments << value.toString();
    return arguments;
}

// The private runtime folder the test and its helpers run with (set in main()).
QString runtimeDir()
{
    return QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
}

// The file the segment of @p key is known by: Qt's name for the key, in the runtime folder.
QString segmentFile(const QString& key)
{
    return runtimeDir() + QLatin1Char('/') + QFileInfo(QSharedMemory(key).nativeKey()).fileName();
}

// The same without a private runtime folder: Qt's file for the key followed by the user id.
QString sharedSegmentFile(const QString& key)
{
    return QSharedMemory(key + QLatin1Char('-') + QString::number(::geteuid())).nativeKey();
}

// The System V id of the segment known by @p file, or -1.
int segmentId(const QString& file)
{
    const key_t ipcKey = ::ftok(QFile::encodeName(file).constData(), 'Q');
    return ipcKey == -1 ? -1 : ::shmget(ipcKey, 0, 0);
}

// Whether the shared-memory segment of @p key exists, asked without attaching to it (the last
// process to detach from a segment removes it).
bool segmentExists(const QString& key)
{
    return segmentId(segmentFile(key)) != -1;
}

// Where the local server of @p key listens.
QByteArray serverPath(const QString& key)
{
    return QFile::encodeName(runtimeDir() + QLatin1Char('/') + key);
}

// Where it listens without a private runtime folder.
QString sharedServerPath(const QString& key)
{
    return QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + key + QLatin1Char('-')
           + QString::number(::geteuid());
}

// Over the 1 MiB a request may hold, in UTF-16, yet within what the kernel passes to a program.
QStringList argumentsOverTheCap()
{
    QStringList arguments;
    for (char fill = 'a'; fill < 'f'; ++fill)
        arguments << QString(110000, QLatin1Char(fill));
    return arguments;
}

/**
 * Opens connections to the server at @p path that nobody accepts until the kernel refuses
 * more, so that the next connection attempt has to wait. Returns the descriptors, empty when
 * the queue never filled.
 */
std::vector<int> fillConnectionQueue(const QByteArray& path)
{
    std::vector<int> descriptors;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return descriptors;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    for (int i = 0; i < 100000; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd == -1)
            break;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            descriptors.push_back(fd);
            continue;
        }
        const bool full = errno == EAGAIN;
        ::close(fd);
        if (full)
            return descriptors;
        break;
    }
    for (int fd : descriptors)
        ::close(fd);
    return {};
}

} // namespace

class tst_SingleInstanceApplication : public QObject
{
    Q_OBJECT

public:
    tst_SingleInstanceApplication(SingleInstanceApplication* app, const QString& key)
        : m_app(app), m_key(key)
    {
    }

private:
    SingleInstanceApplication* m_app;
    QString m_key;
    // A runtime folder that others may read: not private, so not used.
    QTemporaryDir m_openDir;
    std::vector<std::unique_ptr<QProcess>> m_instances;
    QStringList m_instanceKeys;

    /**
     * Starts a helper instance that keeps running, with @p environment added to the test's
     * own (an empty value unsets the variable); cleanup() ends it.
     */
    QProcess* startInstance(const QString& key, const QStringList& arguments = {},
                            const QMap<QString, QString>& environment = {})
    {
        m_instanceKeys << key;
        m_instances.push_back(std::make_unique<QProcess>());
        QProcess* process = m_instances.back().get();
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert(QStringLiteral("KELVO_INSTANCE_KEY"), key);
        for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
            if (it.value().isEmpty())
                variables.remove(it.key());
            else
                variables.insert(it.key(), it.value());
        }
        process->setProcessEnvironment(variables);
        process->start(HELPER, arguments);
        return process;
    }

    /** Runs a start to its end; it is expected to hand over to a running instance. */
    static TestCommon::ProcessResult<QString> runStart(const QString& key,
                                                       const QStringList& arguments)
    {
        qputenv("KELVO_INSTANCE_KEY", key.toLocal8Bit());
        return TestCommon::runProcess<QString>(HELPER, arguments, PROCESS_TIMEOUT);
    }

    /** Lines of @p process until it ends (its input is closed first). */
    static QStringList finish(QProcess* process)
    {
        process->closeWriteChannel();
        process->waitForFinished(PROCESS_TIMEOUT);
        return QString::fromUtf8(process->readAllStandardOutput())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static QString nextLine(QProcess* process)
    {
        // A missing line shows as an empty one in the comparison that follows.
        (void)QTest::qWaitFor(
            [&] { return process->canReadLine() || process->state() == QProcess::NotRunning; },
            PROCESS_TIMEOUT);
        return QString::fromUtf8(process->readLine()).trimmed();
    }

    /**
     * Sends @p bytes to the server of @p key from another thread, as a foreign program would.
     * With @p holdOpen the connection stays until the server closes it.
     */
    static bool sendRaw(const QString& key, const QByteArray& bytes, bool holdOpen = false)
    {
        std::unique_ptr<QThread> thread(QThread::create([=] {
            QLocalSocket socket;
            socket.connectToServer(QFile::decodeName(serverPath(key)));
            if (!socket.waitForConnected(PROCESS_TIMEOUT))
                return;
            socket.write(bytes);
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(PROCESS_TIMEOUT)) {
            }
            if (holdOpen) {
                socket.waitForDisconnected(PROCESS_TIMEOUT);
                return;
            }
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(PROCESS_TIMEOUT);
        }));
        thread->start();
        // The server answers on this thread's event loop.
        return QTest::qWaitFor([&] { return thread->isFinished(); }, 2 * PROCESS_TIMEOUT);
    }

private slots:
    void cleanup()
    {
        for (const auto& instance : m_instances) {
            if (instance->state() == QProcess::NotRunning)
                continue;
            ::kill(pid_t(instance->processId()), SIGCONT);
            instance->closeWriteChannel();
            if (!instance->waitForFinished(PROCESS_TIMEOUT))
                instance->kill();
            instance->waitForFinished();
        }
        m_instances.clear();
        // A failed test can leave the segment of a killed instance; the last to detach
        // removes it.
        for (const QString& key : qAsConst(m_instanceKeys)) {
            for (const QString& file : {segmentFile(key), sharedSegmentFile(key)}) {
                QSharedMemory leftover;
                leftover.setNativeKey(file);
                if (leftover.attach())
                    leftover.detach();
            }
        }
        m_instanceKeys.clear();
    }

    void initTestCase()
    {
        QVERIFY(m_openDir.isValid());
        QVERIFY(QFile::setPermissions(m_openDir.path(), QFile::ReadOwner | QFile::WriteOwner
                                                            | QFile::ExeOwner | QFile::ReadOther
                                                            | QFile::ExeOther));
    }

    void thisProcessIsTheFirstInstance()
    {
        QVERIFY(!m_app->isRunning());
        QCOMPARE(SingleInstanceApplication::TIMEOUT, 2000);
        QVERIFY(SingleInstanceApplication::checkIfRunning(m_key));
        QVERIFY(!SingleInstanceApplication::checkIfRunning(uniqueKey("nobody")));

        QSignalSpy requests(m_app, &SingleInstanceApplication::appStartRequested);
        char program[] = "program";
        char* argv[] = {program, nullptr};
        QVERIFY(!m_app->sendAppStartRequest(1, argv));
        QVERIFY(sendRaw(m_key, request(1, {"after"})));
        QTRY_COMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toStringList(), QStringList{"after"});
    }

    void secondStartHandsOverItsArguments()
    {
        QSignalSpy requests(m_app, &SingleInstanceApplication::appStartRequested);
        const auto second = runStart(m_key, {"alpha", "two words", "grüße"});
        QCOMPARE(second.exitCode, HANDED_OVER);
        QCOMPARE(second.out.trimmed(), QStringLiteral("second"));
        QTRY_COMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toStringList(),
                 (QStringList{HELPER, "alpha", "two words", "grüße"}));
    }

    void longCommandLineArrivesWhole()
    {
        // Far more than a local socket carries in one piece.
        QStringList arguments;
        for (char fill = 'a'; fill < 'e'; ++fill)
            arguments << QString(100000, QLatin1Char(fill));
        QSignalSpy requests(m_app, &SingleInstanceApplication::appStartRequested);
        QCOMPARE(runStart(m_key, arguments).exitCode, HANDED_OVER);
        QTRY_COMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toStringList(), QStringList{HELPER} + arguments);
    }

    void commandLineOverTheCapIsRefused()
    {
        QSignalSpy requests(m_app, &SingleInstanceApplication::appStartRequested);
        qputenv("KELVO_RESEND", "1");
        const auto start = runStart(m_key, argumentsOverTheCap());
        qunsetenv("KELVO_RESEND");
        QCOMPARE(start.exitCode, HANDED_OVER);
        QCOMPARE(start.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{"second", "resent false"}));
        // Requests are served in order: the next one is the first to arrive.
        QVERIFY(sendRaw(m_key, request(1, {"next"})));
        QTRY_COMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toStringList(), QStringList{"next"});
    }

    void socketAndSegmentLieInTheRuntimeFolder()
    {
        QVERIFY(QFileInfo(QFile::decodeName(serverPath(m_key))).exists());
        QVERIFY(segmentExists(m_key));
        QVERIFY(!QFileInfo::exists(QDir::tempPath() + QLatin1Char('/') + m_key));
        QVERIFY(!QFileInfo::exists(sharedServerPath(m_key)));
        QVERIFY(!QFileInfo::exists(QSharedMemory(m_key).nativeKey()));
    }

    // Without a private runtime folder the names carry the user id, in the temporary folder.
    void sharedFolderNamesCarryTheUserId_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::newRow("no runtime folder") << QString();
        QTest::newRow("runtime folder open to others") << m_openDir.path();
        QTest::newRow("runtime folder not absolute") << QStringLiteral("relative");
    }

    void sharedFolderNamesCarryTheUserId()
    {
        QFETCH(QString, runtime);
        const QString key = uniqueKey("shared");
        const QMap<QString, QString> environment{{QStringLiteral("XDG_RUNTIME_DIR"), runtime}};
        QProcess* first = startInstance(key, {}, environment);
        QCOMPARE(nextLine(first), QStringLiteral("first"));
        QVERIFY(QFileInfo::exists(sharedServerPath(key)));
        QVERIFY(segmentId(sharedSegmentFile(key)) != -1);
        QVERIFY(!QFileInfo::exists(QFile::decodeName(serverPath(key))));

        QProcess* second = startInstance(key, {"over"}, environment);
        QVERIFY(second->waitForFinished(PROCESS_TIMEOUT));
        QCOMPARE(second->exitCode(), HANDED_OVER);
        QCOMPARE(requestArguments(nextLine(first)), (QStringList{HELPER, "over"}));
    }

    // A segment under the key that others may use was not made by an instance of this user's.
    void segmentOpenToOthersIsNotTrusted()
    {
        const QString key = uniqueKey("open-segment");
        m_instanceKeys << key;
        QSharedMemory planted;
        planted.setNativeKey(segmentFile(key));
        QVERIFY(planted.create(1));
        struct shmid_ds status;
        const int id = segmentId(segmentFile(key));
        QVERIFY(id != -1 && ::shmctl(id, IPC_STAT, &status) == 0);
        status.shm_perm.mode = 0644;
        QCOMPARE(::shmctl(id, IPC_SET, &status), 0);
        QLocalServer listener;
        QVERIFY(listener.listen(QFile::decodeName(serverPath(key))));

        QProcess* start = startInstance(key, {"secret"});
        QCOMPARE(nextLine(start), QStringLiteral("first"));
        QVERIFY(!listener.hasPendingConnections());
        QVERIFY(!listener.waitForNewConnection(0));
    }

    // Another user who took the key first (here "nobody", as root can start it): the start
    // runs as a first instance and hands nothing over. Without a private runtime folder, the
    // only place another user can reach.
    void anotherUsersKeyGetsNothing_data()
    {
        QTest::addColumn<bool>("ownSegment");
        QTest::newRow("segment and socket of another user") << false;
        QTest::newRow("own segment, socket of another user") << true;
    }

    void anotherUsersKeyGetsNothing()
    {
        QFETCH(bool, ownSegment);
        if (::geteuid() != 0 || QStandardPaths::findExecutable("runuser").isEmpty())
            QSKIP("needs root and runuser to play another user");
        const QString key = uniqueKey("squatted");
        m_instanceKeys << key;
        QFile::remove(sharedSegmentFile(key));
        QSharedMemory own;
        if (ownSegment) {
            own.setNativeKey(sharedSegmentFile(key));
            QVERIFY(own.create(1));
        }

        QProcess squatter;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert(QStringLiteral("KELVO_SQUAT_SERVER"), sharedServerPath(key));
        if (!ownSegment)
            variables.insert(QStringLiteral("KELVO_SQUAT_SEGMENT"), sharedSegmentFile(key));
        squatter.setProcessEnvironment(variables);
        squatter.start(QStringLiteral("runuser"),
                       {"--preserve-environment", "-u", "nobody", "--", HELPER});
        const QString greeting = nextLine(&squatter);
        if (greeting != QLatin1String("squatting"))
            QSKIP(qPrintable(QStringLiteral("the other user cannot run the helper: ") + greeting));

        const QMap<QString, QString> noRuntime{{QStringLiteral("XDG_RUNTIME_DIR"), QString()}};
        QProcess* start = startInstance(key, {"secret"}, noRuntime);
        QCOMPARE(nextLine(start), QStringLiteral("first"));
        const QStringList startLines = finish(start);
        const QStringList squatterLines = finish(&squatter);
        QVERIFY2(squatterLines.isEmpty(), qPrintable(squatterLines.join(QLatin1Char('\n'))));
        QVERIFY2(startLines.isEmpty(), qPrintable(startLines.join(QLatin1Char('\n'))));
        QFile::remove(sharedSegmentFile(key));
    }

    void malformedRequestIsDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("holdOpen");
        QTest::newRow("count larger than the strings") << request(3, {"a", "b"}) << false;
        QTest::newRow("count larger, sender stays connected") << request(3, {"a"}) << true;
        QTest::newRow("count of two billion") << request(0x7fffffff, {"a"}) << false;
        QTest::newRow("negative count") << request(-1, {"a"}) << false;
        QTest::newRow("odd string length") << request(1, {}, stringLength(3) + "abc") << false;
        QTest::newRow("string longer than the data")
            << request(1, {}, stringLength(1000) + "0123456789") << false;
        QTest::newRow("cut inside the count") << QByteArray("\0\0", 2) << false;
        QTest::newRow("garbage") << QByteArray("GET / HTTP/1.0\r\n\r\n") << false;
        QTest::newRow("nothing") << QByteArray() << false;
        QTest::newRow("larger than any command line")
            << request(1, {}, stringLength(4 << 20) + QByteArray(1200 * 1024, 'x')) << false;
    }

    void malformedRequestIsDropped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, holdOpen);
        QSignalSpy requests(m_app, &SingleInstanceApplication::appStartRequested);
        QVERIFY(sendRaw(m_key, bytes, holdOpen));
        // Requests are served in order: once the next one is in, the bad one was dropped.
        QVERIFY(sendRaw(m_key, request(2, {"next", QString()})));
        QTRY_COMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toStringList(), (QStringList{"next", QString()}));
    }

    void unansweringFirstInstanceIsReplaced()
    {
        const QString key = uniqueKey("frozen");
        QProcess* frozen = startInstance(key);
        QCOMPARE(nextLine(frozen), QStringLiteral("first"));
        QCOMPARE(::kill(pid_t(frozen->processId()), SIGSTOP), 0);
        std::vector<int> queued = fillConnectionQueue(serverPath(key));
        QVERIFY(!queued.empty());

        QProcess* replacement = startInstance(key);
        QCOMPARE(nextLine(replacement), QStringLiteral("first"));
        for (int fd : queued)
            ::close(fd);
        frozen->kill();
        QVERIFY(frozen->waitForFinished(PROCESS_TIMEOUT));

        const auto later = runStart(key, {"gamma", "delta"});
        QCOMPARE(later.exitCode, HANDED_OVER);
        QCOMPARE(requestArguments(nextLine(replacement)), (QStringList{HELPER, "gamma", "delta"}));
        // The replacement keeps the segment alive although its creator is gone.
        QCOMPARE(runStart(key, {"epsilon"}).exitCode, HANDED_OVER);
        QCOMPARE(requestArguments(nextLine(replacement)), (QStringList{HELPER, "epsilon"}));
    }

    void killedFirstInstanceIsReplaced()
    {
        const QString key = uniqueKey("killed");
        QProcess* killed = startInstance(key);
        QCOMPARE(nextLine(killed), QStringLiteral("first"));
        killed->kill();
        QVERIFY(killed->waitForFinished(PROCESS_TIMEOUT));
        QVERIFY(segmentExists(key));
        QVERIFY(QFile::exists(QFile::decodeName(serverPath(key))));

        QProcess* replacement = startInstance(key);
        QCOMPARE(nextLine(replacement), QStringLiteral("first"));
        QCOMPARE(runStart(key, {"after", "crash"}).exitCode, HANDED_OVER);
        QCOMPARE(requestArguments(nextLine(replacement)), (QStringList{HELPER, "after", "crash"}));

        replacement->closeWriteChannel();
        QVERIFY(replacement->waitForFinished(PROCESS_TIMEOUT));
        QCOMPARE(replacement->exitCode(), 0);
        QVERIFY(!segmentExists(key));
    }
};

int main(int argc, char** argv)
{
    // A private runtime folder of the test's own, for this process and the helpers it starts.
    QTemporaryDir runtime;
    if (!runtime.isValid())
        return 1;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString key = QStringLiteral("kelvo-tst-%1-main").arg(QCoreApplication::applicationPid());
    SingleInstanceApplication app(argc, argv, key);
    tst_SingleInstanceApplication test(&app, key);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstanceapplication.moc"
