// SPDX-License-Identifier: BSD-3-Clause
#include <Simulator/GatewaySimulator.h>

#include <KelvoDriver/Encrypter.h>
#include <KelvoDriver/HandshakeHash.h>
#include <KelvoDriver/HexStringConverter.h>
#include <KelvoDriver/Message.h>
#include <KelvoDriver/UserMessages/LoadManagementMessage.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <functional>
#include <memory>

using Velmar::KelvoDriver::Encrypter;
using Velmar::KelvoDriver::HandshakeHash;
using Velmar::KelvoDriver::HexStringConverter;
using Velmar::KelvoDriver::Message;
using Velmar::KelvoDriver::UserMessages::LoadManagementMessage;
using Velmar::Simulator::GatewaySimulator;

// This registration lets AuthMode and Faults serve as QTest data columns and be read with QFETCH.
Q_DECLARE_METATYPE(GatewaySimulator::AuthMode)
Q_DECLARE_METATYPE(GatewaySimulator::Faults)

namespace {

// The gateway sends ACK first on every connection, and NACK when it refuses. COMMAND and EVENT are
// the two connection-type frames it accepts (see opening_data).
const QString ACK = QStringLiteral("*#*1##");
const QString NACK = QStringLiteral("*#*0##");
const QString COMMAND = QStringLiteral("*99*0##");
const QString EVENT = QStringLiteral("*99*1##");
// WAIT is the upper bound in milliseconds on each TestClient wait.
const int WAIT = 120000;

// A plain TCP client that splits what it receives into frames ending in "##".
class TestClient : public QObject
{
public:
    // The client starts connecting at once. Everything it receives is kept in frames (complete
    // frames) and pending (an unfinished tail).
    explicit TestClient(quint16 port)
    {
        connect(&socket, &QTcpSocket::readyRead, this, [this] {
            // Each read cuts every complete frame off the front, each one ending at the first
            // "##", and leaves the rest for the next read. For example, "*#*1##*1*1" yields
            // "*#*1##" and keeps "*1*1", while ten '#' characters yield five "##" frames.
            const QByteArray data = socket.readAll();
            bytesReceived += data.size();
            pending += data;
            int start = 0;
            for (int end = pending.indexOf("##"); end >= 0; end = pending.indexOf("##", start)) {
                frames << QString::fromLatin1(pending.constData() + start, end + 2 - start);
                start = end + 2;
            }
            pending.remove(0, start);
        });
        // closed is only ever set, never cleared, so waitForClosed also holds after a close that
        // came earlier.
        connect(&socket, &QTcpSocket::disconnected, this, [this] { closed = true; });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }

    // The frame goes out as Latin-1 bytes. The write is queued and leaves when the event loop
    // runs, such as inside a wait.
    void send(const QString& frame) { socket.write(frame.toLatin1()); }
    // count includes every frame since the connection opened, the opening ACK among them.
    bool waitForFrames(int count)
    {
        return waitUntil([&] { return frames.size() >= count; });
    }
    bool waitForClosed()
    {
        return waitUntil([&] { return closed; });
    }
    // Runs the event loop until @p done holds after something arrived, or WAIT ms pass.
    bool waitUntil(const std::function<bool()>& done)
    {
        // If done already holds, the event loop is never started.
        if (done())
            return true;
        QEventLoop loop;
        // The timer bounds the wait; on timeout the final done() below returns false.
        QTimer::singleShot(WAIT, &loop, &QEventLoop::quit);
        const auto check = [&] {
            if (done())
                loop.quit();
        };
        // Connected after the constructor's handlers, so these see what they stored.
        const QMetaObject::Connection read = connect(&socket, &QTcpSocket::readyRead, &loop, check);
        const QMetaObject::Connection gone
            = connect(&socket, &QTcpSocket::disconnected, &loop, check);
        loop.exec();
        // These connections are dropped before the local loop and check go out of scope, so a
        // later signal cannot reach them.
        disconnect(read);
        disconnect(gone);
        return done();
    }
    // The body of a "*#<body>##" frame.
    static QString body(const QString& frame) { return frame.mid(2, frame.size() - 4); }

    // These fields are public; the tests read frames, pending and closed directly and write raw
    // bytes to socket.
    QTcpSocket socket;
    QStringList frames;
    QByteArray pending;
    qint64 bytesReceived = 0;
    bool closed = false;
};

// This computes the proof the gateway should send, straight from the formula rather than through
// HandshakeHash. The key is the hex digest of the UTF-8 password, and the proof is the hex digest
// of gatewayRandom, clientRandom and key joined, all with SHA-256 or SHA-1.
QString gatewayProofFromDefinition(bool sha256, const QString& gatewayRandom,
                                   const QString& clientRandom, const QString& password)
{
    const QCryptographicHash::Algorithm algorithm = sha256 ? QCryptographicHash::Sha256
                                                           : QCryptographicHash::Sha1;
    const QByteArray key = QCryptographicHash::hash(password.toUtf8(), algorithm).toHex();
    return QString::fromLatin1(
        QCryptographicHash::hash(gatewayRandom.toLatin1() + clientRandom.toLatin1() + key,
                                 algorithm)
            .toHex());
}

// The client side of the opening and of authentication, as a driver would do it.
// Returns an empty text once the session is authenticated, else what went wrong.
QString openSession(TestClient& client, const QString& typeFrame, GatewaySimulator::AuthMode mode,
                    const QString& password = QString())
{
    // The gateway speaks first, and its first frame must be ACK.
    if (!client.waitForFrames(1) || client.frames.at(0) != ACK)
        return QStringLiteral("no opening acknowledge: %1").arg(client.frames.join(' '));
    client.send(typeFrame);
    if (!client.waitForFrames(2))
        return QStringLiteral("no answer to the connection type");
    const QString second = client.frames.at(1);
    switch (mode) {
    case GatewaySimulator::AuthNone:
        // Without authentication, the answer to the type frame alone decides the outcome.
        return second == ACK ? QString() : QStringLiteral("refused: %1").arg(second);
    case GatewaySimulator::AuthPassword:
        // In password mode the second frame carries a nonce, and the answer is
        // Encrypter::Encrypt(nonce, password) wrapped as "*#...##".
        client.send(QStringLiteral("*#%1##").arg(Encrypter::Encrypt(TestClient::body(second),
                                                                     password)));
        if (!client.waitForFrames(3))
            return QStringLiteral("no answer to the password");
        return client.frames.at(2) == ACK ? QString()
                                          : QStringLiteral("refused: %1").arg(client.frames.at(2));
    case GatewaySimulator::AuthHmacSha1:
    case GatewaySimulator::AuthHmacSha256: {
        const bool sha256 = mode == GatewaySimulator::AuthHmacSha256;
        // In HMAC mode the gateway first offers its algorithm, "*98*2##" for SHA-256 or "*98*1##"
        // for SHA-1, and the client accepts with ACK.
        if (second != (sha256 ? QStringLiteral("*98*2##") : QStringLiteral("*98*1##")))
            return QStringLiteral("wrong algorithm offer: %1").arg(second);
        client.send(ACK);
        if (!client.waitForFrames(3))
            return QStringLiteral("no gateway random");
        // The gateway random comes as a digit string and is turned into hex. Its length must be 64
        // hex characters for SHA-256 or 40 for SHA-1, the digest sizes of 32 and 20 bytes.
        const QString gatewayRandom = HexStringConverter::IntStringToHex(
            TestClient::body(client.frames.at(2)));
        if (gatewayRandom.size() != (sha256 ? 64 : 40))
            return QStringLiteral("bad gateway random: %1").arg(client.frames.at(2));
        // The client's hash is keyed with the password and fed the gateway random, the client
        // random and two fixed strings, in that order.
        HandshakeHash hash(sha256);
        const QString clientRandom = HexStringConverter::HexToHexString(hash.generateRandom(42));
        hash.setKey(password);
        hash.addData(gatewayRandom);
        hash.addData(clientRandom);
        hash.addData(QStringLiteral("736F70653E"));
        hash.addData(QStringLiteral("636F70653E"));
        // The client random and the client hash are both sent as digit strings, separated by '*'.
        client.send(QStringLiteral("*#%1*%2##")
                        .arg(HexStringConverter::HexToIntString(clientRandom),
                             HexStringConverter::HexToIntString(hash.result())));
        if (!client.waitForFrames(4))
            return QStringLiteral("no gateway proof");
        if (client.frames.at(3) == NACK)
            return QStringLiteral("refused: %1").arg(NACK);
        const QString proof = HexStringConverter::IntStringToHex(
            TestClient::body(client.frames.at(3)));
        // The gateway's proof must match the one computed independently from the formula above.
        if (proof != gatewayProofFromDefinition(sha256, gatewayRandom, clientRandom, password))
            return QStringLiteral("wrong gateway proof: %1").arg(client.frames.at(3));
        // The closing ACK gets no answer, so the gateway may count the session as authenticated
        // only a little later; callers wait for that with QTRY.
        client.send(ACK);
        return QString();
    }
    }
    // This is reached only when mode is none of the values the switch handles.
    return QStringLiteral("unknown mode");
}

QStringList repeated(const QString& frame, int count)
{
    QStringList frames;
    for (int i = 0; i < count; ++i)
        frames << frame;
    return frames;
}

// Entries are returned in log order. In a fresh simulator, sessions are numbered from 1 in
// connection order, so 1 is the first client and 2 the second.
QStringList sentTo(const GatewaySimulator& simulator, int sessionId)
{
    QStringList frames;
    for (const GatewaySimulator::FrameLogEntry& entry : simulator.frameLog()) {
        if (entry.sessionId == sessionId && entry.direction == GatewaySimulator::Sent)
            frames << entry.text;
    }
    return frames;
}

} // namespace

