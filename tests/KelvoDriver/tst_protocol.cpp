// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/Encrypter.h>
#include <KelvoDriver/Error.h>
#include <KelvoDriver/KelvoEnums.h>
#include <KelvoDriver/Message.h>
#include <KelvoDriver/MessageQueue.h>
#include <KelvoDriver/Protocol.h>
#include <KelvoDriver/TrafficObserver.h>

#include <Log/Logger.h>
#include <Simulator/GatewaySimulator.h>

#include <KelvoDriver/HandshakeHash.h>
#include <KelvoDriver/HexStringConverter.h>

#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

#include <sys/socket.h>

using Velmar::KelvoDriver::Encrypter;
using Velmar::KelvoDriver::HandshakeHash;
using Velmar::KelvoDriver::HexStringConverter;
using Velmar::KelvoDriver::Error;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::Message;
using Velmar::KelvoDriver::MessageQueue;
using Velmar::KelvoDriver::Protocol;
using Velmar::KelvoDriver::TrafficObserver;
using Velmar::Log::Logger;
using Velmar::Simulator::GatewaySimulator;

namespace {

// Exercises Protocol, a client for one gateway connection, against two peers on loopback: the
// GatewaySimulator and ScriptedGateway, a hand-driven TCP server for replies the simulator cannot
// give. The tests cover handshake outcomes, masking of handshake secrets in logs, acknowledge
// ordering, response timeouts, reconnect options and when readyToClose is emitted. init gives each
// test a fresh simulator on a free port and sends every Logger line into m_logLines, and cleanup
// undoes both. A test configures a peer, attaches ProtocolSpies, calls setConnection and then open
// or sendMessage. It then waits with QTRY and reads the result from the spies, the simulator's
// frame log, ScriptedGateway::received or the captured log lines.
const QString ACK = QStringLiteral("*#*1##");
// Counterpart of ACK: the simulator answers the command *1*99*21## with it, and a client that
// turns down a handshake step sends it.
const QString NACK = QStringLiteral("*#*0##");
// Every server in these tests listens on loopback only, so clients connect to this address.
const QString LOCALHOST = QStringLiteral("127.0.0.1");

/**
 * A gateway that follows a script, for what the simulator cannot do: it greets
 * every connection, answers the n-th frame of a connection with replies[n] (an
 * empty reply means silence) and records every frame it receives. Replies can
 * come replyDelay ms late, be computed from the frame (answer, when set, is
 * asked first), and the connection can be reset right after the reply to frame
 * resetAfterFrame, so that the client's next write fails at once.
 */
class ScriptedGateway : public QObject
{
public:
    // Written to each new connection as soon as it is accepted, before any frame arrives. Clearing
    // it leaves the client waiting for its opening acknowledge, which several tests use to keep a
    // connection from ever authenticating.
    QString greeting = ACK;
    // Indexed by the frame's number within its own connection, so a second connection starts again
    // at replies[0]. Indexes past the end give an empty string, which means no reply.
    QStringList replies;
    // Frames from all connections in arrival order, each with its closing ## kept.
    QStringList received;
    // Counts accepted sockets, so a test can tell one reconnect from several.
    int connectionCount = 0;
    // At zero, read() writes replies at once. Any positive value defers each reply by that many
    // milliseconds through a timer, and pendingReplies counts it.
    int replyDelay = 0;
    /** Delayed replies not yet written. */
    int pendingReplies = 0;
    // Frame indexes start at 0, so the default of -1 never matches and no connection is reset.
    int resetAfterFrame = -1;
    // Asked before replies for each frame. An empty result falls back to replies.value(index), so
    // it only needs to supply the frames whose reply must be computed.
    std::function<QString(int index, const QString& frame)> answer;

    // Listens on a port the OS picks, which port() reads back. The loop drains every pending
    // connection because one newConnection signal can stand for several.
    bool listen()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connectionCount;
                m_clients.append(socket);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                if (!greeting.isEmpty())
                    socket->write(greeting.toLatin1());
            }
        });
        return m_server.listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return m_server.serverPort(); }

    // Closes only the listening socket: open connections stay, and later connection attempts are
    // refused.
    void stopListening() { m_server.close(); }

    /** Ends every open connection from the gateway's side; new ones are still accepted. */
    void dropClients()
    {
        // abort() closes each socket at once without waiting for unsent output, so the client sees
        // its connection end from the gateway's side.
        for (QTcpSocket* socket : qAsConst(m_clients))
            socket->abort();
        m_clients.clear();
    }

private:
    // Frames can arrive split or several per read, so bytes collect per socket until a ##
    // terminator shows. For example, a read of "*#*1##*1*1" yields the frame *#*1## and keeps
    // "*1*1" buffered for the next read.
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (int end = buffer.indexOf("##"); end >= 0; end = buffer.indexOf("##")) {
            received << QString::fromLatin1(buffer.left(end + 2));
            buffer.remove(0, end + 2);
            // Post-increment: the first frame of a connection gets index 0, which in these tests
            // is the connection type frame.
            const int index = m_frameCounts[socket]++;
            QString reply = answer ? answer(index, received.constLast()) : QString();
            if (reply.isEmpty())
                reply = replies.value(index);
            // Decided before the reply is written, so the reply to the reset frame still goes out
            // before the reset.
            const bool reset = index == resetAfterFrame;
            if (replyDelay > 0) {
                // The socket may be reset and deleted before the timer fires. The guarded pointer
                // is then null and the reply is dropped, but pendingReplies is still decremented.
                const QPointer<QTcpSocket> target(socket);
                ++pendingReplies;
                QTimer::singleShot(replyDelay, this, [this, target, reply] {
                    // Handed to the kernel at once: on loopback the client has it
                    // as soon as pendingReplies drops.
                    if (target && !reply.isEmpty()) {
                        target->write(reply.toLatin1());
                        target->flush();
                    }
                    --pendingReplies;
                });
            } else if (!reply.isEmpty()) {
                socket->write(reply.toLatin1());
            }
            // flush() hands the reply to the kernel before the reset, so the client gets it and
            // then fails on its next write. Returning leaves any later frames of that read
            // unhandled, since the socket is gone.
            if (reset) {
                socket->flush();
                resetConnection(socket);
                return;
            }
        }
    }

    // Closes with a reset instead of the orderly end, as a crashed peer does.
    void resetConnection(QTcpSocket* socket)
    {
        // l_onoff 1 with l_linger 0 makes the close performed by abort() send a TCP reset instead
        // of an orderly FIN.
        const linger hard{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        // Removed from the list first, so dropClients never touches a socket that deleteLater is
        // about to free.
        m_clients.removeAll(socket);
        socket->abort();
        socket->deleteLater();
    }

    QTcpServer m_server;
    QList<QTcpSocket*> m_clients;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QTcpSocket*, int> m_frameCounts;
};

/**
 * The gateway's side of the HMAC method for a ScriptedGateway: the random it
 * offers (40 hex digits of 0x5a, SHA-1) and the proof it answers to the client's frame.
 */
const QString GATEWAY_RANDOM_HEX = QStringLiteral("5a").repeated(20);

// Carries GATEWAY_RANDOM_HEX in the digit form used on the wire. In these tests it is the
// gateway's reply to the client's acknowledge of the algorithm offer.
QString gatewayRandomFrame()
{
    return QStringLiteral("*#%1##").arg(HexStringConverter::HexToIntString(GATEWAY_RANDOM_HEX));
}

QString gatewayProofFrame(const QString& clientFrame, const QString& password)
{
    // The client's frame has the shape *#<random>*<proof>##. mid(2) drops the leading *#, and the
    // section before the next * is the client's random in digit form, which is converted back to
    // hex.
    const QString clientRandom
        = HexStringConverter::IntStringToHex(clientFrame.mid(2).section(QLatin1Char('*'), 0, 0));
    // The proof is keyed by the shared password and hashes the gateway's random and then the
    // client's, both as hex. hmacHandshakeWithScriptedGateway authenticates only if this matches
    // the client's own check.
    HandshakeHash hash(false);
    hash.setKey(password);
    hash.addData(GATEWAY_RANDOM_HEX);
    hash.addData(clientRandom);
    return QStringLiteral("*#%1##").arg(HexStringConverter::HexToIntString(hash.result()));
}

