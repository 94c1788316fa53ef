// SPDX-License-Identifier: BSD-3-Clause
#include "common/ClosedPort.h"
#include "common/ProcessRunner.h"

#include <Simulator/GatewaySimulator.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using Velmar::Simulator::GatewaySimulator;

namespace {

using Result = TestCommon::ProcessResult<QString>;

// Runs the tool under test with the "send" subcommand placed before the given arguments, so
// callers pass only options and frames. The result carries whether the process finished, its exit
// code and both output streams as text.
Result runKelvonet(const QStringList& arguments)
{
    return TestCommon::runProcess<QString>(QStringLiteral(KELVONET),
                                           QStringList{QStringLiteral("send")} + arguments);
}

using TestCommon::closedPort;

} // namespace

// QTest::addColumn needs AuthMode registered with Qt's meta-type system before it can be a column
// of againstGateway_data.
Q_DECLARE_METATYPE(GatewaySimulator::AuthMode)

class tst_SendCommand : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init before, and cleanup after, each data row of every test function below.
    void init();
    void cleanup();

    void againstGateway_data();
    void againstGateway();
    void refusedConnection();
    void passwordOffTheCommandLine_data();
    void passwordOffTheCommandLine();
    void passwordAskedWithoutEcho();
    void usageErrors_data();
    void usageErrors();
    void help_data();
    void help();

private:
    // init recreates this and cleanup destroys it, so every row starts with a simulator that has
    // seen no session and holds no setting from an earlier row.
    std::unique_ptr<GatewaySimulator> m_simulator;
};

void tst_SendCommand::init()
{
    // A fresh simulator for each row. usageErrors expects this instance to have counted no
    // session, which holds only if no earlier run reached it.
    m_simulator.reset(new GatewaySimulator);
    // Port 0 lets the system choose a free port, which the rows read back through port(). A
    // failure stops the row with the simulator's own error text.
    QVERIFY2(m_simulator->listen(QHostAddress::LocalHost, 0),
             qPrintable(m_simulator->errorString()));
    // Gives the simulator's light "21" level 1. The row "answers before the acknowledge are
    // printed" expects that state back as "*1*1*21##" ahead of the acknowledge.
    m_simulator->setLightLevel(QStringLiteral("21"), 1);
}

void tst_SendCommand::cleanup()
{
    // Destroys the simulator before the next row's init builds a new one.
    m_simulator.reset();
}