// Each test function gets a new GatewaySimulator listening on a free local port, and plain TCP
// clients that the test drives frame by frame.
class tst_GatewaySimulator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opening_data();
    void opening();
    void passwordAuthentication_data();
    void passwordAuthentication();
    void passwordNoncesDiffer();
    void hmacAuthentication_data();
    void hmacAuthentication();
    void hmacClientRefusesAlgorithm_data();
    void hmacClientRefusesAlgorithm();
    void hmacMalformedAnswer_data();
    void hmacMalformedAnswer();
    void hmacClientGoesStraightToCommands_data();
    void hmacClientGoesStraightToCommands();

    void plant_data();
    void plant();
    void plantState();
    void energySeries_data();
    void energySeries();
    void energyAutoUpdate();
    void gatewayClock();

    void commandReportedOnEveryEventSession();
    void pushedEvents_data();
    void pushedEvents();
    void eventSessionIgnoresKeepAlive();
    void eventsOnlyToAuthenticatedEventSessions();

    void faultNames_data();
    void faultNames();
    void faultNeverAcknowledge();
    void faultDelayAcknowledge();
    void faultCloseAfterFrames();
    void faultFloodWithoutTerminator_data();
    void faultFloodWithoutTerminator();
    void faultCloseDuringHandshake();

    void garbage_data();
    void garbage();
    void frameSplitOverWrites();
    void frameLogEntries();
    void frameLogIsBounded();
    void listenOnPortInUse();
    void closeEndsSessions();

private:
    // The client is kept in m_clients and deleted in cleanup.
    TestClient* connectClient();
    // A command session (and an event session when asked) without authentication.
    bool openPlain(TestClient** command, TestClient** event = nullptr);

    std::unique_ptr<GatewaySimulator> m_simulator;
    // This list owns every TestClient that connectClient() creates.
    QList<TestClient*> m_clients;
};

void tst_GatewaySimulator::init()
{
    // Port 0 lets the system choose a free port; port() reports the one chosen.
    m_simulator.reset(new GatewaySimulator);
    QVERIFY2(m_simulator->listen(QHostAddress::LocalHost, 0),
             qPrintable(m_simulator->errorString()));
}

void tst_GatewaySimulator::cleanup()
{
    // The clients are deleted before the simulator, and the list is cleared so the next test
    // starts empty.
    qDeleteAll(m_clients);
    m_clients.clear();
    m_simulator.reset();
}

TestClient* tst_GatewaySimulator::connectClient()
{
    auto client = new TestClient(m_simulator->port());
    m_clients << client;
    return client;
}

bool tst_GatewaySimulator::openPlain(TestClient** command, TestClient** event)
{
    *command = connectClient();
    // On failure *command is still set, so the caller can inspect its frames.
    if (!openSession(**command, COMMAND, GatewaySimulator::AuthNone).isEmpty())
        return false;
    if (event) {
        *event = connectClient();
        if (!openSession(**event, EVENT, GatewaySimulator::AuthNone).isEmpty())
            return false;
        // The acknowledge is written in the same step that authenticates the session.
        return m_simulator->authenticatedSessionCount(GatewaySimulator::SessionEvent) == 1;
    }
    return true;
}

void tst_GatewaySimulator::opening_data()
{
    QTest::addColumn<QString>("typeFrame");
    QTest::addColumn<GatewaySimulator::Faults>("faults");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("sessionType");

    // Columns: the type frame sent, the faults set, whether ACK answers it, and the session type
    // recorded. With FaultRefuseConnectionType the type is still recorded although the session is
    // refused, while unknown types and a command sent before any type leave it SessionUnknown.
    QTest::newRow("command") << COMMAND << GatewaySimulator::Faults() << true
                             << int(GatewaySimulator::SessionCommand);
    QTest::newRow("event") << EVENT << GatewaySimulator::Faults() << true
                           << int(GatewaySimulator::SessionEvent);
    QTest::newRow("notify type") << "*99*11##" << GatewaySimulator::Faults() << false
                                 << int(GatewaySimulator::SessionUnknown);
    QTest::newRow("scenario type") << "*99*9##" << GatewaySimulator::Faults() << false
                                   << int(GatewaySimulator::SessionUnknown);
    QTest::newRow("command before type") << "*1*1*21##" << GatewaySimulator::Faults() << false
                                         << int(GatewaySimulator::SessionUnknown);
    QTest::newRow("refused command") << COMMAND
                                     << GatewaySimulator::Faults(
                                            GatewaySimulator::FaultRefuseConnectionType)
                                     << false << int(GatewaySimulator::SessionCommand);
    QTest::newRow("refused event") << EVENT
                                   << GatewaySimulator::Faults(
                                          GatewaySimulator::FaultRefuseConnectionType)
                                   << false << int(GatewaySimulator::SessionEvent);
}

void tst_GatewaySimulator::opening()
{
    QFETCH(QString, typeFrame);
    QFETCH(GatewaySimulator::Faults, faults);
    QFETCH(bool, accepted);
    QFETCH(int, sessionType);

    m_simulator->setFaults(faults);
    QSignalSpy authenticated(m_simulator.get(), &GatewaySimulator::sessionAuthenticated);
    TestClient* client = connectClient();
    // The gateway sends ACK before the client has said anything.
    QVERIFY(client->waitForFrames(1));
    QCOMPARE(client->frames, QStringList{ACK});
    QTRY_COMPARE(m_simulator->sessionCount(), 1);

    client->send(typeFrame);
    QVERIFY(client->waitForFrames(2));
    // The answer to the type frame is ACK when it is accepted and NACK when it is refused.
    QCOMPARE(client->frames, QStringList({ACK, accepted ? ACK : NACK}));
    if (accepted) {
        QTRY_COMPARE(authenticated.count(), 1);
        // The second argument of sessionAuthenticated is the session type.
        QCOMPARE(authenticated.at(0).at(1).toInt(), sessionType);
        QCOMPARE(m_simulator->authenticatedSessionCount(GatewaySimulator::SessionType(sessionType)),
                 1);
        QCOMPARE(m_simulator->sessionCount(), 1);
    } else {
        // A refusal closes the connection, and the session is removed.
        QVERIFY(client->waitForClosed());
        QTRY_COMPARE(m_simulator->sessionCount(), 0);
        QCOMPARE(authenticated.count(), 0);
    }
    // Log entry 1 is the received type frame, already tagged with the type it asked for, even when
    // that type was refused.
    QCOMPARE(m_simulator->frameLog().at(1).sessionType, GatewaySimulator::SessionType(sessionType));
}

void tst_GatewaySimulator::passwordAuthentication_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<GatewaySimulator::Faults>("faults");
    QTest::addColumn<bool>("accepted");

    // "%1" is replaced by the nonce the gateway sent.
    QTest::newRow("right answer") << "right" << GatewaySimulator::Faults() << true;
    // Rows name an answer kind that the test turns into a frame: the right encryption, the
    // encryption with another password, the nonce frame sent back unchanged, or a bare ACK.
    QTest::newRow("answer of another password") << "other" << GatewaySimulator::Faults() << false;
    QTest::newRow("nonce echoed") << "echo" << GatewaySimulator::Faults() << false;
    QTest::newRow("acknowledge instead") << "ack" << GatewaySimulator::Faults() << false;
    QTest::newRow("right answer, rejected by fault")
        << "right" << GatewaySimulator::Faults(GatewaySimulator::FaultRejectPassword) << false;
}