/** The frames a simulator received, optionally only those of one session. */
QStringList receivedBy(const GatewaySimulator& simulator, int sessionId = 0)
{
    // sessionId 0 is taken to mean every session. Only frames the simulator received are kept,
    // that is, frames written by clients.
    QStringList frames;
    const QList<GatewaySimulator::FrameLogEntry> log = simulator.frameLog();
    for (const GatewaySimulator::FrameLogEntry& entry : log) {
        if (entry.direction == GatewaySimulator::Received
            && (sessionId == 0 || entry.sessionId == sessionId))
            frames << entry.text;
    }
    return frames;
}

/** The command session's traffic as "<- frame" and "-> frame" lines. */
QStringList commandTraffic(const GatewaySimulator& simulator)
{
    // Keeps both directions of command sessions only, in log order, so a comparison shows whether
    // each frame waited for the reply to the one before it.
    QStringList lines;
    const QList<GatewaySimulator::FrameLogEntry> log = simulator.frameLog();
    for (const GatewaySimulator::FrameLogEntry& entry : log) {
        if (entry.sessionType == GatewaySimulator::SessionCommand)
            lines << (entry.direction == GatewaySimulator::Received ? QStringLiteral("<- ")
                                                                    : QStringLiteral("-> "))
                         + entry.text;
    }
    return lines;
}

// Reads the first argument of the index-th emission. It converts to an Error only because
// initTestCase registered that type.
Error errorAt(const QSignalSpy& spy, int index = 0)
{
    return spy.at(index).at(0).value<Error>();
}

// For messageReceived, argument 0 is the received frame and argument 1 is the source frame it
// answers.
Message messageAt(const QSignalSpy& spy, int index, int argument = 0)
{
    return spy.at(index).at(argument).value<Message>();
}

/** Spies on every signal of one connection. */
struct ProtocolSpies
{
    // Built before open or the first sendMessage, so signals emitted while connecting are counted
    // too.
    explicit ProtocolSpies(Protocol* protocol)
        : messageReceived(protocol, &Protocol::messageReceived)
        , communicationError(protocol, &Protocol::communicationError)
        , connectionError(protocol, &Protocol::connectionError)
        , connected(protocol, &Protocol::connected)
        , authenticated(protocol, &Protocol::authenticated)
        , disconnected(protocol, &Protocol::disconnected)
        , readyToClose(protocol, &Protocol::readyToClose)
    {
    }

    QSignalSpy messageReceived;
    QSignalSpy communicationError;
    QSignalSpy connectionError;
    QSignalSpy connected;
    QSignalSpy authenticated;
    QSignalSpy disconnected;
    QSignalSpy readyToClose;
};

} // namespace

// Lets the AuthMode enum serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(GatewaySimulator::AuthMode)

class tst_Protocol : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void handshake_data();
    void handshake();
    void nonceIsAnsweredWithEncryptedPassword_data();
    void nonceIsAnsweredWithEncryptedPassword();
    void scriptedHandshakeFailure_data();
    void scriptedHandshakeFailure();
    void handshakeStallIsBounded_data();
    void handshakeStallIsBounded();
    void hmacHandshakeWithScriptedGateway();
    void writeFailureEndsHandshake_data();
    void writeFailureEndsHandshake();
    void hmacClientRandomIsNotRepeated_data();
    void hmacClientRandomIsNotRepeated();
    void handshakeSecretsAreMasked_data();
    void handshakeSecretsAreMasked();

    void framesWaitForAcknowledgeInOrder();
    void sourceStaysWhileListenerSends();
    void responseTimeoutWithoutReconnectSendsNext();
    void responseTimeoutWithNothingWaitingCloses();
    void responseTimeoutWithFramesWaitingReopens();
    void framesForSilentGatewayStayBounded();

    void defaultReconnectOptions_data();
    void defaultReconnectOptions();
    void reconnectIntervalDoublesUpToCap();
    void lostEventConnectionReconnectsAtOnce();
    void failedReconnectStopsReconnecting();
    void reconfiguringLiveConnectionReportsItsEnd_data();
    void reconfiguringLiveConnectionReportsItsEnd();

    void readyToCloseAtOnce_data();
    void readyToCloseAtOnce();
    void readyToCloseAfterLastUrgentAcknowledge();
    void readyToCloseWhenConnectionFails();

private:
    /**
     * Opens @p protocol, a command connection, on the simulator with the fault that
     * no command is ever acknowledged; true once it is authenticated.
     */
    bool openOnSilentGateway(Protocol* protocol, const ProtocolSpies& spies,
                             bool reconnectOnResponseTimeout)
    {
        // Every caller then sets a short response timeout, so the missing acknowledge expires
        // within QTRY's wait.
        m_simulator->setFaults(GatewaySimulator::FaultNeverAcknowledge);
        protocol->setConnection(LOCALHOST, m_simulator->port(), false,
                                KelvoEnums::ConnectionTypeAction, QString());
        // The second argument is the reconnect-on-response-timeout option that the caller chose.
        // qWaitFor gives up after its default five seconds and returns false.
        protocol->open(false, reconnectOnResponseTimeout);
        return QTest::qWaitFor([&] { return spies.authenticated.count() == 1; });
    }

    std::unique_ptr<GatewaySimulator> m_simulator;
    // Filled by the handler installed in init and emptied at the start of each test. Tests search
    // it for Trace and Warning lines.
    QList<QPair<Logger::Severity, QString>> m_logLines;
    // The handler that was active before init, put back in cleanup.
    Logger::LineHandler m_previousHandler;
};

void tst_Protocol::initTestCase()
{
    // Message and Error travel as signal arguments. QSignalSpy can store them, and value<>() can
    // return them, only once they are registered.
    qRegisterMetaType<Message>();
    qRegisterMetaType<Error>();
}

void tst_Protocol::init()
{
    // Port 0 lets the OS choose a free port. A fresh simulator per test keeps faults, passwords
    // and session counts from carrying over between tests.
    m_simulator.reset(new GatewaySimulator);
    QVERIFY2(m_simulator->listen(QHostAddress::LocalHost, 0),
             qPrintable(m_simulator->errorString()));
    m_logLines.clear();
    // Captures each log line instead of printing it. The returned previous handler is kept so
    // cleanup can restore it.
    m_previousHandler = Logger::setLineHandler([this](Logger::Severity severity,
                                                      const QString& text) {
        m_logLines.append(qMakePair(severity, text));
    });
}

void tst_Protocol::cleanup()
{
    // QTest runs cleanup after every test function, whether it passed or failed, so the handler is
    // put back even after a failed comparison.
    Logger::setLineHandler(m_previousHandler);
    m_simulator.reset();
}

