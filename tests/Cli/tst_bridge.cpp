// SPDX-License-Identifier: BSD-3-Clause
// "kelvonet bridge" as a user runs it: a real mosquitto broker, "kelvonet simulate
// --project" as the gateway and the bridge as separate processes on loopback, and a
// test client on the broker that sees what any subscriber would.

#include "common/MosquittoBroker.h"
#include "common/ProcessRunner.h"

#include <Commissioning/DeviceFactory.h>
#include <Devices/Configuration.h>
#include <Devices/DeviceAddress.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/WebServerDeviceProperties.h>
#include <Mqtt/MqttClient.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using TestCommon::MosquittoBroker;
using Velmar::Mqtt::MqttClient;

namespace {

// Bounds every wait in the test, whether through qWaitFor or the QTRY macros: 30 seconds, which
// leaves room for slow sanitizer builds.
const int WAIT_MS = 30000;
// The gateway password written into the project; statesAtStart checks that it shows up neither in
// any payload on the broker nor in the bridge's log.
const char PASSWORD[] = "48151623";

// One message as the watcher's client delivered it; the retained flag comes from the
// messageReceived signal, so a late subscriber can tell retained states from live ones.
struct Received
{
    QString topic;
    QByteArray payload;
    bool retained = false;
};

/** A client of the broker that keeps every message under its filters. */
class Watcher
{
public:
    // Subscriptions at QoS 1 are requested before connectToBroker; credentials are set only when a
    // user is given. From then on messages collect in arrival order.
    Watcher(quint16 port, const QStringList& filters, const QString& user = QString(),
            const QString& password = QString())
    {
        m_client.setServer(QStringLiteral("127.0.0.1"), port);
        if (!user.isEmpty())
            m_client.setCredentials(user, password);
        for (const QString& filter : filters)
            m_client.subscribe(filter, 1);
        // Every message is appended and none is ever removed, so an index stays valid and a count
        // taken earlier marks a point in time that later waits can start from.
        QObject::connect(&m_client, &MqttClient::messageReceived,
                         [this](const QString& topic, const QByteArray& payload, bool retained) {
                             messages.append({topic, payload, retained});
                         });
        m_client.connectToBroker();
    }

    // True once the client is connected within WAIT_MS; badCommandGetsError needs this before
    // publishing a retained command.
    bool waitConnected()
    {
        return QTest::qWaitFor([this] { return m_client.isConnected(); }, WAIT_MS);
    }

    /** The index of the first message from @p from on @p topic that @p accept takes; -1. */
    int find(const QString& topic, const std::function<bool(const Received&)>& accept,
             int from = 0) const
    {
        // A linear scan from from. An empty accept takes any message on the topic. For example,
        // with topics [status, 5/state, event], find("event", {}, 1) returns 2.
        for (int i = from; i < messages.size(); ++i) {
            if (messages.at(i).topic == topic && (!accept || accept(messages.at(i))))
                return i;
        }
        return -1;
    }

    int waitFor(const QString& topic, const std::function<bool(const Received&)>& accept = {},
                int from = 0)
    {
        // Set inside the predicate on each poll, so after a successful wait it holds the index of
        // the match that ended it.
        int index = -1;
        // The index says whether it came: -1 after the wait.
        const bool found
            = QTest::qWaitFor([&] { return (index = find(topic, accept, from)) >= 0; }, WAIT_MS);
        return found ? index : -1;
    }

    // Compares the whole payload byte for byte; payload is captured by reference, which is fine
    // because the wait finishes inside this call.
    int waitForPayload(const QString& topic, const QByteArray& payload, int from = 0)
    {
        return waitFor(
            topic, [&payload](const Received& m) { return m.payload == payload; }, from);
    }

    // Publishes at QoS 1, the same level the subscriptions use; every caller in the test requires
    // this to return true.
    bool publish(const QString& topic, const QByteArray& payload, bool retain = false)
    {
        return m_client.publish(topic, payload, 1, retain);
    }

    /** The messages from @p from on, one a line, for a failure's message. */
    QByteArray dump(int from = 0) const
    {
        // Each payload is cut to 200 bytes so a failure message stays readable even after a flood.
        QByteArray text;
        // qMax keeps a negative from, such as a -1 index from a failed wait, from reading before
        // the list.
        for (int i = qMax(0, from); i < messages.size(); ++i)
            text += messages.at(i).topic.toUtf8() + ' ' + messages.at(i).payload.left(200) + '\n';
        return text;
    }

    // Public so that tests can count and index messages directly, as the flood and status counts
    // do.
    QList<Received> messages;

private:
    MqttClient m_client;
};

// A payload that is not a JSON object, or not JSON at all, gives an empty object, so a lookup on
// it finds nothing rather than failing.
QJsonObject json(const QByteArray& payload)
{
    return QJsonDocument::fromJson(payload).object();
}

// Compares through QVariant; a missing key yields a null variant, which matches none of the
// non-null values the tests pass.
std::function<bool(const Received&)> hasValue(const QString& key, const QVariant& value)
{
    return
        [key, value](const Received& m) { return json(m.payload).value(key).toVariant() == value; };
}

} // namespace

