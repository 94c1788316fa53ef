// SPDX-License-Identifier: BSD-3-Clause
#include "common/ProcessRunner.h"
#include "common/SimulateProcess.h"

#include <Simulator/GatewaySimulator.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <signal.h>

using Velmar::Simulator::GatewaySimulator;

namespace {

using Result = TestCommon::ProcessResult<QString>;
// The client binary runs as a separate process against an in-process GatewaySimulator, with
// --capture writing each frame as one JSON line, and the tests check those lines. init gives every
// test function a fresh simulator on a free local port and a fresh temporary directory, and
// cleanup stops the simulator first and keeps the directory when the test failed. captureLines
// validates the line format, and framesOf reduces the lines of one connection to short "direction
// frame" strings for comparison. roundTrip then replays a capture through a separate simulate
// process and requires identical client output. WAIT is the timeout in milliseconds for the waits
// that pass it.
const int WAIT = 30000;

// Runs the client binary whose path the build supplies, and collects its exit code and output.
Result runKelvonet(const QStringList& arguments)
{
    return TestCommon::runProcess<QString>(QStringLiteral(KELVONET), arguments);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, which captureLines then reports as not
    // ending with a whole line.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/**
 * Checks that every line of @p text is a capture object and returns them; the text
 * must end with a line break. Fails the test otherwise.
 */
QList<QJsonObject> captureLines(const QByteArray& text)
{
    QList<QJsonObject> objects;
    if (!text.endsWith('\n')) {
        QTest::qFail("the capture does not end with a whole line", __FILE__, __LINE__);
        return objects;
    }
    // The final newline is removed before splitting. Otherwise split would yield a trailing empty
    // element that fails to parse.
    const QList<QByteArray> lines = text.left(text.size() - 1).split('\n');
    for (const QByteArray& line : lines) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        const QJsonObject object = document.object();
        // Exactly four keys are required, so a line with extra fields counts as malformed too.
        const bool complete
            = error.error == QJsonParseError::NoError && document.isObject() && object.size() == 4
              && object.value("time").isString() && object.value("connection").isString()
              && object.value("direction").isString() && object.value("frame").isString();
        if (!complete) {
            QTest::qFail(qPrintable("not a capture line: " + QString::fromUtf8(line)), __FILE__,
                         __LINE__);
            // An empty list on the first bad line also makes the callers' size and isEmpty checks
            // fail.
            return QList<QJsonObject>();
        }
        objects << object;
    }
    return objects;
}

// Only the first letter of the direction is kept. For example, direction "sent" with frame
// "*1*1*21##" gives "s *1*1*21##".
QStringList framesOf(const QList<QJsonObject>& lines, const QString& connection)
{
    QStringList frames;
    for (const QJsonObject& line : lines) {
        if (line.value("connection").toString() == connection)
            frames << line.value("direction").toString().left(1) + QLatin1Char(' ')
                          + line.value("frame").toString();
    }
    return frames;
}

} // namespace

class tst_CaptureReplay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void runCapturesBothConnections();
    void captureCutBySignal();
    void unwritableCapture_data();
    void unwritableCapture();
    void malformedCapture_data();
    void malformedCapture();

private:
    // Valid only after init, since the port is assigned when the simulator listens on port 0.
    QString hostArgument() const { return QStringLiteral("127.0.0.1:%1").arg(m_simulator->port()); }

    std::unique_ptr<GatewaySimulator> m_simulator;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_CaptureReplay::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_simulator.reset(new GatewaySimulator);
    // Port 0 lets the system choose a free port, so parallel test runs do not collide.
    QVERIFY2(m_simulator->listen(QHostAddress::LocalHost, 0),
             qPrintable(m_simulator->errorString()));
}

void tst_CaptureReplay::cleanup()
{
    m_simulator.reset();
    // Kept for a look when the test failed.
    if (QTest::currentTestFailed())
        m_dir->setAutoRemove(false);
    m_dir.reset();
}

