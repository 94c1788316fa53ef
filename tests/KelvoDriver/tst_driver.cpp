// SPDX-License-Identifier: BSD-3-Clause
#include "common/ClosedPort.h"

#include <KelvoDriver/Driver.h>
#include <KelvoDriver/Error.h>
#include <KelvoDriver/KelvoEnums.h>
#include <KelvoDriver/Listener.h>
#include <KelvoDriver/Message.h>

#include <Simulator/GatewaySimulator.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using Velmar::KelvoDriver::Driver;
using Velmar::KelvoDriver::Error;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::Listener;
using Velmar::KelvoDriver::Message;
using Velmar::Simulator::GatewaySimulator;

namespace {

// Runs a Driver against a GatewaySimulator listening on a local port and checks the order of lines
// that RecordingListener instances write into one shared log: connection, authentication, answers,
// events and errors, each marked command or event by the monitor flag. Before every test, init
// builds a fresh simulator and clears the log, and cleanup destroys the simulator, so no sessions,
// faults or frames carry over between tests. Faults set on the simulator make it refuse, drop,
// delay or ignore frames, and receivedBy reads back what the simulator actually got. The last
// group of tests follows the readyToClose signal once setIsClosing(true) is called.
const QString ACK = QStringLiteral("*#*1##");
const QString LOCALHOST = QStringLiteral("127.0.0.1");

/**
 * Writes every callback as one line into a log that several listeners may
 * share, e.g. "A command connected" or "A event message *1*1*21## source *#*1##".
 */
class RecordingListener : public Listener
{
public:
    // The log is held by pointer and not owned, so it must outlive the listener; every test passes
    // its own m_log, which the fixture keeps alive for the whole test.
    RecordingListener(const QString& name, QStringList* log)
        : m_name(name)
        , m_log(log)
    {
    }

    // Runs after messageReceived has already written its line, so a hook that unregisters another
    // listener sees the current message logged by this listener first.
    std::function<void()> onMessage;
    /** Called after every callback is recorded, with its record ("event disconnected"). */
    std::function<void(const QString& what)> after;
    // Set by record before the log line is written, so it names the driver of the most recent
    // callback; it stays null until the first callback arrives.
    const Driver* lastDriver = nullptr;

    void connected(const Driver* driver, bool monitor) override
    {
        record(driver, monitor, QStringLiteral("connected"));
    }
    void authenticated(const Driver* driver, bool monitor) override
    {
        record(driver, monitor, QStringLiteral("authenticated"));
    }
    void disconnected(const Driver* driver, bool monitor) override
    {
        record(driver, monitor, QStringLiteral("disconnected"));
    }
    void messageReceived(const Driver* driver, const Message& message, const Message& source,
                         bool monitor) override
    {
        // A message with no source, such as an event pushed by the gateway, is logged as "(none)"
        // so tests can tell it apart from an answer to a sent frame; for example, ACK answering
        // "*1*1*21##" gives "message *#*1## source *1*1*21##".
        record(driver, monitor,
               QStringLiteral("message %1 source %2")
                   .arg(message.text, source.empty ? QStringLiteral("(none)") : source.text));
        if (onMessage)
            onMessage();
    }
    void communicationError(const Driver* driver, bool monitor, const Error& error) override
    {
        // Only errorType() goes into the line, so expected lines carry the bare number, such as
        // "communication error 2".
        record(driver, monitor, QStringLiteral("communication error %1").arg(error.errorType()));
    }
    void connectionError(const Driver* driver, bool monitor, const Error& error) override
    {
        record(driver, monitor, QStringLiteral("connection error %1").arg(error.errorType()));
    }

private:
    // Builds "event ..." or "command ..." from the monitor flag and puts the listener name only
    // into the shared log line; after receives the unprefixed text, so a hook compares against
    // "event disconnected" whatever the listener is called.
    void record(const Driver* driver, bool monitor, const QString& what)
    {
        lastDriver = driver;
        const QString event = QStringLiteral("%1 %2")
                                  .arg(monitor ? QStringLiteral("event") : QStringLiteral("command"),
                                       what);
        *m_log << m_name + QLatin1Char(' ') + event;
        // The hook runs last, once the line is already in the log; listenerDeletesDriver relies on
        // this when it expects the deleting callback to be the final log entry.
        if (after)
            after(event);
    }