void tst_Protocol::handshake_data()
{
    // An expectedError of 0 means the handshake must succeed. clientRefuses means the client
    // itself sends NACK after being offered the wrong method. detail is the extra line the error
    // must carry, and it is empty where none is checked.
    QTest::addColumn<GatewaySimulator::AuthMode>("authMode");
    QTest::addColumn<int>("faults");
    QTest::addColumn<QString>("gatewayPassword");
    QTest::addColumn<bool>("hmac");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("expectedError");
    QTest::addColumn<bool>("clientRefuses");
    QTest::addColumn<QString>("detail");

    const int none = GatewaySimulator::FaultNone;
    QTest::newRow("plain acknowledge")
        << GatewaySimulator::AuthNone << none << QString() << false << QString() << 0 << false << QString();
    QTest::newRow("password accepted")
        << GatewaySimulator::AuthPassword << none << "12345" << false << "12345" << 0 << false << QString();
    QTest::newRow("wrong password")
        << GatewaySimulator::AuthPassword << none << "12345" << false << "54321"
        << int(Error::ErrorAccess) << false << QStringLiteral("The gateway refused the password.");
    QTest::newRow("password refused by the gateway")
        << GatewaySimulator::AuthPassword << int(GatewaySimulator::FaultRejectPassword) << "12345"
        << false << "12345" << int(Error::ErrorAccess) << false << QStringLiteral("The gateway refused the password.");
    QTest::newRow("hmac sha1 accepted")
        << GatewaySimulator::AuthHmacSha1 << none << "s3cret" << true << "s3cret" << 0 << false << QString();
    QTest::newRow("hmac sha256 accepted")
        << GatewaySimulator::AuthHmacSha256 << none << "s3cret" << true << "s3cret" << 0 << false << QString();
    // A refused numeric password gives ErrorAccess, whereas the HMAC rows, a wrong password
    // included, give ErrorHandshakeFailed.
    QTest::newRow("hmac sha1 wrong password")
        << GatewaySimulator::AuthHmacSha1 << none << "s3cret" << true << "other"
        << int(Error::ErrorHandshakeFailed) << false << QStringLiteral("The gateway refused the password.");
    QTest::newRow("hmac sha256 refused by the gateway")
        << GatewaySimulator::AuthHmacSha256 << int(GatewaySimulator::FaultRejectPassword)
        << "s3cret" << true << "s3cret" << int(Error::ErrorHandshakeFailed) << false << QStringLiteral("The gateway refused the password.");
    QTest::newRow("hmac offered to a numeric client")
        << GatewaySimulator::AuthHmacSha1 << none << "s3cret" << false << "12345"
        << int(Error::ErrorHandshakeFailed) << true << QStringLiteral("The gateway asked for the HMAC method.");
    QTest::newRow("nonce sent to an hmac client")
        << GatewaySimulator::AuthPassword << none << "12345" << true << "12345"
        << int(Error::ErrorHandshakeFailed) << true << QStringLiteral("The gateway asked for the numeric password method.");
    QTest::newRow("connection type refused")
        << GatewaySimulator::AuthNone << int(GatewaySimulator::FaultRefuseConnectionType)
        << QString() << false << QString() << int(Error::ErrorAccess) << false << QString();
}

void tst_Protocol::handshake()
{
    QFETCH(GatewaySimulator::AuthMode, authMode);
    QFETCH(int, faults);
    QFETCH(QString, gatewayPassword);
    QFETCH(bool, hmac);
    QFETCH(QString, password);
    QFETCH(int, expectedError);
    QFETCH(bool, clientRefuses);
    QFETCH(QString, detail);

    m_simulator->setAuthMode(authMode);
    m_simulator->setFaults(GatewaySimulator::Faults(faults));
    m_simulator->setPassword(gatewayPassword);
    // Light 21 starts at 0. The command *1*1*21## sets it to 1 only if it gets through, which
    // shows success or failure on the gateway's side.
    m_simulator->setLightLevel(QStringLiteral("21"), 0);

    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    ProtocolSpies spies(&protocol);
    protocol.setConnection(LOCALHOST, m_simulator->port(), hmac,
                           KelvoEnums::ConnectionTypeAction, password);
    // Sending while closed opens the connection. The frame waits meanwhile, so the status is
    // StatusWaitingForOpen before the event loop has run.
    protocol.sendMessage(Message(QStringLiteral("*1*1*21##")));
    QCOMPARE(protocol.status(), KelvoEnums::StatusWaitingForOpen);

    if (expectedError == 0) {
        QTRY_COMPARE(spies.messageReceived.count(), 1);
        QCOMPARE(spies.authenticated.count(), 1);
        // The reply ACK is delivered paired with the very command it answers.
        QCOMPARE(messageAt(spies.messageReceived, 0).text, ACK);
        QCOMPARE(messageAt(spies.messageReceived, 0, 1).text, QStringLiteral("*1*1*21##"));
        QCOMPARE(protocol.status(), KelvoEnums::StatusIdle);
        QCOMPARE(m_simulator->lightLevel(QStringLiteral("21")), 1);
        // The gateway's first frame is the command connection type frame, not the queued command.
        QCOMPARE(receivedBy(*m_simulator).constFirst(), Message::MSG_BEGIN_ACTION_SOCKET);
        QVERIFY(!receivedBy(*m_simulator).contains(NACK));
        QCOMPARE(spies.communicationError.count(), 0);
        return;
    }

    QTRY_COMPARE(spies.communicationError.count(), 1);
    QCOMPARE(int(errorAt(spies.communicationError).errorType()), expectedError);
    // A gateway that asks for the other method says which: the user knows what to tick.
    QCOMPARE(errorAt(spies.communicationError).detail(), detail);
    if (!detail.isEmpty())
        QCOMPARE(errorAt(spies.communicationError).errorMessage(),
                 Error(Error::ErrorType(expectedError)).errorMessage() + '\n' + detail);
    QCOMPARE(protocol.status(), KelvoEnums::StatusClosed);
    QCOMPARE(spies.authenticated.count(), 0);
    QCOMPARE(spies.messageReceived.count(), 0);
    QCOMPARE(spies.connectionError.count(), 0);
    // Handshake failures clear the options: nothing reconnects behind the caller's back.
    QCOMPARE(protocol.reconnectInterval(), -1);
    QVERIFY(!protocol.reconnectsOnResponseTimeout());
    // The queued command never reaches a gateway that has not authenticated the client.
    QVERIFY(!receivedBy(*m_simulator).contains(QStringLiteral("*1*1*21##")));
    if (clientRefuses)
        QTRY_VERIFY(receivedBy(*m_simulator).contains(NACK));
    QCOMPARE(m_simulator->lightLevel(QStringLiteral("21")), 0);
}

void tst_Protocol::nonceIsAnsweredWithEncryptedPassword_data()
{
    QTest::addColumn<QString>("nonce");
    QTest::newRow("nonce") << QStringLiteral("603356072");
    // An honest random nonce may turn the password back into itself (here the
    // rotations add up to none and the complements cancel out): it is answered.
    QTest::newRow("nonce that gives the password back") << QStringLiteral("222699000");
}

void tst_Protocol::nonceIsAnsweredWithEncryptedPassword()
{
    QFETCH(QString, nonce);
    ScriptedGateway gateway;
    // Frame 0, the connection type frame, is answered with the nonce. Frame 1, the client's
    // answer, gets no reply, so the client stays waiting for confirmation.
    gateway.replies << QStringLiteral("*#%1##").arg(nonce);
    QVERIFY(gateway.listen());

    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    protocol.setConnection(LOCALHOST, gateway.port(), false, KelvoEnums::ConnectionTypeAction,
                           QStringLiteral("12345"));
    protocol.open(false, true);

    // Computed with the same Encrypter call the client makes, so this checks that the nonce and
    // password were paired and sent, not the cipher itself.
    const QString answer
        = QStringLiteral("*#%1##").arg(Encrypter::Encrypt(nonce, QStringLiteral("12345")));
    QTRY_COMPARE(gateway.received, QStringList() << Message::MSG_BEGIN_ACTION_SOCKET << answer);
    QCOMPARE(protocol.status(), KelvoEnums::StatusWaitingForConfirmAuthorization);
}

