// SPDX-License-Identifier: BSD-3-Clause
#include "common/ClosedPort.h"
#include "common/ProcessRunner.h"
#include "common/SimulateProcess.h"

#include <Devices/Configuration.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/WebServerDeviceProperties.h>
#include <Simulator/GatewaySimulator.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Result = TestCommon::ProcessResult<QString>;
using TestCommon::SimulateProcess;
using Velmar::Simulator::GatewaySimulator;

// Tests of `project probe` against simulated gateways, and of how simulate, monitor and send use a
// project file to pick a gateway and to name devices.
class tst_ProjectProbeCommand : public QObject
{
    Q_OBJECT

private slots:
    // Unlike the edit tests, init only makes the directory and path; each test creates its own
    // project with makeProject, `project new` or XmlSerializer::write.
    void init();
    void everyDeviceAnswers();
    void devicesMissingFromTheBusAreSilent();
    void neverAcknowledgedDevicesEndAtTheirTimeout();
    void jsonAndJUnit();
    void projectPasswordIsUsed();
    void cannotRun_data();
    void cannotRun();
    void simulateNeedsAGatewayOfSeveral();
    void decodedLinesNameTheProjectsDevices();
    void projectTextStaysInItsField();
    void simulatorAndProbeMeetAtTheProjectsGateway();

private:
    // Runs the command-line program named by the KELVONET macro and waits for its exit code and
    // output.
    static Result run(const QStringList& arguments)
    {
        return TestCommon::runProcess<QString>(QStringLiteral(KELVONET), arguments);
    }
    // A project of mixed kinds, made as a script would make it; returns the ids.
    QStringList makeProject(const QString& file, const QStringList& newOptions = {});
    // "simulate --project FILE" on a free port; the port, or 0.
    static quint16 port(SimulateProcess& simulator)
    {
        return quint16(simulator.waitForLine(QStringLiteral("Listening on 127\\.0\\.0\\.1:(\\d+)"))
                           .captured(1)
                           .toUInt());
    }
    // SkipEmptyParts drops the empty piece after the trailing newline, so the list size is the
    // number of printed lines.
    static QStringList lines(const QString& text) { return text.split('\n', Qt::SkipEmptyParts); }

    // Replaced in each init, so every test starts in an empty directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_project;
};

// Creates the project with newOptions, then adds seven devices one command at a time; any non-zero
// exit code returns an empty list, so the callers' size check of 7 fails instead of the test
// indexing missing ids.
QStringList tst_ProjectProbeCommand::makeProject(const QString& file, const QStringList& newOptions)
{
    const Result made = run(QStringList{"project", "new", file} + newOptions);
    if (made.exitCode != 0)
        return {};
    // Tests index the returned ids by this order: 0 light, 1 dimmer, 2 shutter, 3 zone, 4 meter, 5
    // speaker and 6 the type 1002 "Good night" device.
    const QList<QStringList> devices = {
        {"--type", "2003", "--description", "Kitchen ceiling", "--area", "2", "--point", "1"},
        {"--type", "2001", "--description", "Hall dimmer", "--area", "2", "--point", "2"},
        {"--type", "3001", "--description", "Bedroom shutter", "--area", "4", "--point", "1"},
        {"--type", "8003", "--description", "Living zone", "--area", "0", "--point", "1"},
        {"--type", "7051", "--description", "Main meter", "--area", "1"},
        {"--type", "23003", "--description", "Speaker", "--area", "1", "--point", "1"},
        {"--type", "1002", "--description", "Good night", "--area", "1", "--point", "1"},
    };
    QStringList ids;
    for (const QStringList& options : devices) {
        const Result added = run(QStringList{"project", "add-device", file} + options);
        if (added.exitCode != 0)
            return {};
        ids << added.out.trimmed();
    }
    return ids;
}

void tst_ProjectProbeCommand::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_project = m_dir->filePath(QStringLiteral("site.wdprj"));
}

