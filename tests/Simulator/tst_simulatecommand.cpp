// SPDX-License-Identifier: BSD-3-Clause
#include "common/SimulateProcess.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <signal.h>

namespace {

// Limit in milliseconds for each wait on the child process or on a socket in these tests.
const int WAIT = 15000;

using Simulate = TestCommon::SimulateProcess;

} // namespace

// Each slot starts the simulate command as a child process through SimulateProcess. It then talks
// to the child over loopback TCP or sends it a signal, and checks the trace lines it prints, its
// exit code and its standard error.
class tst_SimulateCommand : public QObject
{
    Q_OBJECT

private slots:
    void listensAndLogsFrames();
    void stopsOnSignal_data();
    void stopsOnSignal();
    void portInUse();
    void connectionBeyondTheSessionLimitIsClosed();
    void usageErrors_data();
    void usageErrors();
};

void tst_SimulateCommand::listensAndLogsFrames()
{
    // Port 0 lets the command pick a free port. The port really taken is read back from the
    // "Listening on" line, so parallel runs cannot collide.
    Simulate simulate({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--password"),
                       QStringLiteral("12345")});
    const QRegularExpressionMatch listening = simulate.waitForLine(
        QStringLiteral("^Listening on 127\\.0\\.0\\.1:(\\d+) \\(auth: password\\)$"));
    // On failure the message shows every line gathered so far plus standard error, which is where
    // a start-up problem is reported.
    QVERIFY2(listening.hasMatch(), qPrintable(simulate.lines.join('\n')
                                              + simulate.m_process.readAllStandardError()));
    const quint16 port = quint16(listening.captured(1).toUInt());
    QVERIFY(port != 0);

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    // The simulator greets a new connection with the six-byte acknowledge frame before it reads
    // anything, so exactly 6 bytes must arrive first.
    QTRY_COMPARE_WITH_TIMEOUT(client.bytesAvailable(), qint64(6), WAIT);
    QCOMPARE(client.readAll(), QByteArray("*#*1##"));
    // The trace numbers this first session "#1" and marks received frames with "<-" and answers
    // with "->".
    client.write("*99*0##");
    QVERIFY(simulate.waitForLine(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} #1 command <- "
                                                "\\*99\\*0##$"))
                .hasMatch());
    QVERIFY(simulate.waitForLine(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} #1 command -> "
                                                "\\*#\\d+##$"))
                .hasMatch());

    // A frame holding a line break and a time stamp stays one line of the trace.
    client.write("*1\n12:00:00.000 #1 command -> *#*1\x1b[2J##");
    // In the expected line the line break appears as the four characters \x0a and the escape byte
    // as \x1b. The doubled backslashes match one literal backslash in the trace.
    QVERIFY(simulate.waitForLine(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} #1 command <- "
                                                "\\*1\\\\x0a12:00:00\\.000 #1 command -> "
                                                "\\*#\\*1\\\\x1b\\[2J##$"))
                .hasMatch());
    // Only one trace line may hold the injected time stamp, so the embedded line break did not
    // start a forged trace line.
    QVERIFY(simulate.lines.filter(QStringLiteral("12:00:00.000")).size() == 1);
}

// One row per signal, each sent by number with kill().
void tst_SimulateCommand::stopsOnSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