// Builds one project for the whole case; each test function then gets a fresh broker and simulator
// from init, starts its own bridge and is torn down by cleanup, so retained messages never carry
// over.
class tst_Bridge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void statesAtStart();
    void commandBringsEventAndState_data();
    void commandBringsEventAndState();
    void badCommandGetsError_data();
    void badCommandGetsError();
    void rawFrameWithAllowRaw();
    void gatewayRestart();
    void brokerRestart();
    void lastWillOnKill();
    void stopsCleanly();
    void commandFloodBounded();
    void floodOfASlowGatewayBounded();
    void brokerWithPassword();
    void everyGatewayOfTheProject();
    void cannotStart_data();
    void cannotStart();

private:
    // Every bridge topic lives under kelvonet/<gateway id>/; with gateway id 7 and rest "status",
    // this gives "kelvonet/7/status".
    QString topic(const QString& rest) const
    {
        return QStringLiteral("kelvonet/%1/%2").arg(m_gateway, rest);
    }
    // Device indexes follow the order of addition in initTestCase: 0 light, 1 dimmer, 2 shutter, 3
    // zone.
    QString stateTopic(int device) const { return topic(m_devices.at(device) + "/state"); }
    QString setTopic(int device) const { return topic(m_devices.at(device) + "/set"); }
    void startSimulator(const QStringList& extra = {});
    void stopSimulator();
    void startBridge(const QStringList& extra = {});
    /** Waits for "online" and a state of every device after message @p from. */
    void waitForStates(Watcher& watcher, int from = 0);
    QString bridgeLog();

    // Holds the project and the password files for the whole case; all of them are removed when
    // the test object goes.
    QTemporaryDir m_dir;
    QString m_project;
    QString m_gateway;
    // The light, the dimmer, the shutter and the zone of the project.
    QStringList m_devices;
    // Chosen once and written into the project's gateway address, so every restarted simulator has
    // to listen on this same port for the bridge to find it again.
    quint16 m_simulatorPort = 0;
    std::unique_ptr<MosquittoBroker> m_broker;
    std::unique_ptr<QProcess> m_simulator;
    std::unique_ptr<QProcess> m_bridge;
    // Collects the bridge's stderr across calls, because readAllStandardError empties the pipe
    // each time it is read.
    QByteArray m_bridgeErr;
};

// Skips the whole case when mosquitto is missing; otherwise builds the project through the CLI the
// way a user would, taking the device ids from add-device's output and the gateway id from info's
// JSON.
void tst_Bridge::initTestCase()
{
    if (!MosquittoBroker::isInstalled())
        QSKIP(
            "mosquitto is not installed (scripts/deps.sh installs it): no broker to test against");
    QVERIFY(m_dir.isValid());
    m_project = m_dir.filePath(QStringLiteral("site.wdprj"));
    // The port is fixed before any simulator exists, because "project new" writes it into the
    // gateway address.
    m_simulatorPort = MosquittoBroker::freePort();
    const auto run = [](const QStringList& arguments) {
        return TestCommon::runProcess<QString>(QStringLiteral(KELVONET), arguments);
    };
    QCOMPARE(run({"project", "new", m_project, "--gateway",
                  QStringLiteral("127.0.0.1:%1").arg(m_simulatorPort), "--password", PASSWORD})
                 .exitCode,
             0);
    // The order of these rows is the order of m_devices, and the tests rely on it through their
    // indexes.
    const QList<QStringList> devices = {
        {"--type", "2003", "--description", "Kitchen ceiling", "--area", "2", "--point", "1"},
        {"--type", "2001", "--description", "Hall dimmer", "--area", "2", "--point", "2"},
        {"--type", "3001", "--description", "Bedroom shutter", "--area", "4", "--point", "1"},
        {"--type", "8003", "--description", "Living zone", "--area", "0", "--point", "1"},
    };
    for (const QStringList& options : devices) {
        const auto added = run(QStringList{"project", "add-device", m_project} + options);
        QCOMPARE(added.exitCode, 0);
        // add-device prints the new device's id; trimmed drops the newline so the id can go into
        // topics.
        m_devices << added.out.trimmed();
    }
    const auto info = run({"project", "info", m_project});
    QCOMPARE(info.exitCode, 0);
    // The gateway id is the id of the first web server listed by "project info"; every topic in
    // the tests is built from it.
    m_gateway = QString::number(
        json(info.out.toUtf8()).value("webServers").toArray().at(0).toObject().value("id").toInt());
}

// A new broker for each test function and each data row, so nothing retained by an earlier run is
// seen; the simulator is started after it because it does not depend on the broker.
void tst_Bridge::init()
{
    m_broker = std::make_unique<MosquittoBroker>();
    QVERIFY(m_broker->start());
    startSimulator();
}