// The simulator is loaded with the same project that is probed, so every device the probe asks
// about exists on the simulated bus.
void tst_ProjectProbeCommand::everyDeviceAnswers()
{
    const QStringList ids = makeProject(m_project);
    QCOMPARE(ids.size(), 7);
    // Port 0 lets the system pick a free port, which port() reads back from the simulator's
    // output.
    SimulateProcess simulator({"--project", m_project, "--port", "0"});
    const quint16 at = port(simulator);
    QVERIFY(at != 0);
    const Result probe
        = run({"project", "probe", m_project, "--host", QStringLiteral("127.0.0.1:%1").arg(at)});
    QCOMPARE(probe.err, QString());
    QCOMPARE(probe.exitCode, 0);
    const QStringList printed = lines(probe.out);
    // Page order: scenarios, lighting, automation, thermoregulation, sound, energy.
    QCOMPARE(printed.size(), 8);
    // Fields are tab-separated: result, id, type, address text, description and, for answered
    // devices, the state; the type 1002 device is printed first, is skipped and has no state
    // field.
    QCOMPARE(printed.at(0),
             QStringLiteral("skipped\t%1\t1002\t1,1 - Private riser\tGood night").arg(ids.at(6)));
    // The light at area 2, point 1 shows as "2,1" in the address field and as 21 in its state, the
    // same value that jsonAndJUnit checks in "where".
    QCOMPARE(printed.at(1), QStringLiteral("answered\t%1\t2003\t2,1 - Private riser\t"
                                           "Kitchen ceiling\tlight 21: off")
                                .arg(ids.at(0)));
    QVERIFY2(printed.at(2).startsWith(QStringLiteral("answered\t%1\t2001\t").arg(ids.at(1))),
             qPrintable(printed.at(2)));
    QVERIFY(printed.at(3).startsWith(QStringLiteral("answered\t%1\t3001\t").arg(ids.at(2))));
    QVERIFY(printed.at(4).startsWith(QStringLiteral("answered\t%1\t8003\t0,1\tLiving zone\t"
                                                    "zone 1: ")
                                         .arg(ids.at(3))));
    QVERIFY(printed.at(5).startsWith(QStringLiteral("answered\t%1\t23003\t").arg(ids.at(5))));
    // The meter has only an area, so its address field is just "1".
    QVERIFY(printed.at(6).startsWith(QStringLiteral("answered\t%1\t7051\t1\tMain meter\t"
                                                    "energy meter 51: ")
                                         .arg(ids.at(4))));
    // The counts add up to the seven devices: 6 answered, 0 silent, 0 refused and 1 skipped.
    QCOMPARE(printed.at(7), QStringLiteral("6 answered, 0 silent, 0 refused, 1 skipped"));
}

// The simulator serves a copy without the dimmer (ids 1) and the zone (ids 3), while the probe
// uses the full project, so those two get no answer.
void tst_ProjectProbeCommand::devicesMissingFromTheBusAreSilent()
{
    const QStringList ids = makeProject(m_project);
    QCOMPARE(ids.size(), 7);
    const QString copy = m_dir->filePath(QStringLiteral("copy.wdprj"));
    QVERIFY(QFile::copy(m_project, copy));
    QCOMPARE(run({"project", "remove-device", copy, ids.at(1)}).exitCode, 0);
    QCOMPARE(run({"project", "remove-device", copy, ids.at(3)}).exitCode, 0);
    SimulateProcess simulator({"--project", copy, "--port", "0"});
    const quint16 at = port(simulator);
    QVERIFY(at != 0);
    const Result probe
        = run({"project", "probe", m_project, "--host", QStringLiteral("127.0.0.1:%1").arg(at)});
    // Silent devices give exit code 1, apart from 2, which the tests use for a probe that cannot
    // run at all.
    QCOMPARE(probe.exitCode, 1);
    const QStringList printed = lines(probe.out);
    // Seven devices: 4 answered, 2 silent, 0 refused and 1 skipped.
    QCOMPARE(printed.last(), QStringLiteral("4 answered, 2 silent, 0 refused, 1 skipped"));
    QStringList silent;
    // section('\t', 1, 1) takes the second field, the device id.
    for (const QString& line : printed) {
        if (line.startsWith(QStringLiteral("silent\t")))
            silent << line.section('\t', 1, 1);
    }
    // Silent ids appear in printed order, the dimmer before the zone.
    QCOMPARE(silent, QStringList({ids.at(1), ids.at(3)}));
    // A silent device has no state column.
    QVERIFY(printed.at(2).endsWith(QStringLiteral("\tHall dimmer")));
}

