// SPDX-License-Identifier: BSD-3-Clause
#include "common/ClosedPort.h"
#include "common/ProcessRunner.h"

#include <Simulator/GatewaySimulator.h>

#include <QTest>

#include <memory>

using Velmar::Simulator::GatewaySimulator;

namespace {

using Result = TestCommon::ProcessResult<QString>;

Result runMonitor(const QStringList& arguments)
{
    // Runs the program at the KELVONET path with "monitor" put in front of the given arguments,
    // and reads its output as text. Every test starts its own process, so no state is shared
    // between runs of the command.
    return TestCommon::runProcess<QString>(QStringLiteral(KELVONET),
                                           QStringList{QStringLiteral("monitor")} + arguments);
}

using TestCommon::closedPort;

} // namespace

// Each test runs the real command-line program against a gateway simulator that listens in this
// test process. Tests set up the simulator and connect their handlers first, and only then start
// the process.
class tst_MonitorCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stopsAfterCount();
    void decodesEachFamily_data();
    void decodesEachFamily();
    void stopsAfterSeconds();
    void gatewayTextCannotDriveTheTerminal();
    void gatewayClosesConnection();
    void failures_data();
    void failures();
    void usageErrors_data();
    void usageErrors();

private:
    // Uses the port the simulator actually got. init listens on port 0, so that port is only known
    // once init has succeeded, and this must not be called before it.
    QStringList hostArguments() const
    {
        return {QStringLiteral("--host"), QStringLiteral("127.0.0.1:%1").arg(m_simulator->port())};
    }

    // Owned by the test. init replaces it before each test function and each data row.
    std::unique_ptr<GatewaySimulator> m_simulator;
};

void tst_MonitorCommand::init()
{
    // A fresh simulator also drops the lambdas that earlier tests connected to the old one,
    // because those connections die with their sender.
    m_simulator.reset(new GatewaySimulator);
    // Port 0 lets the system choose a free port. If listening fails, the test stops and shows the
    // simulator's own error text.
    QVERIFY2(m_simulator->listen(QHostAddress::LocalHost, 0),
             qPrintable(m_simulator->errorString()));
}

void tst_MonitorCommand::cleanup()
{
    // Destroys the simulator after each test, so no session or handler carries over into the next
    // one.
    m_simulator.reset();
}

void tst_MonitorCommand::stopsAfterCount()
{
    // Password mode with "12345" means the monitor only gets events if it logs in with the
    // matching --password.
    m_simulator->setAuthMode(GatewaySimulator::AuthPassword);
    m_simulator->setPassword(QStringLiteral("12345"));
    connect(m_simulator.get(), &GatewaySimulator::sessionAuthenticated, this,
            [this](int, GatewaySimulator::SessionType type) {
                // Events are pushed only once an event session has logged in. A session of any
                // other type pushes nothing, so events are never sent before the monitor can read
                // them.
                if (type == GatewaySimulator::SessionEvent)
                    m_simulator->pushEvents({QStringLiteral("*1*1*21##"),
                                             QStringLiteral("*2*0*31##"),
                                             QStringLiteral("*1*0*22##")});
            });

    // Three events are pushed but --count is 2, so only the first two may be printed, raw and one
    // per line, and the run must then end with exit code 0.
    const Result result = runMonitor(hostArguments()
                                     + QStringList{QStringLiteral("--password"),
                                                   QStringLiteral("12345"),
                                                   QStringLiteral("--count"), QStringLiteral("2")});
    QVERIFY(result.finished);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, QStringLiteral("*1*1*21##\n*2*0*31##\n"));
    QCOMPARE(result.exitCode, 0);
}