void tst_CaptureReplay::roundTrip_data()
{
    // Each row gives an auth mode and its password, spelled once in the client's options and once
    // in the simulate process's options.
    QTest::addColumn<GatewaySimulator::AuthMode>("authMode");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("clientOptions");
    QTest::addColumn<QStringList>("simulateOptions");

    QTest::newRow("numeric password")
        << GatewaySimulator::AuthPassword << "12345" << QStringList{"--password", "12345"}
        << QStringList{"--password", "12345"};
    QTest::newRow("HMAC") << GatewaySimulator::AuthHmacSha256 << "site secret"
                          << QStringList{"--hmac", "--password", "site secret"}
                          << QStringList{"--auth", "hmac-sha256", "--password", "site secret"};
}

void tst_CaptureReplay::roundTrip()
{
    QFETCH(GatewaySimulator::AuthMode, authMode);
    QFETCH(QString, password);
    QFETCH(QStringList, clientOptions);
    QFETCH(QStringList, simulateOptions);

    m_simulator->setAuthMode(authMode);
    m_simulator->setPassword(password);
    m_simulator->setLightLevel(QStringLiteral("21"), 1);
    // Two status requests with answers of several frames, a command, a refused frame, the
    // same request again after the plant changed, and the gateway data.
    const QStringList frames{"*#1*0##", "*1*0*21##", "*1*99*21##",
                             "*#1*0##", "*#2*0##",   "*#13**0##"};
    const QString capturePath = m_dir->filePath(QStringLiteral("site.jsonl"));
    const Result site
        = runKelvonet(QStringList{"send", "--host", hostArgument(), "--capture", capturePath}
                      + clientOptions + frames);
    QVERIFY(site.finished);
    QCOMPARE(site.err, QString());
    QCOMPARE(site.exitCode, 3);
    // Several answers span multiple frames, so the output has more lines than the frames sent plus
    // a few.
    QVERIFY2(site.out.count(QLatin1Char('\n')) > frames.size() + 4, qPrintable(site.out));

    const QList<QJsonObject> lines = captureLines(readFile(capturePath));
    QVERIFY(!lines.isEmpty());
    const QStringList command = framesOf(lines, QStringLiteral("command"));
    // send uses only the command connection, so the capture holds no event lines.
    QCOMPARE(framesOf(lines, QStringLiteral("event")), QStringList());
    // The handshake is there; the numeric answer shows no digit.
    QCOMPARE(command.mid(0, 2), QStringList({"r *#*1##", "s *99*0##"}));
    if (authMode == GatewaySimulator::AuthPassword) {
        // In password mode, the gateway's digits stay visible while every character of the
        // client's answer is written as '*'.
        QVERIFY(command.at(2).contains(QRegularExpression(QStringLiteral("^r \\*#\\d+##$"))));
        QVERIFY2(command.at(3).contains(QRegularExpression(QStringLiteral("^s \\*#\\*+##$"))),
                 qPrintable(command.at(3)));
    } else {
        // The randoms and both proofs are masked; the replay does without them.
        QCOMPARE(command.mid(2, 2), QStringList({"r *98*2##", "s *#*1##"}));
        // At least 40 stars, so no part of a proof is left readable.
        const QRegularExpression masked(QStringLiteral("^\\*#\\*{40,}##$"));
        for (int i = 4; i < 7; ++i)
            QVERIFY2(command.at(i).mid(2).contains(masked), qPrintable(command.at(i)));
        QCOMPARE(command.at(7), QStringLiteral("s *#*1##"));
    }
    // No run of 20 digits appears in any command frame, so nothing resembling an unmasked proof
    // was captured.
    QVERIFY(framesOf(lines, QStringLiteral("command")).filter(QRegularExpression("\\d{20}"))
                .isEmpty());
    // Each time must be ISO 8601 with milliseconds and a numeric UTC offset, and lie within ten
    // minutes of now.
    for (const QJsonObject& line : lines) {
        const QDateTime time
            = QDateTime::fromString(line.value("time").toString(), Qt::ISODateWithMs);
        QVERIFY2(time.isValid() && qAbs(time.secsTo(QDateTime::currentDateTime())) < 600,
                 qPrintable(line.value("time").toString()));
        QVERIFY(line.value("time").toString().contains(
            QRegularExpression(QStringLiteral("\\.\\d{3}[+-]\\d\\d:\\d\\d$"))));
    }

    TestCommon::SimulateProcess replay(QStringList{"--port", "0", "--replay", capturePath}
                                       + simulateOptions);
    // The replay reports the port it chose and how many command frames it loaded from the capture.
    const QRegularExpressionMatch listening
        = replay.waitForLine(QStringLiteral("^Listening on 127\\.0\\.0\\.1:(\\d+) .*replay: 5 "
                                            "command frames\\)$"));
    QVERIFY2(listening.hasMatch(),
             qPrintable(replay.lines.join('\n') + replay.m_process.readAllStandardError()));
    const QString replayHost = QStringLiteral("127.0.0.1:%1").arg(listening.captured(1));

    const Result desk
        = runKelvonet(QStringList{"send", "--host", replayHost} + clientOptions + frames);
    QVERIFY(desk.finished);
    QCOMPARE(desk.err, QString());
    // The replay must reproduce the site session byte for byte, including the exit code.
    QCOMPARE(desk.out, site.out);
    QCOMPARE(desk.exitCode, 3);

    // A frame the capture never sent is refused.
    const Result unknown = runKelvonet(QStringList{"send", "--host", replayHost} + clientOptions
                                       + QStringList{"*1*1*22##"});
    // A frame absent from the capture gets this refusal frame and the same exit code.
    QCOMPARE(unknown.out, QStringLiteral("*#*0##\n"));
    QCOMPARE(unknown.exitCode, 3);
}