// Prints the log before the bridge is killed, since bridgeLog can only drain stderr while the
// process object still exists; the bridge goes first, then the gateway, then the broker.
void tst_Bridge::cleanup()
{
    if (QTest::currentTestFailed())
        qWarning("bridge said:\n%s", qPrintable(bridgeLog()));
    if (m_bridge) {
        m_bridge->kill();
        m_bridge->waitForFinished();
        m_bridge.reset();
    }
    m_bridgeErr.clear();
    stopSimulator();
    m_broker.reset();
}

void tst_Bridge::startSimulator(const QStringList& extra)
{
    // stderr is forwarded to the test's own output, so the simulator's complaints appear in the
    // run.
    m_simulator = std::make_unique<QProcess>();
    // Its trace of every frame is not read: it must not fill a pipe.
    m_simulator->setStandardOutputFile(QProcess::nullDevice());
    m_simulator->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_simulator->start(
        QStringLiteral(KELVONET),
        QStringList{"simulate", "--project", m_project, "--port", QString::number(m_simulatorPort)}
            + extra);
    QVERIFY(m_simulator->waitForStarted());
    // waitForStarted only says the process launched; polling the port until it accepts connections
    // keeps the bridge from meeting a refused connection at its start.
    QTRY_VERIFY_WITH_TIMEOUT(MosquittoBroker::accepting(m_simulatorPort), WAIT_MS);
}

void tst_Bridge::stopSimulator()
{
    if (!m_simulator)
        return;
    m_simulator->kill();
    m_simulator->waitForFinished();
    m_simulator.reset();
}

void tst_Bridge::startBridge(const QStringList& extra)
{
    m_bridge = std::make_unique<QProcess>();
    // stderr stays in its own pipe for bridgeLog; readiness is not waited for here, because tests
    // wait for the "online" status instead.
    m_bridge->start(QStringLiteral(KELVONET),
                    QStringList{"bridge", "--project", m_project, "--mqtt",
                                QStringLiteral("127.0.0.1:%1").arg(m_broker->port())}
                        + extra);
    QVERIFY(m_bridge->waitForStarted());
}

QString tst_Bridge::bridgeLog()
{
    // Drains whatever is new into m_bridgeErr, so repeated calls return the whole log so far.
    if (m_bridge)
        m_bridgeErr += m_bridge->readAllStandardError();
    return QString::fromLocal8Bit(m_bridgeErr);
}

// Only messages at or after from count, so after a restart the states of the previous run do not
// satisfy the wait.
void tst_Bridge::waitForStates(Watcher& watcher, int from)
{
    const int online = watcher.waitForPayload(topic("status"), "online", from);
    QVERIFY2(online >= 0, qPrintable(bridgeLog()));
    for (int i = 0; i < m_devices.size(); ++i)
        QVERIFY2(watcher.waitFor(stateTopic(i), {}, from) >= 0, qPrintable(stateTopic(i)));
}

// Checks the first published states, that each is sent once, and what a late subscriber finds
// retained, including the discovery configuration.
void tst_Bridge::statesAtStart()
{
    startBridge();
    Watcher first(m_broker->port(), {"kelvonet/#"});
    waitForStates(first);
    // The light starts off on the simulated plant.
    QCOMPARE(json(first.messages.at(first.find(stateTopic(0), {})).payload),
             QJsonObject({{"on", false}}));
    // Waits for a zone state carrying setpoint 20.4 rather than reading the first zone state,
    // which may not carry it yet.
    QTRY_VERIFY_WITH_TIMEOUT(first.find(stateTopic(3), hasValue("setpoint", 20.4)) >= 0, WAIT_MS);
    // Each state once: after a command's event, everything of the start is in.
    QVERIFY(first.publish(setTopic(2), "{\"position\":\"down\"}"));
    // Once this event has arrived, every state from the start is already in, so the counts below
    // are final.
    QVERIFY(first.waitForPayload(topic("event"), "*2*2*41##") >= 0);
    for (int i = 0; i < m_devices.size(); ++i) {
        int count = 0;
        for (const Received& m : qAsConst(first.messages))
            count += m.topic == stateTopic(i);
        // Expects one state for each device and two for the shutter (index 2), since the down
        // command adds one; (i == 2) counts as 1.
        QVERIFY2(count == 1 + (i == 2), first.dump().constData());
    }

    // A client that comes later finds them all retained, and the hub's configuration.
    Watcher late(m_broker->port(), {"kelvonet/#", "discovery/#"});
    waitForStates(late);
    // late subscribed after the status was published, so it can only have received it as a
    // retained message.
    const int status = late.find(topic("status"), {});
    QVERIFY(late.messages.at(status).retained);
    // The first watcher saw the status once: online, with no offline before the gateway answered.
    int statuses = 0;
    for (const Received& m : qAsConst(first.messages))
        statuses += m.topic == topic("status");
    QCOMPARE(statuses, 1);
    for (int i = 0; i < m_devices.size(); ++i)
        QVERIFY(late.messages.at(late.find(stateTopic(i), {})).retained);
    // Discovery topics look like discovery/<component>/kelvonet_..._<gateway>/<device>/config,
    // with components in the same index order as m_devices.
    const QStringList components = {"light", "light", "cover", "climate"};
    const QStringList names = {"Kitchen ceiling", "Hall dimmer", "Bedroom shutter", "Living zone"};
    for (int i = 0; i < m_devices.size(); ++i) {
        const auto isDevice = [&](const Received& m) {
            return m.topic.startsWith("discovery/" + components.at(i) + "/kelvonet_")
                   && m.topic.endsWith("_" + m_gateway + "/" + m_devices.at(i) + "/config");
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(late.messages.cbegin(), late.messages.cend(), isDevice), WAIT_MS);
        const Received config
            = *std::find_if(late.messages.cbegin(), late.messages.cend(), isDevice);
        QVERIFY(config.retained);
        QCOMPARE(json(config.payload).value("name").toString(), names.at(i));
        // Each configuration carries exactly one of these keys; the missing one reads as an empty
        // string, so the sum equals the state topic whether the device uses state_topic or
        // current_temperature_topic.
        QCOMPARE(json(config.payload).value("state_topic").toString()
                     + json(config.payload).value("current_temperature_topic").toString(),
                 stateTopic(i));
    }
    // The gateway's password is nowhere on the broker, nor in the bridge's log.
    for (const Received& m : qAsConst(late.messages))
        QVERIFY2(!m.payload.contains(PASSWORD), qPrintable(m.topic));
    QVERIFY(!bridgeLog().contains(QLatin1String(PASSWORD)));
}

