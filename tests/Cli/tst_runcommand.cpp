// SPDX-License-Identifier: BSD-3-Clause
#include "common/ClosedPort.h"
#include "common/ProcessRunner.h"

#include <Simulator/GatewaySimulator.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using Velmar::Simulator::GatewaySimulator;

namespace {

using Result = TestCommon::ProcessResult<QString>;

/** Step times vary from run to run; the lines are compared without them. */
QString withoutTimes(const QString& text)
{
    // Matches a step time such as "(12.34 ms)": digits, a point and exactly two decimals. Every
    // match becomes "(T ms)" so expected output can be written literally. Being static, the
    // expression is built once.
    static const QRegularExpression time(QStringLiteral("\\(\\d+\\.\\d\\d ms\\)"));
    return QString(text).replace(time, QStringLiteral("(T ms)"));
}

/**
 * A gateway without authentication whose answers to each command frame are
 * chosen by the test, for what the simulator never sends.
 */
class ScriptedGateway : public QObject
{
public:
    using Answer = std::function<QByteArray(const QByteArray& frame)>;

    // Each accepted connection is greeted with *#*1##, made a child of the gateway so it is
    // deleted with it, and read frame by frame in onReadyRead. Nothing is accepted until listen()
    // is called.
    explicit ScriptedGateway(Answer answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                socket->write("*#*1##");
                QObject::connect(socket, &QTcpSocket::readyRead, this,
                                 [this, socket] { onReadyRead(socket); });
            }
        });
    }

    // Port 0 lets the system pick a free port; port() reports it once listen() has succeeded.
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }

private:
    // Input is buffered per socket because a frame may arrive split over several reads, or several
    // frames in one. Each complete frame up to and including "##" is cut off: for a buffer
    // "*99*0##*#1*21##" the first "##" is at index 5, so "*99*0##" is handled and "*#1*21##" is
    // left. A frame starting with *99* gets *#*1## so the connection-type request succeeds; any
    // other frame gets whatever the test's answer function returns.
    void onReadyRead(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        int end;
        while ((end = buffer.indexOf("##")) >= 0) {
            const QByteArray frame = buffer.left(end + 2);
            buffer.remove(0, end + 2);
            if (frame.startsWith("*99*"))
                socket->write("*#*1##");
            else
                socket->write(m_answer(frame));
        }
    }

    QTcpServer m_server;
    Answer m_answer;
    // Bytes of an unfinished frame per socket, kept between readyRead signals.
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

using TestCommon::closedPort;

} // namespace

// Runs the run subcommand as a child process against a GatewaySimulator on a local port, or
// against a ScriptedGateway. Each test compares the step report on standard output, standard error
// and the exit code, and some also check the simulator's frame log or a JUnit file.
class tst_RunCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void steps_data();
    void steps();
    void eventArrivesWhileItsStepWaits();
    void neverAcknowledgeTimesOutEachStep();
    void gatewayStopsMidScript();
    void hostileAnswersAreEscapedAndBounded();
    void setUpFailures_data();
    void setUpFailures();
    void refusedConnection();
    void scriptErrors_data();
    void scriptErrors();
    void oversizedScript();
    void usageErrors_data();
    void usageErrors();
    void junitReport();
    void junitFileNotWritable();
    void repeatPrintsFigures();
    void decodeAddsTheReading();
    void help();
    void examplesPass_data();
    void examplesPass();

private:
    QString writeScript(const QByteArray& text, const QString& name = QStringLiteral("s.kns"));
    Result run(const QStringList& arguments);
    Result runScript(const QByteArray& text, const QStringList& arguments = {});
    QStringList hostArguments(quint16 port = 0) const
    {
        return {QStringLiteral("--host"),
                QStringLiteral("127.0.0.1:%1").arg(port ? port : m_simulator->port())};
    }

    // Recreated by init() for every test, so faults, authentication mode, connections and frame
    // log don't carry over from one test to the next.
    std::unique_ptr<GatewaySimulator> m_simulator;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Each test gets a new simulator on a system-chosen local port with light 21 at level 0. Several
// expected outputs rely on that start, for example *1*0*21## as the answer to *#1*21## in "expect
// another answer". Each test also gets a new directory for its scripts.
void tst_RunCommand::init()
{
    m_simulator.reset(new GatewaySimulator);
    QVERIFY2(m_simulator->listen(QHostAddress::LocalHost, 0),
             qPrintable(m_simulator->errorString()));
    m_simulator->setLightLevel(QStringLiteral("21"), 0);
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// After a failed test the directory stays on disk so its scripts and reports can be inspected; the
// directory is destroyed before the simulator.
void tst_RunCommand::cleanup()
{
    if (QTest::currentTestFailed())
        m_dir->setAutoRemove(false);
    m_dir.reset();
    m_simulator.reset();
}

// Returns an empty string if the file can't be opened or is only partly written, and that empty
// string is then passed to the command as the script path.
QString tst_RunCommand::writeScript(const QByteArray& text, const QString& name)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    return path;
}