    QString m_name;
    // Not owned and never checked for null, so a listener must always be given a real log.
    QStringList* m_log;
};

/** The frames a simulator received on sessions of one type. */
QStringList receivedBy(const GatewaySimulator& simulator, GatewaySimulator::SessionType type)
{
    // Only frames that arrived at the simulator on sessions of the given type are kept, in the
    // order they arrived.
    QStringList frames;
    // A fresh copy is taken on every call, so QTRY_ loops that call receivedBy repeatedly see
    // frames that arrived in the meantime.
    const QList<GatewaySimulator::FrameLogEntry> log = simulator.frameLog();
    for (const GatewaySimulator::FrameLogEntry& entry : log) {
        if (entry.direction == GatewaySimulator::Received && entry.sessionType == type)
            frames << entry.text;
    }
    return frames;
}

using TestCommon::closedPort;

} // namespace

// QTest runs each private slot as a test, calling init before it and cleanup after it; a slot
// ending in _data feeds the test of the same name one row at a time.
class tst_Driver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandEventsReachEachListenerOnceInOrder();
    void listenerUnregisteredDuringCallbackIsNotCalled();
    void frameBeforeConfigurationIsDropped();
    void eventsCarryTheMonitorFlag();
    void keepAliveAfterSilence();
    void eventConnectionErrorClosesIt_data();
    void eventConnectionErrorClosesIt();
    void lostEventConnectionReconnectsAtOnce();
    void closingEventConnectionDoesNotReconnect();
    void closingFromDisconnectCancelsReconnect();
    void listenerDeletesDriver_data();
    void listenerDeletesDriver();
    void commandClosedForMissingAcknowledgeSaysWhy_data();
    void commandClosedForMissingAcknowledgeSaysWhy();

    void readyToCloseBeforeSetIsClosingReturns();
    void readyToCloseAfterUrgentAcknowledge();
    void readyToCloseWhenGatewayIsUnreachable();
    void closingCanBeCancelled();

private:
    // Rebuilt in init for every test, so faults and frame logs from one test never reach the next.
    std::unique_ptr<GatewaySimulator> m_simulator;
    // Shared by all listeners of a test, so its order shows the order in which callbacks reached
    // the listeners.
    QStringList m_log;
};

void tst_Driver::init()
{
    m_simulator.reset(new GatewaySimulator);
    // Port 0 lets the system pick any free port, which the tests read back through port(); if
    // listening fails, the test is aborted with the simulator's reason.
    QVERIFY2(m_simulator->listen(QHostAddress::LocalHost, 0),
             qPrintable(m_simulator->errorString()));
    m_log.clear();
}

void tst_Driver::cleanup()
{
    // Destroying the simulator closes any sessions a test's driver left open before the next init
    // runs.
    m_simulator.reset();
}

void tst_Driver::commandEventsReachEachListenerOnceInOrder()
{
    Driver driver;
    RecordingListener first(QStringLiteral("A"), &m_log);
    RecordingListener second(QStringLiteral("B"), &m_log);
    RecordingListener removed(QStringLiteral("C"), &m_log);
    // A and C are each registered twice, then C is removed once; the expected log holds exactly
    // one line per callback for A and then B, so repeated registration adds no second call and
    // keeps the first registration's order, and a single unregister removes C completely.
    driver.registerListener(&first);
    driver.registerListener(&removed);
    driver.registerListener(&second);
    driver.registerListener(&first);
    driver.registerListener(&removed);
    driver.unregisterListener(&removed);

    driver.setActionConnection(LOCALHOST, m_simulator->port(), false, QString(),
                               KelvoEnums::ConnectionTypeAction);
    driver.sendMessage(Message(QStringLiteral("*1*1*21##")));
    // Six lines means three callbacks (connected, authenticated, answer) for each of the two
    // remaining listeners; QTRY_ spins the event loop until they arrive or the time-out runs out.
    QTRY_COMPARE(m_log.size(), 6);
    const QStringList expected{
        QStringLiteral("A command connected"), QStringLiteral("B command connected"),
        QStringLiteral("A command authenticated"), QStringLiteral("B command authenticated"),
        QStringLiteral("A command message *#*1## source *1*1*21##"),
        QStringLiteral("B command message *#*1## source *1*1*21##")};
    QCOMPARE(m_log, expected);
    QCOMPARE(first.lastDriver, &driver);
    // After the answer the command connection goes back to idle, while the event connection, never
    // opened here, stays closed.
    QCOMPARE(driver.actionConnectionStatus(), KelvoEnums::StatusIdle);
    QCOMPARE(driver.monitorConnectionStatus(), KelvoEnums::StatusClosed);
}