// Each row gives a device index, the JSON sent to its set topic, the exact frame expected on the
// event topic, and the key and value the next state must carry.
void tst_Bridge::commandBringsEventAndState_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("light on") << 0 << QByteArray("{\"on\":true}") << QByteArray("*1*1*21##") << "on"
                              << QVariant(true);
    QTest::newRow("dimmer level") << 1 << QByteArray("{\"level\":40}")
                                  << QByteArray("*#1*22*#1*140*0##") << "level" << QVariant(40);
    QTest::newRow("shutter up") << 2 << QByteArray("{\"position\":\"up\"}")
                                << QByteArray("*2*1*41##") << "position" << QVariant("up");
    QTest::newRow("zone setpoint")
        << 3 << QByteArray("{\"setpoint\":21.5}") << QByteArray("*#4*1*14*0215*3##") << "setpoint"
        << QVariant(21.5);
}

// Publishes a command and requires both its event and the resulting state after the count taken
// before it; the event must not be retained and no error may appear.
void tst_Bridge::commandBringsEventAndState()
{
    QFETCH(int, device);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, event);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    startBridge();
    Watcher watcher(m_broker->port(), {"kelvonet/#"});
    waitForStates(watcher);
    // Everything before this index belongs to the start, so only messages from here on count as
    // results of the command.
    const int before = watcher.messages.size();
    QVERIFY(watcher.publish(setTopic(device), command));
    const int eventAt = watcher.waitForPayload(topic("event"), event, before);
    QVERIFY2(eventAt >= 0, qPrintable(bridgeLog()));
    const int stateAt = watcher.waitFor(stateTopic(device), hasValue(key, value), before);
    QVERIFY(stateAt >= 0);
    QVERIFY(!watcher.messages.at(eventAt).retained);
    QCOMPARE(watcher.find(topic("error"), {}, before), -1);
}

// The device column is either an index into m_devices or a literal topic segment; error is a
// substring the error message must contain.
void tst_Bridge::badCommandGetsError_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("retain");
    QTest::addColumn<QString>("error");
    QTest::newRow("malformed") << "0" << QByteArray("{\"on\":tru") << false << "malformed command";
    QTest::newRow("not an object") << "0" << QByteArray("[true]") << false << "JSON object";
    QTest::newRow("binary garbage")
        << "0" << QByteArray("\x00\xff\x01", 3) << false << "malformed command";
    QTest::newRow("wrong type") << "0" << QByteArray("{\"on\":\"yes\"}") << false
                                << "\"on\" must be true or false";
    QTest::newRow("out of range") << "1" << QByteArray("{\"level\":150}") << false
                                  << "\"level\" must be from 0 to 100";
    QTest::newRow("not a whole number")
        << "1" << QByteArray("{\"level\":40.5}") << false << "whole number";
    QTest::newRow("wrong kind") << "0" << QByteArray("{\"position\":\"up\"}") << false
                                << "no \"position\" command";
    QTest::newRow("unknown device")
        << "99999" << QByteArray("{\"on\":true}") << false << "is not a device of gateway";
    QTest::newRow("not a device id")
        << "lamp" << QByteArray("{\"on\":true}") << false << "unknown device";
    QTest::newRow("raw without --allow-raw")
        << "raw" << QByteArray("*1*1*21##") << false << "--allow-raw";
    QTest::newRow("retained") << "0" << QByteArray("{\"on\":true}") << true
                              << "retained command ignored";
}