// Prepends "run" and starts the executable named by KELVONET, returning the finish flag, exit code
// and both output streams.
Result tst_RunCommand::run(const QStringList& arguments)
{
    return TestCommon::runProcess<QString>(QStringLiteral(KELVONET),
                                           QStringList{QStringLiteral("run")} + arguments);
}

// Script path first, then the simulator's host, then any extra options.
Result tst_RunCommand::runScript(const QByteArray& text, const QStringList& arguments)
{
    return run(QStringList{writeScript(text)} + hostArguments() + arguments);
}

// Each row is a script, its expected exit code and its expected standard output with times masked.
// The rows show that send passes on *#*1## and refuse on *#*0##. Expect compares the answer that
// comes before the acknowledge, literally or against /regex/, and event waits for a frame on the
// event connection. One failed step makes the exit code 1, and the last line counts passes and
// failures.
void tst_RunCommand::steps_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");

    QTest::newRow("send acknowledged") << QByteArray("send *1*1*21##\n") << 0
                                       << "ok   1: send *1*1*21## (T ms)\n1 passed, 0 failed\n";
    QTest::newRow("send refused")
        << QByteArray("send *1*99*21##\n") << 1
        << "FAIL 1: send *1*99*21## (T ms): refused (*#*0##)\n0 passed, 1 failed\n";
    QTest::newRow("refuse refused") << QByteArray("refuse *1*99*21##\n") << 0
                                    << "ok   1: refuse *1*99*21## (T ms)\n1 passed, 0 failed\n";
    QTest::newRow("refuse acknowledged")
        << QByteArray("refuse *1*1*21##\n") << 1
        << "FAIL 1: refuse *1*1*21## (T ms): acknowledged (*#*1##)\n0 passed, 1 failed\n";
    QTest::newRow("expect exact answer")
        << QByteArray("send *1*1*21##\nexpect *#1*21## => *1*1*21##\n") << 0
        << "ok   1: send *1*1*21## (T ms)\nok   2: expect *#1*21## => *1*1*21## (T ms)\n"
           "2 passed, 0 failed\n";
    // Spaces around "=>" are optional; the report prints the step in its normal form, with them.
    QTest::newRow("expect regular expression, written without spaces")
        << QByteArray("expect *#13**0##=>/^\\*#13\\*\\*0\\*\\d\\d\\*/\n") << 0
        << "ok   1: expect *#13**0## => /^\\*#13\\*\\*0\\*\\d\\d\\*/ (T ms)\n1 passed, 0 failed\n";
    QTest::newRow("expect another answer")
        << QByteArray("expect *#1*21## => *1*1*21##\n") << 1
        << "FAIL 1: expect *#1*21## => *1*1*21## (T ms): answers *1*0*21##\n0 passed, 1 failed\n";
    // A plain command gets only the acknowledge, so there is no answer to compare.
    QTest::newRow("expect without any answer")
        << QByteArray("expect *1*0*21## => *1*0*21##\n") << 1
        << "FAIL 1: expect *1*0*21## => *1*0*21## (T ms): no answer before the acknowledge\n"
           "0 passed, 1 failed\n";
    QTest::newRow("expect refused")
        << QByteArray("expect *#1*21*99## => /.*/\n") << 1
        << "FAIL 1: expect *#1*21*99## => /.*/ (T ms): refused (*#*0##)\n0 passed, 1 failed\n";
    // An event received during an earlier step still counts: the event caused by step 1 is already
    // there, so "within 0" passes.
    QTest::newRow("event arrived before its step")
        << QByteArray("send *1*1*21##\nwait 1000\nevent *1*1*21## within 0\n") << 0
        << "ok   1: send *1*1*21## (T ms)\nok   2: wait 1000 (T ms)\n"
           "ok   3: event *1*1*21## within 0 (T ms)\n3 passed, 0 failed\n";
    // Events are used in order and each only once. Step 3's pattern takes *1*1*21##, so step 4
    // sees only *1*0*22##, fails and lists it, and step 5 still matches that remaining event.
    QTest::newRow("events in order, each used once")
        << QByteArray("send *1*1*21##\nsend *1*0*22##\nevent /^\\*1\\*[01]\\*2.##$/\n"
                      "event *1*1*21## within 300\nevent /\\*22##/\n")
        << 1
        << "ok   1: send *1*1*21## (T ms)\nok   2: send *1*0*22## (T ms)\n"
           "ok   3: event /^\\*1\\*[01]\\*2.##$/ (T ms)\n"
           "FAIL 4: event *1*1*21## within 300 (T ms): no event within 300 ms; "
           "other events *1*0*22##\n"
           "ok   5: event /\\*22##/ (T ms)\n4 passed, 1 failed\n";
    // Comment and blank lines count in the numbering, so the only step is reported as 3; the
    // trailing comment and the spaces before it are left out of the printed step.
    QTest::newRow("no event")
        << QByteArray("# nothing happens\n\nevent *1*1*21## within 200   # a comment\n") << 1
        << "FAIL 3: event *1*1*21## within 200 (T ms): no event within 200 ms\n"
           "0 passed, 1 failed\n";
    // CRLF line ends are accepted, and a failed step doesn't stop the steps after it.
    QTest::newRow("a failure does not stop the script")
        << QByteArray("send *1*99*21##\r\nsend *1*1*21##\r\n") << 1
        << "FAIL 1: send *1*99*21## (T ms): refused (*#*0##)\nok   2: send *1*1*21## (T ms)\n"
           "1 passed, 1 failed\n";
}