// With acknowledgements withheld, a 200 ms timeout must still end each device's wait and give one
// JSON result for each of the seven devices.
void tst_ProjectProbeCommand::neverAcknowledgedDevicesEndAtTheirTimeout()
{
    QCOMPARE(makeProject(m_project).size(), 7);
    SimulateProcess simulator(
        {"--project", m_project, "--port", "0", "--fault", "never-acknowledge"});
    const quint16 at = port(simulator);
    QVERIFY(at != 0);
    const Result probe = run({"project", "probe", m_project, "--timeout-ms", "200", "--json",
                              "--host", QStringLiteral("127.0.0.1:%1").arg(at)});
    QCOMPARE(probe.exitCode, 1);
    // With --json the whole stdout is one JSON array.
    const QJsonArray results = QJsonDocument::fromJson(probe.out.toUtf8()).array();
    QCOMPARE(results.size(), 7);
    // No device may be reported as answered or refused while the simulator never acknowledges.
    for (const QJsonValue value : results) {
        const QString result = value.toObject().value("result").toString();
        QVERIFY2(result == QLatin1String("silent") || result == QLatin1String("skipped"),
                 qPrintable(result));
    }
}

// One run writes JSON to stdout and a JUnit report to a file; both are checked against the same
// seven devices.
void tst_ProjectProbeCommand::jsonAndJUnit()
{
    const QStringList ids = makeProject(m_project);
    QCOMPARE(ids.size(), 7);
    SimulateProcess simulator({"--project", m_project, "--port", "0"});
    const quint16 at = port(simulator);
    const QString junit = m_dir->filePath(QStringLiteral("probe.xml"));
    const Result probe = run({"project", "probe", m_project, "--json", "--junit", junit, "--host",
                              QStringLiteral("127.0.0.1:%1").arg(at)});
    QCOMPARE(probe.exitCode, 0);
    const QJsonArray results = QJsonDocument::fromJson(probe.out.toUtf8()).array();
    QCOMPARE(results.size(), 7);
    // Index 1 is the light, since index 0 is the skipped device, as in the text output.
    const QJsonObject light = results.at(1).toObject();
    // QJsonObject keeps its keys sorted, so this list pins the exact set of fields written for
    // each device.
    QCOMPARE(light.keys(), QStringList({"address", "answers", "description", "id", "request",
                                        "result", "state", "typeId", "where"}));
    QCOMPARE(light.value("result").toString(), QStringLiteral("answered"));
    QCOMPARE(light.value("id").toInt(), ids.at(0).toInt());
    QCOMPARE(light.value("typeId").toInt(), 2003);
    QCOMPARE(light.value("where").toString(), QStringLiteral("21"));
    // The raw request and answer frames are written next to the decoded state, each as an array.
    QCOMPARE(light.value("request").toArray(), QJsonArray({"*#1*21##"}));
    QCOMPARE(light.value("answers").toArray(), QJsonArray({"*1*0*21##"}));
    QCOMPARE(light.value("state").toArray(), QJsonArray({"light 21: off"}));
    // The speaker at index 5 sends two requests.
    QCOMPARE(results.at(5).toObject().value("request").toArray().size(), 2);

    QFile report(junit);
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(report.readAll());
    // One testcase per device; only the skipped device carries <skipped/>, and no failures are
    // counted.
    QCOMPARE(xml.count(QStringLiteral("<testcase ")), 7);
    QCOMPARE(xml.count(QStringLiteral("<skipped/>")), 1);
    QVERIFY(xml.contains(QStringLiteral("tests=\"7\" failures=\"0\" skipped=\"1\"")));
}

void tst_ProjectProbeCommand::projectPasswordIsUsed()
{
    // The project is created with a password, which both the simulator and the probe are expected
    // to take from the file.
    QCOMPARE(makeProject(m_project, {"--password", "12345"}).size(), 7);
    SimulateProcess simulator({"--project", m_project, "--port", "0"});
    const quint16 at = port(simulator);
    // simulator.lines holds what the simulator has printed so far; it must report password
    // authentication.
    QVERIFY(simulator.lines.join(' ').contains(QStringLiteral("auth: password")));
    const QString host = QStringLiteral("127.0.0.1:%1").arg(at);
    QCOMPARE(run({"project", "probe", m_project, "--host", host}).exitCode, 0);
    // An explicit --password overrides the project's one; a wrong password exits with 2 and prints
    // nothing on stdout.
    const Result wrong = run({"project", "probe", m_project, "--host", host, "--password", "999"});
    QCOMPARE(wrong.exitCode, 2);
    QCOMPARE(wrong.out, QString());
    // One plain line on a pipe: no terminal control.
    QVERIFY2(wrong.err.startsWith(QStringLiteral("kelvonet project probe: ")),
             qPrintable(wrong.err));
    // No carriage return and no escape character, so the error has no progress redraw or colour
    // codes.
    QVERIFY(!wrong.err.contains('\r') && !wrong.err.contains(QChar(0x1b)));
}