void tst_Driver::listenerUnregisteredDuringCallbackIsNotCalled()
{
    Driver driver;
    RecordingListener first(QStringLiteral("A"), &m_log);
    // Held by unique_ptr so the hook can destroy it in the middle of a callback; after reset the
    // driver must not reach B through its stored pointer.
    std::unique_ptr<RecordingListener> second(new RecordingListener(QStringLiteral("B"), &m_log));
    driver.registerListener(&first);
    driver.registerListener(second.get());
    // The first listener's reaction removes and destroys the second one.
    first.onMessage = [&] {
        driver.unregisterListener(second.get());
        second.reset();
    };

    driver.setActionConnection(LOCALHOST, m_simulator->port(), false, QString(),
                               KelvoEnums::ConnectionTypeAction);
    driver.sendMessage(Message(QStringLiteral("*1*1*21##")));
    QTRY_VERIFY(m_log.contains(QStringLiteral("A command message *#*1## source *1*1*21##")));
    // B was registered after A, so its message callback would come after A's hook had already
    // unregistered and destroyed it.
    QVERIFY(!m_log.contains(QStringLiteral("B command message *#*1## source *1*1*21##")));
    // Confirms that the hook really ran and destroyed B.
    QVERIFY(!second);
}

void tst_Driver::frameBeforeConfigurationIsDropped()
{
    Driver driver;
    RecordingListener listener(QStringLiteral("A"), &m_log);
    driver.registerListener(&listener);
    // Sent before any connection is configured: the driver stays uninitialized and closed, and the
    // frame is dropped rather than queued, as the received frames checked below show.
    driver.sendMessage(Message(QStringLiteral("*1*1*21##")));
    QVERIFY(!driver.isInitialized());
    QCOMPARE(driver.actionConnectionStatus(), KelvoEnums::StatusClosed);

    driver.setActionConnection(LOCALHOST, m_simulator->port(), false, QString(),
                               KelvoEnums::ConnectionTypeAction);
    QVERIFY(driver.isInitialized());
    driver.sendMessage(Message(QStringLiteral("*1*0*22##")));
    QTRY_VERIFY(m_log.contains(QStringLiteral("A command message *#*1## source *1*0*22##")));
    // Only the action-socket opening frame and the second command reach the simulator;
    // "*1*1*21##", sent before configuration, never appears.
    QCOMPARE(receivedBy(*m_simulator, GatewaySimulator::SessionCommand),
             QStringList() << Message::MSG_BEGIN_ACTION_SOCKET << QStringLiteral("*1*0*22##"));
}

void tst_Driver::eventsCarryTheMonitorFlag()
{
    Driver driver;
    RecordingListener listener(QStringLiteral("A"), &m_log);
    driver.registerListener(&listener);
    driver.setTcpConnection(LOCALHOST, m_simulator->port(), false, QString());
    // Setting the connection alone does not open the event session; openMonitorConnection below
    // opens it.
    QVERIFY(!driver.isMonitorConnected());
    // Uses the driver's own defaults for the monitor connection type instead of fixed flags.
    driver.openMonitorConnection(
        Driver::defaultReconnectsAutomatically(KelvoEnums::ConnectionTypeMonitor),
        Driver::defaultReconnectsOnResponseTimeout(KelvoEnums::ConnectionTypeMonitor));
    QTRY_VERIFY(m_log.contains(QStringLiteral("A event authenticated")));
    QVERIFY(driver.isMonitorConnected());
    QVERIFY(driver.isKeepAliveActive());

    // With the default keep-alive interval no frame has gone out on the event connection yet, so
    // this pushed event is logged with source "(none)".
    m_simulator->pushEvent(QStringLiteral("*2*1*31##"));
    QTRY_VERIFY(m_log.contains(QStringLiteral("A event message *2*1*31## source (none)")));

    // A command reported by the gateway reaches the listeners twice: answer and event.
    driver.sendMessage(Message(QStringLiteral("*1*1*21##")));
    QTRY_VERIFY(m_log.contains(QStringLiteral("A event message *1*1*21## source (none)")));
    QTRY_VERIFY(m_log.contains(QStringLiteral("A command message *#*1## source *1*1*21##")));
    // No error line at all, from either session.
    QCOMPARE(m_log.filter(QStringLiteral("error")), QStringList());
}