// Standard error stays empty even when steps fail; step failures are reported only on standard
// output.
void tst_RunCommand::steps()
{
    QFETCH(QByteArray, script);
    QFETCH(int, exitCode);
    QFETCH(QString, out);

    const Result result = runScript(script);
    QVERIFY(result.finished);
    QCOMPARE(result.err, QString());
    QCOMPARE(withoutTimes(result.out), out);
    QCOMPARE(result.exitCode, exitCode);
}

// The push is timed from the simulator's frame log, half a second after step 1's frame arrives, so
// the event comes while step 2 is already waiting. The 60-second limit only bounds that wait.
void tst_RunCommand::eventArrivesWhileItsStepWaits()
{
    // The event comes half a second after the frame that starts the wait.
    connect(m_simulator.get(), &GatewaySimulator::frameLogged, this,
            [this](const GatewaySimulator::FrameLogEntry& entry) {
                if (entry.direction == GatewaySimulator::Received
                    && entry.text == QLatin1String("*1*1*23##"))
                    QTimer::singleShot(500, m_simulator.get(), [this] {
                        m_simulator->pushEvent(QStringLiteral("*2*1*41##"));
                    });
            });
    const Result result = runScript("send *1*1*23##\nevent *2*1*41## within 60000\n");
    QVERIFY(result.finished);
    QCOMPARE(result.err, QString());
    QCOMPARE(withoutTimes(result.out),
             QStringLiteral("ok   1: send *1*1*23## (T ms)\n"
                            "ok   2: event *2*1*41## within 60000 (T ms)\n"
                            "2 passed, 0 failed\n"));
    QCOMPARE(result.exitCode, 0);
}

// With the simulator never acknowledging, each send, expect and refuse step fails after the 300 ms
// given with --timeout-ms, while the event step still passes.
void tst_RunCommand::neverAcknowledgeTimesOutEachStep()
{
    m_simulator->setFaults(GatewaySimulator::FaultNeverAcknowledge);
    int commandSessions = 0;
    connect(m_simulator.get(), &GatewaySimulator::sessionAuthenticated, this,
            [&commandSessions](int, GatewaySimulator::SessionType type) {
                // Counts only command sessions; event sessions authenticated during the same run
                // don't add to it.
                commandSessions += type == GatewaySimulator::SessionCommand ? 1 : 0;
            });
    // The events still come: the plant changes although nothing is acknowledged.
    const Result result = runScript("send *1*1*21##\nexpect *#1*21## => *1*1*21##\n"
                                    "event *1*1*21##\nrefuse *1*99*21##\n",
                                    {QStringLiteral("--timeout-ms"), QStringLiteral("300")});
    QVERIFY(result.finished);
    QCOMPARE(result.err, QString());
    QCOMPARE(withoutTimes(result.out),
             QStringLiteral("FAIL 1: send *1*1*21## (T ms): no answer within 300 ms\n"
                            "FAIL 2: expect *#1*21## => *1*1*21## (T ms): no answer within 300 ms\n"
                            "ok   3: event *1*1*21## (T ms)\n"
                            "FAIL 4: refuse *1*99*21## (T ms): no answer within 300 ms\n"
                            "1 passed, 3 failed\n"));
    QCOMPARE(result.exitCode, 1);
    // A late acknowledge must not pass for the next frame's: each command step after a
    // time-out has a connection of its own.
    QCOMPARE(commandSessions, 3);
}