void tst_Protocol::scriptedHandshakeFailure_data()
{
    // replies holds the gateway's answers by frame index. expectedSent is every frame the client
    // wrote, up to the point where it stopped.
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<bool>("hmac");
    QTest::addColumn<int>("expectedError");
    QTest::addColumn<QStringList>("expectedSent");

    const QString type = Message::MSG_BEGIN_ACTION_SOCKET;
    QTest::newRow("unknown algorithm offered")
        << QStringList{QStringLiteral("*98*3##")} << true << int(Error::ErrorHandshakeFailed)
        << QStringList{type};
    QTest::newRow("unknown algorithm offered to a numeric client")
        << QStringList{QStringLiteral("*98*3##")} << false << int(Error::ErrorHandshakeFailed)
        << QStringList{type};
    // Anything but a numeric nonce must not be answered with the password.
    QTest::newRow("command frame instead of a nonce")
        << QStringList{QStringLiteral("*1*1*21##")} << false << int(Error::ErrorHandshakeFailed)
        << QStringList{type};
    // The nonce is answered, and the gateway's NACK to that answer refuses the password. The
    // result is ErrorAccess, not a failed handshake.
    QTest::newRow("password not confirmed")
        << QStringList{QStringLiteral("*#603356072##"), NACK} << false << int(Error::ErrorAccess)
        << QStringList{type, QStringLiteral("*#%1##").arg(Encrypter::Encrypt(
                                 QStringLiteral("603356072"), QStringLiteral("12345")))};
    QTest::newRow("unusable frame instead of the gateway random")
        << QStringList{QStringLiteral("*98*2##"), QStringLiteral("*1*1*21##")} << true
        << int(Error::ErrorHandshakeFailed) << QStringList{type, ACK, NACK};
    QTest::newRow("connection type not acknowledged")
        << QStringList{NACK} << false << int(Error::ErrorAccess) << QStringList{type};

    // A gateway random that is no digit pairs of the right length is refused at once.
    QTest::newRow("gateway random of letters")
        << QStringList{QStringLiteral("*98*2##"), QStringLiteral("*#%1##").arg(QString(128, 'z'))}
        << true << int(Error::ErrorHandshakeFailed) << QStringList{type, ACK, NACK};
    QTest::newRow("gateway random with a pair above 15")
        << QStringList{QStringLiteral("*98*2##"),
                       QStringLiteral("*#16%1##").arg(QStringLiteral("00").repeated(63))}
        << true << int(Error::ErrorHandshakeFailed) << QStringList{type, ACK, NACK};
    QTest::newRow("gateway random of 100 digits")
        << QStringList{QStringLiteral("*98*1##"), QStringLiteral("*#%1##").arg(QString(100, '1'))}
        << true << int(Error::ErrorHandshakeFailed) << QStringList{type, ACK, NACK};

    // Nonces of zeros, answered by the password itself, and frames that are no nonce.
    QTest::newRow("nonce 0") << QStringList{QStringLiteral("*#0##")} << false
                             << int(Error::ErrorHandshakeFailed) << QStringList{type};
    QTest::newRow("nonce of zeros") << QStringList{QStringLiteral("*#000000000##")} << false
                                    << int(Error::ErrorHandshakeFailed) << QStringList{type};
    QTest::newRow("nonce without its hash")
        << QStringList{QStringLiteral("*x603356072##")} << false
        << int(Error::ErrorHandshakeFailed) << QStringList{type};
    QTest::newRow("short number frame") << QStringList{QStringLiteral("*15##")} << false
                                        << int(Error::ErrorHandshakeFailed) << QStringList{type};
    QTest::newRow("signed nonce") << QStringList{QStringLiteral("*#-603356072##")} << false
                                  << int(Error::ErrorHandshakeFailed) << QStringList{type};
}

void tst_Protocol::scriptedHandshakeFailure()
{
    QFETCH(QStringList, replies);
    QFETCH(bool, hmac);
    QFETCH(int, expectedError);
    QFETCH(QStringList, expectedSent);

    ScriptedGateway gateway;
    gateway.replies = replies;
    QVERIFY(gateway.listen());

    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    ProtocolSpies spies(&protocol);
    protocol.setConnection(LOCALHOST, gateway.port(), hmac, KelvoEnums::ConnectionTypeAction,
                           QStringLiteral("12345"));
    protocol.sendMessage(Message(QStringLiteral("*1*1*21##")));

    QTRY_COMPARE(spies.communicationError.count(), 1);
    QCOMPARE(int(errorAt(spies.communicationError).errorType()), expectedError);
    QCOMPARE(protocol.status(), KelvoEnums::StatusClosed);
    QCOMPARE(spies.authenticated.count(), 0);
    // QTRY as well, because the client's last frame may still be in flight when the error is
    // reported.
    QTRY_COMPARE(gateway.received, expectedSent);
}

void tst_Protocol::handshakeStallIsBounded_data()
{
    QTest::addColumn<QString>("greeting");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<bool>("hmac");
    QTest::addColumn<int>("replyDelay");
    QTest::addColumn<int>("responseTimeout");

    const QString gatewayRandom
        = QStringLiteral("*#%1##").arg(QStringLiteral("0109").repeated(32));
    QTest::newRow("no opening acknowledge") << QString() << QStringList() << false << 0 << 200;
    QTest::newRow("no answer to the connection type")
        << ACK << QStringList() << false << 0 << 200;
    QTest::newRow("no password confirmation")
        << ACK << QStringList{QStringLiteral("*#603356072##")} << false << 0 << 200;
    QTest::newRow("no gateway random")
        << ACK << QStringList{QStringLiteral("*98*2##")} << true << 0 << 200;
    QTest::newRow("no gateway proof")
        << ACK << QStringList{QStringLiteral("*98*2##"), gatewayRandom} << true << 0 << 200;
    // Each step is answered well within the response time, the whole takes longer.
    QTest::newRow("every step just in time")
        << ACK << QStringList{QStringLiteral("*#603356072##"), ACK} << false << 700 << 1000;
}

void tst_Protocol::handshakeStallIsBounded()
{
    QFETCH(QString, greeting);
    QFETCH(QStringList, replies);
    QFETCH(bool, hmac);
    QFETCH(int, replyDelay);
    QFETCH(int, responseTimeout);

    ScriptedGateway gateway;
    gateway.greeting = greeting;
    gateway.replies = replies;
    gateway.replyDelay = replyDelay;
    QVERIFY(gateway.listen());

    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    // The default is checked before it is shortened, so each row fails within about a second
    // instead of 25.
    QCOMPARE(protocol.responseTimeout(), 25000);
    protocol.setResponseTimeout(responseTimeout);
    ProtocolSpies spies(&protocol);
    protocol.setConnection(LOCALHOST, gateway.port(), hmac, KelvoEnums::ConnectionTypeAction,
                           QStringLiteral("12345"));
    protocol.sendMessage(Message(QStringLiteral("*1*1*21##")));

    QTRY_COMPARE(spies.communicationError.count(), 1);
    QCOMPARE(errorAt(spies.communicationError).errorType(), Error::ErrorHandshakeFailed);
    QCOMPARE(protocol.status(), KelvoEnums::StatusClosed);
    QCOMPARE(spies.disconnected.count(), 1);
    QVERIFY(!protocol.isConnected());
    // A late answer of the gateway finds the connection closed.
    QTRY_COMPARE(gateway.pendingReplies, 0);
    QCoreApplication::processEvents();
    QCOMPARE(spies.authenticated.count(), 0);
    QCOMPARE(spies.communicationError.count(), 1);
    QVERIFY(!gateway.received.contains(QStringLiteral("*1*1*21##")));
}

void tst_Protocol::hmacHandshakeWithScriptedGateway()
{
    // The scripted gateway's HMAC side works: the cases below rely on it.
    ScriptedGateway gateway;
    // Frame 0, the type frame, gets the algorithm offer. Frame 1, the client's acknowledge, gets
    // the gateway random. Frame 2, the client's random and proof, gets the proof computed by
    // answer. Frame 3 is the client's closing ACK.
    gateway.replies << QStringLiteral("*98*1##") << gatewayRandomFrame();
    gateway.answer = [](int index, const QString& frame) {
        return index == 2 ? gatewayProofFrame(frame, QStringLiteral("s3cret")) : QString();
    };
    QVERIFY(gateway.listen());

    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    ProtocolSpies spies(&protocol);
    protocol.setConnection(LOCALHOST, gateway.port(), true, KelvoEnums::ConnectionTypeAction,
                           QStringLiteral("s3cret"));
    protocol.open(false, true);
    QTRY_COMPARE(spies.authenticated.count(), 1);
    QCOMPARE(protocol.status(), KelvoEnums::StatusIdle);
    // QTRY because the client's final ACK can arrive after authenticated has been emitted.
    QTRY_COMPARE(gateway.received.size(), 4);
    QCOMPARE(gateway.received.constLast(), ACK);
}

