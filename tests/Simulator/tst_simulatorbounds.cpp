// SPDX-License-Identifier: BSD-3-Clause
#include <Simulator/GatewaySimulator.h>

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using Velmar::Simulator::GatewaySimulator;

namespace {

const QString ACK = QStringLiteral("*#*1##");
const QString NACK = QStringLiteral("*#*0##");
const int WAIT = 60000;
// What the simulator may grow by while a client abuses it; the faults it guards
// against grew it by hundreds of megabytes.
const qint64 GROWTH_LIMIT = 64 * 1024 * 1024;

// AddressSanitizer keeps freed memory in quarantine: resident memory tells
// nothing there, and only the other checks apply.
#if defined(__SANITIZE_ADDRESS__)
const bool MEMORY_MEASURED = false;
#else
const bool MEMORY_MEASURED = true;
#endif

/** The resident memory of this process, in bytes; 0 when it cannot be read. */
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

/** A client that reads what the simulator sends, for the cases that need answers. */
class Client
{
public:
    explicit Client(quint16 port) { m_socket.connectToHost(QHostAddress::LocalHost, port); }

    /** Opens a session without authentication; true once it is acknowledged. */
    bool open(const QString& typeFrame)
    {
        if (!QTest::qWaitFor([&] { return m_socket.bytesAvailable() >= 6; }, WAIT))
            return false;
        if (m_socket.read(6) != ACK.toLatin1())
            return false;
        m_socket.write(typeFrame.toLatin1());
        if (!QTest::qWaitFor([&] { return m_socket.bytesAvailable() >= 6; }, WAIT))
            return false;
        return m_socket.read(6) == ACK.toLatin1();
    }