void tst_Bridge::badCommandGetsError()
{
    QFETCH(QString, device);
    QFETCH(QByteArray, payload);
    QFETCH(bool, retain);
    QFETCH(QString, error);
    // "0" parses and is in range, giving m_devices[0]; "99999" parses but is out of range and is
    // used as it is; "lamp" and "raw" do not parse and are used as they are.
    bool isIndex = false;
    const int index = device.toInt(&isIndex);
    const QString set
        = topic((isIndex && index < m_devices.size() ? m_devices.at(index) : device) + "/set");
    Watcher watcher(m_broker->port(), {"kelvonet/#"});
    QVERIFY(watcher.waitConnected());
    // A retained command is on the broker before the bridge subscribes, as after a restart.
    if (retain)
        QVERIFY(watcher.publish(set, payload, true));
    startBridge();
    waitForStates(watcher);
    if (!retain)
        QVERIFY(watcher.publish(set, payload));
    // Searches from the start, so the error must be the first one the bridge ever published.
    const int at = watcher.waitFor(topic("error"));
    QVERIFY2(at >= 0, qPrintable(bridgeLog()));
    const QJsonObject answer = json(watcher.messages.at(at).payload);
    QVERIFY2(answer.value("error").toString().contains(error), watcher.messages.at(at).payload);
    QCOMPARE(answer.value("topic").toString(), set);
    // The answer has exactly two keys: the error text and the topic it answers.
    QCOMPARE(answer.size(), 2);
    // An empty retained payload removes the retained message from the broker.
    if (retain)
        QVERIFY(watcher.publish(set, QByteArray(), true));

    // Nothing reached the bus: the first event after it is the next good command's.
    QVERIFY(watcher.publish(setTopic(2), "{\"position\":\"down\"}"));
    // Searches from index 0: any event caused by the bad command would be found before the
    // shutter's.
    const int event = watcher.waitFor(topic("event"));
    QVERIFY(event >= 0);
    QCOMPARE(watcher.messages.at(event).payload, QByteArray("*2*2*41##"));
    // Bad input must not bring the bridge down.
    QCOMPARE(m_bridge->state(), QProcess::Running);
    // One error, for the bad command: clearing a retained command is no command.
    int errors = 0;
    for (const Received& m : qAsConst(watcher.messages))
        errors += m.topic == topic("error");
    QCOMPARE(errors, 1);
}

// With --allow-raw, a single frame on raw/set goes to the bus, a trailing newline included, and
// its state follows; a payload holding two frames is refused.
void tst_Bridge::rawFrameWithAllowRaw()
{
    // --no-discovery is checked here as well, since no discovery message may arrive on a
    // connection that already delivered states.
    startBridge({"--allow-raw", "--no-discovery"});
    Watcher watcher(m_broker->port(), {"kelvonet/#", "discovery/#"});
    waitForStates(watcher);
    // The configuration would have come before the states, on the same connection.
    for (const Received& m : qAsConst(watcher.messages))
        QVERIFY2(!m.topic.startsWith(QLatin1String("discovery/")), qPrintable(m.topic));
    QVERIFY(watcher.publish(topic("raw/set"), "*1*1*21##\n"));
    QVERIFY(watcher.waitForPayload(topic("event"), "*1*1*21##") >= 0);
    QVERIFY(watcher.waitFor(stateTopic(0), hasValue("on", true)) >= 0);
    QVERIFY(watcher.publish(topic("raw/set"), "*1*1*21##*1*0*21##"));
    const int at = watcher.waitFor(topic("error"));
    QVERIFY(at >= 0);
    QVERIFY(json(watcher.messages.at(at).payload).value("error").toString().contains("one frame"));
}

// Stops and restarts the simulator under a running bridge: status goes offline and back online,
// the command queued meanwhile reaches the gateway, and all states are published again.
void tst_Bridge::gatewayRestart()
{
    startBridge();
    Watcher watcher(m_broker->port(), {"kelvonet/#"});
    waitForStates(watcher);
    QVERIFY(watcher.publish(setTopic(0), "{\"on\":true}"));
    QVERIFY(watcher.waitFor(stateTopic(0), hasValue("on", true)) >= 0);

    // Messages from here on belong to the outage and recovery, not to the start.
    const int running = watcher.messages.size();
    stopSimulator();
    const int offline = watcher.waitForPayload(topic("status"), "offline", running);
    QVERIFY2(offline >= 0, qPrintable(bridgeLog()));
    // A command while the gateway is away waits for it.
    QVERIFY(watcher.publish(setTopic(2), "{\"position\":\"up\"}"));
    startSimulator();
    const int online = watcher.waitForPayload(topic("status"), "online", offline);
    QVERIFY2(online >= 0, qPrintable(bridgeLog()));
    // (Its event may come before the event connection is back: the state tells instead.)
    QVERIFY2(watcher.waitFor(stateTopic(2), hasValue("position", "up"), offline) >= 0,
             watcher.dump(offline).constData());
    // The new gateway's plant starts dark: the state is asked afresh, not remembered, and
    // every device's state is said again.
    QVERIFY(watcher.waitFor(stateTopic(0), hasValue("on", false), online) >= 0);
    for (int i = 1; i < m_devices.size(); ++i)
        QVERIFY(watcher.waitFor(stateTopic(i), {}, online) >= 0);
    // No error at any point, including for the command sent while the gateway was away.
    QCOMPARE(watcher.find(topic("error"), {}), -1);
}