void tst_Protocol::writeFailureEndsHandshake_data()
{
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<int>("resetAfterFrame");

    // The gateway resets the connection right after the frame the client answers.
    QTest::newRow("algorithm offer") << QStringList{QStringLiteral("*98*1##")} << 0;
    // Resetting after frame 0 delivers the offer and then makes the client's acknowledge fail.
    // Resetting after frame 2 delivers the gateway's proof and then makes the client's final ACK
    // fail.
    QTest::newRow("gateway proof")
        << QStringList{QStringLiteral("*98*1##"), gatewayRandomFrame()} << 2;
}

void tst_Protocol::writeFailureEndsHandshake()
{
    QFETCH(QStringList, replies);
    QFETCH(int, resetAfterFrame);

    ScriptedGateway gateway;
    gateway.replies = replies;
    gateway.resetAfterFrame = resetAfterFrame;
    gateway.answer = [](int index, const QString& frame) {
        return index == 2 ? gatewayProofFrame(frame, QStringLiteral("s3cret")) : QString();
    };
    QVERIFY(gateway.listen());

    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    protocol.setResponseTimeout(300);
    ProtocolSpies spies(&protocol);
    // Records the order of the signals. The first one ends the wait below.
    QStringList events;
    connect(&protocol, &Protocol::disconnected, this, [&] { events << QStringLiteral("disconnected"); });
    connect(&protocol, &Protocol::authenticated, this, [&] { events << QStringLiteral("authenticated"); });
    connect(&protocol, &Protocol::communicationError, this,
            [&](const Error& error) { events << QStringLiteral("error %1").arg(error.errorType()); });
    protocol.setConnection(LOCALHOST, gateway.port(), true, KelvoEnums::ConnectionTypeAction,
                           QStringLiteral("s3cret"));
    protocol.sendMessage(Message(QStringLiteral("*1*1*21##")));

    QTRY_VERIFY(!events.isEmpty());
    QCOMPARE(protocol.status(), KelvoEnums::StatusClosed);
    // Nothing follows the failure: no time-out left to fire, no state written after it.
    QVERIFY(!protocol.hasPendingTimer());
    QCoreApplication::processEvents();
    // Exactly one error, however the failure was reported.
    QCOMPARE(events.filter(QStringLiteral("error")).size(), 1);
    QCOMPARE(events.filter(QStringLiteral("authenticated")), QStringList());
    QCOMPARE(protocol.status(), KelvoEnums::StatusClosed);
    QVERIFY(!protocol.isConnected());
}

void tst_Protocol::hmacClientRandomIsNotRepeated_data()
{
    QTest::addColumn<GatewaySimulator::AuthMode>("authMode");
    QTest::addColumn<int>("digits");

    QTest::newRow("sha1") << GatewaySimulator::AuthHmacSha1 << 80;
    QTest::newRow("sha256") << GatewaySimulator::AuthHmacSha256 << 128;
}

void tst_Protocol::hmacClientRandomIsNotRepeated()
{
    QFETCH(GatewaySimulator::AuthMode, authMode);
    QFETCH(int, digits);

    m_simulator->setAuthMode(authMode);
    m_simulator->setPassword(QStringLiteral("s3cret"));

    // Opened together, so that a clock-seeded random would come out the same.
    Protocol first(KelvoEnums::ConnectionTypeAction);
    Protocol second(KelvoEnums::ConnectionTypeAction);
    QSignalSpy firstAuthenticated(&first, &Protocol::authenticated);
    QSignalSpy secondAuthenticated(&second, &Protocol::authenticated);
    for (Protocol* protocol : {&first, &second}) {
        protocol->setConnection(LOCALHOST, m_simulator->port(), true,
                                KelvoEnums::ConnectionTypeAction, QStringLiteral("s3cret"));
        protocol->open(false, true);
    }
    QTRY_COMPARE(firstAuthenticated.count(), 1);
    QTRY_COMPARE(secondAuthenticated.count(), 1);

    // Only the client's random-and-proof frame has two numbers separated by *; the type frame and
    // acknowledges do not match.
    const QRegularExpression clientFrame(QStringLiteral("^\\*#(\\d+)\\*(\\d+)##$"));
    QSet<QString> randoms;
    const QStringList received = receivedBy(*m_simulator);
    for (const QString& frame : received) {
        const QRegularExpressionMatch match = clientFrame.match(frame);
        if (!match.hasMatch())
            continue;
        QCOMPARE(match.captured(1).size(), digits);
        QCOMPARE(match.captured(2).size(), digits);
        randoms.insert(match.captured(1));
    }
    // Two connections must give two distinct randoms; a repeated random would collapse the set to
    // one entry.
    QCOMPARE(randoms.size(), 2);
}

void tst_Protocol::handshakeSecretsAreMasked_data()
{
    QTest::addColumn<GatewaySimulator::AuthMode>("authMode");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("secrets");

    // Only the number of entries is compared: one secret frame for the numeric method and three
    // for HMAC.
    QTest::newRow("numeric") << GatewaySimulator::AuthPassword << "12345"
                             << QStringList{"sent answer"};
    const QStringList hmac{"received random", "sent random and proof", "received proof"};
    QTest::newRow("hmac sha1") << GatewaySimulator::AuthHmacSha1 << "s3cret" << hmac;
    QTest::newRow("hmac sha256") << GatewaySimulator::AuthHmacSha256 << "s3cret" << hmac;
}

// With the numeric answer, or the HMAC randoms and proofs, from a log or a capture a
// password can be tried offline: neither may show them.
void tst_Protocol::handshakeSecretsAreMasked()
{
    QFETCH(GatewaySimulator::AuthMode, authMode);
    QFETCH(QString, password);
    QFETCH(QStringList, secrets);

    // Gets every frame together with the protocol's own secret flag, whatever the logging does, so
    // the log can be checked against it.
    struct Recorder : TrafficObserver
    {
        QStringList secrets;
        QStringList frames;
        void frameTravelled(KelvoEnums::ConnectionType, Direction direction, const QString& frame,
                            bool isSecret) override
        {
            frames << frame;
            if (isSecret)
                secrets << frame;
        }
    } recorder;

    m_simulator->setAuthMode(authMode);
    m_simulator->setPassword(password);
    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    ProtocolSpies spies(&protocol);
    protocol.setTrafficObserver(&recorder);
    protocol.setConnection(LOCALHOST, m_simulator->port(), authMode != GatewaySimulator::AuthPassword,
                           KelvoEnums::ConnectionTypeAction, password);
    // A status request has the shape of a secret: after the handshake it shows.
    protocol.sendMessage(Message(QStringLiteral("*#1*21##")));
    QTRY_VERIFY(spies.messageReceived.count() >= 1);

    // The observer's secret count must match the row: one for the numeric method, three for HMAC.
    QCOMPARE(recorder.secrets.size(), secrets.size());
    QStringList traffic;
    // Trace lines containing ## are taken to be the logged frames. Their number must equal what
    // the observer saw, so no frame goes unlogged.
    for (const auto& line : qAsConst(m_logLines)) {
        if (line.first == Logger::Trace && line.second.contains(QLatin1String("##")))
            traffic << line.second;
    }
    QCOMPARE(traffic.size(), recorder.frames.size());
    for (const QString& secret : qAsConst(recorder.secrets)) {
        // Each secret holds a run of at least five digits, so masking it visibly changes the line.
        QVERIFY2(secret.contains(QRegularExpression(QStringLiteral("\\d{5}"))), qPrintable(secret));
        QString masked = secret;
        // Every digit becomes *, so for example *#12345## turns into *#*****##. A log line must
        // end with that after a space, and no line may contain the raw frame.
        masked.replace(QRegularExpression(QStringLiteral("\\d")), QStringLiteral("*"));
        QVERIFY2(std::any_of(traffic.cbegin(), traffic.cend(),
                             [&masked](const QString& line) {
                                 return line.endsWith(QLatin1Char(' ') + masked);
                             }),
                 qPrintable(masked));
        QVERIFY(traffic.filter(secret).isEmpty());
    }
    // The numeric nonce stays: without the answer it tells nothing.
    if (authMode == GatewaySimulator::AuthPassword)
        QVERIFY(traffic.at(2).contains(QRegularExpression(QStringLiteral("Received: +\\*#\\d+##$"))));
    // The status request shows exactly once and unmasked, so the secret flag does not reach frames
    // after the handshake.
    QVERIFY2(traffic.filter(QStringLiteral("*#1*21##")).size() == 1, qPrintable(traffic.join('\n')));
}