void tst_Driver::keepAliveAfterSilence()
{
    Driver driver;
    // The default is checked before the interval is lowered to 100, so that keep-alives go out
    // well inside the QTRY_ time-out.
    QCOMPARE(driver.keepAliveInterval(), 100000);
    driver.setKeepAliveInterval(100);
    RecordingListener listener(QStringLiteral("A"), &m_log);
    driver.registerListener(&listener);
    driver.setMonitorConnection(LOCALHOST, m_simulator->port(), false, QString());
    driver.openMonitorConnection(true, false);

    // After a silence of one interval, the event session has sent exactly the monitor opening
    // frame and then ACK as the keep-alive.
    QTRY_COMPARE(receivedBy(*m_simulator, GatewaySimulator::SessionEvent),
                 QStringList() << Message::MSG_BEGIN_MONITOR_SOCKET << ACK);
    // A second ACK shows that the keep-alive repeats rather than going out once.
    QTRY_COMPARE(receivedBy(*m_simulator, GatewaySimulator::SessionEvent).count(ACK), 2);
    // Later events name the keep-alive as the last frame this connection sent.
    m_simulator->pushEvent(QStringLiteral("*2*1*31##"));
    QTRY_VERIFY(m_log.contains(QStringLiteral("A event message *2*1*31## source *#*1##")));
    // Between keep-alives the event connection rests at idle.
    QCOMPARE(driver.monitorConnectionStatus(), KelvoEnums::StatusIdle);

    driver.closeMonitorConnection();
    // Closing the event connection also stops the keep-alive timer.
    QVERIFY(!driver.isKeepAliveActive());
}

void tst_Driver::eventConnectionErrorClosesIt_data()
{
    // Each row chooses between a closed port and the simulator with a fault, and gives the single
    // error line that must follow.
    QTest::addColumn<bool>("refusePort");
    QTest::addColumn<int>("faults");
    QTest::addColumn<QString>("expected");

    QTest::newRow("connection refused")
        << true << int(GatewaySimulator::FaultNone) << QStringLiteral("A event connection error 1");
    QTest::newRow("gateway closes during the handshake")
        << false << int(GatewaySimulator::FaultCloseDuringHandshake)
        << QStringLiteral("A event communication error 2");
    QTest::newRow("gateway refuses the connection type")
        << false << int(GatewaySimulator::FaultRefuseConnectionType)
        << QStringLiteral("A event communication error 4");
}

void tst_Driver::eventConnectionErrorClosesIt()
{
    QFETCH(bool, refusePort);
    QFETCH(int, faults);
    QFETCH(QString, expected);

    m_simulator->setFaults(GatewaySimulator::Faults(faults));
    Driver driver;
    RecordingListener listener(QStringLiteral("A"), &m_log);
    driver.registerListener(&listener);
    driver.setMonitorConnection(LOCALHOST, refusePort ? closedPort() : m_simulator->port(), false,
                                QString());
    driver.openMonitorConnection(true, false);

    // Exactly one error line is expected, after which the connection is closed, the keep-alive is
    // stopped and authentication is never reported.
    QTRY_VERIFY(m_log.filter(QStringLiteral("error")).size() == 1);
    QCOMPARE(m_log.filter(QStringLiteral("error")).constFirst(), expected);
    QCOMPARE(driver.monitorConnectionStatus(), KelvoEnums::StatusClosed);
    QVERIFY(!driver.isKeepAliveActive());
    QVERIFY(!driver.isMonitorConnected());
    QCOMPARE(m_log.filter(QStringLiteral("authenticated")), QStringList());
}