void tst_RunCommand::gatewayStopsMidScript()
{
    // The command session's frames: its connection type, then the steps'.
    m_simulator->setFaults(GatewaySimulator::FaultCloseAfterFrames);
    // The connection type and step 1's send are handled. The session is cut at its third frame,
    // step 2's send, before that send is acknowledged, so step 2 and every step after it fail with
    // the same closing message, the wait and the event step included.
    m_simulator->setCloseAfterFrames(3);
    const QByteArray script("send *1*1*21##\nsend *1*1*22##\nwait 10\nevent /.*/ within 0\n");
    Result result = runScript(script);
    QVERIFY(result.finished);
    QCOMPARE(result.err, QString());
    QCOMPARE(withoutTimes(result.out),
             QStringLiteral("ok   1: send *1*1*21## (T ms)\n"
                            "FAIL 2: send *1*1*22## (T ms): Connection was closed!\n"
                            "FAIL 3: wait 10 (T ms): Connection was closed!\n"
                            "FAIL 4: event /.*/ within 0 (T ms): Connection was closed!\n"
                            "1 passed, 3 failed\n"));
    QCOMPARE(result.exitCode, 1);

    // The whole gateway goes away while a step waits for an event.
    m_simulator->setFaults(GatewaySimulator::FaultNone);
    connect(m_simulator.get(), &GatewaySimulator::frameLogged, this,
            [this](const GatewaySimulator::FrameLogEntry& entry) {
                if (entry.direction == GatewaySimulator::Received
                    && entry.text == QLatin1String("*1*0*21##"))
                    QTimer::singleShot(200, m_simulator.get(), [this] { m_simulator->close(); });
            });
    result = runScript("send *1*0*21##\nevent *9*9*9## within 60000\nsend *1*1*21##\n");
    QVERIFY(result.finished);
    QCOMPARE(result.err, QString());
    QCOMPARE(withoutTimes(result.out),
             QStringLiteral("ok   1: send *1*0*21## (T ms)\n"
                            "FAIL 2: event *9*9*9## within 60000 (T ms): Connection was closed!\n"
                            "FAIL 3: send *1*1*21## (T ms): Connection was closed!\n"
                            "1 passed, 2 failed\n"));
    QCOMPARE(result.exitCode, 1);
}

// The scripted gateway answers *#1*21## with a frame holding an ESC and a BEL byte, then the
// acknowledge, and answers every other frame with 40 frames and no acknowledge. The report must
// show control bytes as \x escapes and list at most five unmatched answers, followed by the rest
// as a count: 40 − 5 = 35 more.
void tst_RunCommand::hostileAnswersAreEscapedAndBounded()
{
    ScriptedGateway gateway([](const QByteArray& frame) -> QByteArray {
        if (frame == "*#1*21##")
            return "*1*1\x1b]0;owned\x07*21##*#*1##";
        // Answers without end, and never an acknowledge.
        QByteArray flood;
        // Forty frames, *1*0*21## to *1*39*21##, in one write.
        for (int i = 0; i < 40; ++i)
            flood += "*1*" + QByteArray::number(i) + "*21##";
        return flood;
    });
    QVERIFY(gateway.listen());
    // Runs against the scripted gateway's port instead of the simulator's, with a 500 ms time-out
    // so step 2 fails quickly.
    const Result result
        = run({writeScript("expect *#1*21## => *1*1*21##\nsend *1*1*21##\n"),
               QStringLiteral("--host"), QStringLiteral("127.0.0.1:%1").arg(gateway.port()),
               QStringLiteral("--timeout-ms"), QStringLiteral("500")});
    QVERIFY(result.finished);
    QCOMPARE(withoutTimes(result.out),
             QStringLiteral("FAIL 1: expect *#1*21## => *1*1*21## (T ms): answers "
                            "*1*1\\x1b]0;owned\\x07*21##\n"
                            "FAIL 2: send *1*1*21## (T ms): no acknowledge within 500 ms; answers "
                            "*1*0*21##, *1*1*21##, *1*2*21##, *1*3*21##, *1*4*21## and 35 more\n"
                            "0 passed, 2 failed\n"));
    QCOMPARE(result.exitCode, 1);
}

// Rows where the connections can't be set up: a wrong HMAC password (the simulator expects 12345,
// the command sends 999), a refused event connection type, and a connection closed during the
// handshake. The expected standard error is an error line, in two rows followed by a line of
// detail.
void tst_RunCommand::setUpFailures_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("authMode");
    QTest::addColumn<int>("faults");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");

    const QByteArray both("send *1*1*21##\nevent *1*1*21##\n");
    const int none = GatewaySimulator::AuthNone;
    QTest::newRow("hmac refused") << both << int(GatewaySimulator::AuthHmacSha256) << 0
                                  << QStringList{QStringLiteral("--hmac"),
                                                 QStringLiteral("--password"),
                                                 QStringLiteral("999")}
                                  << "Handshake has failed!\nThe gateway refused the password.\n";
    QTest::newRow("event connection refused")
        << QByteArray("event *1*1*21##\n") << none
        << int(GatewaySimulator::FaultRefuseConnectionType) << QStringList() << "Access error!\n";
    QTest::newRow("closed during the handshake") << QByteArray("send *1*1*21##\n") << none
                                                 << int(GatewaySimulator::FaultCloseDuringHandshake)
                                                 << QStringList()
                                                 << "Connection was closed!\nCut off while waiting "
                                                    "for the answer to the connection type.\n";
}