void tst_Protocol::framesWaitForAcknowledgeInOrder()
{
    // Every acknowledge comes 30 ms late, which leaves time for the client to send ahead if it did
    // not wait.
    m_simulator->setFaults(GatewaySimulator::FaultDelayAcknowledge);
    m_simulator->setAcknowledgeDelay(30);

    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    ProtocolSpies spies(&protocol);
    protocol.setConnection(LOCALHOST, m_simulator->port(), false,
                           KelvoEnums::ConnectionTypeAction, QString());
    // The middle frame is one the simulator refuses, so each NACK or ACK must be matched to its
    // own frame.
    const QStringList frames{QStringLiteral("*1*1*21##"), QStringLiteral("*1*99*21##"),
                             QStringLiteral("*1*0*21##")};
    for (const QString& frame : frames)
        protocol.sendMessage(Message(frame));

    QTRY_COMPARE(spies.messageReceived.count(), 3);
    const QStringList expectedTraffic{
        QStringLiteral("<- *99*0##"), QStringLiteral("-> *#*1##"),
        QStringLiteral("<- *1*1*21##"), QStringLiteral("-> *#*1##"),
        QStringLiteral("<- *1*99*21##"), QStringLiteral("-> *#*0##"),
        QStringLiteral("<- *1*0*21##"), QStringLiteral("-> *#*1##")};
    // Each command follows the reply to the one before it, which proves that the client waited for
    // every acknowledge.
    QCOMPARE(commandTraffic(*m_simulator), expectedTraffic);
    const QStringList answers{ACK, NACK, ACK};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(messageAt(spies.messageReceived, i).text, answers.at(i));
        QCOMPARE(messageAt(spies.messageReceived, i, 1).text, frames.at(i));
    }
    QCOMPARE(protocol.status(), KelvoEnums::StatusIdle);
}

void tst_Protocol::sourceStaysWhileListenerSends()
{
    // The first frame is acknowledged and followed at once by an event.
    ScriptedGateway gateway;
    // Frame 0, the type frame, gets ACK. Frame 1, the command *1*1*22##, gets its ACK and an event
    // in one write. Frame 2, the command sent from the listener, gets ACK.
    gateway.replies << ACK << ACK + QStringLiteral("*1*1*21##") << ACK;
    QVERIFY(gateway.listen());

    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    // The first receiver sends from its callback; the second still sees the old source.
    connect(&protocol, &Protocol::messageReceived, this,
            [&](const Message& message, const Message&) {
                if (message.messageType == KelvoEnums::MessageStandard)
                    protocol.sendMessage(Message(QStringLiteral("*1*0*21##")));
            });
    QStringList seen;
    connect(&protocol, &Protocol::messageReceived, this,
            [&](const Message& message, const Message& source) {
                seen << message.text + QLatin1Char(' ') + source.text;
            });
    protocol.setConnection(LOCALHOST, gateway.port(), false, KelvoEnums::ConnectionTypeAction,
                           QString());
    protocol.sendMessage(Message(QStringLiteral("*1*1*22##")));

    QTRY_COMPARE(seen.size(), 3);
    // The event still carries *1*1*22## as its source, although the first receiver has already
    // queued *1*0*21##. The new frame is the source only for its own ACK.
    QCOMPARE(seen, QStringList() << QStringLiteral("*#*1## *1*1*22##")
                                 << QStringLiteral("*1*1*21## *1*1*22##")
                                 << QStringLiteral("*#*1## *1*0*21##"));
}

void tst_Protocol::responseTimeoutWithoutReconnectSendsNext()
{
    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    ProtocolSpies spies(&protocol);
    QVERIFY(openOnSilentGateway(&protocol, spies, false));
    // Set after opening. The next tests show 300 ms as 0.3 s in the timeout message.
    protocol.setResponseTimeout(300);
    protocol.sendMessage(Message(QStringLiteral("*1*1*21##")));
    protocol.sendMessage(Message(QStringLiteral("*1*1*22##")));

    // The second frame goes out only after the first one's wait expires, so the timeout moved the
    // queue on.
    QTRY_VERIFY(receivedBy(*m_simulator).contains(QStringLiteral("*1*1*22##")));
    QVERIFY(m_logLines.contains(qMakePair(Logger::Trace, QStringLiteral("Wait for responce TIMEOUT"))));
    QTRY_COMPARE(protocol.status(), KelvoEnums::StatusIdle);
    // A missing acknowledge is only logged: no error, no reconnect.
    QCOMPARE(spies.communicationError.count(), 0);
    QCOMPARE(spies.connectionError.count(), 0);
    QCOMPARE(spies.disconnected.count(), 0);
    QCOMPARE(spies.connected.count(), 1);
    QVERIFY(protocol.isConnected());
}

void tst_Protocol::responseTimeoutWithNothingWaitingCloses()
{
    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    ProtocolSpies spies(&protocol);
    QVERIFY(openOnSilentGateway(&protocol, spies, true));
    protocol.setResponseTimeout(300);
    protocol.sendMessage(Message(QStringLiteral("*1*1*21##")));

    QStringList events;
    connect(&protocol, &Protocol::disconnected, this, [&] { events << QStringLiteral("disconnected"); });
    connect(&protocol, &Protocol::communicationError, this,
            [&](const Error& error) { events << QStringLiteral("error %1").arg(error.errorType()); });

    QTRY_COMPARE(spies.disconnected.count(), 1);
    QCOMPARE(protocol.status(), KelvoEnums::StatusClosed);
    QVERIFY(m_logLines.contains(qMakePair(Logger::Trace, QStringLiteral("Wait for responce TIMEOUT"))));
    // Closed because the gateway went silent: the close is reported with its reason, after it.
    QCOMPARE(events, QStringList() << QStringLiteral("disconnected") << QStringLiteral("error 6"));
    // The generic timeout text, a newline, then the frame and the limit: 300 ms printed as 0.3 s.
    QCOMPARE(errorAt(spies.communicationError).errorMessage(),
             QStringLiteral("The operation timed out!\nNo acknowledge for *1*1*21## within 0.3 s"));
    QCOMPARE(spies.connectionError.count(), 0);
    QCOMPARE(spies.connected.count(), 1);
    // The close reaches the simulator too, and its session ends.
    QTRY_COMPARE(m_simulator->sessionCount(), 0);
}