void tst_Driver::lostEventConnectionReconnectsAtOnce()
{
    // Every event session is closed by the gateway when its first keep-alive arrives.
    m_simulator->setFaults(GatewaySimulator::FaultCloseAfterFrames);
    // Two frames are the monitor opening frame and the first keep-alive, as keepAliveAfterSilence
    // shows, so the gateway drops each event session on its first keep-alive.
    m_simulator->setCloseAfterFrames(2);

    Driver driver;
    // Far beyond the wait below: only an immediate reconnect can pass.
    driver.setReconnectBaseInterval(60000);
    // A 50 interval brings the first keep-alive, and with it the forced drop, quickly.
    driver.setKeepAliveInterval(50);
    RecordingListener listener(QStringLiteral("A"), &m_log);
    driver.registerListener(&listener);
    driver.setMonitorConnection(LOCALHOST, m_simulator->port(), false, QString());
    driver.openMonitorConnection(true, false);

    // The first six lines are one full session, its loss reported as disconnected and only then as
    // communication error 2, and a second full session.
    QTRY_VERIFY(m_log.size() >= 6);
    const QStringList expected{QStringLiteral("A event connected"),
                               QStringLiteral("A event authenticated"),
                               QStringLiteral("A event disconnected"),
                               QStringLiteral("A event communication error 2"),
                               QStringLiteral("A event connected"),
                               QStringLiteral("A event authenticated")};
    QCOMPARE(m_log.mid(0, 6), expected);
}

void tst_Driver::closingEventConnectionDoesNotReconnect()
{
    // The spy is attached before the driver exists, so every session the simulator opens is
    // counted.
    QSignalSpy opened(m_simulator.get(), &GatewaySimulator::sessionOpened);
    Driver driver;
    driver.setReconnectBaseInterval(1);
    RecordingListener listener(QStringLiteral("A"), &m_log);
    driver.registerListener(&listener);
    driver.setTcpConnection(LOCALHOST, m_simulator->port(), false, QString());
    driver.openMonitorConnection(true, false);
    QTRY_VERIFY(m_log.contains(QStringLiteral("A event authenticated")));

    driver.closeMonitorConnection();
    // closeMonitorConnection reports disconnected before it returns, so the last line is checked
    // without waiting.
    QCOMPARE(m_log.constLast(), QStringLiteral("A event disconnected"));
    QCOMPARE(driver.monitorConnectionStatus(), KelvoEnums::StatusClosed);
    QVERIFY(!driver.isKeepAliveActive());

    // A whole command round trip later, the event connection is still closed.
    driver.sendMessage(Message(QStringLiteral("*1*1*21##")));
    QTRY_VERIFY(m_log.contains(QStringLiteral("A command message *#*1## source *1*1*21##")));
    // Two sessions are the event session and the command session used for this round trip; with a
    // base interval of 1, a reconnect would have added a third in the time the answer took.
    QCOMPARE(opened.count(), 2);
    QCOMPARE(driver.monitorConnectionStatus(), KelvoEnums::StatusClosed);
    QCOMPARE(m_log.filter(QStringLiteral("event")).constLast(),
             QStringLiteral("A event disconnected"));
}

