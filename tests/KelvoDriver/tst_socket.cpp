// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/FrameSplitter.h>
#include <KelvoDriver/Message.h>
#include <KelvoDriver/Socket.h>

#include <Log/Logger.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>
#include <memory>

using Velmar::KelvoDriver::Error;
using Velmar::KelvoDriver::FrameSplitter;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::Message;
using Velmar::KelvoDriver::PhysicalLayer;
using Velmar::KelvoDriver::Socket;
using Velmar::Log::Logger;

using ByteChunks = QList<QByteArray>;

namespace {

QStringList frames(const QSignalSpy& spy)
{
    QStringList result;
    for (const QList<QVariant>& arguments : spy)
        result << arguments.at(0).toString();
    return result;
}

// Reads the Error carried as the first argument of the emission at index; callers check the spy's
// count before calling this.
Error errorOf(const QSignalSpy& spy, int index = 0)
{
    return spy.at(index).at(0).value<Error>();
}

/** An owner of the link as the connection is one: told of frames by a plain call. */
class CallbackReceiver : public PhysicalLayer::FrameReceiver
{
public:
    // Called for every frame passed to frameReceived, so it must be set before the receiver is
    // installed: calling an empty std::function throws std::bad_function_call.
    std::function<void(const QString&)> onFrame;
    void frameReceived(const QString& frame) override { onFrame(frame); }
};

// One captured logger line, kept with its severity so tests can filter by it.
struct LogLine
{
    Logger::Severity severity;
    QString text;
};

} // namespace

/** A link connected to a peer socket of an in-process server on 127.0.0.1. */
class tst_Socket : public QObject
{
    Q_OBJECT

private:
    // Listens on a port the system picks; connectLink starts it on first use and cleanup closes
    // it.
    QTcpServer m_server;
    // The link under test. Some tests reset it from inside its own signals, so code that runs
    // after such a reset checks the link through a QPointer instead.
    std::unique_ptr<Socket> m_link;
    // Server-side end of the connection. It is a QPointer, so it reads null once that socket
    // object is deleted.
    QPointer<QTcpSocket> m_peer;
    // Filled by the line handler installed in init and read through logTexts.
    QList<LogLine> m_log;

    // Opens a link to the local server and waits on both ends: the server must see the pending
    // connection, and the link must emit connected exactly once and report itself connected. It
    // returns false on a listen failure or when either wait times out, so callers wrap it in
    // QVERIFY.
    bool connectLink(KelvoEnums::ConnectionType type = KelvoEnums::ConnectionTypeAction)
    {
        // With no port given, the system chooses a free one. Listening is skipped when the server
        // already listens.
        if (!m_server.isListening() && !m_server.listen(QHostAddress::LocalHost))
            return false;
        m_link.reset(new Socket(QStringLiteral("127.0.0.1"), m_server.serverPort(), type));
        // The spy exists before open, so an early connected emission is still counted.
        QSignalSpy connected(m_link.get(), &PhysicalLayer::connected);
        m_link->open();
        if (!QTest::qWaitFor([&] { return m_server.hasPendingConnections(); }))
            return false;
        m_peer = m_server.nextPendingConnection();
        return QTest::qWaitFor([&] { return connected.count() == 1; }) && m_link->isConnected();
    }

    // Gathers whatever the peer has received until at least size bytes arrived or the wait times
    // out. On timeout it returns the partial bytes, so the caller's comparison is what fails.
    QByteArray readPeer(int size)
    {
        QByteArray bytes;
        (void)QTest::qWaitFor([&] {
            bytes += m_peer->readAll();
            return bytes.size() >= size;
        });
        return bytes;
    }

    // Texts of captured log lines of one severity, in the order they were logged.
    QStringList logTexts(Logger::Severity severity) const
    {
        QStringList texts;
        for (const LogLine& line : m_log) {
            if (line.severity == severity)
                texts << line.text;
        }
        return texts;
    }

private slots:
    // Runs before each test function and each data row: it empties the log and routes every logger
    // line into m_log.
    void init()
    {
        m_log.clear();
        Logger::setLineHandler([this](Logger::Severity severity, const QString& text) {
            m_log.append({severity, text});
        });
    }

    // Runs after each test. The handler is cleared first, so lines logged while the link and peer
    // are torn down do not reach a handler bound to this object. Deleting a null m_peer does
    // nothing.
    void cleanup()
    {
        Logger::setLineHandler(nullptr);
        m_link.reset();
        delete m_peer;
        m_server.close();
    }