void tst_RunCommand::setUpFailures()
{
    QFETCH(QByteArray, script);
    QFETCH(int, authMode);
    QFETCH(int, faults);
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);

    // authMode and faults pass through the data table as int and are cast back to the simulator's
    // enum types here.
    m_simulator->setAuthMode(GatewaySimulator::AuthMode(authMode));
    m_simulator->setPassword(QStringLiteral("12345"));
    m_simulator->setFaults(GatewaySimulator::Faults(faults));
    const Result result = runScript(script, arguments);
    QVERIFY(result.finished);
    QCOMPARE(result.err, err);
    QCOMPARE(result.out, QString());
    // A set-up failure gives exit code 2, which sets it apart from exit code 1 for failed steps,
    // and prints no step report.
    QCOMPARE(result.exitCode, 2);
    // Not one step ran.
    for (const GatewaySimulator::FrameLogEntry& entry : m_simulator->frameLog())
        QVERIFY2(entry.text != QLatin1String("*1*1*21##"), qPrintable(entry.text));
}

// The port from closedPort() has to refuse the connection, as the expected message shows; the
// result is exit code 2 and no step report.
void tst_RunCommand::refusedConnection()
{
    const Result result
        = run({writeScript("event *1*1*21##\nsend *1*1*21##\n"), QStringLiteral("--host"),
               QStringLiteral("127.0.0.1:%1").arg(closedPort())});
    QVERIFY(result.finished);
    QCOMPARE(result.err, QStringLiteral("Connection was refused!\n"));
    QCOMPARE(result.out, QString());
    QCOMPARE(result.exitCode, 2);
}

// Each row is a script and every error expected from it as "LINE: text". All errors of a script
// are reported, not only the first, and blank and comment lines count in the numbering.
void tst_RunCommand::scriptErrors_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("unknown step") << QByteArray("# first\n\nsned *1*1*21##\n")
                                  << QStringList{QStringLiteral("3: unknown step 'sned'")};
    QTest::newRow("frame without the end")
        << QByteArray("send *1*1*21\nexpect *#1*21## => *1*1*21\n")
        << QStringList{QStringLiteral("1: frame '*1*1*21' does not end with \"##\""),
                       QStringLiteral("2: frame '*1*1*21' does not end with \"##\"")};
    QTest::newRow("frame not starting with a star")
        << QByteArray("send 1*1*21##\nsend x##\n")
        << QStringList{QStringLiteral("1: frame '1*1*21##' does not start with \"*\""),
                       QStringLiteral("2: frame 'x##' does not start with \"*\"")};
    // Pattern errors: the regex engine's own message with its offset, an unclosed '/', and an
    // empty "//".
    QTest::newRow("bad regular expression")
        << QByteArray("send *1*1*21##\nevent /a(b/\nevent /*1*1*21##\nevent //\n")
        << QStringList{QStringLiteral("2: invalid regular expression '/a(b/': missing closing "
                                      "parenthesis at offset 3"),
                       QStringLiteral("3: regular expression '/*1*1*21##' without closing '/'"),
                       QStringLiteral("4: empty regular expression")};
    QTest::newRow("negative time") << QByteArray("wait -5\nevent *1*1*21## within -1\n")
                                   << QStringList{QStringLiteral("1: negative time '-5'"),
                                                  QStringLiteral("2: negative time '-1'")};
    // Times must be plain milliseconds, at most 3600000, which is one hour.
    QTest::newRow("bad times")
        << QByteArray("wait\nwait 1s\nwait 3600001\nevent *1## within\n")
        << QStringList{QStringLiteral("1: missing time after 'wait'"),
                       QStringLiteral("2: invalid time '1s' (milliseconds expected)"),
                       QStringLiteral("3: time '3600001' is longer than 3600000 ms"),
                       QStringLiteral("4: missing time after 'within'")};
    QTest::newRow("missing parts")
        << QByteArray("send\nexpect *#1*21##\nexpect *#1*21## =>\nevent\n")
        << QStringList{QStringLiteral("1: missing frame after 'send'"),
                       QStringLiteral("2: missing '=>' after '*#1*21##'"),
                       QStringLiteral("3: missing answer after '=>'"),
                       QStringLiteral("4: missing answer after 'event'")};
    QTest::newRow("text after a step")
        << QByteArray("send *1*1*21## now\nevent *1## in 5\nevent /x/y\n")
        << QStringList{QStringLiteral("1: unexpected 'now'"),
                       QStringLiteral("2: unexpected 'in' (expected 'within MS')"),
                       QStringLiteral("3: unexpected 'y' after the regular expression")};
    // A raw control byte is reported for the line before any frame check. A 0xFF byte makes the
    // line not UTF-8, and é is valid UTF-8 but not allowed in a frame, which must be printable
    // ASCII.
    QTest::newRow("control characters and non-text")
        << QByteArray("send *1*1*21##\x1b[2J\nsend *1*\xff*21##\nsend *1*\xc3\xa9*21##\n")
        << QStringList{QStringLiteral("1: control character '\\x1b'"),
                       QStringLiteral("2: not UTF-8 text"),
                       QStringLiteral("3: frame '*1*\u00e9*21##' holds a character other than "
                                      "printable ASCII")};
    // The second line is 5 + 1 + 5000 + 2 = 5008 bytes, over the 4096-byte limit; the valid first
    // line adds no error.
    QTest::newRow("line too long")
        << QByteArray("send *1*1*21##\nsend *" + QByteArray(5000, '1') + "##\n")
        << QStringList{QStringLiteral("2: line longer than 4096 bytes")};
}