void tst_GatewaySimulator::passwordAuthentication()
{
    QFETCH(QString, answer);
    QFETCH(GatewaySimulator::Faults, faults);
    QFETCH(bool, accepted);

    const QString password = QStringLiteral("12345");
    m_simulator->setAuthMode(GatewaySimulator::AuthPassword);
    m_simulator->setPassword(password);
    m_simulator->setFaults(faults);

    TestClient* client = connectClient();
    QVERIFY(client->waitForFrames(1));
    client->send(COMMAND);
    QVERIFY(client->waitForFrames(2));
    // The nonce is the body of the second frame and must consist of digits only.
    const QString nonce = TestClient::body(client->frames.at(1));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+$")).match(nonce).hasMatch(),
             qPrintable(client->frames.at(1)));

    QString frame;
    if (answer == QLatin1String("right"))
        frame = QStringLiteral("*#%1##").arg(Encrypter::Encrypt(nonce, password));
    else if (answer == QLatin1String("other"))
        frame = QStringLiteral("*#%1##").arg(Encrypter::Encrypt(nonce, QStringLiteral("54321")));
    else if (answer == QLatin1String("echo"))
        frame = client->frames.at(1);
    else
        frame = ACK;
    client->send(frame);
    QVERIFY(client->waitForFrames(3));
    QCOMPARE(client->frames.at(2), accepted ? ACK : NACK);
    // Once authenticated, a status request for point 21 is answered with its state, off at first,
    // followed by ACK.
    if (accepted) {
        QTRY_COMPARE(m_simulator->authenticatedSessionCount(GatewaySimulator::SessionCommand), 1);
        client->send(QStringLiteral("*#1*21##"));
        QVERIFY(client->waitForFrames(5));
        QCOMPARE(client->frames.mid(3), QStringList({QStringLiteral("*1*0*21##"), ACK}));
    } else {
        // A wrong answer, or the reject fault, gets NACK and the connection is closed.
        QVERIFY(client->waitForClosed());
        QCOMPARE(m_simulator->authenticatedSessionCount(GatewaySimulator::SessionCommand), 0);
    }
}

void tst_GatewaySimulator::passwordNoncesDiffer()
{
    m_simulator->setAuthMode(GatewaySimulator::AuthPassword);
    m_simulator->setPassword(QStringLiteral("12345"));
    QList<TestClient*> clients;
    for (int i = 0; i < 10; ++i)
        clients << connectClient();
    QSet<QString> nonces;
    for (int i = 0; i < clients.size(); ++i) {
        QVERIFY(clients.at(i)->waitForFrames(1));
        // Odd-numbered clients open event sessions and even-numbered ones command sessions, so
        // both kinds are checked.
        clients.at(i)->send(i % 2 ? EVENT : COMMAND);
    }
    for (TestClient* client : qAsConst(clients)) {
        QVERIFY(client->waitForFrames(2));
        nonces << client->frames.at(1);
        client->send(QStringLiteral("*#%1##").arg(
            Encrypter::Encrypt(TestClient::body(client->frames.at(1)), QStringLiteral("12345"))));
    }
    // Each whole nonce frame is different, so every session got its own nonce.
    QCOMPARE(nonces.size(), clients.size());
    for (TestClient* client : qAsConst(clients)) {
        QVERIFY(client->waitForFrames(3));
        QCOMPARE(client->frames.at(2), ACK);
    }
    // All ten sessions, of both kinds, end up authenticated.
    QTRY_COMPARE(m_simulator->authenticatedSessionCount(GatewaySimulator::SessionCommand)
                     + m_simulator->authenticatedSessionCount(GatewaySimulator::SessionEvent),
                 clients.size());
}

// This is the one-column data shared by the three HMAC tests below.
static void addHmacModes()
{
    QTest::addColumn<GatewaySimulator::AuthMode>("mode");
    QTest::newRow("sha1") << GatewaySimulator::AuthHmacSha1;
    QTest::newRow("sha256") << GatewaySimulator::AuthHmacSha256;
}

void tst_GatewaySimulator::hmacAuthentication_data()
{
    QTest::addColumn<GatewaySimulator::AuthMode>("mode");
    QTest::addColumn<QString>("typeFrame");
    QTest::addColumn<QString>("clientPassword");
    QTest::addColumn<GatewaySimulator::Faults>("faults");
    QTest::addColumn<bool>("accepted");

    const QList<QPair<const char*, GatewaySimulator::AuthMode>> modes
        = {{"sha1", GatewaySimulator::AuthHmacSha1}, {"sha256", GatewaySimulator::AuthHmacSha256}};
    for (const auto& mode : modes) {
        const QByteArray name(mode.first);
        QTest::newRow(name + " command accepted")
            << mode.second << COMMAND << "Secret pass" << GatewaySimulator::Faults() << true;
        QTest::newRow(name + " event accepted")
            << mode.second << EVENT << "Secret pass" << GatewaySimulator::Faults() << true;
        // The password differs only in the case of its first letter and is refused, so the
        // comparison is case-sensitive.
        QTest::newRow(name + " wrong password")
            << mode.second << COMMAND << "secret pass" << GatewaySimulator::Faults() << false;
        QTest::newRow(name + " rejected by fault")
            << mode.second << COMMAND << "Secret pass"
            << GatewaySimulator::Faults(GatewaySimulator::FaultRejectPassword) << false;
    }
}

void tst_GatewaySimulator::hmacAuthentication()
{
    QFETCH(GatewaySimulator::AuthMode, mode);
    QFETCH(QString, typeFrame);
    QFETCH(QString, clientPassword);
    QFETCH(GatewaySimulator::Faults, faults);
    QFETCH(bool, accepted);

    m_simulator->setAuthMode(mode);
    m_simulator->setPassword(QStringLiteral("Secret pass"));
    m_simulator->setFaults(faults);
    TestClient* client = connectClient();
    const QString result = openSession(*client, typeFrame, mode, clientPassword);
    if (accepted) {
        QCOMPARE(result, QString());
        const auto type = typeFrame == COMMAND ? GatewaySimulator::SessionCommand
                                               : GatewaySimulator::SessionEvent;
        QTRY_COMPARE(m_simulator->authenticatedSessionCount(type), 1);
    } else {
        // The refusal comes as NACK in place of the gateway proof, after which the connection
        // closes.
        QCOMPARE(result, QStringLiteral("refused: *#*0##"));
        QVERIFY(client->waitForClosed());
        QTRY_COMPARE(m_simulator->sessionCount(), 0);
    }
}

void tst_GatewaySimulator::hmacClientRefusesAlgorithm_data()
{
    addHmacModes();
}

void tst_GatewaySimulator::hmacClientRefusesAlgorithm()
{
    QFETCH(GatewaySimulator::AuthMode, mode);
    m_simulator->setAuthMode(mode);
    m_simulator->setPassword(QStringLiteral("pw"));
    TestClient* client = connectClient();
    QVERIFY(client->waitForFrames(1));
    client->send(COMMAND);
    QVERIFY(client->waitForFrames(2));
    // Refusing the offered algorithm with NACK makes the gateway close the connection without
    // sending any further frame.
    client->send(NACK);
    QVERIFY(client->waitForClosed());
    QCOMPARE(client->frames.size(), 2);
}

void tst_GatewaySimulator::hmacMalformedAnswer_data()
{
    addHmacModes();
}

void tst_GatewaySimulator::hmacMalformedAnswer()
{
    QFETCH(GatewaySimulator::AuthMode, mode);
    m_simulator->setAuthMode(mode);
    m_simulator->setPassword(QStringLiteral("pw"));
    TestClient* client = connectClient();
    QVERIFY(client->waitForFrames(1));
    client->send(COMMAND);
    QVERIFY(client->waitForFrames(2));
    client->send(ACK);
    QVERIFY(client->waitForFrames(3));
    // Right shape, but the digit pairs are out of range and the lengths are wrong.
    client->send(QStringLiteral("*#%1*99##").arg(QString(80, QLatin1Char('9'))));
    QVERIFY(client->waitForFrames(4));
    QCOMPARE(client->frames.at(3), NACK);
    QVERIFY(client->waitForClosed());
}

void tst_GatewaySimulator::hmacClientGoesStraightToCommands_data()
{
    addHmacModes();
}

void tst_GatewaySimulator::hmacClientGoesStraightToCommands()
{
    QFETCH(GatewaySimulator::AuthMode, mode);
    m_simulator->setAuthMode(mode);
    m_simulator->setPassword(QStringLiteral("pw"));
    TestClient* client = connectClient();
    QCOMPARE(openSession(*client, COMMAND, mode, QStringLiteral("pw")), QString());
    // openSession() confirmed with "*#*1##"; a second client sends a status request instead.
    TestClient* direct = connectClient();
    QVERIFY(direct->waitForFrames(1));
    direct->send(COMMAND);
    QVERIFY(direct->waitForFrames(2));
    direct->send(ACK);
    QVERIFY(direct->waitForFrames(3));
    const bool sha256 = mode == GatewaySimulator::AuthHmacSha256;
    const QString gatewayRandom = HexStringConverter::IntStringToHex(
        TestClient::body(direct->frames.at(2)));
    HandshakeHash hash(sha256);
    const QString clientRandom = HexStringConverter::HexToHexString(hash.generateRandom(7));
    hash.setKey(QStringLiteral("pw"));
    hash.addData(gatewayRandom);
    hash.addData(clientRandom);
    hash.addData(QStringLiteral("736F70653E"));
    hash.addData(QStringLiteral("636F70653E"));
    direct->send(QStringLiteral("*#%1*%2##").arg(HexStringConverter::HexToIntString(clientRandom),
                                                 HexStringConverter::HexToIntString(hash.result())));
    // The fourth frame is the gateway proof, and it is not checked here.
    QVERIFY(direct->waitForFrames(4));
    // A status request takes the place of the final ACK. The gateway answers it as frames five and
    // six, so it already counts the session as authenticated.
    direct->send(QStringLiteral("*#1*21##"));
    QVERIFY(direct->waitForFrames(6));
    QCOMPARE(direct->frames.mid(4), QStringList({QStringLiteral("*1*0*21##"), ACK}));
    QCOMPARE(m_simulator->authenticatedSessionCount(GatewaySimulator::SessionCommand), 2);
}