    // create must return a Socket with no parent that carries the given host, port and type, and
    // is closed and idle. The address is never contacted because open is not called.
    void factoryMakesAnUnownedClosedLink()
    {
        std::unique_ptr<PhysicalLayer> link(
            Socket::create(QStringLiteral("192.0.2.1"), 20000, KelvoEnums::ConnectionTypeMonitor));
        auto socket = qobject_cast<Socket*>(link.get());
        QVERIFY(socket);
        QCOMPARE(link->parent(), nullptr);
        QCOMPARE(socket->host(), QStringLiteral("192.0.2.1"));
        QCOMPARE(socket->port(), quint16(20000));
        QCOMPARE(link->connectionType(), KelvoEnums::ConnectionTypeMonitor);
        QCOMPARE(link->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!link->isConnected());
        QVERIFY(!link->isBusy());
    }

    // framesAfter and bufferedAfter hold one entry per chunk: the frame count and the waiting byte
    // count expected after that chunk is read.
    void receive_data()
    {
        QTest::addColumn<ByteChunks>("chunks");
        // After each chunk: the received frames so far and the characters still waiting.
        QTest::addColumn<QList<int>>("framesAfter");
        QTest::addColumn<QList<int>>("bufferedAfter");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("two frames in one read")
            << ByteChunks{"*1*1*21##*1*0*21##"} << QList<int>{2} << QList<int>{0}
            << QStringList{"*1*1*21##", "*1*0*21##"};
        // "*1*1*2" holds no terminator, so 0 frames arrive and 6 bytes wait. "1##" completes the
        // frame and leaves 0.
        QTest::newRow("frame split across reads")
            << ByteChunks{"*1*1*2", "1##"} << QList<int>{0, 1} << QList<int>{6, 0}
            << QStringList{"*1*1*21##"};
        // The first read ends one frame and starts another. That start, "*#", waits as 2 bytes
        // until "*0##" completes it.
        QTest::newRow("rest waits for the next read")
            << ByteChunks{"*#*1##*#", "*0##"} << QList<int>{1, 2} << QList<int>{2, 0}
            << QStringList{"*#*1##", "*#*0##"};
        // The two bytes of one UTF-8 character arrive in different reads. After the first read 5
        // bytes wait (four ASCII bytes and the lead byte), and the frame decodes whole once the
        // second byte arrives.
        QTest::newRow("character split across reads")
            << ByteChunks{"*13*\xc3", "\xa9*1##"} << QList<int>{0, 1} << QList<int>{5, 0}
            << QStringList{QString::fromUtf8("*13*\xc3\xa9*1##")};
        // The explicit length of 12 keeps the embedded zero byte inside the array. The test
        // expects 0xff to decode as U+FFFD and the zero byte to be dropped, so "*2", zero, "*3##"
        // arrives as "*2*3##".
        QTest::newRow("invalid byte and zero byte")
            << ByteChunks{QByteArray("*1\xff##*2\0*3##", 12)} << QList<int>{2} << QList<int>{0}
            << QStringList{QStringLiteral("*1\uFFFD##"), "*2*3##"};
    }

    void receive()
    {
        QFETCH(ByteChunks, chunks);
        QFETCH(QList<int>, framesAfter);
        QFETCH(QList<int>, bufferedAfter);
        QFETCH(QStringList, expected);

        QVERIFY(connectLink());
        QSignalSpy received(m_link.get(), &PhysicalLayer::messageReceived);
        // Both counts are awaited after every write, so the buffer is checked at each step and not
        // only at the end.
        for (int i = 0; i < chunks.size(); ++i) {
            m_peer->write(chunks.at(i));
            QTRY_COMPARE(received.count(), framesAfter.at(i));
            QTRY_COMPARE(m_link->bufferedSize(), bufferedAfter.at(i));
        }
        QCOMPARE(frames(received), expected);
    }