// Each row adds options that stop the probe before any device is asked, and gives text the error
// must contain.
void tst_ProjectProbeCommand::cannotRun_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown gateway") << QStringList{"--gateway", "999"} << "no gateway 999";
    QTest::newRow("nothing listens")
        << QStringList{"--host", QStringLiteral("127.0.0.1:%1").arg(TestCommon::closedPort())}
        << "";
    // A timeout of 0 ms is refused, and the message names the option.
    QTest::newRow("bad timeout") << QStringList{"--timeout-ms", "0"} << "timeout-ms";
}

void tst_ProjectProbeCommand::cannotRun()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QCOMPARE(makeProject(m_project).size(), 7);
    const Result probe = run(QStringList{"project", "probe", m_project} + options);
    QCOMPARE(probe.exitCode, 2);
    QCOMPARE(probe.out, QString());
    // The !isEmpty() part is what gives the "nothing listens" row a real check.
    QVERIFY2(probe.err.contains(message) && !probe.err.isEmpty(), qPrintable(probe.err));

    const QString missing = m_dir->filePath(QStringLiteral("missing.wdprj"));
    // A missing project file also exits with 2, in every row.
    QCOMPARE(run({"project", "probe", missing}).exitCode, 2);
}

void tst_ProjectProbeCommand::simulateNeedsAGatewayOfSeveral()
{
    using namespace Velmar::Devices;
    // Two gateways are written directly, so neither simulate nor probe can choose one without
    // --gateway.
    Configuration configuration(true, QSet<int>());
    for (const char* ip : {"10.0.0.1", "10.0.0.2"})
        configuration.addDevice(WebServerDeviceProperties(
            -1, DeviceNetworkAddress(QString::fromLatin1(ip), QString(), 20000), true, "gateway"));
    QVERIFY(Serialization::XmlSerializer::write(configuration, m_project));
    // The expected id list, joined by ", " as both commands print it.
    const QString ids = QStringLiteral("%1, %2")
                            .arg(configuration.webServers().at(0)->id())
                            .arg(configuration.webServers().at(1)->id());

    SimulateProcess simulator({"--project", m_project, "--port", "0"});
    // Without --gateway the simulator must exit with 2 by itself instead of listening.
    QVERIFY(simulator.m_process.waitForFinished(SimulateProcess::WAIT));
    QCOMPARE(simulator.m_process.exitCode(), 2);
    // Its stderr must list both gateway ids.
    QVERIFY(QString::fromLocal8Bit(simulator.m_process.readAllStandardError()).contains(ids));
    const Result probe = run({"project", "probe", m_project});
    QCOMPARE(probe.exitCode, 2);
    // The probe refuses in the same way and with the same list.
    QVERIFY2(probe.err.contains(ids), qPrintable(probe.err));
    // Once one is chosen, the simulator runs its (empty) plant.
    SimulateProcess chosen({"--project", m_project, "--port", "0", "--gateway",
                            QString::number(configuration.webServers().at(1)->id())});
    // A non-zero port shows the simulator is listening once the second gateway is named.
    QVERIFY(port(chosen) != 0);
}