void tst_GatewaySimulator::plant_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("events");

    // Columns: the frames sent on the command session, every frame answered there in order, and
    // the frames reported on the event session. A change is answered with ACK and reported as
    // sent, a status request with state frames and then ACK and no report.
    QTest::newRow("light on") << QStringList{"*1*1*21##"} << QStringList{ACK}
                              << QStringList{"*1*1*21##"};
    QTest::newRow("light on, then status")
        << QStringList{"*1*1*21##", "*#1*21##"} << QStringList{ACK, "*1*1*21##", ACK}
        << QStringList{"*1*1*21##"};
    QTest::newRow("dimmer level") << QStringList{"*1*7*22##", "*#1*22##"}
                                  << QStringList{ACK, "*1*7*22##", ACK} << QStringList{"*1*7*22##"};
    // Traced: level 5, then "30" steps up to 6, then each "31" steps down one, to 5 and then 4,
    // which the status request reports.
    QTest::newRow("dimmer up and down")
        << QStringList{"*1*5*21##", "*1*30*21##", "*1*31*21##", "*1*31*21##", "*#1*21##"}
        << QStringList{ACK, ACK, ACK, ACK, "*1*4*21##", ACK}
        << QStringList{"*1*5*21##", "*1*30*21##", "*1*31*21##", "*1*31*21##"};
    QTest::newRow("timed on") << QStringList{"*1*16*21##", "*#1*21##"}
                              << QStringList{ACK, "*1*1*21##", ACK} << QStringList{"*1*16*21##"};
    QTest::newRow("command with speed") << QStringList{"*1*1#300*21##"} << QStringList{ACK}
                                        << QStringList{"*1*1#300*21##"};
    // Area 2 covers points 21, 22 and 23, and its status answers each of them.
    QTest::newRow("area on") << QStringList{"*1*1*2##", "*#1*2##"}
                             << QStringList{ACK, "*1*1*21##", "*1*1*22##", "*1*1*23##", ACK}
                             << QStringList{"*1*1*2##"};
    // Area 10 is written 100 and holds the points 1001 to 1015; area 1 is not part of it.
    QTest::newRow("area 10 off")
        << QStringList{"*1*1*1001##", "*1*1*1015##", "*1*1*15##", "*1*0*100##", "*#1*100##",
                       "*#1*15##"}
        << QStringList{ACK, ACK, ACK, ACK, "*1*0*1001##", "*1*0*1015##", ACK, "*1*1*15##", ACK}
        << QStringList{"*1*1*1001##", "*1*1*1015##", "*1*1*15##", "*1*0*100##"};
    QTest::newRow("area 10 status")
        << QStringList{"*1*1*1005##", "*#1*100##"} << QStringList{ACK, "*1*1*1005##", ACK}
        << QStringList{"*1*1*1005##"};
    // Area 0 is written 00; its points are 01 to 09 and 0010 to 0015.
    QTest::newRow("area 00 off")
        << QStringList{"*1*1*01##", "*1*1*0012##", "*1*1*1001##", "*1*0*00##", "*#1*00##",
                       "*#1*1001##"}
        << QStringList{ACK, ACK, ACK, ACK, "*1*0*0012##", "*1*0*01##", ACK, "*1*1*1001##", ACK}
        << QStringList{"*1*1*01##", "*1*1*0012##", "*1*1*1001##", "*1*0*00##"};
    QTest::newRow("point 0515 is in area 5")
        << QStringList{"*1*1*0515##", "*#1*5##"} << QStringList{ACK, "*1*1*0515##", ACK}
        << QStringList{"*1*1*0515##"};
    // The general off reaches every point the plant holds, 11 to 32 here, and their status answers
    // list all of them.
    QTest::newRow("general off after on")
        << QStringList{"*1*1*11##", "*1*1*32##", "*1*0*0##", "*#1*0##"}
        << QStringList{ACK, ACK, ACK, "*1*0*11##", "*1*0*12##", "*1*0*13##", "*1*0*21##",
                       "*1*0*22##", "*1*0*23##", "*1*0*31##", "*1*0*32##", ACK}
        << QStringList{"*1*1*11##", "*1*1*32##", "*1*0*0##"};
    // A command to a point not yet in the plant adds it, so area 4's status then lists point 45.
    QTest::newRow("new point joins the plant")
        << QStringList{"*1*1*45##", "*#1*4##"} << QStringList{ACK, "*1*1*45##", ACK}
        << QStringList{"*1*1*45##"};
    QTest::newRow("point on a bus level") << QStringList{"*1*1*21#4#01##", "*#1*21#4#01##"}
                                          << QStringList{ACK, "*1*1*21#4#01##", ACK}
                                          << QStringList{"*1*1*21#4#01##"};
    // Asking about a point that was never used answers off, and no report is made.
    QTest::newRow("status of a point never used is off")
        << QStringList{"*#1*77##"} << QStringList{"*1*0*77##", ACK} << QStringList();
    QTest::newRow("level at speed")
        << QStringList{"*#1*21*#1*175*3##", "*#1*21##", "*#1*21*1##"}
        << QStringList{ACK, "*1*9*21##", ACK, "*#1*21*1*175*0##", ACK}
        << QStringList{"*#1*21*#1*175*3##"};
    QTest::newRow("level at speed zero is off")
        << QStringList{"*1*1*21##", "*#1*21*#1*100##", "*#1*21##"}
        << QStringList{ACK, ACK, "*1*0*21##", ACK} << QStringList{"*1*1*21##", "*#1*21*#1*100##"};
    QTest::newRow("shutter up") << QStringList{"*2*1*41##", "*#2*41##"}
                                << QStringList{ACK, "*2*1*41##", ACK} << QStringList{"*2*1*41##"};
    QTest::newRow("shutter area down, then stop one")
        << QStringList{"*2*2*4##", "*2*0*42##", "*#2*4##"}
        << QStringList{ACK, ACK, "*2*2*41##", "*2*0*42##", ACK}
        << QStringList{"*2*2*4##", "*2*0*42##"};
    QTest::newRow("gateway IP") << QStringList{"*#13**10##"}
                                << QStringList{"*#13**10*127*0*0*1##", ACK} << QStringList();
    QTest::newRow("gateway net mask") << QStringList{"*#13**11##"}
                                      << QStringList{"*#13**11*255*255*255*0##", ACK}
                                      << QStringList();
    QTest::newRow("gateway MAC") << QStringList{"*#13**12##"}
                                 << QStringList{"*#13**12*0*3*80*18*52*79##", ACK} << QStringList();
    QTest::newRow("gateway model") << QStringList{"*#13**15##"}
                                   << QStringList{"*#13**15*11##", ACK} << QStringList();
    QTest::newRow("light sensor") << QStringList{"*#1*21*6##"}
                                  << QStringList{"*#1*21*6*150##", ACK} << QStringList();
    QTest::newRow("second system light sensor")
        << QStringList{"*#24*1000#4#00#0#8*18#12#00#3##"}
        << QStringList{"*#24*1000#4#00#0#8*18#12#00#3*312##", ACK} << QStringList();
    QTest::newRow("presence granularity") << QStringList{"*#1*25*7##"}
                                          << QStringList{"*#1*25*7*0*1*30##", ACK}
                                          << QStringList();
    QTest::newRow("lighting gateway") << QStringList{"*1013*13#1#127*0##"}
                                      << QStringList{"*#1013*0*30*1*127*0##", ACK}
                                      << QStringList();
    QTest::newRow("scenario") << QStringList{"*0*3*21##"} << QStringList{ACK}
                              << QStringList{"*0*3*21##"};
    QTest::newRow("scenario plus") << QStringList{"*25*11#40*121##", "*25*12*121##"}
                                   << QStringList{ACK, ACK}
                                   << QStringList{"*25*11#40*121##", "*25*12*121##"};
    QTest::newRow("CEN press and release")
        << QStringList{"*15*03*21##", "*15*03#1*21##"} << QStringList{ACK, ACK}
        << QStringList{"*15*03*21##", "*15*03#1*21##"};
    QTest::newRow("CEN plus") << QStringList{"*25*21#4*212##"} << QStringList{ACK}
                              << QStringList{"*25*21#4*212##"};
    QTest::newRow("zone status")
        << QStringList{"*#4*1##"}
        << QStringList{"*4*311*1##", "*#4*1*0*0215##", "*#4*1*14*0210*3##", "*#4*1*11*0##",
                       "*#4*1*13*00##", ACK}
        << QStringList();
    QTest::newRow("manual set-point")
        << QStringList{"*#4*2*#14*0225*3##", "*#4*2*14##"}
        << QStringList{ACK, "*#4*2*14*0225*3##", ACK}
        << QStringList{"*#4*2*14*0225*3##", "*4*310*2##"};
    QTest::newRow("negative probe") << QStringList{"*#4*2*15#1##"}
                                    << QStringList{"*#4*2*15#1*1025*1##", ACK} << QStringList();
    QTest::newRow("fan coil") << QStringList{"*#4*1*#11*3##", "*#4*1*11##"}
                              << QStringList{ACK, "*#4*1*11*3##", ACK}
                              << QStringList{"*#4*1*11*3##"};
    QTest::newRow("air conditioner, empty values kept")
        << QStringList{"*#4*4*#22**0230**1##", "*#4*4*22##"}
        << QStringList{ACK, "*#4*4*22*2*0230*1*1##", ACK}
        << QStringList{"*#4*4*22*2*0230*1*1##"};
    QTest::newRow("central unit off")
        << QStringList{"*4*303*#0##", "*#4*#0##", "*4*311*#0##"}
        << QStringList{ACK, "*4*303*#0##", "*4*21*#0##", ACK, ACK}
        << QStringList{"*4*303*#0##", "*4*311*#0##"};
    QTest::newRow("month total") << QStringList{"*#18*51*52#24#3##"}
                                 << QStringList{"*#18*51*52#24#3*199440##", ACK}
                                 << QStringList();
    QTest::newRow("actuator forced")
        << QStringList{"*18*73*73#0##", "*#18*73#0*71##"}
        << QStringList{ACK, "*#18*73#0*71*1*0*0*0*0*0##", ACK}
        << QStringList{"*18*73*73#0##", "*#18*73#0*71*1*0*0*0*0*0##"};
    QTest::newRow("auto-update stopped")
        << QStringList{"*#18*52*#1200#1*0##"} << QStringList{ACK}
        << QStringList{"*#18*52*1200#1*0##"};
    QTest::newRow("amplifier on and volume")
        << QStringList{"*22*34#4#2*3#2#5##", "*#22*3#2#5*#1*20##", "*#22*3#2#5##",
                       "*#22*3#2#5*1##"}
        << QStringList{ACK, ACK, "*22*34#4#2*3#2#5##", ACK, "*#22*3#2#5*1*20##", ACK}
        << QStringList{"*22*34#4#2*3#2#5##", "*#22*3#2#5*1*20##"};
    QTest::newRow("area source")
        << QStringList{"*22*35#4#1#2*4#1##", "*#22*3#1#2##"}
        << QStringList{ACK, "*22*0#4#2*3#1#2##", ACK} << QStringList{"*22*35#4#1#2*4#1##"};
    QTest::newRow("next station") << QStringList{"*22*9*2#1##", "*#22*2#1*6##"}
                                  << QStringList{ACK, "*#22*2#1*6*2##", ACK}
                                  << QStringList{"*22*9*2#1##", "*#22*2#1*6*2##"};
    QTest::newRow("RDS") << QStringList{"*22*31*2#1##"}
                         << QStringList{"*#22*2#1*10*82*65*68*73*79*32*75*69*76*86*79##", ACK}
                         << QStringList();
    QTest::newRow("gateway firmware") << QStringList{"*#13**16##"}
                                      << QStringList{"*#13**16*3*4*12##", ACK} << QStringList();

    // Every frame in this list is answered with NACK alone and produces no report; the note beside
    // each says why it is refused.
    const char* const unknown[] = {
        "*9*9*9##",            // no such system
        "*1*99*21##",          // no such lighting command
        "*1*19*21##",          // "no load" is reported by devices, not commanded
        "*2*3*41##",           // no such shutter command
        "*1*1*21*5##",         // four fields
        "*1*1##",              // two fields
        "*1*1*##",             // empty address
        "*1*1*#5##",           // groups are not simulated
        "*1*1*12345##",        // address too long
        "*1*x*21##",           // not a number
        "*#1*#5##",            // status of a group
        "*#3*21##",            // status of an unknown system
        "*#1*21*9##",          // unknown lighting dimension
        "*#1*2*6##",           // lux of an area
        "*0*33*21##",          // no such scenario
        "*15*256*21##",        // no such CEN button
        "*15*3#4*21##",        // no such CEN action
        "*25*21#32*212##",     // no such CEN-plus button
        "*25*11#101*121##",    // scenario-plus value out of range
        "*4*310*9##",          // no such zone
        "*#4*1*#14*0215*2##",  // a set-point ends with the manual mode
        "*#4*1*22##",          // zone 1 has no air conditioner
        "*#4*#0*#14*0215*3##", // the central unit has no set-point
        "*#18*51*1130##",      // meter 51 counts electricity, not gas
        "*18*57#13#1*51##",    // no month 13
        "*18*57#3*51##",       // the day is missing
        "*18*59#3*99##",       // no such meter
        "*#18*73#0*72#3##",    // actuators have counters 1 and 2
        "*#18*51*#1200#2*10##", // auto-update of the wrong energy type
        "*22*34#4#7*3#2#5##",  // no such sound source
        "*22*34#5#1*3#2#5##",  // not an amplifier command
        "*#22*3#2#5*#1*32##",  // volume out of range
        "*#22*3#9#9*1##",      // no such amplifier
        "*#1*21*#1*250##",     // level out of range
        "*#13**99##",          // unknown gateway dimension
        "*#13*1*15##",         // the gateway has no address
        "*#13**#0*25*00*00*001##", // impossible time
        "*#13**15*1##",        // an answer, not a request
        "hello##",
        "*99*0##",             // connection type again
        "*#12345##",           // a password out of place
    };
    // The frame text itself serves as the row name.
    for (const char* frame : unknown)
        QTest::newRow(frame) << QStringList{frame} << QStringList{NACK} << QStringList();
}