void tst_Driver::closingFromDisconnectCancelsReconnect()
{
    // Every event session is closed by the gateway when its first keep-alive arrives.
    m_simulator->setFaults(GatewaySimulator::FaultCloseAfterFrames);
    m_simulator->setCloseAfterFrames(2);
    QSignalSpy opened(m_simulator.get(), &GatewaySimulator::sessionOpened);

    Driver driver;
    driver.setKeepAliveInterval(50);
    RecordingListener listener(QStringLiteral("A"), &m_log);
    // Closing from inside the disconnected callback must cancel the reconnect that the loss would
    // otherwise start.
    listener.after = [&](const QString& event) {
        if (event == QLatin1String("event disconnected"))
            driver.closeMonitorConnection();
    };
    driver.registerListener(&listener);
    driver.setTcpConnection(LOCALHOST, m_simulator->port(), false, QString());
    driver.openMonitorConnection(true, false);
    QTRY_VERIFY(m_log.contains(QStringLiteral("A event disconnected")));
    QCOMPARE(driver.monitorConnectionStatus(), KelvoEnums::StatusClosed);

    // A whole command round trip later, the event connection has not come back.
    m_simulator->setFaults(GatewaySimulator::FaultNone);
    driver.sendMessage(Message(QStringLiteral("*1*1*21##")));
    QTRY_VERIFY(m_log.contains(QStringLiteral("A command message *#*1## source *1*1*21##")));
    // Still two sessions, the dropped event session and the command session, with no event session
    // authenticated at the end and only the first one ever authenticated.
    QCOMPARE(opened.count(), 2);
    QCOMPARE(m_simulator->authenticatedSessionCount(GatewaySimulator::SessionEvent), 0);
    QCOMPARE(driver.monitorConnectionStatus(), KelvoEnums::StatusClosed);
    QCOMPARE(m_log.filter(QStringLiteral("event authenticated")).size(), 1);
}

void tst_Driver::listenerDeletesDriver_data()
{
    // Each row gives the callback text, as record passes it to after, at which listener A deletes
    // the driver, together with the setup that makes that callback fire: the event or command
    // side, a simulator fault, or a closed port.
    QTest::addColumn<bool>("monitor");
    QTest::addColumn<int>("faults");
    QTest::addColumn<bool>("refusePort");
    QTest::addColumn<QString>("deleteAt");

    // Fault values are stored as int because the column is int; the test casts them back to
    // Faults.
    const int none = GatewaySimulator::FaultNone;
    const int refuseType = GatewaySimulator::FaultRefuseConnectionType;
    const int neverAck = GatewaySimulator::FaultNeverAcknowledge;
    const int closeAfter = GatewaySimulator::FaultCloseAfterFrames;
    QTest::newRow("command disconnected after a refused type")
        << false << refuseType << false << QStringLiteral("command disconnected");
    QTest::newRow("event disconnected after a refused type")
        << true << refuseType << false << QStringLiteral("event disconnected");
    QTest::newRow("command error after a refused type")
        << false << refuseType << false << QStringLiteral("command communication error 4");
    QTest::newRow("event error after a refused type")
        << true << refuseType << false << QStringLiteral("event communication error 4");
    QTest::newRow("command connected") << false << none << false << QStringLiteral("command connected");
    QTest::newRow("event connected") << true << none << false << QStringLiteral("event connected");
    QTest::newRow("command authenticated")
        << false << none << false << QStringLiteral("command authenticated");
    QTest::newRow("event authenticated")
        << true << none << false << QStringLiteral("event authenticated");
    QTest::newRow("command answer")
        << false << none << false << QStringLiteral("command message *#*1## source *1*1*21##");
    QTest::newRow("event")
        << true << none << false << QStringLiteral("event message *1*1*21## source (none)");
    QTest::newRow("command refused port")
        << false << none << true << QStringLiteral("command connection error 1");
    QTest::newRow("event refused port")
        << true << none << true << QStringLiteral("event connection error 1");
    QTest::newRow("command closed for a missing acknowledge")
        << false << neverAck << false << QStringLiteral("command disconnected");
    QTest::newRow("command time-out error")
        << false << neverAck << false << QStringLiteral("command communication error 6");
    QTest::newRow("event lost")
        << true << closeAfter << false << QStringLiteral("event communication error 2");
}