void tst_MonitorCommand::decodesEachFamily_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("lastLine");

    // Builds a row with a single frame. The expected line is the frame, two spaces, then its
    // meaning, for example "*1*1*21##  light 21: on".
    const auto row = [](const char* name, const QString& frame, const QString& meaning) {
        QTest::newRow(name) << QStringList{frame} << frame + QStringLiteral("  ") + meaning;
    };
    row("lighting", "*1*1*21##", "light 21: on");
    row("automation", "*2*1*31##", "shutter 31: up");
    row("light sensor", "*#1*21*6*150##", "light sensor 21: 150 lux");
    row("presence sensor", "*1*34*25##", "presence sensor 25: presence");
    row("thermoregulation", "*#4*1*0*0215##", "zone 1: temperature 21.5 °C");
    row("scenario", "*0*3*21##", "scenario unit 21: scenario 3");
    row("scenario plus", "*25*11#40*121##", "scenario plus 121: start 40");
    row("CEN", "*15*3#1*21##", "CEN 21 button 3: short press");
    row("CEN plus", "*25*22#4*212##", "CEN plus 212 button 4: long press start");
    row("sound", "*#22*3#2#5*1*17##", "sound 3#2#5: volume 17");
    row("gateway", "*#13**16*1*2*3##", "gateway: firmware 1.2.3");
    row("energy", "*#18*51*113*1500##", "energy meter 51: instant electricity 1500");
    // The frame carries text from the peer that includes an escape character. The expected line
    // shows it written out as \x1b inside quotes, not sent raw.
    row("peer text is escaped", "*#22*2#3*10*82*27*68##", "sound 2#3: RDS \"R\\x1bD\"");
    // A frame that no decoder reads is printed as it is, with no two-space suffix.
    QTest::newRow("frame nobody reads") << QStringList{"*1*99*21##"} << "*1*99*21##";

    QStringList series;
    QStringList hours;
    // Builds 25 frames for hours 0 to 24, where each value is 100 plus the hour. Hour 24, for
    // example, carries 124.
    for (int hour = 0; hour < 25; ++hour) {
        series << QStringLiteral("*#18*51*511#3#17#%1*%2##").arg(hour).arg(100 + hour);
        hours << QString::number(100 + hour);
    }
    // Only the last frame completes the series. Its line holds both decodings joined by "; ": the
    // progress "25 of 25 frames" and then the whole series "100 101 … 124".
    QTest::newRow("energy series")
        << series
        << series.last()
               + QStringLiteral("  energy meter 51: day-per-hour series, 25 of 25 frames; "
                                "energy meter 51: day-per-hour series of month 3: ")
               + hours.join(QLatin1Char(' '));
}

void tst_MonitorCommand::decodesEachFamily()
{
    QFETCH(QStringList, events);
    QFETCH(QString, lastLine);

    connect(m_simulator.get(), &GatewaySimulator::sessionAuthenticated, this,
            [this, events](int, GatewaySimulator::SessionType type) {
                if (type == GatewaySimulator::SessionEvent)
                    m_simulator->pushEvents(events);
            });
    // --count is set to the number of events, so the process stops right after the last event, and
    // that last line carries the complete decoding.
    const Result result
        = runMonitor(hostArguments()
                     + QStringList{QStringLiteral("--decode"), QStringLiteral("--count"),
                                   QString::number(events.size())});
    QVERIFY(result.finished);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    // SkipEmptyParts drops the empty piece after the final newline, so the line count equals the
    // event count.
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), events.size());
    QCOMPARE(lines.last(), lastLine);
}

void tst_MonitorCommand::gatewayTextCannotDriveTheTerminal()
{
    connect(m_simulator.get(), &GatewaySimulator::sessionAuthenticated, this,
            [this](int, GatewaySimulator::SessionType type) {
                // The first frame holds a screen-clearing escape sequence and the second holds a
                // newline. Both come from the gateway and must not reach the terminal raw.
                if (type == GatewaySimulator::SessionEvent)
                    m_simulator->pushEvents({QStringLiteral("*1*1*\x1b[2J21##"),
                                             QStringLiteral("*1*0\n22:00:00*22##")});
            });

    const Result result = runMonitor(hostArguments()
                                     + QStringList{QStringLiteral("--count"), QStringLiteral("2")});
    QVERIFY(result.finished);
    QCOMPARE(result.err, QString());
    // The escape character and the newline come out as \x1b and \x0a. Each event therefore stays
    // on one output line and sends no control codes.
    QCOMPARE(result.out, QStringLiteral("*1*1*\\x1b[2J21##\n*1*0\\x0a22:00:00*22##\n"));
    QCOMPARE(result.exitCode, 0);
}

void tst_MonitorCommand::stopsAfterSeconds()
{
    // No events are pushed. Only --seconds can end this run, and it must finish with nothing
    // printed and exit code 0.
    const Result result = runMonitor(hostArguments()
                                     + QStringList{QStringLiteral("--seconds"), QStringLiteral("1")});
    QVERIFY(result.finished);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, QString());
    QCOMPARE(result.exitCode, 0);
}