    void sendWritesLatin1UpToZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("frame") << QStringLiteral("*1*1*21##") << QByteArray("*1*1*21##");
        // é fits in Latin-1 and is expected on the wire as the single byte 0xe9, not as two UTF-8
        // bytes.
        QTest::newRow("latin-1") << QStringLiteral("*#13**\u00e9##") << QByteArray("*#13**\xe9##");
        // QStringLiteral keeps the embedded zero character, and everything after it is expected to
        // stay off the wire.
        QTest::newRow("after zero") << QStringLiteral("*1*1*21##\0*1*0*21##")
                                    << QByteArray("*1*1*21##");
    }

    void sendWritesLatin1UpToZero()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, wire);

        QVERIFY(connectLink());
        Message message;
        message.text = text;
        QVERIFY(m_link->send(message));
        // A marker frame shows where the first one ended on the wire.
        QVERIFY(m_link->send(Message(QStringLiteral("*#*1##"), Message::PriorityHigh)));
        // Waits for the expected bytes plus the six marker bytes. Comparing every byte proves
        // nothing was written between the first frame and the marker.
        QCOMPARE(readPeer(wire.size() + 6), wire + "*#*1##");
    }

    void sendKeepsPartialFrame()
    {
        // A gateway frame arrives in two segments and a keep-alive leaves in between.
        QVERIFY(connectLink());
        QSignalSpy received(m_link.get(), &PhysicalLayer::messageReceived);
        m_peer->write("*1*1*2");
        QTRY_COMPARE(m_link->bufferedSize(), 6);

        QVERIFY(m_link->send(Message(QStringLiteral("*#*1##"), Message::PriorityHigh)));
        // Checked right after send returns: sending must leave the six received bytes waiting in
        // the buffer.
        QCOMPARE(m_link->bufferedSize(), 6);
        QCOMPARE(readPeer(6), QByteArray("*#*1##"));

        // The first three bytes complete the held frame and the rest is a second whole frame, so
        // exactly two frames are expected, in this order.
        m_peer->write("1##*#*1##");
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(frames(received), (QStringList{"*1*1*21##", "*#*1##"}));
    }

    void sendWhileReceivingKeepsCompleteFrames()
    {
        QVERIFY(connectLink());
        QSignalSpy received(m_link.get(), &PhysicalLayer::messageReceived);
        // Sends from inside the handler of the first frame, while the other two frames of the same
        // read still wait to be delivered.
        connect(m_link.get(), &PhysicalLayer::messageReceived, this, [this](const QString& frame) {
            if (frame == QLatin1String("*#*1##"))
                m_link->send(Message(QStringLiteral("*99*0##"), Message::PriorityHigh));
        });
        m_peer->write("*#*1##*1*1*21##*1*0*21##");
        QTRY_COMPARE(received.count(), 3);
        QCOMPARE(frames(received), (QStringList{"*#*1##", "*1*1*21##", "*1*0*21##"}));
    }

    void closeWhileReceivingStopsDelivery()
    {
        QVERIFY(connectLink());
        QSignalSpy received(m_link.get(), &PhysicalLayer::messageReceived);
        QSignalSpy disconnected(m_link.get(), &PhysicalLayer::disconnected);
        // Closes from the first messageReceived. The test expects the second complete frame and
        // the partial "*2" never to be delivered, disconnected to be emitted once and the buffer
        // to be emptied.
        connect(m_link.get(), &PhysicalLayer::messageReceived, m_link.get(), &PhysicalLayer::close);
        m_peer->write("*1*1*21##*1*0*21##*2");
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(disconnected.count(), 1);
        QCOMPARE(m_link->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(m_link->bufferedSize(), 0);
        // Waits until the peer sees the close, which gives any further delivery time to happen
        // before the count is checked again.
        QVERIFY(QTest::qWaitFor([&] { return !m_peer || m_peer->state() != QAbstractSocket::ConnectedState; }));
        QCOMPARE(received.count(), 1);
    }

    // Each row names what the frame receiver does with the first frame it hears.
    void frameReceiverHearsFramesBeforeTheSignal_data()
    {
        QTest::addColumn<QString>("reaction");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("none") << "none"
                              << QStringList{"receiver *1*1*21##", "signal *1*1*21##",
                                             "receiver *1*0*21##", "signal *1*0*21##"};
        // Ending the link from the call ends the delivery there, the signal included.
        QTest::newRow("close") << "close" << QStringList{"receiver *1*1*21##"};
        QTest::newRow("delete") << "delete" << QStringList{"receiver *1*1*21##"};
    }

    void frameReceiverHearsFramesBeforeTheSignal()
    {
        QFETCH(QString, reaction);
        QVERIFY(connectLink());
        // This QPointer reveals whether the "delete" reaction, which resets m_link, really
        // destroyed the link.
        const QPointer<Socket> link(m_link.get());
        QStringList heard;
        // The receiver is a local object, while the link may live until cleanup, so the end of the
        // test removes the receiver from a surviving link.
        CallbackReceiver receiver;
        receiver.onFrame = [&](const QString& frame) {
            heard << QStringLiteral("receiver ") + frame;
            if (reaction == QLatin1String("close"))
                m_link->close();
            else if (reaction == QLatin1String("delete"))
                m_link.reset();
        };
        m_link->setFrameReceiver(&receiver);
        // The link is the context object, so this connection goes away together with the link.
        connect(link, &PhysicalLayer::messageReceived, link,
                [&](const QString& frame) { heard << QStringLiteral("signal ") + frame; });
        m_peer->write("*1*1*21##*1*0*21##");
        QTRY_VERIFY(!heard.isEmpty());
        // Each reaction has its own sign that delivery is over: four heard entries, the peer
        // reaching the closed state, or the link being gone.
        if (reaction == QLatin1String("none"))
            QTRY_COMPARE(heard.size(), 4);
        else if (reaction == QLatin1String("close"))
            QTRY_COMPARE(m_peer->state(), QAbstractSocket::UnconnectedState);
        else
            QVERIFY(!link);
        QTEST(heard, "heard");
        if (link)
            link->setFrameReceiver(nullptr);
    }

    void signalReachesReceiversAfterOthersLeft_data()
    {
        QTest::addColumn<QString>("leaving");
        QTest::newRow("one connection") << "one connection";
        QTest::newRow("every signal at once") << "every signal";
        QTest::newRow("receiver deleted") << "receiver deleted";
    }

    void signalReachesReceiversAfterOthersLeft()
    {
        // The link skips the signal while nobody listens: receivers that stay
        // after others left, and receivers that come later, still hear every frame.
        QFETCH(QString, leaving);
        QVERIFY(connectLink());
        QSignalSpy staying(m_link.get(), &PhysicalLayer::messageReceived);
        // The receiver holds two connections to messageReceived. Each row removes one of them,
        // both of them, or all of them by deleting the receiver.
        auto receiver = std::make_unique<QObject>();
        const auto connection = connect(m_link.get(), &PhysicalLayer::messageReceived,
                                        receiver.get(), [] {});
        connect(m_link.get(), &PhysicalLayer::messageReceived, receiver.get(), [] {});
        if (leaving == QLatin1String("one connection"))
            QVERIFY(disconnect(connection));
        else if (leaving == QLatin1String("every signal"))
            QVERIFY(m_link->disconnect(receiver.get()));
        else
            receiver.reset();
        // A spy added after the removal checks that receivers connecting later are also reached.
        QSignalSpy coming(m_link.get(), &PhysicalLayer::messageReceived);
        m_peer->write("*1*1*21##*1*0*21##");
        QTRY_COMPARE(staying.count(), 2);
        // The QTRY on staying has already waited for delivery, so coming is checked directly.
        QCOMPARE(coming.count(), 2);
    }

    // Each row is named after the signal whose slot deletes the link.
    void deleteLinkFromReceiver_data()
    {
        QTest::addColumn<QString>("signal");
        for (const char* signal :
             {"connected", "messageReceived", "disconnected", "communicationError",
              "connectionError"})
            QTest::newRow(signal) << QString::fromLatin1(signal);
    }

    void deleteLinkFromReceiver()
    {
        // An owner that reconfigures its connection deletes the link from inside its signals.
        QFETCH(QString, signal);
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        const quint16 port = m_server.serverPort();
        // Closing the server before open makes the connection attempt fail, so connectionError is
        // the signal that fires.
        if (signal == QLatin1String("connectionError"))
            m_server.close();
        m_link.reset(new Socket(QStringLiteral("127.0.0.1"), port,
                                KelvoEnums::ConnectionTypeAction));
        const QPointer<Socket> link(m_link.get());
        // Runs inside the link's own signal emission. The test expects the process to survive the
        // link deleting itself there.
        const auto deleteLink = [this] { m_link.reset(); };
        if (signal == QLatin1String("connected"))
            connect(link, &PhysicalLayer::connected, this, deleteLink);
        else if (signal == QLatin1String("messageReceived"))
            connect(link, &PhysicalLayer::messageReceived, this, deleteLink);
        else if (signal == QLatin1String("disconnected"))
            connect(link, &PhysicalLayer::disconnected, this, deleteLink);
        else if (signal == QLatin1String("communicationError"))
            connect(link, &PhysicalLayer::communicationError, this, deleteLink);
        else
            connect(link, &PhysicalLayer::connectionError, this, deleteLink);

        link->open();
        if (signal == QLatin1String("connectionError")) {
            // This row never gets a peer, so the link being gone is the whole check.
            QTRY_VERIFY(!link);
            return;
        }
        QTRY_VERIFY(m_server.hasPendingConnections());
        m_peer = m_server.nextPendingConnection();
        // Waits until the link reports connected, so the frames reach a connected link.
        if (signal == QLatin1String("messageReceived"))
            QTRY_VERIFY(link && link->isConnected());
        if (signal == QLatin1String("messageReceived"))
            m_peer->write("*1*1*21##*1*0*21##");
        else if (signal != QLatin1String("connected"))
            m_peer->close();
        QTRY_VERIFY(!link);
        // Once the link is deleted its end of the connection goes away, and a peer that still
        // exists must reach UnconnectedState.
        if (m_peer)
            QTRY_COMPARE(m_peer->state(), QAbstractSocket::UnconnectedState);
    }

    void trafficLog_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("priority");
        QTest::addColumn<QString>("sentLine");
        QTest::addColumn<QString>("receivedLine");
        // Expected trace lines: the host padded to a fixed width, a tag for the connection type,
        // and for sent frames a queue number taken from the priority (high Q1, medium Q2, low Q3).
        QTest::newRow("action, high")
            << int(KelvoEnums::ConnectionTypeAction) << int(Message::PriorityHigh)
            << "127.0.0.1      -ACT Sent Q1:   *1*1*21##"
            << "127.0.0.1      -ACT Received:  *#*1##";
        QTest::newRow("monitor, medium")
            << int(KelvoEnums::ConnectionTypeMonitor) << int(Message::PriorityMedium)
            << "127.0.0.1      -MON Sent Q2:   *1*1*21##"
            << "127.0.0.1      -MON Received:  *#*1##";
        QTest::newRow("notify, low")
            << int(KelvoEnums::ConnectionTypeNotify) << int(Message::PriorityLow)
            << "127.0.0.1      -NTY Sent Q3:   *1*1*21##"
            << "127.0.0.1      -NTY Received:  *#*1##";
        // An unknown priority (7) is expected to log as Q1, and the scenario tag "SS" is padded to
        // the same width as the others.
        QTest::newRow("scenario, unknown priority")
            << int(KelvoEnums::ConnectionTypeScenario) << 7
            << "127.0.0.1      -SS  Sent Q1:   *1*1*21##"
            << "127.0.0.1      -SS  Received:  *#*1##";
        // An unknown type (9) is expected to log with the ACT tag.
        QTest::newRow("unknown type") << 9 << int(Message::PriorityLow)
                                      << "127.0.0.1      -ACT Sent Q3:   *1*1*21##"
                                      << "127.0.0.1      -ACT Received:  *#*1##";
    }

    void trafficLog()
    {
        QFETCH(int, type);
        QFETCH(int, priority);
        QFETCH(QString, sentLine);
        QFETCH(QString, receivedLine);

        // The table holds ints that are cast back to the enums here, so out-of-range values reach
        // the link unchanged.
        QVERIFY(connectLink(KelvoEnums::ConnectionType(type)));
        Message message;
        message.text = QStringLiteral("*1*1*21##");
        message.priority = Message::Priority(priority);
        QVERIFY(m_link->send(message));
        // The spy is created after send, so only the one incoming frame is awaited. The trace log
        // must then hold exactly the sent line followed by the received line.
        QSignalSpy received(m_link.get(), &PhysicalLayer::messageReceived);
        m_peer->write("*#*1##");
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(logTexts(Logger::Trace), (QStringList{sentLine, receivedLine}));
    }

    void trafficLogKeepsOneFramePerLine()
    {
        // Line breaks between frames, and escape sequences in one, stay inside the line.
        QVERIFY(connectLink());
        QSignalSpy received(m_link.get(), &PhysicalLayer::messageReceived);
        // The "\r\n" after the first terminator becomes the start of the second frame. The
        // expected log shows the control bytes written as \x0d\x0a and \x1b, so no raw line break
        // or escape byte reaches the log.
        m_peer->write("*1*1*21##\r\n*1*\x1b[2J0*21##");
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(logTexts(Logger::Trace),
                 (QStringList{"127.0.0.1      -ACT Received:  *1*1*21##",
                              "127.0.0.1      -ACT Received:  \\x0d\\x0a*1*\\x1b[2J0*21##"}));
    }

    void refusedConnectionIsConnectionError()
    {
        // A port that was just free: nobody listens there any more.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        const quint16 port = m_server.serverPort();
        m_server.close();

        // A local link, destroyed when the function returns, so cleanup has nothing to reset.
        Socket link(QStringLiteral("127.0.0.1"), port, KelvoEnums::ConnectionTypeAction);
        QSignalSpy connectionError(&link, &PhysicalLayer::connectionError);
        QSignalSpy communicationError(&link, &PhysicalLayer::communicationError);
        QSignalSpy disconnected(&link, &PhysicalLayer::disconnected);
        link.open();
        QTRY_COMPARE(connectionError.count(), 1);
        // The link never connected, so the test expects only connectionError, with neither
        // communicationError nor disconnected.
        QCOMPARE(errorOf(connectionError).errorType(), Error::ErrorConnectionRefused);
        QCOMPARE(errorOf(connectionError).errorMessage(), QStringLiteral("Connection was refused!"));
        QCOMPARE(communicationError.count(), 0);
        QCOMPARE(disconnected.count(), 0);
        QCOMPARE(link.state(), QAbstractSocket::UnconnectedState);
    }

    void closedLinkIsCommunicationError()
    {
        QVERIFY(connectLink());
        QSignalSpy connectionError(m_link.get(), &PhysicalLayer::connectionError);
        QSignalSpy communicationError(m_link.get(), &PhysicalLayer::communicationError);
        QSignalSpy disconnected(m_link.get(), &PhysicalLayer::disconnected);
        // A partial frame held in the buffer lets the test check that the remote close discards
        // it.
        m_peer->write("*1*1*2");
        QTRY_COMPARE(m_link->bufferedSize(), 6);

        m_peer->close();
        QTRY_COMPARE(communicationError.count(), 1);
        // A close by the peer after connecting counts as a communication error with disconnected,
        // not as a connection error.
        QCOMPARE(errorOf(communicationError).errorType(), Error::ErrorRemoteHostClosed);
        QCOMPARE(errorOf(communicationError).errorMessage(),
                 QStringLiteral("Connection was closed!"));
        QCOMPARE(disconnected.count(), 1);
        QCOMPARE(connectionError.count(), 0);
        QCOMPARE(m_link->bufferedSize(), 0);
        QVERIFY(!m_link->isConnected());
    }

    void reopenAfterClose()
    {
        QVERIFY(connectLink());
        // The spies are created after connectLink, so they count only the reconnection.
        QSignalSpy connected(m_link.get(), &PhysicalLayer::connected);
        QSignalSpy received(m_link.get(), &PhysicalLayer::messageReceived);
        m_link->close();
        QCOMPARE(m_link->state(), QAbstractSocket::UnconnectedState);

        m_link->open();
        QTRY_VERIFY(m_server.hasPendingConnections());
        // Held in a unique_ptr so the second peer is deleted at the end. m_peer still refers to
        // the first one.
        std::unique_ptr<QTcpSocket> peer(m_server.nextPendingConnection());
        QTRY_COMPARE(connected.count(), 1);
        peer->write("*#*1##");
        QTRY_COMPARE(received.count(), 1);
    }

    void unterminatedFloodStaysBounded()
    {
        QVERIFY(connectLink());
        QSignalSpy received(m_link.get(), &PhysicalLayer::messageReceived);
        m_peer->write("*1*1*21##");
        QTRY_COMPARE(received.count(), 1);

        // 64 pieces of 64 KiB send 4 MiB without any terminator.
        const QByteArray piece(64 * 1024, 'x');
        for (int i = 0; i < 64; ++i) {
            m_peer->write(piece);
            // Waits until the peer has flushed each piece, with the event loop running so the link
            // reads it, before checking the bound.
            QTRY_COMPARE(m_peer->bytesToWrite(), qint64(0));
            QVERIFY2(m_link->bufferedSize() <= FrameSplitter::MAX_BUFFERED_SIZE,
                     qPrintable(QString::number(m_link->bufferedSize())));
        }
        // The leading "##" closes the oversized run. The test expects that run not to be delivered
        // and the two whole frames after it to arrive.
        m_peer->write("##*1*0*21##*#*1##");
        QTRY_COMPARE(received.count(), 3);
        QCOMPARE(frames(received), (QStringList{"*1*1*21##", "*1*0*21##", "*#*1##"}));
        // The flood must neither close the link nor log more than one warning, and that warning
        // carries the host and type prefix.
        QVERIFY(m_link->isConnected());
        QCOMPARE(logTexts(Logger::Warning).size(), 1);
        QVERIFY(logTexts(Logger::Warning).at(0).startsWith(QStringLiteral("127.0.0.1      -ACT")));
    }
};

QTEST_GUILESS_MAIN(tst_Socket)
#include "tst_socket.moc"