void tst_Driver::listenerDeletesDriver()
{
    QFETCH(bool, monitor);
    QFETCH(int, faults);
    QFETCH(bool, refusePort);
    QFETCH(QString, deleteAt);

    m_simulator->setFaults(GatewaySimulator::Faults(faults));
    // Set for every row; the "event lost" row relies on it to drop the event session at its first
    // keep-alive.
    m_simulator->setCloseAfterFrames(2);
    // QPointer becomes null when the hook deletes the driver, which lets the test notice the
    // deletion without touching freed memory.
    QPointer<Driver> driver(new Driver);
    // A short response time-out and keep-alive interval make the never-acknowledge and
    // close-after-frames rows fire quickly.
    driver->setResponseTimeout(200);
    driver->setKeepAliveInterval(50);
    RecordingListener first(QStringLiteral("A"), &m_log);
    RecordingListener second(QStringLiteral("B"), &m_log);
    // A deletes the driver inside its own callback; B is registered after A, so for that callback
    // B must not be called at all.
    first.after = [&](const QString& event) {
        if (event == deleteAt)
            delete driver.data();
    };
    driver->registerListener(&first);
    driver->registerListener(&second);
    const quint16 port = refusePort ? closedPort() : m_simulator->port();
    driver->setTcpConnection(LOCALHOST, port, false, QString());
    if (monitor) {
        driver->openMonitorConnection(true, false);
        // Waiting stops once A has seen authentication or the driver is already gone, as in the
        // rows that delete at connected or authenticated; the event is pushed only if the driver
        // survived.
        QTRY_VERIFY(m_log.contains(QStringLiteral("A event authenticated")) || !driver);
        if (driver)
            m_simulator->pushEvent(QStringLiteral("*1*1*21##"));
    } else {
        driver->sendMessage(Message(QStringLiteral("*1*1*21##")));
    }

    QTRY_VERIFY(!driver);
    // The deleting callback must be the last line, which shows that B got no call for it and
    // nothing else followed.
    QCOMPARE(m_log.constLast(), QStringLiteral("A ") + deleteAt);
    // The deleted driver's connections are gone with it: nothing more is reported.
    const int reported = m_log.size();
    // Every session the driver had is closed once it is gone.
    QTRY_COMPARE(m_simulator->sessionCount(), 0);
    // What the driver left to the event loop (deferred deletes, queued calls) runs now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // The log has not grown, so no callback ran from work the deleted driver had left queued.
    QCOMPARE(m_log.size(), reported);
}

void tst_Driver::commandClosedForMissingAcknowledgeSaysWhy_data()
{
    // Each row gives the reconnect-on-time-out flag passed to openActionConnection and the exact
    // lines expected after the acknowledge never comes.
    QTest::addColumn<bool>("reconnectOnResponseTimeout");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("closed") << true
                            << QStringList{QStringLiteral("A command disconnected"),
                                           QStringLiteral("A command communication error 6")};
    // A time-out that leaves the connection open is only logged, as before.
    QTest::newRow("kept open") << false << QStringList();
}

void tst_Driver::commandClosedForMissingAcknowledgeSaysWhy()
{
    QFETCH(bool, reconnectOnResponseTimeout);
    QFETCH(QStringList, expected);

    m_simulator->setFaults(GatewaySimulator::FaultNeverAcknowledge);
    Driver driver;
    driver.setResponseTimeout(200);
    RecordingListener listener(QStringLiteral("A"), &m_log);
    driver.registerListener(&listener);
    driver.setActionConnection(LOCALHOST, m_simulator->port(), false, QString(),
                               KelvoEnums::ConnectionTypeAction);
    driver.openActionConnection(false, reconnectOnResponseTimeout);
    // The log is cleared after authentication, so only what the unacknowledged frame causes is
    // compared.
    QTRY_VERIFY(m_log.contains(QStringLiteral("A command authenticated")));
    m_log.clear();
    driver.sendMessage(Message(QStringLiteral("*1*1*21##")));

    // With reconnect on time-out, listeners hear disconnected and then communication error 6, and
    // the connection is closed; without it, the status returns to idle and nothing is reported.
    if (reconnectOnResponseTimeout) {
        QTRY_COMPARE(m_log, expected);
        QCOMPARE(driver.actionConnectionStatus(), KelvoEnums::StatusClosed);
    } else {
        QTRY_COMPARE(driver.actionConnectionStatus(), KelvoEnums::StatusIdle);
        QCOMPARE(m_log, expected);
    }
}