void tst_SendCommand::againstGateway_data()
{
    QTest::addColumn<GatewaySimulator::AuthMode>("authMode");
    QTest::addColumn<int>("faults");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // Short names for the common case keep each row down to the settings it changes. Faults is an
    // int column, so fault flags are cast to int in the rows and turned back into Faults in
    // againstGateway.
    const GatewaySimulator::AuthMode none = GatewaySimulator::AuthNone;
    const int noFault = GatewaySimulator::FaultNone;
    // Each frame gets its own acknowledge line on standard output, and a run where all frames are
    // acknowledged exits with 0.
    QTest::newRow("every frame acknowledged")
        << none << noFault << QStringList{QStringLiteral("*1*0*22##"), QStringLiteral("*1*1*23##")}
        << 0 << "*#*1##\n*#*1##\n" << QString();
    QTest::newRow("answers before the acknowledge are printed")
        << none << noFault << QStringList{QStringLiteral("*#1*21##")} << 0
        << "*1*1*21##\n*#*1##\n" << QString();
    // With --decode, an answer that has a readable meaning gets it appended after two spaces,
    // while the acknowledge lines stay bare.
    QTest::newRow("answers decoded")
        << none << noFault
        << QStringList{QStringLiteral("--decode"), QStringLiteral("*#4*1*0##"),
                       QStringLiteral("*#18*73#0*71##")}
        << 0
        << "*#4*1*0*0215##  zone 1: temperature 21.5 °C\n*#*1##\n"
           "*#18*73#0*71*1*0*0*0*0*0##  load 73#0: enabled\n*#*1##\n"
        << QString();
    // The empty out column is never compared. againstGateway checks this row's 26 output lines by
    // their shape instead.
    QTest::newRow("energy series decoded")
        << none << noFault
        << QStringList{QStringLiteral("--decode"), QStringLiteral("*18*58#3*51##")} << 0
        << QString() << QString();
    // The frame is given without its closing "##", and the run still expects a plain acknowledge.
    QTest::newRow("typed frame completed")
        << none << noFault << QStringList{QStringLiteral("*1*0*21")} << 0 << "*#*1##\n"
        << QString();
    // A refused frame does not stop the run: the second frame is still sent and acknowledged. Exit
    // code 3 sets this case apart from the 2 of connection and authentication failures.
    QTest::newRow("one frame refused")
        << none << noFault
        << QStringList{QStringLiteral("*1*99*21##"), QStringLiteral("*1*0*21##")} << 3
        << "*#*0##\n*#*1##\n" << QString();
    // Priority 2 is accepted here, while usageErrors shows that 3 is rejected.
    QTest::newRow("low priority")
        << none << noFault
        << QStringList{QStringLiteral("--priority"), QStringLiteral("2"), QStringLiteral("*1*0*21##")}
        << 0 << "*#*1##\n" << QString();
    QTest::newRow("password accepted")
        << GatewaySimulator::AuthPassword << noFault
        << QStringList{QStringLiteral("--password"), QStringLiteral("12345"),
                       QStringLiteral("*1*0*21##")}
        << 0 << "*#*1##\n" << QString();
    // A numeric password that the gateway refuses gives "Access error!" and an explaining line,
    // with nothing on standard output.
    QTest::newRow("wrong password")
        << GatewaySimulator::AuthPassword << noFault
        << QStringList{QStringLiteral("--password"), QStringLiteral("999"),
                       QStringLiteral("*1*0*21##")}
        << 2 << QString() << "Access error!\nThe gateway refused the password.\n";
    QTest::newRow("hmac accepted")
        << GatewaySimulator::AuthHmacSha256 << noFault
        << QStringList{QStringLiteral("--hmac"), QStringLiteral("--password"),
                       QStringLiteral("12345"), QStringLiteral("*1*0*21##")}
        << 0 << "*#*1##\n" << QString();
    // With --hmac, the same kind of refusal is reported as a failed handshake rather than an
    // access error. This simulator uses SHA-1, while the accepted row uses SHA-256.
    QTest::newRow("hmac refused")
        << GatewaySimulator::AuthHmacSha1 << noFault
        << QStringList{QStringLiteral("--hmac"), QStringLiteral("--password"),
                       QStringLiteral("999"), QStringLiteral("*1*0*21##")}
        << 2 << QString() << "Handshake has failed!\nThe gateway refused the password.\n";
    // When client and gateway disagree on the method, the second line names the method the gateway
    // asked for.
    QTest::newRow("hmac asked of a numeric client")
        << GatewaySimulator::AuthHmacSha256 << noFault
        << QStringList{QStringLiteral("--password"), QStringLiteral("12345"),
                       QStringLiteral("*1*0*21##")}
        << 2 << QString() << "Handshake has failed!\nThe gateway asked for the HMAC method.\n";
    QTest::newRow("numeric password asked of an hmac client")
        << GatewaySimulator::AuthPassword << noFault
        << QStringList{QStringLiteral("--hmac"), QStringLiteral("--password"),
                       QStringLiteral("12345"), QStringLiteral("*1*0*21##")}
        << 2 << QString()
        << "Handshake has failed!\nThe gateway asked for the numeric password method.\n";
    QTest::newRow("connection type refused")
        << none << int(GatewaySimulator::FaultRefuseConnectionType)
        << QStringList{QStringLiteral("*1*0*21##")} << 2 << QString() << "Access error!\n";
    // The 300 ms time-out keeps the row short. Two frames are given, yet nothing reaches standard
    // output and a single time-out line is expected.
    QTest::newRow("no acknowledge")
        << none << int(GatewaySimulator::FaultNeverAcknowledge)
        << QStringList{QStringLiteral("--timeout-ms"), QStringLiteral("300"),
                       QStringLiteral("*1*0*21##"), QStringLiteral("*1*0*22##")}
        << 2 << QString() << "The operation timed out!\n";
    // This fault makes the close-after-frames count of 2 set in againstGateway take effect, so the
    // session ends with the command unacknowledged and out stays empty.
    QTest::newRow("gateway closes after the first frame")
        << none << int(GatewaySimulator::FaultCloseAfterFrames)
        << QStringList{QStringLiteral("*1*0*21##")} << 2 << QString()
        << "Connection was closed!\n";
    // A close before the connection type is answered adds a line naming where the session was cut
    // off.
    QTest::newRow("gateway closes during the handshake")
        << none << int(GatewaySimulator::FaultCloseDuringHandshake)
        << QStringList{QStringLiteral("*1*0*21##")} << 2 << QString()
        << "Connection was closed!\nCut off while waiting for the answer to the connection type.\n";
}