void tst_GatewaySimulator::plant()
{
    QFETCH(QStringList, commands);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, events);

    TestClient* command = nullptr;
    TestClient* event = nullptr;
    QVERIFY(openPlain(&command, &event));
    // These counts are the frames already received during the opening, which later comparisons
    // skip.
    const int opening = command->frames.size();
    const int eventOpening = event->frames.size();
    // All commands go out before any answer is awaited, so their answers must come back in sending
    // order.
    for (const QString& frame : commands)
        command->send(frame);
    QVERIFY2(command->waitForFrames(opening + answers.size()),
             qPrintable(command->frames.join(' ')));
    QCOMPARE(command->frames.mid(opening), answers);

    // The gateway reports while it answers, so its log is complete by now.
    QCOMPARE(sentTo(*m_simulator, 2).mid(eventOpening), events);
    QVERIFY(event->waitForFrames(eventOpening + events.size()));
    QCOMPARE(event->frames.mid(eventOpening), events);
    // Neither session is closed, not even after a NACK.
    QCOMPARE(m_simulator->sessionCount(), 2);
}

void tst_GatewaySimulator::energySeries_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("values");

    // Columns: the request, the number of frames in the burst before the final ACK, and the number
    // of values the burst holds in total. In the older forms, fewer frames carry as many or more
    // values.
    QTest::newRow("day per hour") << "*18*57#3#17*51##" << 25 << 25;
    QTest::newRow("month per hour") << "*18*58#3*51##" << 25 << 25;
    QTest::newRow("month per day") << "*18*59#3*52##" << 31 << 31;
    QTest::newRow("month per day, last year") << "*18*510#3*53##" << 31 << 31;
    QTest::newRow("old day per hour") << "*18*52#3#17*51##" << 10 << 25;
    QTest::newRow("old month per hour") << "*18*53#3*51##" << 19 << 24;
    QTest::newRow("old month per day") << "*18*56#3*51##" << 25 << 31;
}