// The first watcher is destroyed before the broker stops; after the restart, the bridge must
// publish its status and states again on the new broker and keep taking commands.
void tst_Bridge::brokerRestart()
{
    startBridge();
    {
        Watcher watcher(m_broker->port(), {"kelvonet/#"});
        waitForStates(watcher);
        QVERIFY(watcher.publish(setTopic(1), "{\"level\":60}"));
        QVERIFY(watcher.waitFor(stateTopic(1), hasValue("level", 60)) >= 0);
    }
    // The broker keeps nothing on disk: everything retained is gone with it.
    m_broker->stop();
    QVERIFY(m_broker->start());
    Watcher watcher(m_broker->port(), {"kelvonet/#"});
    waitForStates(watcher);
    // The dimmer keeps level 60 on the simulator, so the republished state shows it.
    QVERIFY(watcher.waitFor(stateTopic(1), hasValue("level", 60)) >= 0);
    // And commands are taken again.
    QVERIFY(watcher.publish(setTopic(0), "{\"on\":true}"));
    QVERIFY(watcher.waitForPayload(topic("event"), "*1*1*21##") >= 0);
}

// SIGKILL gives the bridge no chance to publish anything, so the offline status must come from the
// broker on its behalf, and it must be retained for later subscribers.
void tst_Bridge::lastWillOnKill()
{
    startBridge();
    Watcher watcher(m_broker->port(), {"kelvonet/+/status"});
    const int online = watcher.waitForPayload(topic("status"), "online");
    QVERIFY(online >= 0);
    ::kill(pid_t(m_bridge->processId()), SIGKILL);
    QVERIFY(m_bridge->waitForFinished());
    const int offline = watcher.waitForPayload(topic("status"), "offline", online);
    QVERIFY(offline >= 0);
    Watcher late(m_broker->port(), {"kelvonet/+/status"});
    QVERIFY(late.waitForPayload(topic("status"), "offline") >= 0);
    // The only subscription is the status topic, so the first message late gets is the retained
    // offline.
    QVERIFY(late.messages.first().retained);
}

// SIGTERM must end the bridge with exit code 0 and one offline status.
void tst_Bridge::stopsCleanly()
{
    startBridge();
    Watcher watcher(m_broker->port(), {"kelvonet/+/status"});
    const int online = watcher.waitForPayload(topic("status"), "online");
    QVERIFY(online >= 0);
    m_bridge->terminate();
    QTRY_COMPARE_WITH_TIMEOUT(m_bridge->state(), QProcess::NotRunning, WAIT_MS);
    QCOMPARE(m_bridge->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_bridge->exitCode(), 0);
    QVERIFY(watcher.waitForPayload(topic("status"), "offline", online) >= 0);
    // Said once, by the bridge itself: the session's own closing adds nothing.
    QCOMPARE(watcher.messages.size(), online + 2);
}