void tst_SendCommand::againstGateway()
{
    QFETCH(GatewaySimulator::AuthMode, authMode);
    QFETCH(int, faults);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // Every row gets the password 12345. Rows without authentication ignore it, and rows passing
    // another value expect a refusal.
    m_simulator->setAuthMode(authMode);
    m_simulator->setPassword(QStringLiteral("12345"));
    m_simulator->setFaults(GatewaySimulator::Faults(faults));
    // The first frame is the connection type: the session ends at the first command.
    m_simulator->setCloseAfterFrames(2);

    // The host is the loopback address with the simulator's chosen port, so no run reaches any
    // other gateway.
    const Result result = runKelvonet(
        QStringList{QStringLiteral("--host"),
                    QStringLiteral("127.0.0.1:%1").arg(m_simulator->port())}
        + arguments);
    // Checked before the outputs, so a run that did not finish is reported as such rather than as
    // an output mismatch.
    QVERIFY(result.finished);
    // Standard error is compared before the exit code, so a mismatch shows the tool's own message.
    QCOMPARE(result.err, err);
    QCOMPARE(result.exitCode, exitCode);
    // Only the energy series row is checked line by line below. Every other row must match its out
    // column exactly.
    if (QByteArray(QTest::currentDataTag()) != "energy series decoded") {
        QCOMPARE(result.out, out);
        return;
    }
    // 25 frames, the last one completing the series, then the acknowledge.
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 26);
    QVERIFY(lines.at(0).endsWith(
        QLatin1String("  energy meter 51: month-per-hour series, 1 of 25 frames")));
    // A containment check rather than a comparison: the series values after "month 3: " are not
    // pinned by this test.
    QVERIFY(lines.at(24).contains(
        QLatin1String("  energy meter 51: month-per-hour series, 25 of 25 frames; "
                      "energy meter 51: month-per-hour series of month 3: ")));
    QCOMPARE(lines.at(25), QStringLiteral("*#*1##"));
}

void tst_SendCommand::refusedConnection()
{
    // closedPort supplies a local port that the test expects no one to listen on, so the tool must
    // report a refused connection.
    const Result result = runKelvonet(
        {QStringLiteral("--host"), QStringLiteral("127.0.0.1:%1").arg(closedPort()),
         QStringLiteral("*1*1*21##")});
    QVERIFY(result.finished);
    QCOMPARE(result.err, QStringLiteral("Connection was refused!\n"));
    QCOMPARE(result.out, QString());
    // A refused connection shares exit code 2 with the connection failures in againstGateway_data.
    QCOMPARE(result.exitCode, 2);
}

void tst_SendCommand::passwordOffTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    // "FILE" is a marker that passwordOffTheCommandLine replaces with the path of the password
    // file it writes. "MISSING" is likewise replaced with a path that does not exist.
    const QStringList file{QStringLiteral("--password-file"), QStringLiteral("FILE")};
    QTest::newRow("first line of a file") << file << QString() << QByteArray() << 0 << QString();
    // KELVONET_PASSWORD alone supplies the right password, with no option given.
    QTest::newRow("environment") << QStringList() << "12345" << QByteArray() << 0 << QString();
    // The file holds the right password and the environment a wrong one, so success shows that the
    // file wins over the environment.
    QTest::newRow("the file before the environment")
        << file << "99999" << QByteArray() << 0 << QString();
    // "-" reads the password from standard input. Under QProcess that is a pipe, not a terminal,
    // and the row expects standard error to stay empty.
    QTest::newRow("standard input that is no terminal")
        << QStringList{QStringLiteral("--password"), QStringLiteral("-")} << QString()
        << QByteArray("12345\n") << 0 << QString();
    // The pattern "*" matches any message, so only exit code 2 is checked here.
    QTest::newRow("wrong password in the environment")
        << QStringList() << "54321" << QByteArray() << 2 << "*";
    // Error columns are wildcard patterns matched against the whole trimmed standard error. The
    // stars let the message sit inside other text.
    QTest::newRow("both options")
        << QStringList{QStringLiteral("--password"), QStringLiteral("12345")} + file << QString()
        << QByteArray() << 2 << "*--password and --password-file exclude each other*";
    QTest::newRow("missing file")
        << QStringList{QStringLiteral("--password-file"), QStringLiteral("MISSING")} << QString()
        << QByteArray() << 2 << "*cannot read MISSING: No such file or directory*";
}