void tst_GatewaySimulator::energySeries()
{
    QFETCH(QString, request);
    QFETCH(int, frames);
    QFETCH(int, values);

    TestClient* command = nullptr;
    QVERIFY(openPlain(&command));
    const int opening = command->frames.size();
    command->send(request);
    // The count must be exact, one ACK after the burst and nothing more.
    QVERIFY(command->waitForFrames(opening + frames + 1));
    QCOMPARE(command->frames.size(), opening + frames + 1);
    QCOMPARE(command->frames.last(), ACK);

    // The burst reads as one complete answer.
    LoadManagementMessage result;
    // Only the result after the last frame is checked, and it must hold the whole series.
    for (int i = opening; i < opening + frames; ++i)
        result = LoadManagementMessage::receiveMessage(Message(command->frames.at(i)));
    QVERIFY(result.valid);
    QCOMPARE(result.values.size(), values);
    // The month is the 3 given in each request.
    QCOMPARE(result.month, 3);
    QVERIFY(!result.values.contains(0));
}

void tst_GatewaySimulator::energyAutoUpdate()
{
    TestClient* command = nullptr;
    TestClient* event = nullptr;
    QVERIFY(openPlain(&command, &event));
    const int opening = command->frames.size();
    const int eventOpening = event->frames.size();
    // An instant-value request is answered with one value frame and then ACK.
    command->send(QStringLiteral("*#18*53*1130##"));
    QVERIFY(command->waitForFrames(opening + 2));
    QVERIFY(QRegularExpression(QStringLiteral("^\\*#18\\*53\\*1130\\*\\d+##$"))
                .match(command->frames.at(opening))
                .hasMatch());

    // Every second an instant value, until the update is stopped.
    command->send(QStringLiteral("*#18*53*#1200#2*1##"));
    // The event session first gets the confirmation of the start, then instant values.
    QVERIFY(event->waitForFrames(eventOpening + 4));
    QCOMPARE(event->frames.at(eventOpening), QStringLiteral("*#18*53*1200#2*1##"));
    for (int i = eventOpening + 1; i < eventOpening + 4; ++i)
        QVERIFY(event->frames.at(i).startsWith(QLatin1String("*#18*53*1130*")));
    // hasTimedEvents() is true while an update is running.
    QVERIFY(m_simulator->hasTimedEvents());
    command->send(QStringLiteral("*#18*53*#1200#2*0##"));
    QVERIFY(event->waitUntil(
        [&] { return event->frames.contains(QStringLiteral("*#18*53*1200#2*0##")); }));
    const int stopped = event->frames.size();
    // Nothing is left that would report on its own, so no further update can come.
    QVERIFY(!m_simulator->hasTimedEvents());
    // One pass of the event loop must bring no new frame.
    QCoreApplication::processEvents();
    QCOMPARE(event->frames.size(), stopped);
}

void tst_GatewaySimulator::plantState()
{
    TestClient* command = nullptr;
    QVERIFY(openPlain(&command));
    // A known point reads its level, 0 while off, and an unknown point reads -1.
    QCOMPARE(m_simulator->lightLevel(QStringLiteral("21")), 0);
    QCOMPARE(m_simulator->lightLevel(QStringLiteral("99")), -1);
    QCOMPARE(m_simulator->shutterState(QStringLiteral("41")), 0);

    // Three frames in a single write must each be handled, giving two opening frames plus three
    // ACKs.
    command->send(QStringLiteral("*1*8*21##*2*2*41##*1*1*99##"));
    QVERIFY(command->waitForFrames(5));
    QCOMPARE(m_simulator->lightLevel(QStringLiteral("21")), 8);
    // The command added point 99, at level 1.
    QCOMPARE(m_simulator->lightLevel(QStringLiteral("99")), 1);
    QCOMPARE(m_simulator->shutterState(QStringLiteral("41")), 2);

    // The setters change the same state that status requests report.
    m_simulator->setLightLevel(QStringLiteral("21"), 3);
    m_simulator->setShutterState(QStringLiteral("41"), 1);
    command->send(QStringLiteral("*#1*21##*#2*41##"));
    QVERIFY(command->waitForFrames(9));
    QCOMPARE(command->frames.mid(5),
             QStringList({QStringLiteral("*1*3*21##"), ACK, QStringLiteral("*2*1*41##"), ACK}));
}

void tst_GatewaySimulator::gatewayClock()
{
    TestClient* command = nullptr;
    QVERIFY(openPlain(&command));
    // Five requests go in one write, and their answers arrive at indexes 2, 4, 6, 8 and 10, each
    // followed by ACK.
    command->send(QStringLiteral("*#13**0##*#13**1##*#13**22##*#13**19##*#13**27##"));
    QVERIFY(command->waitForFrames(12));
    const QStringList patterns = {
        QStringLiteral("^\\*#13\\*\\*0\\*\\d\\d\\*\\d\\d\\*\\d\\d\\*\\d{3}##$"),
        QStringLiteral("^\\*#13\\*\\*1\\*0[0-6]\\*\\d\\d\\*\\d\\d\\*\\d{4}##$"),
        QStringLiteral("^\\*#13\\*\\*22\\*\\d\\d\\*\\d\\d\\*\\d\\d\\*\\d{3}\\*0[0-6]\\*\\d\\d\\*\\d\\d"
                       "\\*\\d{4}##$"),
        QStringLiteral("^\\*#13\\*\\*19\\*\\d+\\*\\d\\d\\*\\d\\d\\*\\d\\d##$"),
        QStringLiteral("^\\*#13\\*\\*27(\\*\\d+)+##$"),
    };
    for (int i = 0; i < patterns.size(); ++i) {
        QVERIFY2(QRegularExpression(patterns.at(i)).match(command->frames.at(2 + 2 * i)).hasMatch(),
                 qPrintable(command->frames.at(2 + 2 * i)));
        QCOMPARE(command->frames.at(3 + 2 * i), ACK);
    }

    // A client may set the gateway clock; the gateway then keeps that time.
    command->send(QStringLiteral("*#13**#22*10*20*30*001*02*03*06*2031##*#13**1##"));
    QVERIFY(command->waitForFrames(15));
    QCOMPARE(command->frames.at(12), ACK);
    const QDate date(2031, 6, 3);
    QCOMPARE(command->frames.at(13),
             QStringLiteral("*#13**1*%1*03*06*2031##").arg(date.dayOfWeek() % 7, 2, 10,
                                                           QLatin1Char('0')));
}

void tst_GatewaySimulator::commandReportedOnEveryEventSession()
{
    TestClient* command = nullptr;
    TestClient* event1 = nullptr;
    QVERIFY(openPlain(&command, &event1));
    TestClient* event2 = connectClient();
    // The second event session opens after openPlain() has checked that exactly one exists, so it
    // is set up here separately.
    QCOMPARE(openSession(*event2, EVENT, GatewaySimulator::AuthNone), QString());
    QTRY_COMPARE(m_simulator->authenticatedSessionCount(GatewaySimulator::SessionEvent), 2);

    command->send(QStringLiteral("*1*1*21##"));
    // Each event session gets two opening frames and then the report.
    QVERIFY(event1->waitForFrames(3));
    QVERIFY(event2->waitForFrames(3));
    QCOMPARE(event1->frames.last(), QStringLiteral("*1*1*21##"));
    QCOMPARE(event2->frames.last(), QStringLiteral("*1*1*21##"));
    QVERIFY(command->waitForFrames(3));
    QCOMPARE(command->frames.last(), ACK);
    // The command session was sent only ACKs: the opening ones and the answer to the command.
    QCOMPARE(sentTo(*m_simulator, 1), QStringList({ACK, ACK, ACK}));
}

void tst_GatewaySimulator::pushedEvents_data()
{
    // Columns: how the events are pushed (one frame, a list, or one frame repeated) and how many.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("count");
    QTest::newRow("one") << "single" << 1;
    QTest::newRow("list") << "list" << 300;
    // More than the simulator writes at once, so the writes are spread over time.
    QTest::newRow("repeated") << "repeated" << 200000;
}

void tst_GatewaySimulator::pushedEvents()
{
    QFETCH(QString, how);
    QFETCH(int, count);

    TestClient* command = nullptr;
    TestClient* event = nullptr;
    QVERIFY(openPlain(&command, &event));
    const QString frame = QStringLiteral("*1*1*21##");
    QStringList frames;
    for (int i = 0; i < count; ++i)
        frames << QStringLiteral("*1*%1*2%2##").arg(i % 11).arg(i % 10);
    if (how == QLatin1String("single"))
        m_simulator->pushEvent(frames.first());
    else if (how == QLatin1String("list"))
        m_simulator->pushEvents(frames);
    else
        m_simulator->pushEventRepeated(frame, count);

    // This is the two opening frames plus every pushed event.
    QVERIFY(event->waitForFrames(2 + count));
    QCOMPARE(event->frames.size(), 2 + count);
    if (how == QLatin1String("repeated"))
        QCOMPARE(event->frames.count(frame), count);
    else
        QCOMPARE(event->frames.mid(2), frames);
    // Pushed events never go to the command session.
    QCOMPARE(command->frames.size(), 2);
}