// Each expected error gets the script path and ':' in front. The empty frame log shows the whole
// script is checked before any frame reaches the simulator.
void tst_RunCommand::scriptErrors()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, errors);

    const QString path = writeScript(script);
    const Result result = run(QStringList{path} + hostArguments());
    QVERIFY(result.finished);
    QString err;
    for (const QString& error : qAsConst(errors))
        err += path + QLatin1Char(':') + error + QLatin1Char('\n');
    QCOMPARE(result.err, err);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.exitCode, 2);
    // Found before anything was sent.
    QCOMPARE(m_simulator->frameLog().size(), 0);
}

// "wait 1\n" is 7 bytes; appending it while the size is at most 1048576 stops at 149797 copies,
// 1048579 bytes, just over the limit. Then a script with no step and a missing file are tried. All
// three give exit code 2, and the frame log, shared by all three runs, stays empty.
void tst_RunCommand::oversizedScript()
{
    QByteArray big;
    while (big.size() <= 1024 * 1024)
        big += "wait 1\n";
    QString path = writeScript(big);
    Result result = run(QStringList{path} + hostArguments());
    QVERIFY(result.finished);
    QCOMPARE(result.err, path + QStringLiteral(": the script is larger than 1048576 bytes\n"));
    QCOMPARE(result.exitCode, 2);

    path = writeScript("# only comments\n\n   \n");
    result = run(QStringList{path} + hostArguments());
    QCOMPARE(result.err, path + QStringLiteral(": the script has no step\n"));
    QCOMPARE(result.exitCode, 2);

    path = m_dir->filePath(QStringLiteral("missing.kns"));
    result = run(QStringList{path} + hostArguments());
    QCOMPARE(result.err, path + QStringLiteral(": No such file or directory\n"));
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(m_simulator->frameLog().size(), 0);
}

// Rows of bad arguments with the message expected between the "run:" prefix and the help hint. "@"
// marks where usageErrors puts a real two-step script: 50001 repeats × 2 steps = 100002 step runs,
// over the 100000 limit.
void tst_RunCommand::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("no script") << QStringList() << "no script to run";
    QTest::newRow("two scripts") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                 << "unexpected argument 'b'";
    QTest::newRow("zero repeat") << QStringList{QStringLiteral("--repeat"), QStringLiteral("0"),
                                                QStringLiteral("a")}
                                 << "invalid value '0' for --repeat";
    QTest::newRow("zero time-out")
        << QStringList{QStringLiteral("--timeout-ms"), QStringLiteral("0"), QStringLiteral("a")}
        << "invalid value '0' for --timeout-ms";
    QTest::newRow("bad port") << QStringList{QStringLiteral("--host"), QStringLiteral("h:0"),
                                             QStringLiteral("a")}
                              << "invalid port '0'";
    QTest::newRow("too many runs")
        << QStringList{QStringLiteral("--repeat"), QStringLiteral("50001"), QStringLiteral("@")}
        << "--repeat 50001 makes more than 100000 step runs";
}

void tst_RunCommand::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    // "@" stands for a script of two steps.
    const QString path = writeScript("wait 1\nwait 1\n");
    // Only an argument that is exactly "@" is replaced.
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), path);
    const Result result = run(arguments);
    QVERIFY(result.finished);
    QCOMPARE(result.err,
             QStringLiteral("kelvonet run: %1 (try 'kelvonet run --help')\n").arg(message));
    QCOMPARE(result.out, QString());
    QCOMPARE(result.exitCode, 2);
}