void tst_Protocol::responseTimeoutWithFramesWaitingReopens()
{
    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    ProtocolSpies spies(&protocol);
    QVERIFY(openOnSilentGateway(&protocol, spies, true));
    protocol.setResponseTimeout(300);
    protocol.sendMessage(Message(QStringLiteral("*1*1*21##")));
    protocol.sendMessage(Message(QStringLiteral("*1*1*22##")));
    protocol.sendMessage(Message(QStringLiteral("*1*1*23##")));

    // The frame that timed out is not repeated; the others follow on a new connection.
    QTRY_COMPARE(receivedBy(*m_simulator, 2),
                 QStringList() << Message::MSG_BEGIN_ACTION_SOCKET << QStringLiteral("*1*1*22##"));
    QTRY_COMPARE(receivedBy(*m_simulator, 3),
                 QStringList() << Message::MSG_BEGIN_ACTION_SOCKET << QStringLiteral("*1*1*23##"));
    QCOMPARE(receivedBy(*m_simulator, 1),
             QStringList() << Message::MSG_BEGIN_ACTION_SOCKET << QStringLiteral("*1*1*21##"));
    QTRY_COMPARE(protocol.status(), KelvoEnums::StatusClosed);
    // Reopening for the waiting frames is routine; only the final close is reported.
    QTRY_COMPARE(spies.communicationError.count(), 1);
    QCOMPARE(errorAt(spies.communicationError).errorType(), Error::ErrorTimeout);
    // Trace: *1*1*21## times out on session 1 while two frames wait, so session 2 sends *1*1*22##.
    // That times out with one frame waiting, so session 3 sends *1*1*23##. Its timeout finds
    // nothing waiting and closes, which is reported once, after three disconnects.
    QCOMPARE(spies.disconnected.count(), 3);
}

void tst_Protocol::framesForSilentGatewayStayBounded()
{
    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    ProtocolSpies spies(&protocol);
    QVERIFY(openOnSilentGateway(&protocol, spies, false));

    // The first frame waits for its acknowledge; a timer keeps sending behind it.
    const int excess = 25;
    // i runs from 0 to CAPACITY + 25, which is CAPACITY + 26 frames. The first is sent and awaits
    // its acknowledge, CAPACITY fill the queue and the remaining 25 are refused with one warning
    // each. The number 10 + i % 90 stays within 10..99.
    for (int i = 0; i <= MessageQueue::CAPACITY + excess; ++i)
        protocol.sendMessage(Message(QStringLiteral("*1*1*%1##").arg(10 + i % 90)));
    // The loop never returns to the event loop, so the first frame is still unacknowledged.
    QCOMPARE(protocol.status(), KelvoEnums::StatusWaitingForServerAck);
    int dropped = 0;
    for (const auto& line : qAsConst(m_logLines)) {
        if (line.first == Logger::Warning
            && line.second.startsWith(QStringLiteral("Outgoing queue full")))
            ++dropped;
    }
    QCOMPARE(dropped, excess);
}

void tst_Protocol::defaultReconnectOptions_data()
{
    QTest::addColumn<KelvoEnums::ConnectionType>("type");
    // -1 means that no reconnect interval is set.
    QTest::addColumn<int>("reconnectInterval");
    QTest::addColumn<bool>("onResponseTimeout");

    QTest::newRow("command") << KelvoEnums::ConnectionTypeAction << -1 << true;
    QTest::newRow("event") << KelvoEnums::ConnectionTypeMonitor << 1000 << false;
    QTest::newRow("notify") << KelvoEnums::ConnectionTypeNotify << -1 << false;
    QTest::newRow("scenario") << KelvoEnums::ConnectionTypeScenario << -1 << false;
}

void tst_Protocol::defaultReconnectOptions()
{
    QFETCH(KelvoEnums::ConnectionType, type);
    QFETCH(int, reconnectInterval);
    QFETCH(bool, onResponseTimeout);

    ScriptedGateway gateway;
    QVERIFY(gateway.listen());
    Protocol protocol(type);
    protocol.setConnection(LOCALHOST, gateway.port(), false, type, QString());
    // The options are applied only when the connection opens, so they are still unset here.
    QCOMPARE(protocol.reconnectInterval(), -1);
    // A first frame opens the connection with the per-type options.
    protocol.sendMessage(Message(QStringLiteral("*1*1*21##")));
    QCOMPARE(protocol.status(), KelvoEnums::StatusWaitingForOpen);
    QCOMPARE(protocol.reconnectInterval(), reconnectInterval);
    QCOMPARE(protocol.reconnectsOnResponseTimeout(), onResponseTimeout);
    // QTRY because writing the type frame needs the event loop. The gateway's silence afterwards
    // holds the handshake where it is.
    QTRY_COMPARE(gateway.received, QStringList{Protocol::connectionTypeFrame(type)});
}

void tst_Protocol::reconnectIntervalDoublesUpToCap()
{
    ScriptedGateway gateway;
    // With no greeting the connection never gets past opening, so the reconnect timer is driven
    // only by the calls below.
    gateway.greeting.clear();
    QVERIFY(gateway.listen());
    Protocol protocol(KelvoEnums::ConnectionTypeMonitor);
    protocol.setConnection(LOCALHOST, gateway.port(), false, KelvoEnums::ConnectionTypeMonitor,
                           QString());
    protocol.open(true, false);
    QCOMPARE(protocol.reconnectInterval(), 1000);

    // Each call doubles the interval: 1000, 2000, 4000, 8000, 16000. The next doubling, 32000, is
    // capped at 30000, and the interval stays there.
    const QList<int> expected{2000, 4000, 8000, 16000, 30000, 30000};
    for (int interval : expected) {
        // Called by name through the meta-object, so onReconnectTimer must be invokable.
        // DirectConnection runs it before invokeMethod returns.
        QVERIFY(QMetaObject::invokeMethod(&protocol, "onReconnectTimer", Qt::DirectConnection));
        QCOMPARE(protocol.reconnectInterval(), interval);
    }
    // Opening again starts over from the base interval.
    protocol.open(true, false);
    QCOMPARE(protocol.reconnectInterval(), 1000);
}

void tst_Protocol::lostEventConnectionReconnectsAtOnce()
{
    ScriptedGateway gateway;
    gateway.replies << ACK;
    QVERIFY(gateway.listen());

    Protocol protocol(KelvoEnums::ConnectionTypeMonitor);
    // Far beyond the wait below: only an immediate reconnect can pass.
    protocol.setReconnectBaseInterval(60000);
    ProtocolSpies spies(&protocol);
    // Read at the moment of disconnect. It is still the base 60000, so losing the connection does
    // not advance the doubling.
    int intervalWhenLost = 0;
    connect(&protocol, &Protocol::disconnected, this,
            [&] { intervalWhenLost = protocol.reconnectInterval(); });
    protocol.setConnection(LOCALHOST, gateway.port(), false, KelvoEnums::ConnectionTypeMonitor,
                           QString());
    protocol.open(true, false);
    QTRY_COMPARE(spies.authenticated.count(), 1);
    QCOMPARE(protocol.status(), KelvoEnums::StatusIdle);

    gateway.dropClients();
    QTRY_COMPARE(spies.disconnected.count(), 1);
    QCOMPARE(intervalWhenLost, 60000);
    // A second authentication within QTRY's few seconds can only come from an immediate attempt.
    QTRY_COMPARE(spies.authenticated.count(), 2);
    QCOMPARE(gateway.connectionCount, 2);
    QCOMPARE(protocol.status(), KelvoEnums::StatusIdle);
    // Frame counts are kept per socket, so the second connection again gets replies[0], the ACK to
    // its type frame.
    QCOMPARE(gateway.received,
             QStringList() << Message::MSG_BEGIN_MONITOR_SOCKET << Message::MSG_BEGIN_MONITOR_SOCKET);
}

void tst_Protocol::failedReconnectStopsReconnecting()
{
    ScriptedGateway gateway;
    gateway.replies << ACK;
    QVERIFY(gateway.listen());
    Protocol protocol(KelvoEnums::ConnectionTypeMonitor);
    ProtocolSpies spies(&protocol);
    protocol.setConnection(LOCALHOST, gateway.port(), false, KelvoEnums::ConnectionTypeMonitor, QString());
    protocol.open(true, false);
    QTRY_COMPARE(spies.authenticated.count(), 1);

    // The gateway goes away: the one immediate attempt is refused and nothing follows.
    gateway.stopListening();
    gateway.dropClients();
    QTRY_COMPARE(spies.connectionError.count(), 1);
    QCOMPARE(errorAt(spies.connectionError).errorType(), Error::ErrorConnectionRefused);
    QCOMPARE(protocol.status(), KelvoEnums::StatusClosed);
    // The options are cleared, so no timer retries later.
    QCOMPARE(protocol.reconnectInterval(), -1);
}