void tst_GatewaySimulator::eventSessionIgnoresKeepAlive()
{
    TestClient* command = nullptr;
    TestClient* event = nullptr;
    QVERIFY(openPlain(&command, &event));
    QSignalSpy logged(m_simulator.get(), &GatewaySimulator::frameLogged);
    // The ACK on the event session is logged as received but answered with nothing, which leaves
    // the log at one entry.
    event->send(ACK);
    QTRY_COMPARE(logged.count(), 1);
    m_simulator->pushEvent(QStringLiteral("*1*0*21##"));
    QVERIFY(event->waitForFrames(3));
    QCOMPARE(event->frames.at(2), QStringLiteral("*1*0*21##"));

    // Anything else on an event session is not understood.
    event->send(QStringLiteral("*1*1*21##"));
    QVERIFY(event->waitForFrames(4));
    QCOMPARE(event->frames.at(3), NACK);
    // The refused command changed nothing in the plant.
    QCOMPARE(m_simulator->lightLevel(QStringLiteral("21")), 0);
}

void tst_GatewaySimulator::eventsOnlyToAuthenticatedEventSessions()
{
    m_simulator->setAuthMode(GatewaySimulator::AuthPassword);
    m_simulator->setPassword(QStringLiteral("777"));
    // This session sends its type but never answers the nonce, so it stays unauthenticated.
    TestClient* pending = connectClient();
    QVERIFY(pending->waitForFrames(1));
    pending->send(EVENT);
    QVERIFY(pending->waitForFrames(2));
    TestClient* event = connectClient();
    QCOMPARE(openSession(*event, EVENT, GatewaySimulator::AuthPassword, QStringLiteral("777")),
             QString());
    TestClient* command = connectClient();
    QCOMPARE(openSession(*command, COMMAND, GatewaySimulator::AuthPassword, QStringLiteral("777")),
             QString());

    // The command is reported to the authenticated event session, which already holds three
    // opening frames.
    command->send(QStringLiteral("*1*1*21##"));
    QVERIFY(command->waitForFrames(4));
    m_simulator->pushEvent(QStringLiteral("*2*1*41##"));
    QVERIFY(event->waitForFrames(5));
    QCOMPARE(event->frames.mid(3),
             QStringList({QStringLiteral("*1*1*21##"), QStringLiteral("*2*1*41##")}));
    // Session 1, the pending one, was sent only the opening ACK and its nonce, and no events.
    QCOMPARE(sentTo(*m_simulator, 1).size(), 2);
    QCOMPARE(pending->frames.size(), 2);
}

void tst_GatewaySimulator::faultNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("fault");
    QTest::newRow("refuse") << "refuse-connection-type"
                            << int(GatewaySimulator::FaultRefuseConnectionType);
    QTest::newRow("reject") << "reject-password" << int(GatewaySimulator::FaultRejectPassword);
    QTest::newRow("never") << "never-acknowledge" << int(GatewaySimulator::FaultNeverAcknowledge);
    QTest::newRow("delay") << "delay-acknowledge" << int(GatewaySimulator::FaultDelayAcknowledge);
    QTest::newRow("close after") << "close-after-frames"
                                 << int(GatewaySimulator::FaultCloseAfterFrames);
    QTest::newRow("flood") << "flood-without-terminator"
                           << int(GatewaySimulator::FaultFloodWithoutTerminator);
    QTest::newRow("handshake") << "close-during-handshake"
                               << int(GatewaySimulator::FaultCloseDuringHandshake);
    QTest::newRow("unknown") << "explode" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_GatewaySimulator::faultNames()
{
    QFETCH(QString, name);
    QFETCH(int, fault);
    GatewaySimulator::Fault found = GatewaySimulator::FaultNone;
    QCOMPARE(GatewaySimulator::faultFromName(name, &found), fault != 0);
    QCOMPARE(int(found), fault);
    if (fault) {
        QCOMPARE(GatewaySimulator::faultName(found), name);
        QVERIFY(GatewaySimulator::faultNames().contains(name));
    }
}

void tst_GatewaySimulator::faultNeverAcknowledge()
{
    m_simulator->setFaults(GatewaySimulator::FaultNeverAcknowledge);
    TestClient* command = nullptr;
    TestClient* event = nullptr;
    QVERIFY(openPlain(&command, &event));
    // Four frames go in one write: a command, a status request, a gateway query and an unknown
    // frame.
    command->send(QStringLiteral("*1*1*21##*#1*21##*#13**15##*7*7*7##"));
    // The command still acts: its event arrives, and by then every answer would have been sent.
    QVERIFY(event->waitForFrames(3));
    QTRY_COMPARE(m_simulator->frameLog().last().text, QStringLiteral("*7*7*7##"));
    // The command session was sent only its two opening ACKs, with no ACK, answer or NACK after
    // them.
    QCOMPARE(sentTo(*m_simulator, 1), QStringList({ACK, ACK}));
    QCOMPARE(m_simulator->lightLevel(QStringLiteral("21")), 1);
    QCOMPARE(command->frames.size(), 2);
    // The fault withholds answers but keeps the connection open.
    QVERIFY(!command->closed);
}

void tst_GatewaySimulator::faultDelayAcknowledge()
{
    // Both requests wait for at least this delay, and their answers keep their order: the status,
    // its ACK, then the command's ACK.
    const int delay = 300;
    m_simulator->setFaults(GatewaySimulator::FaultDelayAcknowledge);
    m_simulator->setAcknowledgeDelay(delay);
    TestClient* command = nullptr;
    QVERIFY(openPlain(&command));
    QElapsedTimer elapsed;
    elapsed.start();
    command->send(QStringLiteral("*#1*21##"));
    command->send(QStringLiteral("*1*1*21##"));
    QVERIFY(command->waitForFrames(5));
    QVERIFY2(elapsed.elapsed() >= delay, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(command->frames.mid(2), QStringList({QStringLiteral("*1*0*21##"), ACK, ACK}));
}

void tst_GatewaySimulator::faultCloseAfterFrames()
{
    m_simulator->setFaults(GatewaySimulator::FaultCloseAfterFrames);
    // With a limit of 3, the third ACK still arrives, but the next command is not carried out
    // (point 22 stays off) and the connection closes.
    m_simulator->setCloseAfterFrames(3);
    TestClient* command = nullptr;
    QVERIFY(openPlain(&command));
    command->send(QStringLiteral("*1*1*21##"));
    QVERIFY(command->waitForFrames(3));
    command->send(QStringLiteral("*1*1*22##"));
    QVERIFY(command->waitForClosed());
    QCOMPARE(command->frames, QStringList({ACK, ACK, ACK}));
    QCOMPARE(m_simulator->lightLevel(QStringLiteral("22")), 0);
    QTRY_COMPARE(m_simulator->sessionCount(), 0);
}

void tst_GatewaySimulator::faultFloodWithoutTerminator_data()
{
    QTest::addColumn<GatewaySimulator::AuthMode>("mode");
    QTest::addColumn<int>("framesBeforeFlood");
    // The count is how many frames the gateway sends while opening in each mode; the flood starts
    // only after them.
    QTest::newRow("no authentication") << GatewaySimulator::AuthNone << 2;
    QTest::newRow("password") << GatewaySimulator::AuthPassword << 3;
    QTest::newRow("hmac") << GatewaySimulator::AuthHmacSha256 << 4;
}

void tst_GatewaySimulator::faultFloodWithoutTerminator()
{
    QFETCH(GatewaySimulator::AuthMode, mode);
    QFETCH(int, framesBeforeFlood);
    m_simulator->setFaults(GatewaySimulator::FaultFloodWithoutTerminator);
    m_simulator->setAuthMode(mode);
    m_simulator->setPassword(QStringLiteral("4242"));
    TestClient* client = connectClient();
    QCOMPARE(openSession(*client, COMMAND, mode, QStringLiteral("4242")), QString());
    // The flood never contains "##", so it all stays in pending. Exactly 1 MiB arrives, and
    // nothing else follows it.
    QVERIFY(client->waitUntil([&] { return client->pending.size() >= 1024 * 1024; }));
    QCOMPARE(client->pending.size(), 1024 * 1024);
    QCOMPARE(client->frames.size(), framesBeforeFlood);
    // The flood comes after a successful opening, not after a refusal.
    QVERIFY(client->frames.last() != NACK);
}

void tst_GatewaySimulator::faultCloseDuringHandshake()
{
    m_simulator->setFaults(GatewaySimulator::FaultCloseDuringHandshake);
    TestClient* client = connectClient();
    QVERIFY(client->waitForFrames(1));
    client->send(COMMAND);
    // The gateway closes right after the type frame, having sent only the opening ACK.
    QVERIFY(client->waitForClosed());
    QCOMPARE(client->frames, QStringList{ACK});
    QTRY_COMPARE(m_simulator->sessionCount(), 0);
}

void tst_GatewaySimulator::garbage_data()
{
    // Columns: whether the bytes follow an opening, the bytes themselves, the answers expected,
    // and whether the gateway closes.
    QTest::addColumn<bool>("afterOpening");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("closes");

    // The explicit length is needed because the bytes begin with NUL, and it counts 7 + 4 + 4
    // bytes, that is three "##"-terminated frames, each refused.
    QTest::newRow("binary between terminators")
        << true << QByteArray("\x00\xff*1*##\x01\x02##\r\n##", 15) << QStringList({NACK, NACK, NACK})
        << false;
    // Ten '#' characters make five "##" frames.
    QTest::newRow("terminators only") << true << QByteArray("##########")
                                      << repeated(NACK, 5) << false;
    // 100 KiB with no terminator ends the session, whether or not it was opened.
    QTest::newRow("unterminated after opening") << true << QByteArray(100 * 1024, '*')
                                                << QStringList() << true;
    QTest::newRow("unterminated before type") << false << QByteArray(100 * 1024, 'x')
                                              << QStringList() << true;
    QByteArray burst;
    for (int i = 0; i < 20000; ++i)
        burst += "*1*1*21##";
    // Twenty thousand valid commands sent in one go must each get an ACK.
    QTest::newRow("burst of whole frames") << true << burst << repeated(ACK, 20000) << false;
}

void tst_GatewaySimulator::garbage()
{
    QFETCH(bool, afterOpening);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, answers);
    QFETCH(bool, closes);

    TestClient* client = nullptr;
    // opening is the number of frames received before the garbage: one without a session type, two
    // after openPlain().
    int opening = 1;
    if (afterOpening) {
        QVERIFY(openPlain(&client));
        opening = 2;
    } else {
        client = connectClient();
        QVERIFY(client->waitForFrames(1));
    }
    // The bytes are written raw, since send() would reencode them as Latin-1.
    client->socket.write(bytes);
    if (closes) {
        QVERIFY(client->waitForClosed());
        QTRY_COMPARE(m_simulator->sessionCount(), 0);
    } else {
        QVERIFY(client->waitForFrames(opening + answers.size()));
        QCOMPARE(client->frames.mid(opening), answers);
    }
    // The exact count also proves that no answer came beyond those expected.
    QCOMPARE(client->frames.size(), opening + answers.size());

    // The gateway is still fine for everyone else.
    TestClient* next = nullptr;
    QVERIFY(openPlain(&next));
    next->send(QStringLiteral("*1*1*21##"));
    QVERIFY(next->waitForFrames(3));
    QCOMPARE(next->frames.last(), ACK);
}