// Three steps with step 2 failing on purpose, run twice: the report must count 6 tests and 2
// failures overall and hold one testsuite per run, named with the file name and run number. Each
// testcase is named "N: step", has the script's base name "plant" as classname and a non-negative
// time, and only step 2 has a failure element.
void tst_RunCommand::junitReport()
{
    const QString report = m_dir->filePath(QStringLiteral("report.xml"));
    const Result result
        = run(QStringList{writeScript("send *1*1*21##\nrefuse *1*1*21##  # wrong on purpose\n"
                                      "wait 5\n",
                                      QStringLiteral("plant.kns")),
                          QStringLiteral("--junit"), report, QStringLiteral("--repeat"),
                          QStringLiteral("2")}
              + hostArguments());
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 1);

    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QString error;
    QVERIFY2(document.setContent(&file, &error), qPrintable(error));
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("testsuites"));
    QCOMPARE(root.attribute(QStringLiteral("tests")), QStringLiteral("6"));
    QCOMPARE(root.attribute(QStringLiteral("failures")), QStringLiteral("2"));
    const QDomNodeList suites = root.elementsByTagName(QStringLiteral("testsuite"));
    QCOMPARE(suites.size(), 2);
    for (int run = 0; run < suites.size(); ++run) {
        const QDomElement suite = suites.at(run).toElement();
        QVERIFY2(suite.attribute(QStringLiteral("name"))
                     .endsWith(QStringLiteral("plant.kns (run %1)").arg(run + 1)),
                 qPrintable(suite.attribute(QStringLiteral("name"))));
        QCOMPARE(suite.attribute(QStringLiteral("tests")), QStringLiteral("3"));
        QCOMPARE(suite.attribute(QStringLiteral("failures")), QStringLiteral("1"));
        const QDomNodeList cases = suite.elementsByTagName(QStringLiteral("testcase"));
        QCOMPARE(cases.size(), 3);
        const QStringList names{QStringLiteral("1: send *1*1*21##"),
                                QStringLiteral("2: refuse *1*1*21##"), QStringLiteral("3: wait 5")};
        for (int i = 0; i < cases.size(); ++i) {
            const QDomElement testCase = cases.at(i).toElement();
            QCOMPARE(testCase.attribute(QStringLiteral("classname")), QStringLiteral("plant"));
            QCOMPARE(testCase.attribute(QStringLiteral("name")), names.at(i));
            bool ok = false;
            // The time attribute must parse as a number and be at least 0.
            QVERIFY(testCase.attribute(QStringLiteral("time")).toDouble(&ok) >= 0 && ok);
            const QDomElement failure = testCase.firstChildElement(QStringLiteral("failure"));
            QCOMPARE(failure.isNull(), i != 1);
            if (!failure.isNull()) {
                QCOMPARE(failure.attribute(QStringLiteral("message")),
                         QStringLiteral("acknowledged (*#*1##)"));
                QCOMPARE(failure.text(), QStringLiteral("acknowledged (*#*1##)"));
            }
        }
    }
}

// The report path lies in directories that don't exist; exit code 2 with no frame sent shows the
// report file is checked before the run starts.
void tst_RunCommand::junitFileNotWritable()
{
    const QString report = m_dir->filePath(QStringLiteral("no/such/folder/report.xml"));
    const Result result
        = run(QStringList{writeScript("send *1*1*21##\n"), QStringLiteral("--junit"), report}
              + hostArguments());
    QVERIFY(result.finished);
    QVERIFY2(result.err.startsWith(QStringLiteral("cannot write %1: ").arg(report)),
             qPrintable(result.err));
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(m_simulator->frameLog().size(), 0);
}