void tst_MonitorCommand::gatewayClosesConnection()
{
    connect(m_simulator.get(), &GatewaySimulator::sessionAuthenticated, this,
            [this](int, GatewaySimulator::SessionType type) {
                // Only the event session gets the event and the close. Other sessions are left
                // alone.
                if (type != GatewaySimulator::SessionEvent)
                    return;
                m_simulator->pushEvent(QStringLiteral("*1*1*21##"));
                // Once the event has gone out, the gateway goes away.
                m_simulator->close();
            });

    // No --count or --seconds is given, so the closed connection is the only thing that can end
    // the run.
    const Result result = runMonitor(hostArguments());
    QVERIFY(result.finished);
    // The close may overtake the acknowledge of the login, and then says what it cut off.
    QVERIFY2(result.err == QStringLiteral("Connection was closed!\n")
                 || result.err
                        == QStringLiteral("Connection was closed!\nCut off while waiting for the "
                                          "answer to the connection type.\n"),
             qPrintable(result.err));
    // A connection lost from the gateway's side counts as a failure and gives exit code 2.
    QCOMPARE(result.exitCode, 2);
}

void tst_MonitorCommand::failures_data()
{
    QTest::addColumn<bool>("refusePort");
    // The fault flags are stored as int and turned back into Faults in failures().
    QTest::addColumn<int>("faults");
    QTest::addColumn<QString>("err");

    // closedPort() gives the port that the monitor is pointed at when refusePort is set. The
    // simulator keeps listening on its own port, which the monitor then does not use.
    QTest::newRow("connection refused")
        << true << int(GatewaySimulator::FaultNone) << "Connection was refused!\n";
    QTest::newRow("connection type refused")
        << false << int(GatewaySimulator::FaultRefuseConnectionType) << "Access error!\n";
    // When the password is refused, a second line gives the reason after the general access error.
    QTest::newRow("password refused")
        << false << int(GatewaySimulator::FaultRejectPassword)
        << "Access error!\nThe gateway refused the password.\n";
}

void tst_MonitorCommand::failures()
{
    QFETCH(bool, refusePort);
    QFETCH(int, faults);
    QFETCH(QString, err);

    m_simulator->setAuthMode(GatewaySimulator::AuthPassword);
    m_simulator->setPassword(QStringLiteral("12345"));
    m_simulator->setFaults(GatewaySimulator::Faults(faults));
    // Picks either the port that should refuse the connection or the simulator's real port,
    // depending on the row.
    const quint16 port = refusePort ? closedPort() : m_simulator->port();
    // --seconds 60 is long enough that the failure, not the timer, has to end the run with exit
    // code 2.
    const Result result = runMonitor({QStringLiteral("--host"),
                                      QStringLiteral("127.0.0.1:%1").arg(port),
                                      QStringLiteral("--password"), QStringLiteral("12345"),
                                      QStringLiteral("--seconds"), QStringLiteral("60")});
    QVERIFY(result.finished);
    QCOMPARE(result.err, err);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.exitCode, 2);
}

void tst_MonitorCommand::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // Each message here is the middle part only. usageErrors() wraps it in the "kelvonet monitor:
    // … (try …)" frame.
    QTest::newRow("zero count") << QStringList{QStringLiteral("--count"), QStringLiteral("0")}
                                << "invalid value '0' for --count";
    QTest::newRow("seconds not a number")
        << QStringList{QStringLiteral("--seconds"), QStringLiteral("soon")}
        << "invalid value 'soon' for --seconds";
    // 99999 is above the largest 16-bit port number, 65535.
    QTest::newRow("bad port") << QStringList{QStringLiteral("--host"), QStringLiteral("h:99999")}
                              << "invalid port '99999'";
    // monitor takes no frame as a plain argument, so any such argument is reported as unexpected.
    QTest::newRow("frame given") << QStringList{QStringLiteral("*1*1*21##")}
                                 << "unexpected argument '*1*1*21##'";
    // A password made of letters is refused unless --hmac is given.
    QTest::newRow("text password without hmac")
        << QStringList{QStringLiteral("--password"), QStringLiteral("abc")}
        << "the numeric password method takes digits only (use --hmac for a text password)";
}

// Every usage error gives exit code 2, prints nothing on standard output and writes exactly one
// line on standard error.
void tst_MonitorCommand::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const Result result = runMonitor(arguments);
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err,
             QStringLiteral("kelvonet monitor: %1 (try 'kelvonet monitor --help')\n").arg(message));
}

// Builds a main() without a GUI that runs every private slot of the class as a test. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_MonitorCommand)
#include "tst_monitorcommand.moc"