void tst_GatewaySimulator::frameSplitOverWrites()
{
    TestClient* command = nullptr;
    QVERIFY(openPlain(&command));
    QSignalSpy logged(m_simulator.get(), &GatewaySimulator::frameLogged);
    // Each part is flushed before the next is written, so the gateway receives the fragments
    // separately. Together they form a command and then the status request "*#1*21##".
    for (const char* part : {"*1*1", "*2", "1#", "#*#1*21##"}) {
        command->socket.write(part);
        QTRY_COMPARE(command->socket.bytesToWrite(), qint64(0));
    }
    QVERIFY(command->waitForFrames(5));
    QCOMPARE(command->frames.mid(2), QStringList({ACK, QStringLiteral("*1*1*21##"), ACK}));
    // The first entry logged after the spy started is the whole command, not a fragment of it.
    QCOMPARE(logged.at(0).at(0).value<GatewaySimulator::FrameLogEntry>().text,
             QStringLiteral("*1*1*21##"));
}

void tst_GatewaySimulator::frameLogEntries()
{
    QSignalSpy logged(m_simulator.get(), &GatewaySimulator::frameLogged);
    TestClient* command = nullptr;
    QVERIFY(openPlain(&command));
    command->send(QStringLiteral("*1*1*21##"));
    QVERIFY(command->waitForFrames(3));

    using E = GatewaySimulator;
    // Entry 0 is the opening ACK, logged before the type is known, and later entries carry the
    // type the session took.
    const QList<std::tuple<E::Direction, E::SessionType, QString>> expected = {
        {E::Sent, E::SessionUnknown, ACK},
        {E::Received, E::SessionCommand, COMMAND},
        {E::Sent, E::SessionCommand, ACK},
        {E::Received, E::SessionCommand, QStringLiteral("*1*1*21##")},
        {E::Sent, E::SessionCommand, ACK},
    };
    const QList<GatewaySimulator::FrameLogEntry> log = m_simulator->frameLog();
    QCOMPARE(log.size(), expected.size());
    QCOMPARE(logged.count(), expected.size());
    for (int i = 0; i < log.size(); ++i) {
        QCOMPARE(log.at(i).direction, std::get<0>(expected.at(i)));
        QCOMPARE(log.at(i).sessionType, std::get<1>(expected.at(i)));
        QCOMPARE(log.at(i).text, std::get<2>(expected.at(i)));
        QCOMPARE(log.at(i).sessionId, 1);
        QVERIFY(log.at(i).time.isValid());
        QCOMPARE(logged.at(i).at(0).value<GatewaySimulator::FrameLogEntry>().text,
                 log.at(i).text);
    }
    // A formatted entry is the time, "#" and the session id, the session type, then "<-" for a
    // received frame or "->" for a sent one, and the text.
    const QRegularExpression line(
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} #1 command <- \\*1\\*1\\*21##$"));
    QVERIFY2(line.match(GatewaySimulator::formatLogEntry(log.at(3))).hasMatch(),
             qPrintable(GatewaySimulator::formatLogEntry(log.at(3))));
    QVERIFY(GatewaySimulator::formatLogEntry(log.at(0)).endsWith(
        QLatin1String(" #1 unknown -> *#*1##")));

    // Clearing empties the log, and when logging is disabled, later frames are not recorded.
    m_simulator->clearFrameLog();
    QVERIFY(m_simulator->frameLog().isEmpty());
    m_simulator->setFrameLogEnabled(false);
    command->send(QStringLiteral("*1*0*21##"));
    QVERIFY(command->waitForFrames(4));
    QVERIFY(m_simulator->frameLog().isEmpty());
}

void tst_GatewaySimulator::frameLogIsBounded()
{
    TestClient* command = nullptr;
    TestClient* event = nullptr;
    QVERIFY(openPlain(&command, &event));
    QStringList frames;
    // Five hundred more events than the log can hold are pushed.
    for (int i = 0; i < GatewaySimulator::MAX_LOG_ENTRIES + 500; ++i)
        frames << QStringLiteral("*1*1*%1##").arg(i);
    m_simulator->pushEvents(frames);
    // The log is checked right after pushing, so entries are made as events are pushed. Only the
    // newest MAX_LOG_ENTRIES are kept, and the last entry is the last event.
    QCOMPARE(m_simulator->frameLog().size(), int(GatewaySimulator::MAX_LOG_ENTRIES));
    QCOMPARE(m_simulator->frameLog().last().text, frames.last());
    // Every event is still delivered, whatever the log drops.
    QVERIFY(event->waitForFrames(2 + frames.size()));
}

void tst_GatewaySimulator::listenOnPortInUse()
{
    GatewaySimulator second;
    // Listening on a port already in use fails, and the simulator then reports port 0 and is not
    // listening.
    QVERIFY(!second.listen(QHostAddress::LocalHost, m_simulator->port()));
    QCOMPARE(second.errorString(), QStringLiteral("The bound address is already in use"));
    QCOMPARE(second.port(), quint16(0));
    QVERIFY(!second.isListening());
}

void tst_GatewaySimulator::closeEndsSessions()
{
    TestClient* command = nullptr;
    TestClient* event = nullptr;
    QVERIFY(openPlain(&command, &event));
    QSignalSpy closed(m_simulator.get(), &GatewaySimulator::sessionClosed);
    // close() emits sessionClosed for both sessions before it returns and resets the port to 0.
    m_simulator->close();
    QCOMPARE(closed.count(), 2);
    QCOMPARE(m_simulator->sessionCount(), 0);
    QCOMPARE(m_simulator->port(), quint16(0));
    QVERIFY(command->waitForClosed());
    QVERIFY(event->waitForClosed());

    // The plant outlives the sessions, and the gateway can listen again.
    m_simulator->setLightLevel(QStringLiteral("21"), 5);
    // Listening again picks a new free port, and the plant state set before is still there.
    QVERIFY(m_simulator->listen(QHostAddress::LocalHost, 0));
    TestClient* again = nullptr;
    QVERIFY(openPlain(&again));
    again->send(QStringLiteral("*#1*21##"));
    QVERIFY(again->waitForFrames(4));
    QCOMPARE(again->frames.at(2), QStringLiteral("*1*5*21##"));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication and runs every private slot of the class as a
// test.
QTEST_GUILESS_MAIN(tst_GatewaySimulator)

#include "tst_gatewaysimulator.moc"