// Four runs of four steps, and refuse fails in each: 4 × 3 = 12 passed and 4 failed. Each run gets
// a "run N of 4" line, and after the runs comes a table of answer times over the runs that passed.
void tst_RunCommand::repeatPrintsFigures()
{
    const Result result = runScript("send *1*1*21##\nwait 1\nexpect *#1*21## => *1*1*21##\n"
                                    "refuse *1*1*21##\n",
                                    {QStringLiteral("--repeat"), QStringLiteral("4")});
    QVERIFY(result.finished);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 1);
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.last(), QStringLiteral("12 passed, 4 failed"));
    for (int run = 1; run <= 4; ++run)
        QVERIFY(lines.contains(QStringLiteral("run %1 of 4").arg(run)));
    const int header
        = lines.indexOf(QStringLiteral("answer times in ms over 4 runs, of the runs that passed:"));
    // The title must exist and not be the first line, since the run lines come before it.
    QVERIFY2(header > 0, qPrintable(result.out));
    QCOMPARE(lines.at(header + 1).simplified(),
             QStringLiteral("line passed min median p95 max step"));
    // No figures for a wait; none either where no run passed.
    QCOMPARE(lines.size(), header + 6);
    // A row: line number, passes out of 4, min, median, p95 and max, then two spaces and the step
    // text.
    const QRegularExpression row(QStringLiteral(
        "^\\s+(\\d+)\\s+(\\d/4)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)  (.*)$"));
    const QStringList steps{QStringLiteral("send *1*1*21##"),
                            QStringLiteral("expect *#1*21## => *1*1*21##")};
    for (int i = 0; i < steps.size(); ++i) {
        const QRegularExpressionMatch match = row.match(lines.at(header + 2 + i));
        QVERIFY2(match.hasMatch(), qPrintable(lines.at(header + 2 + i)));
        QCOMPARE(match.captured(2), QStringLiteral("4/4"));
        QCOMPARE(match.captured(7), steps.at(i));
        const double min = match.captured(3).toDouble();
        const double median = match.captured(4).toDouble();
        const double p95 = match.captured(5).toDouble();
        const double max = match.captured(6).toDouble();
        // The four figures must be in increasing order, equal values allowed.
        QVERIFY(min <= median && median <= p95 && p95 <= max);
    }
    // refuse never passed, so its row has dashes instead of figures.
    QCOMPARE(lines.at(header + 4).simplified(), QStringLiteral("4 0/4 - - - - refuse *1*1*21##"));
}

// With --decode, a matched answer or event gets a reading in parentheses, and so does each
// unmatched event that is listed; sends show none. Step 3 fails because step 1 switched light 21
// on, and step 4 then matches that same event.
void tst_RunCommand::decodeAddsTheReading()
{
    const Result result = runScript("send *1*1*21##\nexpect *#1*21## => /^\\*1\\*\\d\\*21##$/\n"
                                    "event *1*0*21## within 200\nevent /\\*21##$/\n",
                                    {QStringLiteral("--decode")});
    QVERIFY(result.finished);
    QCOMPARE(result.err, QString());
    QCOMPARE(withoutTimes(result.out),
             QStringLiteral("ok   1: send *1*1*21## (T ms)\n"
                            "ok   2: expect *#1*21## => /^\\*1\\*\\d\\*21##$/ (T ms): "
                            "*1*1*21## (light 21: on)\n"
                            "FAIL 3: event *1*0*21## within 200 (T ms): no event within 200 ms; "
                            "other events *1*1*21## (light 21: on)\n"
                            "ok   4: event /\\*21##$/ (T ms): *1*1*21## (light 21: on)\n"
                            "3 passed, 1 failed\n"));
    QCOMPARE(result.exitCode, 1);
}

// The help text must start with the usage line and name every option these tests use.
void tst_RunCommand::help()
{
    const Result result = run({QStringLiteral("--help")});
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.startsWith(QStringLiteral("Usage: kelvonet run [options] SCRIPT")),
             qPrintable(result.out));
    for (const char* option :
         {"--host", "--password", "--hmac", "--timeout-ms", "--repeat", "--junit", "--decode"})
        QVERIFY2(result.out.contains(QLatin1String(option)), option);
}

// One row per .kns file in EXAMPLES_DIR; an empty folder fails here instead of running no example
// at all.
void tst_RunCommand::examplesPass_data()
{
    QTest::addColumn<QString>("path");
    const QDir examples(QStringLiteral(EXAMPLES_DIR));
    const QStringList names = examples.entryList({QStringLiteral("*.kns")}, QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << examples.filePath(name);
}

void tst_RunCommand::examplesPass()
{
    QFETCH(QString, path);
    // Through the HMAC handshake, the longer of the two; send and monitor log in with the
    // numeric method, whose every nonce the simulator picks the driver answers.
    m_simulator->setAuthMode(GatewaySimulator::AuthHmacSha256);
    m_simulator->setPassword(QStringLiteral("12345"));
    // With --decode: every frame of the plant also goes through the typed messages.
    const Result result
        = run(QStringList{path, QStringLiteral("--hmac"), QStringLiteral("--password"),
                          QStringLiteral("12345"), QStringLiteral("--decode")}
              + hostArguments());
    // Every example must pass completely: empty standard error, no FAIL line, a summary with 0
    // failed and exit code 0.
    QVERIFY(result.finished);
    QCOMPARE(result.err, QString());
    QVERIFY2(!result.out.contains(QLatin1String("FAIL")), qPrintable(result.out));
    QVERIFY2(result.out.endsWith(QLatin1String(" passed, 0 failed\n")), qPrintable(result.out));
    QCOMPARE(result.exitCode, 0);
}

// Creates a core application without GUI and runs every private slot as a test.
QTEST_GUILESS_MAIN(tst_RunCommand)
#include "tst_runcommand.moc"