    QTcpSocket m_socket;
};

/**
 * A client that hangs: it writes, and never reads. Its receive buffer is tiny,
 * so what the simulator sends piles up in the simulator rather than in the kernel.
 */
class SilentClient
{
public:
    explicit SilentClient(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int size = 4096;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected
            = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~SilentClient() { ::close(m_fd); }
    SilentClient(const SilentClient&) = delete;
    SilentClient& operator=(const SilentClient&) = delete;

    bool write(const QByteArray& bytes)
    {
        return m_connected
               && ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL)
                      == bytes.size();
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

} // namespace

/** Each case plays a client that abuses the simulator for a few seconds. */
class tst_SimulatorBounds : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eventSessionThatDoesNotReadIsDropped();
    void requestsWhoseAnswersAreNotReadAreNotRead();
    void plantStaysBounded();
    void frameLogStaysBoundedInBytes();
    void sessionsBeyondTheLimitAreClosedAtAccept_data();
    void sessionsBeyondTheLimitAreClosedAtAccept();

private:
    std::unique_ptr<GatewaySimulator> m_simulator;
};

void tst_SimulatorBounds::init()
{
    m_simulator.reset(new GatewaySimulator);
    QVERIFY(m_simulator->listen(QHostAddress::LocalHost, 0));
}

void tst_SimulatorBounds::cleanup()
{
    m_simulator.reset();
}

void tst_SimulatorBounds::eventSessionThatDoesNotReadIsDropped()
{
    m_simulator->setFrameLogEnabled(false);
    SilentClient client(m_simulator->port());
    QVERIFY(client.write("*99*1##"));
    QTRY_COMPARE_WITH_TIMEOUT(
        m_simulator->authenticatedSessionCount(GatewaySimulator::SessionEvent), 1, WAIT);
    QSignalSpy closed(m_simulator.get(), &GatewaySimulator::sessionClosed);
    const qint64 before = residentBytes();

    // One event at a time, as a busy plant reports them, until the session goes:
    // a few MiB of them at most, where 256 MiB used to be let through.
    const QString event = QStringLiteral("*1*1*%1##").arg(QString(291, QLatin1Char('1')));
    const int maxEvents = 200000;
    int pushed = 0;
    while (closed.isEmpty() && pushed < maxEvents) {
        for (int i = 0; i < 100; ++i)
            m_simulator->pushEvent(event);
        pushed += 100;
        QCoreApplication::processEvents();
    }
    QVERIFY2(!closed.isEmpty(), qPrintable(QStringLiteral("%1 events pushed").arg(pushed)));
    QCOMPARE(m_simulator->sessionCount(), 0);
    QVERIFY2(!MEMORY_MEASURED || residentBytes() - before < GROWTH_LIMIT,
             qPrintable(QStringLiteral("grew by %1 bytes").arg(residentBytes() - before)));
}

void tst_SimulatorBounds::requestsWhoseAnswersAreNotReadAreNotRead()
{
    // A general status request is answered with one frame per light: 8,900 of them
    // (the plant keeps room for the lights the commands below add).
    for (int i = 0; i < 8900; ++i)
        m_simulator->setLightLevel(QStringLiteral("%1#%2").arg(11 + i % 89).arg(i / 89), 1);
    m_simulator->setFrameLogEnabled(false);
    SilentClient abuser(m_simulator->port());
    QVERIFY(abuser.write("*99*0##"));
    QTRY_COMPARE_WITH_TIMEOUT(
        m_simulator->authenticatedSessionCount(GatewaySimulator::SessionCommand), 1, WAIT);
    const qint64 before = residentBytes();

    // 1,000 requests, each asking for every light and followed by a command that
    // turns on a light of its own, so the plant tells how many were handled. None
    // of the answers is read: the simulator answers until about 1 MiB waits (the
    // kernel holds a little more), then reads no further.
    QByteArray requests;
    const int count = 1000;
    for (int i = 0; i < count; ++i)
        requests += QStringLiteral("*#1*0##*1*1*10#%1##").arg(i).toLatin1();
    QVERIFY(abuser.write(requests));
    QTRY_COMPARE_WITH_TIMEOUT(m_simulator->heldBackSessionCount(), 1, WAIT);
    // Held back, the session reads nothing more while its answers wait: what it has
    // handled by now is all it handles.
    QCoreApplication::processEvents();
    int handled = 0;
    for (int i = 0; i < count; ++i)
        handled += m_simulator->lightLevel(QStringLiteral("10#%1").arg(i)) == 1 ? 1 : 0;
    QVERIFY2(handled > 0 && handled < count / 2,
             qPrintable(QStringLiteral("%1 requests handled").arg(handled)));

    // Meanwhile another client is served.
    Client other(m_simulator->port());
    QVERIFY(other.open(QStringLiteral("*99*0##")));
    other.m_socket.write("*#1*21##");
    QVERIFY(QTest::qWaitFor([&] { return other.m_socket.bytesAvailable() >= 15; }, WAIT));
    QCOMPARE(other.m_socket.readAll(), QByteArray("*1*0*21##*#*1##"));
    QVERIFY2(!MEMORY_MEASURED || residentBytes() - before < GROWTH_LIMIT,
             qPrintable(QStringLiteral("grew by %1 bytes").arg(residentBytes() - before)));
}

void tst_SimulatorBounds::plantStaysBounded()
{
    m_simulator->setFrameLogEnabled(false);
    Client client(m_simulator->port());
    QVERIFY(client.open(QStringLiteral("*99*0##")));

    // Commands to 12,000 new points, then frames naming a very long address.
    const int count = 12000;
    QByteArray frames;
    for (int i = 0; i < count; ++i)
        frames += QStringLiteral("*1*1*11#%1##").arg(i).toLatin1();
    frames += "*1*1*11#" + QByteArray(1000, '1') + "##";
    frames += "*#1*11#" + QByteArray(1000, '1') + "##";
    client.m_socket.write(frames);

    QByteArray answers;
    QVERIFY(QTest::qWaitFor(
        [&] {
            answers += client.m_socket.readAll();
            return answers.size() >= 6 * (count + 2);
        },
        WAIT));
    // The plant starts with eight lights and three shutters.
    const int accepted = 10000 - 11;
    QCOMPARE(answers.count(ACK.toLatin1()), accepted);
    QCOMPARE(answers.count(NACK.toLatin1()), count - accepted + 2);
    QCOMPARE(m_simulator->lightLevel(QStringLiteral("11#%1").arg(accepted - 1)), 1);
    QCOMPARE(m_simulator->lightLevel(QStringLiteral("11#%1").arg(accepted)), -1);
    // Points the plant knows still work.
    client.m_socket.write("*1*1*21##");
    QVERIFY(QTest::qWaitFor([&] { return client.m_socket.bytesAvailable() >= 6; }, WAIT));
    QCOMPARE(client.m_socket.readAll(), ACK.toLatin1());
}

void tst_SimulatorBounds::frameLogStaysBoundedInBytes()
{
    Client client(m_simulator->port());
    QVERIFY(client.open(QStringLiteral("*99*0##")));

    // 300 frames of 60 KB: refused, but each one is logged.
    const QByteArray frame = "*1*1*" + QByteArray(60000, '1') + "##";
    for (int i = 0; i < 300; ++i)
        client.m_socket.write(frame);
    QVERIFY(QTest::qWaitFor([&] { return client.m_socket.bytesAvailable() >= 6 * 300; }, WAIT));

    qint64 held = 0;
    const QList<GatewaySimulator::FrameLogEntry> log = m_simulator->frameLog();
    for (const GatewaySimulator::FrameLogEntry& entry : log)
        held += 2 * entry.text.size();
    QVERIFY2(held <= GatewaySimulator::MAX_LOG_BYTES,
             qPrintable(QStringLiteral("the log holds %1 bytes").arg(held)));
    QVERIFY(log.size() > 10);
    QCOMPARE(log.constLast().text, NACK);
}

void tst_SimulatorBounds::sessionsBeyondTheLimitAreClosedAtAccept_data()
{
    QTest::addColumn<int>("limit");
    QTest::newRow("default") << 0;
    QTest::newRow("three") << 3;
}

void tst_SimulatorBounds::sessionsBeyondTheLimitAreClosedAtAccept()
{
    QFETCH(int, limit);
    if (limit > 0)
        m_simulator->setMaxSessions(limit);
    else
        limit = GatewaySimulator::DEFAULT_MAX_SESSIONS;
    QCOMPARE(m_simulator->maxSessions(), limit);
    QSignalSpy refused(m_simulator.get(), &GatewaySimulator::sessionRefused);

    // In batches the listen backlog holds: a connection it drops is retried a second later.
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 1; i <= limit; ++i) {
        clients.emplace_back(new Client(m_simulator->port()));
        if (i % 16 == 0 || i == limit)
            QTRY_COMPARE_WITH_TIMEOUT(m_simulator->sessionCount(), i, WAIT);
    }

    // One more is closed as soon as it is accepted, without the opening acknowledge.
    Client extra(m_simulator->port());
    QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 1, WAIT);
    QTRY_COMPARE_WITH_TIMEOUT(extra.m_socket.state(), QAbstractSocket::UnconnectedState, WAIT);
    QCOMPARE(extra.m_socket.readAll(), QByteArray());
    const QString peer = refused.at(0).at(0).toString();
    QVERIFY2(
        QRegularExpression(QStringLiteral("^127\\.0\\.0\\.1:[1-9]\\d*$")).match(peer).hasMatch(),
        qPrintable(peer));
    QCOMPARE(m_simulator->sessionCount(), limit);

    // The sessions within the limit are served; once one ends, a new one is taken.
    QVERIFY(clients.front()->open(QStringLiteral("*99*0##")));
    clients.front().reset();
    QTRY_COMPARE_WITH_TIMEOUT(m_simulator->sessionCount(), limit - 1, WAIT);
    Client next(m_simulator->port());
    QVERIFY(next.open(QStringLiteral("*99*1##")));
    QCOMPARE(refused.count(), 1);
}

QTEST_GUILESS_MAIN(tst_SimulatorBounds)
#include "tst_simulatorbounds.moc"