void tst_CaptureReplay::runCapturesBothConnections()
{
    const QString script = m_dir->filePath(QStringLiteral("check.kns"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One send and one expected event, so run opens both the command and the event connection.
    file.write("send *1*1*21##\nevent *1*1*21## within 5000\n");
    file.close();
    const QString capturePath = m_dir->filePath(QStringLiteral("run.jsonl"));
    const Result result
        = runKelvonet({"run", script, "--host", hostArgument(), "--capture", capturePath});
    QVERIFY(result.finished);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);

    const QList<QJsonObject> lines = captureLines(readFile(capturePath));
    const QStringList command = framesOf(lines, QStringLiteral("command"));
    const QStringList event = framesOf(lines, QStringLiteral("event"));
    // Command connection: handshake frames, then the sent frame and its answer.
    QCOMPARE(command,
             QStringList({"r *#*1##", "s *99*0##", "r *#*1##", "s *1*1*21##", "r *#*1##"}));
    // Event connection: handshake frames, then the event received.
    QCOMPARE(event, QStringList({"r *#*1##", "s *99*1##", "r *#*1##", "r *1*1*21##"}));
}

void tst_CaptureReplay::captureCutBySignal()
{
    // An event storm that goes on until the monitor is stopped, with frames that need
    // escaping, so that a line is being written whenever the signal comes.
    QTimer storm;
    // An event batch every 2 ms keeps the capture writing almost continuously.
    storm.setInterval(2);
    connect(&storm, &QTimer::timeout, this, [this] {
        m_simulator->pushEvents({QStringLiteral("*1*1*21##"), QStringLiteral("*1*\"0\"*\\22##"),
                                 QStringLiteral("*2*1*\x01##")});
    });
    // The storm starts only once the event session is authenticated, so no events go out before
    // the monitor listens.
    connect(m_simulator.get(), &GatewaySimulator::sessionAuthenticated, &storm,
            [&storm](int, GatewaySimulator::SessionType type) {
                if (type == GatewaySimulator::SessionEvent)
                    storm.start();
            });

    const QString capturePath = m_dir->filePath(QStringLiteral("storm.jsonl"));
    QProcess monitor;
    monitor.start(QStringLiteral(KELVONET),
                  {"monitor", "--host", hostArgument(), "--capture", capturePath});
    QTRY_VERIFY_WITH_TIMEOUT(readFile(capturePath).count('\n') >= 300, WAIT);
    ::kill(pid_t(monitor.processId()), SIGINT);
    QVERIFY(monitor.waitForFinished(WAIT));
    storm.stop();

    const QList<QJsonObject> lines = captureLines(readFile(capturePath));
    QVERIFY(lines.size() >= 300);
    const QStringList events = framesOf(lines, QStringLiteral("event"));
    // Index 3 is the first pushed frame. Indexes 4 and 5 show that quotes, backslashes and control
    // characters survive the JSON round trip.
    QCOMPARE(events.mid(0, 3), QStringList({"r *#*1##", "s *99*1##", "r *#*1##"}));
    QCOMPARE(events.at(4), QStringLiteral("r *1*\"0\"*\\22##"));
    QCOMPARE(events.at(5), QStringLiteral("r *2*1*\x01##"));
    // Every frame the monitor printed was in the file before: nothing waited in memory.
    const int printed = monitor.readAllStandardOutput().count('\n');
    // The three handshake lines are subtracted, so the count compares only event frames with the
    // lines printed.
    QVERIFY2(
        events.size() - 3 >= printed,
        qPrintable(QStringLiteral("%1 captured, %2 printed").arg(events.size() - 3).arg(printed)));
}

void tst_CaptureReplay::unwritableCapture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("send") << QStringList{"send", "*1*1*21##"};
    QTest::newRow("monitor") << QStringList{"monitor", "--count", "1"};
    QTest::newRow("run") << QStringList{"run", "SCRIPT"};
}