// Checks that monitor and send, given --project, add the matching device's description and id to
// decoded lines.
void tst_ProjectProbeCommand::decodedLinesNameTheProjectsDevices()
{
    const QStringList ids = makeProject(m_project);
    QCOMPARE(ids.size(), 7);
    // The demo plant has lights the project does not hold: those stay unnamed.
    GatewaySimulator simulator;
    // An in-process simulator on a free local port, so the test can push events itself.
    QVERIFY(simulator.listen(QHostAddress::LocalHost, 0));
    // When an event session authenticates, two frames are pushed; only the first addresses a
    // device in the project (the light at 2,1).
    connect(
        &simulator, &GatewaySimulator::sessionAuthenticated, this,
        [&simulator](int, GatewaySimulator::SessionType type) {
            if (type == GatewaySimulator::SessionEvent)
                simulator.pushEvents({QStringLiteral("*1*1*21##"), QStringLiteral("*1*1*11##")});
        });
    const QString host = QStringLiteral("127.0.0.1:%1").arg(simulator.port());
    // With --count 2, monitor exits after two frames, so the run ends without a timeout.
    const Result monitor = run({"monitor", "--host", host, "--count", "2", "--project", m_project});
    QCOMPARE(monitor.exitCode, 0);
    // The matched frame ends with the description and id in parentheses; the other frame is only
    // decoded.
    QCOMPARE(monitor.out, QStringLiteral("*1*1*21##  light 21: on (Kitchen ceiling, %1)\n"
                                         "*1*1*11##  light 11: on\n")
                              .arg(ids.at(0)));
    // send prints the gateway's answer with the same naming as monitor.
    const Result sent = run({"send", "--host", host, "--project", m_project, "*#1*21##"});
    QCOMPARE(sent.exitCode, 0);
    QVERIFY2(sent.out.startsWith(
                 QStringLiteral("*1*0*21##  light 21: off (Kitchen ceiling, %1)\n").arg(ids.at(0))),
             qPrintable(sent.out));
    // An unreadable project is refused before connecting.
    const Result refused = run({"send", "--host", host, "--project",
                                m_dir->filePath(QStringLiteral("missing.wdprj")), "*#1*11##"});
    // The missing project gives exit code 2 even though a gateway is listening.
    QCOMPARE(refused.exitCode, 2);
}

// The description holds a tab, a newline and text shaped like a result line, to show that it
// cannot add fields or lines to the output.
void tst_ProjectProbeCommand::projectTextStaysInItsField()
{
    QCOMPARE(run({"project", "new", m_project}).exitCode, 0);
    const Result added = run({"project", "add-device", m_project, "--type", "2003", "--area", "2",
                              "--point", "1", "--description", "Hall\tlamp\nanswered\t99"});
    QCOMPARE(added.exitCode, 0);
    SimulateProcess simulator({"--project", m_project, "--port", "0"});
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port(simulator));
    const QString capture = m_dir->filePath(QStringLiteral("probe.jsonl"));
    const Result probe = run({"project", "probe", m_project, "--host", host, "--capture", capture});
    QCOMPARE(probe.exitCode, 0);
    const QStringList printed = lines(probe.out);
    // One device line and the summary; the newline in the description did not start a third line.
    QCOMPARE(printed.size(), 2);
    // Six tab-separated fields, with the light answered, because the description's tabs do not
    // split the line.
    QCOMPARE(printed.first().split('\t').size(), 6);
    // Tab and newline are written as \x09 and \x0a escapes.
    QVERIFY2(printed.first().contains(QStringLiteral("Hall\\x09lamp\\x0aanswered\\x0999")),
             qPrintable(printed.first()));
    // The capture holds the handshake, the request and its answers.
    QFile file(capture);
    // The --capture file is written as well as stdout.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString captured = QString::fromUtf8(file.readAll());
    // Frames are recorded as JSON "frame" fields, one for the request and one for the answer.
    QVERIFY(captured.contains(QStringLiteral("\"frame\":\"*#1*21##\"")));
    QVERIFY(captured.contains(QStringLiteral("\"frame\":\"*1*0*21##\"")));
}

void tst_ProjectProbeCommand::simulatorAndProbeMeetAtTheProjectsGateway()
{
    // A port nothing is listening on yet, used as the project's gateway address.
    const quint16 free = TestCommon::closedPort();
    QCOMPARE(makeProject(m_project, {"--gateway", QStringLiteral("127.0.0.1:%1").arg(free),
                                     "--password", "12345"})
                 .size(),
             7);
    // Neither --port nor --host nor --password: both take the project's gateway.
    SimulateProcess simulator({"--project", m_project});
    // Without --port the simulator listens on the port of the project's gateway.
    QCOMPARE(port(simulator), free);
    // Without --host or --password the probe reaches the same gateway and authenticates with the
    // project's password; the summary is then the same as in everyDeviceAnswers.
    const Result probe = run({"project", "probe", m_project});
    QCOMPARE(probe.err, QString());
    QCOMPARE(probe.exitCode, 0);
    QCOMPARE(lines(probe.out).last(), QStringLiteral("6 answered, 0 silent, 0 refused, 1 skipped"));
}

// Generates main() with a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(tst_ProjectProbeCommand)

#include "tst_projectprobecommand.moc"