void tst_Driver::readyToCloseBeforeSetIsClosingReturns()
{
    Driver driver;
    QSignalSpy readyToClose(&driver, &Driver::readyToClose);
    driver.setActionConnection(LOCALHOST, m_simulator->port(), false, QString(),
                               KelvoEnums::ConnectionTypeAction);
    // With nothing pending, readyToClose is emitted before setIsClosing returns, so the count is
    // checked without waiting.
    driver.setIsClosing(true);
    QCOMPARE(readyToClose.count(), 1);
    QVERIFY(driver.isClosing());

    // Nothing new goes out while closing.
    driver.sendMessage(Message(QStringLiteral("*1*1*21##")));
    // The frame is refused outright, so the action connection never opens and readyToClose is not
    // emitted a second time.
    QCOMPARE(driver.actionConnectionStatus(), KelvoEnums::StatusClosed);
    QCOMPARE(readyToClose.count(), 1);
}

void tst_Driver::readyToCloseAfterUrgentAcknowledge()
{
    m_simulator->setFaults(GatewaySimulator::FaultDelayAcknowledge);
    // Delaying each acknowledge by 50 keeps the driver waiting for the server when closing starts.
    m_simulator->setAcknowledgeDelay(50);

    Driver driver;
    QSignalSpy readyToClose(&driver, &Driver::readyToClose);
    RecordingListener listener(QStringLiteral("A"), &m_log);
    driver.registerListener(&listener);
    driver.setActionConnection(LOCALHOST, m_simulator->port(), false, QString(),
                               KelvoEnums::ConnectionTypeAction);
    driver.sendMessage(Message(QStringLiteral("*1*1*21##")));
    driver.sendMessage(Message(QStringLiteral("*1*1*22##")));
    QTRY_COMPARE(driver.actionConnectionStatus(), KelvoEnums::StatusWaitingForServerAck);

    // With two frames still waiting for acknowledges, the driver is not yet ready to close.
    driver.setIsClosing(true);
    QCOMPARE(readyToClose.count(), 0);
    // A frame sent after closing started never leaves the driver, as the check against the
    // received frames below shows.
    driver.sendMessage(Message(QStringLiteral("*1*1*23##")));

    // readyToClose comes once both pending frames are handled; the first answer is already logged
    // by then, while the second is waited for.
    QTRY_COMPARE(readyToClose.count(), 1);
    QVERIFY(m_log.contains(QStringLiteral("A command message *#*1## source *1*1*21##")));
    QTRY_VERIFY(m_log.contains(QStringLiteral("A command message *#*1## source *1*1*22##")));
    QVERIFY(!receivedBy(*m_simulator, GatewaySimulator::SessionCommand)
                 .contains(QStringLiteral("*1*1*23##")));
    // Still a single emission after everything has settled.
    QCOMPARE(readyToClose.count(), 1);
}

void tst_Driver::readyToCloseWhenGatewayIsUnreachable()
{
    Driver driver;
    QSignalSpy readyToClose(&driver, &Driver::readyToClose);
    RecordingListener listener(QStringLiteral("A"), &m_log);
    driver.registerListener(&listener);
    // Aims at a port nothing listens on, so the connection attempt fails.
    driver.setActionConnection(LOCALHOST, closedPort(), false, QString(),
                               KelvoEnums::ConnectionTypeAction);
    driver.sendMessage(Message(QStringLiteral("*1*1*21##")));
    // Not ready while the failing connection is pending; readyToClose follows the connection
    // error, which is the only thing listeners hear.
    driver.setIsClosing(true);
    QCOMPARE(readyToClose.count(), 0);

    QTRY_COMPARE(readyToClose.count(), 1);
    QCOMPARE(m_log, QStringList{QStringLiteral("A command connection error 1")});
}

void tst_Driver::closingCanBeCancelled()
{
    Driver driver;
    RecordingListener listener(QStringLiteral("A"), &m_log);
    driver.registerListener(&listener);
    driver.setActionConnection(LOCALHOST, m_simulator->port(), false, QString(),
                               KelvoEnums::ConnectionTypeAction);
    // Cancelling closing right away lets later frames go out and be answered as usual.
    driver.setIsClosing(true);
    driver.setIsClosing(false);
    driver.sendMessage(Message(QStringLiteral("*1*1*21##")));
    QTRY_VERIFY(m_log.contains(QStringLiteral("A command message *#*1## source *1*1*21##")));
}

// Runs the tests under a QCoreApplication without a GUI, which gives QTRY_ and the sockets their
// event loop.
QTEST_GUILESS_MAIN(tst_Driver)
#include "tst_driver.moc"