void tst_CaptureReplay::unwritableCapture()
{
    QFETCH(QStringList, arguments);
    const QString script = m_dir->filePath(QStringLiteral("check.kns"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("send *1*1*21##\n");
    file.close();
    // The run row's script path is known only at test time, so it replaces the SCRIPT placeholder
    // here.
    arguments.replaceInStrings(QStringLiteral("SCRIPT"), script);

    QSignalSpy sessions(m_simulator.get(), &GatewaySimulator::sessionOpened);
    // Two unwritable paths: a file in a directory that does not exist, and the directory itself.
    const QStringList paths{m_dir->filePath(QStringLiteral("missing/site.jsonl")), m_dir->path()};
    for (const QString& path : paths) {
        const Result result
            = runKelvonet(arguments + QStringList{"--host", hostArgument(), "--capture", path});
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 2);
        // Every command refuses with exit code 2, an error naming the path, and no standard
        // output.
        QVERIFY2(result.err.startsWith(QStringLiteral("cannot write %1: ").arg(path)),
                 qPrintable(result.err));
        QCOMPARE(result.out, QString());
    }
    // Refused before connecting: the gateway never saw a session. A connection of our own
    // is accepted after any that came before it: once it is greeted, it is the only one.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, m_simulator->port());
    QTRY_VERIFY(probe.bytesAvailable() > 0);
    // The spy started before the loop, so a count of 1 means only the probe opened a session.
    QCOMPARE(sessions.count(), 1);
}

void tst_CaptureReplay::malformedCapture_data()
{
    QTest::addColumn<QByteArray>("capture");
    QTest::addColumn<QString>("message");

    // One valid line, reused around the broken ones. Line numbers in the errors count from 1.
    const QByteArray good
        = "{\"time\":\"2024-05-17T09:30:00.000+02:00\",\"connection\":\"command\","
          "\"direction\":\"sent\",\"frame\":\"*1*1*21##\"}\n";
    QTest::newRow("not JSON") << "*1*1*21##\n" + good << "FILE:1: not JSON (";
    QTest::newRow("missing key")
        << good
               + "{\"time\":\"2024-05-17T09:30:00.000+02:00\",\"direction\":\"sent\","
                 "\"frame\":\"*1*1*21##\"}\n"
               + good
        << "FILE:2: missing \"connection\"";
    QTest::newRow("truncated line") << good + good + good.left(40) << "FILE:3: not JSON (";
}

void tst_CaptureReplay::malformedCapture()
{
    QFETCH(QByteArray, capture);
    QFETCH(QString, message);
    const QString path = m_dir->filePath(QStringLiteral("site.jsonl"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(capture);
    file.close();

    TestCommon::SimulateProcess replay({"--port", "0", "--replay", path});
    QVERIFY(replay.m_process.waitForFinished(WAIT));
    QCOMPARE(replay.m_process.exitCode(), 2);
    const QString err = QString::fromLocal8Bit(replay.m_process.readAllStandardError());
    // The message starts with the program name, with FILE replaced by the capture path.
    QVERIFY2(err.startsWith(QStringLiteral("kelvonet: ") + QString(message).replace("FILE", path)),
             qPrintable(err));
    // The error is exactly one line.
    QVERIFY(err.endsWith(QLatin1Char('\n')) && err.count(QLatin1Char('\n')) == 1);
    // Refused before listening.
    QCOMPARE(replay.m_process.readAllStandardOutput(), QByteArray());
}

QTEST_GUILESS_MAIN(tst_CaptureReplay)

#include "tst_capturereplay.moc"