// With the gateway down, 300 commands meet a queue of 256: the 44 extra are dropped at once and
// the 256 queued expire after the TTL, so every command gets exactly one error.
void tst_Bridge::commandFloodBounded()
{
    const int flood = 300;
    const int bound = 256;
    // Long enough for the whole flood to arrive before the first command expires, even in
    // the sanitizer build: the queue is full when the last ones come.
    startBridge({"--command-ttl-ms", "2500"});
    Watcher watcher(m_broker->port(), {"kelvonet/#"});
    waitForStates(watcher);
    const int running = watcher.messages.size();
    stopSimulator();
    const int offline = watcher.waitForPayload(topic("status"), "offline", running);
    QVERIFY(offline >= 0);
    for (int i = 0; i < flood; ++i)
        QVERIFY(watcher.publish(setTopic(0), i % 2 ? "{\"on\":false}" : "{\"on\":true}"));
    const auto errors = [&](const QString& text) {
        int count = 0;
        // Counts only errors after the offline status, leaving out anything from the start.
        for (int i = offline; i < watcher.messages.size(); ++i) {
            const Received& m = watcher.messages.at(i);
            count += m.topic == topic("error")
                     && json(m.payload).value("error").toString().contains(text);
        }
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(errors("command dropped"), flood - bound, WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(errors("command expired"), bound, WAIT_MS);

    // Back online, none of them fires late: the first event is a new command's.
    startSimulator();
    const int online = watcher.waitForPayload(topic("status"), "online", offline);
    QVERIFY(online >= 0);
    QVERIFY(watcher.publish(setTopic(2), "{\"position\":\"down\"}"));
    const int event = watcher.waitFor(topic("event"), {}, offline);
    QVERIFY(event >= 0);
    QCOMPARE(watcher.messages.at(event).payload, QByteArray("*2*2*41##"));
    // The 44 drops and 256 expiries add up to all 300 commands, and nothing else matched
    // "command".
    QCOMPARE(errors("command"), flood);
}

// The simulator accepts frames but never acknowledges them; the bridge has up to 64 commands in
// flight to the driver and queues 256 more.
void tst_Bridge::floodOfASlowGatewayBounded()
{
    // A gateway that never answers: whatever comes faster than it acknowledges waits in the
    // bridge, bounded, and expires there; the driver is handed a few frames only.
    const int flood = 400;
    const int bound = 256;
    const int inFlight = 64;
    stopSimulator();
    startSimulator({"--fault", "never-acknowledge"});
    startBridge({"--command-ttl-ms", "2500"});
    Watcher watcher(m_broker->port(), {"kelvonet/#"});
    const int online = watcher.waitForPayload(topic("status"), "online");
    QVERIFY2(online >= 0, qPrintable(bridgeLog()));
    for (int i = 0; i < flood; ++i)
        QVERIFY(watcher.publish(setTopic(0), i % 2 ? "{\"on\":false}" : "{\"on\":true}"));
    const auto errors = [&](const QString& text) {
        int count = 0;
        for (const Received& m : qAsConst(watcher.messages))
            count += m.topic == topic("error")
                     && json(m.payload).value("error").toString().contains(text);
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(errors("command expired"), bound, WAIT_MS);
    const int dropped = errors("command dropped");
    // With 400 commands, 256 queued and up to 64 in flight, drops fall between 400 - 256 - 64 = 80
    // and below 400 - 256 = 144.
    QVERIFY2(dropped >= flood - bound - inFlight && dropped < flood - bound,
             qPrintable(QString::number(dropped)));
    QCOMPARE(m_bridge->state(), QProcess::Running);
}

// The broker is restarted with a password file holding two users; the bridge reads its password
// from a file, and the space in "pass-word 1" checks that the whole line is taken.
void tst_Bridge::brokerWithPassword()
{
    // A broker that takes only known users: the bridge gets in with the password file's.
    const QString users = m_broker->filePath(QStringLiteral("users"));
    // -c creates the file and -b takes the password on the command line; the second call adds a
    // user to the same file without -c.
    QCOMPARE(QProcess::execute(QStringLiteral("mosquitto_passwd"),
                               {"-c", "-b", users, "bridge", "pass-word 1"}),
             0);
    QCOMPARE(
        QProcess::execute(QStringLiteral("mosquitto_passwd"), {"-b", users, "watcher", "watch"}),
        0);
    m_broker->stop();
    // Started by root, the broker would become the mosquitto user, who cannot read our files.
    const passwd* account = ::getpwuid(::geteuid());
    QVERIFY(account);
    m_broker->setExtraConfiguration(QStringLiteral("allow_anonymous false\npassword_file %1\n"
                                                   "user %2\n")
                                        .arg(users, QString::fromLocal8Bit(account->pw_name)));
    QVERIFY(m_broker->start());
    const QString secret = m_dir.filePath(QStringLiteral("broker-password"));
    QFile file(secret);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("pass-word 1\n");
    file.close();
    // Owner-only permissions, since cannotStart shows that the bridge refuses a password file that
    // others may read or write.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    startBridge({"--mqtt-user", "bridge", "--mqtt-password-file", secret});
    Watcher watcher(m_broker->port(), {"kelvonet/#"}, "watcher", "watch");
    waitForStates(watcher);
    // Checks the password's start, so neither the whole password nor part of it may show up in the
    // log.
    QVERIFY(!bridgeLog().contains(QLatin1String("pass-word")));
}

// Builds a project with two gateways in-process, each with a light at the same address, runs one
// simulator per gateway on its own port, and checks that a single bridge keeps them apart.
void tst_Bridge::everyGatewayOfTheProject()
{
    // Two gateways, a light each at the same WHERE: one process bridges both, apart.
    using namespace Velmar;
    Devices::Configuration configuration(true, QSet<int>());
    const quint16 ports[] = {MosquittoBroker::freePort(), MosquittoBroker::freePort()};
    QStringList gateways;
    QStringList lights;
    for (int i = 0; i < 2; ++i) {
        QVERIFY(configuration.addDevice(Devices::WebServerDeviceProperties(
            -1, Devices::DeviceNetworkAddress("127.0.0.1", QString(), ports[i]), true,
            QStringLiteral("Gateway %1").arg(i))));
        const int gateway = configuration.webServers().at(i)->id();
        auto light = Commissioning::DeviceFactory::create(
            2003, Devices::DeviceAddress(2, 1, 3, 1, 0, {}), QStringLiteral("Light %1").arg(i));
        QVERIFY(configuration.addDevice(gateway, light.get()));
        gateways << QString::number(gateway);
        lights << QString::number(light.release()->id());
    }
    const QString project = m_dir.filePath(QStringLiteral("two.wdprj"));
    QVERIFY(Devices::Serialization::XmlSerializer::write(configuration, project));
    // These simulators run next to the one from init and are killed at the end of this test, since
    // cleanup only stops m_simulator.
    std::unique_ptr<QProcess> simulators[2];
    for (int i = 0; i < 2; ++i) {
        simulators[i] = std::make_unique<QProcess>();
        simulators[i]->setStandardOutputFile(QProcess::nullDevice());
        simulators[i]->start(QStringLiteral(KELVONET),
                             {"simulate", "--project", project, "--gateway", gateways.at(i),
                              "--port", QString::number(ports[i])});
        QVERIFY(simulators[i]->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(MosquittoBroker::accepting(ports[i]), WAIT_MS);
    }
    m_bridge = std::make_unique<QProcess>();
    m_bridge->start(QStringLiteral(KELVONET),
                    {"bridge", "--project", project, "--mqtt",
                     QStringLiteral("127.0.0.1:%1").arg(m_broker->port())});
    QVERIFY(m_bridge->waitForStarted());
    Watcher watcher(m_broker->port(), {"kelvonet/#"});
    for (int i = 0; i < 2; ++i) {
        const QString base = QStringLiteral("kelvonet/%1/").arg(gateways.at(i));
        QVERIFY2(watcher.waitForPayload(base + "status", "online") >= 0, qPrintable(bridgeLog()));
        QVERIFY(watcher.waitFor(base + lights.at(i) + "/state", hasValue("on", false)) >= 0);
    }
    const int before = watcher.messages.size();
    const QString second = QStringLiteral("kelvonet/%1/").arg(gateways.at(1));
    QVERIFY(watcher.publish(second + lights.at(1) + "/set", "{\"on\":true}"));
    QVERIFY(watcher.waitFor(second + lights.at(1) + "/state", hasValue("on", true), before) >= 0);
    QVERIFY(watcher.waitForPayload(second + "event", "*1*1*21##", before) >= 0);
    // The other gateway's light was not touched: its own command goes to its own plant.
    const QString first = QStringLiteral("kelvonet/%1/").arg(gateways.at(0));
    QVERIFY(watcher.publish(first + lights.at(0) + "/set", "{\"on\":false}"));
    const int event = watcher.waitFor(first + "event", {}, before);
    QVERIFY(event >= 0);
    QCOMPARE(watcher.messages.at(event).payload, QByteArray("*1*0*21##"));
    // The first light was already off, so its command brings the event but no new state after
    // before.
    QCOMPARE(watcher.find(first + lights.at(0) + "/state", {}, before), -1);
    for (auto& simulator : simulators) {
        simulator->kill();
        simulator->waitForFinished();
    }
}

// mode 0 means no password file is passed; any other value is the file's chmod mode: 0644 lets
// others read it, 0622 lets them write it.
void tst_Bridge::cannotStart_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("message");
    QTest::newRow("password file others may read")
        << QStringList{"--mqtt-user", "bridge"} << 0644 << "every user may read it";
    QTest::newRow("password file others may write")
        << QStringList{"--mqtt-user", "bridge"} << 0622 << "other users may write it";
    QTest::newRow("password file without a user") << QStringList() << 0600 << "needs --mqtt-user";
    QTest::newRow("bad prefix") << QStringList{"--topic-prefix", "a/+"} << 0 << "wildcards";
    QTest::newRow("unknown gateway") << QStringList{"--gateway", "4242"} << 0 << "4242";
    // Port 0 has to be refused as invalid before any connection is attempted.
    QTest::newRow("no broker") << QStringList{"--mqtt", "127.0.0.1:0"} << 0 << "invalid port";
    QTest::newRow("ttl") << QStringList{"--command-ttl-ms", "0"} << 0 << "--command-ttl-ms";
}

// Every row must end with exit code 2 and the expected text on stderr, and the password file's
// content must never appear in that output.
void tst_Bridge::cannotStart()
{
    QFETCH(QStringList, options);
    QFETCH(int, mode);
    QFETCH(QString, message);
    QStringList arguments{"bridge", "--project", m_project, "--mqtt",
                          QStringLiteral("127.0.0.1:%1").arg(m_broker->port())};
    if (mode != 0) {
        const QString secret = m_dir.filePath(QStringLiteral("mqtt-password"));
        QFile file(secret);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("broker-secret\n");
        file.close();
        QCOMPARE(::chmod(QFile::encodeName(secret).constData(), mode_t(mode)), 0);
        arguments << "--mqtt-password-file" << secret;
    }
    const auto result
        = TestCommon::runProcess<QString>(QStringLiteral(KELVONET), arguments + options);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(!result.err.contains(QLatin1String("broker-secret")));
}

// A QCoreApplication without a GUI is enough: the test only runs processes, sockets and timers.
QTEST_GUILESS_MAIN(tst_Bridge)
#include "tst_bridge.moc"