// Anyone on the machine sees a command line: the password can come another way.
void tst_SendCommand::passwordOffTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, err);

    m_simulator->setAuthMode(GatewaySimulator::AuthPassword);
    m_simulator->setPassword(QStringLiteral("12345"));
    // The directory and the file written into it are removed when dir goes out of scope at the end
    // of the row.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("password"));
    QFile passwordFile(file);
    QVERIFY(passwordFile.open(QIODevice::WriteOnly));
    // Only the first line counts. The CR before the line break must be dropped for "12345" to
    // match the simulator's password, and the second line must be ignored.
    passwordFile.write("12345\r\nsecond line\n");
    passwordFile.close();
    // MISSING is swapped in both the arguments and the expected error, since the message quotes
    // the path it could not read.
    arguments.replaceInStrings(QStringLiteral("MISSING"), dir.filePath(QStringLiteral("none")));
    err.replace(QStringLiteral("MISSING"), dir.filePath(QStringLiteral("none")));
    arguments.replaceInStrings(QStringLiteral("FILE"), file);

    QProcess process;
    QProcessEnvironment processEnvironment = QProcessEnvironment::systemEnvironment();
    // Removed first, so a KELVONET_PASSWORD set where the tests run cannot change any row. It is
    // set again only for rows that supply one.
    processEnvironment.remove(QStringLiteral("KELVONET_PASSWORD"));
    if (!environment.isEmpty())
        processEnvironment.insert(QStringLiteral("KELVONET_PASSWORD"), environment);
    process.setProcessEnvironment(processEnvironment);
    process.start(QStringLiteral(KELVONET),
                  QStringList{QStringLiteral("send"), QStringLiteral("--host"),
                              QStringLiteral("127.0.0.1:%1").arg(m_simulator->port())}
                      + arguments + QStringList{QStringLiteral("*1*1*21##")});
    // Closing the write channel gives the tool end of file after the input, so a run that reads
    // standard input does not wait. Rows without input close it at once.
    process.write(input);
    process.closeWriteChannel();
    // This wait polls while spinning the event loop, which the simulator in this process needs in
    // order to answer the child. A wait that does not run the loop would leave the session
    // unanswered.
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 30000);
    const QString errText = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), exitCode);
    if (exitCode == 0) {
        QCOMPARE(errText, QString());
        QCOMPARE(process.readAllStandardOutput(), QByteArray("*#*1##\n"));
    } else {
        // wildcardToRegularExpression anchors the pattern to the whole text, and trimmed removes
        // the final newline. On failure the actual standard error is printed.
        QVERIFY2(QRegularExpression(QRegularExpression::wildcardToRegularExpression(err))
                     .match(errText.trimmed())
                     .hasMatch(),
                 qPrintable(errText));
    }
}