void tst_Protocol::reconfiguringLiveConnectionReportsItsEnd_data()
{
    QTest::addColumn<KelvoEnums::ConnectionType>("type");
    QTest::addColumn<QString>("stage");

    // A live event connection ends and comes back on the new gateway.
    QTest::newRow("authenticated event connection")
        << KelvoEnums::ConnectionTypeMonitor << QStringLiteral("authenticated");
    // A command connection ends: no time-out comes later, nothing reopens.
    QTest::newRow("command waiting for its acknowledge")
        << KelvoEnums::ConnectionTypeAction << QStringLiteral("waiting for acknowledge");
    QTest::newRow("command in its handshake")
        << KelvoEnums::ConnectionTypeAction << QStringLiteral("handshake");
}

void tst_Protocol::reconfiguringLiveConnectionReportsItsEnd()
{
    QFETCH(KelvoEnums::ConnectionType, type);
    QFETCH(QString, stage);

    // Used for the handshake stage: it never greets, so the client stays in StatusWaitingForOpen.
    ScriptedGateway silent;
    silent.greeting.clear();
    QVERIFY(silent.listen());
    // For the acknowledge stage, no command is ever acknowledged, so the client stays in
    // StatusWaitingForServerAck.
    m_simulator->setFaults(GatewaySimulator::FaultNeverAcknowledge);
    GatewaySimulator second;
    QVERIFY(second.listen(QHostAddress::LocalHost, 0));

    Protocol protocol(type);
    protocol.setResponseTimeout(300);
    ProtocolSpies spies(&protocol);
    if (stage == QLatin1String("handshake")) {
        protocol.setConnection(LOCALHOST, silent.port(), false, type, QString());
        protocol.sendMessage(Message(QStringLiteral("*1*1*21##")));
        QTRY_COMPARE(spies.connected.count(), 1);
        QCOMPARE(protocol.status(), KelvoEnums::StatusWaitingForOpen);
    } else {
        protocol.setConnection(LOCALHOST, m_simulator->port(), false, type, QString());
        if (stage == QLatin1String("authenticated")) {
            protocol.open(true, false);
            QTRY_COMPARE(spies.authenticated.count(), 1);
        } else {
            protocol.sendMessage(Message(QStringLiteral("*1*1*21##")));
            QTRY_COMPARE(protocol.status(), KelvoEnums::StatusWaitingForServerAck);
        }
    }

    protocol.setConnection(LOCALHOST, second.port(), false, type, QString());
    // Reconfiguring a live connection ends it at once: disconnected is counted without waiting.
    QCOMPARE(spies.disconnected.count(), 1);
    if (type == KelvoEnums::ConnectionTypeMonitor) {
        QTRY_COMPARE(spies.authenticated.count(), 2);
        QCOMPARE(second.authenticatedSessionCount(GatewaySimulator::SessionEvent), 1);
        QCOMPARE(protocol.status(), KelvoEnums::StatusIdle);
    } else {
        QCOMPARE(protocol.status(), KelvoEnums::StatusClosed);
        // The old link's acknowledge wait is not carried over: nothing is left to fire.
        QVERIFY(!protocol.hasPendingTimer());
        // Gives any queued signal a chance to arrive; none is expected.
        QCoreApplication::processEvents();
        QCOMPARE(spies.communicationError.count(), 0);
        // The command connection is not reopened on the new gateway.
        QCOMPARE(second.sessionCount(), 0);
        QVERIFY(!m_logLines.contains(
            qMakePair(Logger::Trace, QStringLiteral("Wait for responce TIMEOUT"))));
    }
    QCOMPARE(spies.disconnected.count(), 1);
}

void tst_Protocol::readyToCloseAtOnce_data()
{
    QTest::addColumn<int>("waitingPriority");
    QTest::addColumn<bool>("readyAtOnce");

    // -1 queues nothing. Otherwise one frame of that priority waits because the gateway never
    // greets. Only the high priority row holds readyToClose back.
    QTest::newRow("nothing waiting") << -1 << true;
    QTest::newRow("high priority frame waiting") << int(Message::PriorityHigh) << false;
    QTest::newRow("medium priority frame waiting") << int(Message::PriorityMedium) << true;
    QTest::newRow("low priority frame waiting") << int(Message::PriorityLow) << true;
}

void tst_Protocol::readyToCloseAtOnce()
{
    QFETCH(int, waitingPriority);
    QFETCH(bool, readyAtOnce);

    // A gateway that never greets keeps the frame waiting in the queue.
    ScriptedGateway gateway;
    gateway.greeting.clear();
    QVERIFY(gateway.listen());
    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    QSignalSpy readyToClose(&protocol, &Protocol::readyToClose);
    protocol.setConnection(LOCALHOST, gateway.port(), false, KelvoEnums::ConnectionTypeAction,
                           QString());
    if (waitingPriority >= 0)
        protocol.sendMessage(Message(QStringLiteral("*1*1*21##"),
                                     Message::Priority(waitingPriority)));

    protocol.setIsClosing(true);
    // Checked without waiting, so readiness is decided inside setIsClosing itself.
    QCOMPARE(readyToClose.count(), readyAtOnce ? 1 : 0);
}

void tst_Protocol::readyToCloseAfterLastUrgentAcknowledge()
{
    m_simulator->setFaults(GatewaySimulator::FaultDelayAcknowledge);
    m_simulator->setAcknowledgeDelay(50);

    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    ProtocolSpies spies(&protocol);
    protocol.setConnection(LOCALHOST, m_simulator->port(), false,
                           KelvoEnums::ConnectionTypeAction, QString());
    protocol.sendMessage(Message(QStringLiteral("*1*1*21##")));
    protocol.sendMessage(Message(QStringLiteral("*1*1*22##")));
    // The first frame is sent and awaits its acknowledge, and the second is still queued.
    QTRY_COMPARE(protocol.status(), KelvoEnums::StatusWaitingForServerAck);

    protocol.setIsClosing(true);
    // The second frame, sent without a priority, still waits and holds readiness back.
    QCOMPARE(spies.readyToClose.count(), 0);
    // Queued no more while closing.
    protocol.sendMessage(Message(QStringLiteral("*1*1*23##")));

    QTRY_COMPARE(spies.readyToClose.count(), 1);
    // The last urgent frame has just left the queue when the connection is ready.
    QCOMPARE(spies.messageReceived.count(), 1);
    QTRY_COMPARE(spies.messageReceived.count(), 2);
    // The frame offered after setIsClosing never left the client.
    QVERIFY(!receivedBy(*m_simulator).contains(QStringLiteral("*1*1*23##")));
}

void tst_Protocol::readyToCloseWhenConnectionFails()
{
    // Binds a free port and then releases it, leaving a port with no listener, so the connection
    // is refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();

    Protocol protocol(KelvoEnums::ConnectionTypeAction);
    ProtocolSpies spies(&protocol);
    protocol.setConnection(LOCALHOST, port, false, KelvoEnums::ConnectionTypeAction, QString());
    protocol.sendMessage(Message(QStringLiteral("*1*1*21##")));
    // Set while the connection attempt is still pending and the frame is queued.
    protocol.setIsClosing(true);
    QCOMPARE(spies.readyToClose.count(), 0);

    // The urgent frame can no longer be sent: an owner waiting to close must not wait forever.
    QTRY_COMPARE(spies.connectionError.count(), 1);
    QCOMPARE(errorAt(spies.connectionError).errorType(), Error::ErrorConnectionRefused);
    // The failure itself emits readyToClose: it is already counted when connectionError is.
    QCOMPARE(spies.readyToClose.count(), 1);
    QCOMPARE(protocol.status(), KelvoEnums::StatusClosed);
}

// Creates a QCoreApplication, which is enough for sockets and timers, and runs every private slot
// with each of its data rows.
QTEST_GUILESS_MAIN(tst_Protocol)
#include "tst_protocol.moc"