// Either signal must end the process normally with exit code 0, not as a crash.
void tst_SimulateCommand::stopsOnSignal()
{
    QFETCH(int, signalNumber);
    Simulate simulate({QStringLiteral("--port"), QStringLiteral("0")});
    // Without --password the listening line reports auth: none.
    QVERIFY(simulate.waitForLine(QStringLiteral("^Listening on .* \\(auth: none\\)$")).hasMatch());
    ::kill(pid_t(simulate.m_process.processId()), signalNumber);
    QVERIFY(simulate.m_process.waitForFinished(WAIT));
    QCOMPARE(simulate.m_process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(simulate.m_process.exitCode(), 0);
}

// A QTcpServer holds a loopback port first, so the command must fail to bind that same port at
// start.
void tst_SimulateCommand::portInUse()
{
    QTcpServer occupant;
    QVERIFY(occupant.listen(QHostAddress::LocalHost, 0));
    Simulate simulate({QStringLiteral("--port"), QString::number(occupant.serverPort())});
    QVERIFY(simulate.m_process.waitForFinished(WAIT));
    // Exit code 2, the same code the usage errors below expect.
    QCOMPARE(simulate.m_process.exitCode(), 2);
    // Standard error must be exactly this one line, naming the address and the port, and standard
    // output must stay empty.
    QCOMPARE(QString::fromLocal8Bit(simulate.m_process.readAllStandardError()),
             QStringLiteral("kelvonet: cannot listen on 127.0.0.1:%1: The bound address is "
                            "already in use\n")
                 .arg(occupant.serverPort()));
    QVERIFY(simulate.m_process.readAllStandardOutput().isEmpty());
}

void tst_SimulateCommand::connectionBeyondTheSessionLimitIsClosed()
{
    Simulate simulate({QStringLiteral("--port"), QStringLiteral("0"),
                       QStringLiteral("--max-sessions"), QStringLiteral("1")});
    // The pattern stops after the port, so any auth mode is accepted here.
    const QRegularExpressionMatch listening
        = simulate.waitForLine(QStringLiteral("^Listening on 127\\.0\\.0\\.1:(\\d+) "));
    QVERIFY2(listening.hasMatch(), qPrintable(simulate.lines.join('\n')));
    const quint16 port = quint16(listening.captured(1).toUInt());

    QTcpSocket first;
    first.connectToHost(QHostAddress::LocalHost, port);
    // The first client's greeting shows it holds the single allowed session before the second one
    // connects.
    QTRY_COMPARE_WITH_TIMEOUT(first.bytesAvailable(), qint64(6), WAIT);
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, port);
    // The TCP connect itself succeeds; the refusal comes afterwards, as a close by the simulator.
    QVERIFY(second.waitForConnected(WAIT));
    // The local port is read while still connected, because the log line names the refused peer by
    // it.
    const quint16 secondPort = second.localPort();
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QAbstractSocket::UnconnectedState, WAIT);
    QVERIFY2(simulate
                 .waitForLine(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} connection from "
                                             "127\\.0\\.0\\.1:%1 closed: session limit 1 "
                                             "reached \\(--max-sessions\\)$")
                                  .arg(secondPort))
                 .hasMatch(),
             qPrintable(simulate.lines.join('\n')));
    // The refusal must not disturb the session that was already open.
    QCOMPARE(first.state(), QAbstractSocket::ConnectedState);
}

// Each row gives extra options and the exact message the command must print on standard error.
void tst_SimulateCommand::usageErrors_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown auth") << QStringList{"--auth", "magic"}
                                  << "kelvonet: unknown authentication 'magic' (use none, "
                                     "password, hmac-sha1, hmac-sha256)";
    QTest::newRow("unknown fault") << QStringList{"--fault", "explode"}
                                   << "kelvonet: unknown fault 'explode' (use "
                                      "refuse-connection-type, reject-password, never-acknowledge, "
                                      "delay-acknowledge, close-after-frames, "
                                      "flood-without-terminator, close-during-handshake)";
    // 70000 is above the largest TCP port, 65535.
    QTest::newRow("port too big") << QStringList{"--port", "70000"}
                                  << "kelvonet: invalid port '70000'";
    QTest::newRow("port not a number") << QStringList{"--port", "http"}
                                       << "kelvonet: invalid port 'http'";
    QTest::newRow("bad address") << QStringList{"--bind", "300.1.1.1"}
                                 << "kelvonet: invalid address '300.1.1.1'";
    QTest::newRow("password auth without password") << QStringList{"--auth", "password"}
                                                    << "kelvonet: --auth password needs --password";
    QTest::newRow("numeric password not a number")
        << QStringList{"--password", "abc"}
        << "kelvonet: the numeric password must be a number up to 4294967295";
    QTest::newRow("negative delay") << QStringList{"--ack-delay", "-5"}
                                    << "kelvonet: invalid --ack-delay '-5'";
    QTest::newRow("zero frames") << QStringList{"--close-after", "0"}
                                 << "kelvonet: invalid --close-after '0'";
    QTest::newRow("unknown option") << QStringList{"--colour"}
                                    << "kelvonet: Unknown option 'colour'.";
    QTest::newRow("stray argument") << QStringList{"now"} << "kelvonet: unexpected argument 'now'";
    QTest::newRow("no sessions") << QStringList{"--max-sessions", "0"}
                                 << "kelvonet: invalid --max-sessions '0'";
    QTest::newRow("replay events without a replay")
        << QStringList{"--replay-events"} << "kelvonet: --replay-events needs --replay";
}

// Each row must make the command exit with code 2 and print the message followed by one newline,
// with nothing else on standard error.
void tst_SimulateCommand::usageErrors()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    // Port 0, so that a wrongly accepted command line cannot collide with anything.
    Simulate simulate(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + options);
    QVERIFY(simulate.m_process.waitForFinished(WAIT));
    QCOMPARE(simulate.m_process.exitCode(), 2);
    QCOMPARE(QString::fromLocal8Bit(simulate.m_process.readAllStandardError()), message + '\n');
}

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_SimulateCommand)

#include "tst_simulatecommand.moc"