// "--password -" on a terminal: asked for, and what is typed is not shown.
void tst_SendCommand::passwordAskedWithoutEcho()
{
    m_simulator->setAuthMode(GatewaySimulator::AuthPassword);
    m_simulator->setPassword(QStringLiteral("12345"));
    const QByteArray host = "127.0.0.1:" + QByteArray::number(m_simulator->port());
    int terminal = -1;
    // forkpty gives the child a new pseudo-terminal as its standard streams and hands this process
    // the other side in terminal. The tool therefore sees a terminal and must prompt.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    QVERIFY(child >= 0);
    // The child replaces itself with the tool. If execl fails, _exit with 127 ends the copy
    // without running this process's exit handlers in it.
    if (child == 0) {
        ::execl(KELVONET, KELVONET, "send", "--host", host.constData(), "--password", "-",
                "*1*1*21##", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
    // Everything read from the terminal collects here: the prompt, any echo and the tool's output.
    // It also serves as the failure message of the checks below.
    QByteArray shown;
    // Reads what the terminal shows so far; the simulator answers in between.
    const auto read = [&] {
        char buffer[256];
        ssize_t size;
        // The terminal was made non-blocking above, so the loop ends once nothing is pending
        // instead of stalling the event loop the simulator needs.
        while ((size = ::read(terminal, buffer, sizeof buffer)) > 0)
            shown.append(buffer, int(size));
        return shown;
    };
    // The password is written only once the prompt has appeared, as a person would type it.
    QTRY_VERIFY_WITH_TIMEOUT(read().contains("Password: "), 30000);
    // A terminal echoes typed input by default, so "12345" appearing in shown would mean that echo
    // stayed on.
    QCOMPARE(::write(terminal, "12345\n", 6), ssize_t(6));
    // Filled only by the waitpid call that reaps the child.
    int status = -1;
    bool exited = false;
    // Reaped once only: the macro asks again after the wait.
    const auto exit = [&] {
        read();
        exited = exited || ::waitpid(child, &status, WNOHANG) == child;
        return exited;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(exit(), shown.constData(), 30000);
    // A last read picks up output that arrived between the final poll and the reap.
    read();
    ::close(terminal);
    // A normal exit with status 0, the acknowledge in the output and no echoed password together
    // show that the prompt worked.
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, shown.constData());
    QVERIFY2(shown.contains("*#*1##"), shown.constData());
    QVERIFY2(!shown.contains("12345"), shown.constData());
}

void tst_SendCommand::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // Every usage error exits with 2, writes nothing to standard output, and names the problem
    // followed by a hint to --help.
    QTest::newRow("no frame") << QStringList() << "no frame to send";
    // Port 0 and port 65536 are both refused, so a port must lie from 1 to 65535.
    QTest::newRow("port zero") << QStringList{QStringLiteral("--host"), QStringLiteral("h:0"),
                                              QStringLiteral("*1*1*21##")}
                               << "invalid port '0'";
    QTest::newRow("port too large")
        << QStringList{QStringLiteral("--host"), QStringLiteral("h:65536"),
                       QStringLiteral("*1*1*21##")}
        << "invalid port '65536'";
    QTest::newRow("port not a number")
        << QStringList{QStringLiteral("--host"), QStringLiteral("h:x"), QStringLiteral("*1*1*21##")}
        << "invalid port 'x'";
    // Host "h" is never resolved in these rows, because the arguments are refused before any
    // connection.
    QTest::newRow("empty host")
        << QStringList{QStringLiteral("--host"), QStringLiteral(":20000"),
                       QStringLiteral("*1*1*21##")}
        << "invalid host ':20000'";
    // Priority 3 is refused, while againstGateway_data runs with 2.
    QTest::newRow("priority out of range")
        << QStringList{QStringLiteral("--priority"), QStringLiteral("3"),
                       QStringLiteral("*1*1*21##")}
        << "invalid priority '3'";
    QTest::newRow("priority not a number")
        << QStringList{QStringLiteral("--priority"), QStringLiteral("high"),
                       QStringLiteral("*1*1*21##")}
        << "invalid priority 'high'";
    QTest::newRow("zero time-out")
        << QStringList{QStringLiteral("--timeout-ms"), QStringLiteral("0"),
                       QStringLiteral("*1*1*21##")}
        << "invalid value '0' for --timeout-ms";
    // An empty argument counts as a frame and is refused as one, quoted as ''.
    QTest::newRow("empty frame") << QStringList{QString()} << "invalid frame ''";
    QTest::newRow("text password without hmac")
        << QStringList{QStringLiteral("--password"), QStringLiteral("abc"),
                       QStringLiteral("*1*1*21##")}
        << "the numeric password method takes digits only (use --hmac for a text password)";
    // Twenty nines exceed the largest 64-bit unsigned value, 18446744073709551615, and get the
    // same message as a password with letters.
    QTest::newRow("password beyond 64 bits without hmac")
        << QStringList{QStringLiteral("--password"), QStringLiteral("99999999999999999999"),
                       QStringLiteral("*1*1*21##")}
        << "the numeric password method takes digits only (use --hmac for a text password)";
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--bogus"), QStringLiteral("*1*1*21##")}
        << "Unknown option 'bogus'.";
}

void tst_SendCommand::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    // No --host is given, so only the option checks stand between these rows and the default
    // gateway. sessionCount below confirms the tool stopped before connecting.
    const Result result = runKelvonet(arguments);
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err, QStringLiteral("kelvonet send: %1 (try 'kelvonet send --help')\n")
                             .arg(message));
    // Nothing was sent anywhere.
    QCOMPARE(m_simulator->sessionCount(), 0);
}

void tst_SendCommand::help_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("help") << QStringLiteral("--help");
    // Must not be taken for a run against the default gateway.
    QTest::newRow("help-all") << QStringLiteral("--help-all");
}

void tst_SendCommand::help()
{
    QFETCH(QString, option);
    const Result result = runKelvonet({option});
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 0);
    // The usage line must open the output. On failure the whole output is printed.
    QVERIFY2(result.out.startsWith(QStringLiteral("Usage: kelvonet send [options] FRAME...")),
             qPrintable(result.out));
    // Each listed option must appear somewhere in the help text, and a failure names the missing
    // option.
    for (const char* option : {"--host", "--password", "--hmac", "--priority", "--timeout-ms"})
        QVERIFY2(result.out.contains(QLatin1String(option)), option);
}

// Runs the test functions under a QCoreApplication without a GUI. Its event loop serves the
// simulator during the QTRY waits.
QTEST_GUILESS_MAIN(tst_SendCommand)
#include "tst_sendcommand.moc"
