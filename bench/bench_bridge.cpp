// SPDX-License-Identifier: BSD-3-Clause
// What the MQTT bridge costs, against baselines measured in the same run:
// - events of a 1,000-device plant, pushed as fast as the simulator writes them,
//   through "kelvonet bridge" and a broker to a subscriber, against "kelvonet
//   monitor" reading the same number of events from the same plant (target: the
//   bridge's rate at least half the monitor's), with the bridge's memory after the
//   last round against after the first (target: flat);
// - the bridge's CPU time per event when it serves 50 simulated gateways, against
//   one bridge serving one of them (target: within 1.5x).
// Needs mosquitto (scripts/deps.sh installs it).

#include <Commissioning/DeviceFactory.h>
#include <Commissioning/GatewayDevices.h>
#include <Commissioning/StateQuery.h>
#include <Devices/Configuration.h>
#include <Devices/DeviceAddress.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/WebServerDeviceProperties.h>
#include <Mqtt/MqttClient.h>
#include <Simulator/GatewaySimulator.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

using namespace Velmar;
using Devices::BaseDeviceProperties;
using Devices::Configuration;
using Simulator::GatewaySimulator;

const int PLANT_DEVICES = 1000;
// That is 20 passes over the 1,000 plant lights in eventsFor, so each light is switched on ten
// times and off ten times.
const int EVENTS = 20000;
const int GATEWAYS = 50;
// Fifty gateways with 1,000 events each carry 50,000 events, the same count the one-gateway run
// gets in part 2.
const int DEVICES_PER_GATEWAY = 20;
const int EVENTS_PER_GATEWAY = 1000;
// Every reported figure is the smallest time of these rounds.
const int ROUNDS = 5;
const int WAIT_MS = 120000;

/** Every simulated gateway, living in one thread of its own, as real gateways run apart. */
class Simulators
{
public:
    explicit Simulators(int count)
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        // The simulators are created inside m_thread through call(), so they belong to that
        // thread. The constructor returns only after all of them listen on system-chosen ports.
        call([this, count] {
            for (int i = 0; i < count; ++i) {
                auto* simulator = new GatewaySimulator;
                simulator->setFrameLogEnabled(false);
                simulator->setMaxSessions(8);
                simulator->listen(QHostAddress::LocalHost, 0);
                m_simulators.push_back(simulator);
                m_ports.push_back(simulator->port());
            }
        });
    }
    ~Simulators()
    {
        // The simulators are deleted in their own thread before it is stopped.
        call([this] { qDeleteAll(m_simulators); });
        m_thread.quit();
        m_thread.wait();
    }
    // m_ports is read without call(): it is filled before the constructor returns and never
    // changes afterwards.
    quint16 port(int i) const { return m_ports.at(size_t(i)); }
    void setPlant(int i, const QList<const BaseDeviceProperties*>& devices)
    {
        call([=] { m_simulators.at(size_t(i))->setProjectPlant(devices); });
    }
    int eventSessions(int i)
    {
        int count = 0;
        // Capturing count by reference works because call() waits until the lambda has run.
        call([&] {
            count = m_simulators.at(size_t(i))->authenticatedSessionCount(
                GatewaySimulator::SessionEvent);
        });
        return count;
    }
    void push(int i, const QStringList& frames)
    {
        // Queued, not blocking: push returns at once, so a timer started just before it also
        // counts the simulator's own writing.
        QMetaObject::invokeMethod(
            &m_context, [=] { m_simulators.at(size_t(i))->pushEvents(frames); },
            Qt::QueuedConnection);
    }

private:
    template <typename F> void call(F f)
    {
        // The caller blocks until f has finished in m_thread.
        QMetaObject::invokeMethod(&m_context, f, Qt::BlockingQueuedConnection);
    }
    QThread m_thread;
    QObject m_context;
    std::vector<GatewaySimulator*> m_simulators;
    std::vector<quint16> m_ports;
};

quint16 freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    // The server closes on return, so the port is free when mosquitto is started on it.
    return server.serverPort();
}

// An event loop that runs freely between looks at @p done (QTest::qWaitFor() sleeps
// between its passes, which would slow the measuring end).
bool wait(const std::function<bool()>& done)
{
    // A condition that already holds returns without starting a loop.
    if (done())
        return true;
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer tick;
    // Checked every millisecond. The loop stops on success or after WAIT_MS, and the final done()
    // turns a timeout into false.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (done() || elapsed.elapsed() > WAIT_MS)
            loop.quit();
    });
    tick.start(1);
    loop.exec();
    return done();
}

// Lights at distinct WHEREs: 9 areas x 9 points on the private riser and 15 local buses.
std::unique_ptr<BaseDeviceProperties> light(int n)
{
    // n below 81 has bus 0 and gets 3 and 1. n = 100 gives bus 1, 100 % 9 + 1 = 2 and 11 % 9 + 1 =
    // 3.
    const int bus = n / 81;
    const Devices::DeviceAddress address(n % 9 + 1, n / 9 % 9 + 1, bus == 0 ? 3 : 4,
                                         bus == 0 ? 1 : bus, 0, {});
    return Commissioning::DeviceFactory::create(2003, address, QStringLiteral("Light %1").arg(n));
}

int addGateway(Configuration* project, quint16 port, int index)
{
    const int before = project->webServers().size();
    project->addDevice(Devices::WebServerDeviceProperties(
        -1, Devices::DeviceNetworkAddress(QStringLiteral("127.0.0.1"), QString(), port), true,
        QStringLiteral("Gateway %1").arg(index)));
    // The id is read at the old count, so the new gateway is taken to be the one appended last.
    return project->webServers().at(before)->id();
}

void addLights(Configuration* project, int gateway, int count)
{
    for (int i = 0; i < count; ++i) {
        auto device = light(i);
        // Ownership goes to the project only when addDevice accepts the device. A refused one is
        // freed by the unique_ptr.
        if (project->addDevice(gateway, device.get()))
            device.release();
    }
}

/** Every light on, then every light off: events that change a state each. */
QStringList eventsFor(const QList<const BaseDeviceProperties*>& devices, int count)
{
    QStringList frames;
    // Devices are cycled in order. With 1,000 devices, i from 0 to 999 uses 1, from 1,000 to 1,999
    // uses 0, and so on alternately.
    for (int i = 0; frames.size() < count; ++i) {
        const QString where = Commissioning::StateQuery::where(*devices.at(i % devices.size()));
        frames << QStringLiteral("*1*%1*%2##").arg((i / devices.size()) % 2 ? 0 : 1).arg(where);
    }
    return frames;
}

/** CPU time (user and system) of process @p pid so far, in seconds. */
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // Returns -1 when the process's stat cannot be read.
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // After the command name in parentheses: state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    // Clock ticks become seconds. For example, 150 + 50 ticks at 100 per second give 2.0 s.
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

long residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

/** A running "kelvonet bridge" and how many gateways it has said are asked. */
class Bridge
{
public:
    Bridge(const QString& project, quint16 broker, const QStringList& extra)
    {
        // Standard output is discarded; only standard error is kept, for waitReady() and log().
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(KELVONET),
                        QStringList{"bridge", "--project", project, "--mqtt",
                                    QStringLiteral("127.0.0.1:%1").arg(broker), "--no-discovery"}
                            + extra);
        m_process.waitForStarted();
    }
    ~Bridge()
    {
        m_process.terminate();
        // The bridge gets 10 seconds to exit after terminate() before it is killed.
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished();
    }
    bool waitReady(int gateways)
    {
        return wait([&] {
                   m_err += m_process.readAllStandardError();
                   // One "every device asked" line is expected per gateway. The wait also ends if
                   // the process exits, and that case returns false.
                   return m_err.count("every device asked") >= gateways
                          || m_process.state() != QProcess::Running;
               })
               && m_process.state() == QProcess::Running;
    }
    qint64 pid() const { return m_process.processId(); }
    QByteArray log()
    {
        m_err += m_process.readAllStandardError();
        return m_err;
    }

private:
    QProcess m_process;
    QByteArray m_err;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The same port goes into mosquitto's listener line and to every MQTT client below.
    const quint16 brokerPort = freePort();
    const QString conf = dir.filePath(QStringLiteral("mosquitto.conf"));
    {
        QFile file(conf);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\n"
                                  "persistence false\nlog_type error\n"
                                  // The subscriber here is the measuring end: it must not
                                  // lose what it reads more slowly than the bridge sends.
                                  "max_queued_messages 0\n")
                       .arg(brokerPort)
                       .toUtf8());
    }
    QProcess broker;
    // mosquitto's error output is forwarded to this process's error output.
    broker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    broker.start(QStringLiteral("/usr/sbin/mosquitto"), {QStringLiteral("-c"), conf});
    // Each tick tries a fresh TCP connection, waiting up to a second, until mosquitto accepts.
    if (!broker.waitForStarted() || !wait([&] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, brokerPort);
            return socket.waitForConnected(1000);
        })) {
        std::printf("mosquitto did not start\n");
        return 1;
    }

    // Simulator 0 serves the bridge's plant, 1 the monitor's copy of it, 2... the 50 gateways.
    Simulators simulators(2 + GATEWAYS);
    Configuration plant(true, QSet<int>());
    const int plantGateway = addGateway(&plant, simulators.port(0), 0);
    addLights(&plant, plantGateway, PLANT_DEVICES);
    const QList<const BaseDeviceProperties*> plantDevices
        = Commissioning::GatewayDevices::inPageOrder(plant, plantGateway);
    // Simulators 0 and 1 get the same device list, so the bridge and the monitor read identical
    // plants.
    simulators.setPlant(0, plantDevices);
    simulators.setPlant(1, plantDevices);
    Configuration site(true, QSet<int>());
    QList<int> siteGateways;
    for (int i = 0; i < GATEWAYS; ++i) {
        siteGateways << addGateway(&site, simulators.port(2 + i), i);
        addLights(&site, siteGateways.last(), DEVICES_PER_GATEWAY);
        simulators.setPlant(2 + i,
                            Commissioning::GatewayDevices::inPageOrder(site, siteGateways.last()));
    }
    // Both projects live in the temporary directory and go with it at exit.
    const QString plantPath = dir.filePath(QStringLiteral("plant.wdprj"));
    const QString sitePath = dir.filePath(QStringLiteral("site.wdprj"));
    if (!Devices::Serialization::XmlSerializer::write(plant, plantPath)
        || !Devices::Serialization::XmlSerializer::write(site, sitePath)) {
        std::printf("cannot write the projects\n");
        return 1;
    }
    // Built once, so every round and every reader gets the same frames.
    const QStringList plantEvents = eventsFor(plantDevices, EVENTS);

    Mqtt::MqttClient subscriber;
    subscriber.setServer(QStringLiteral("127.0.0.1"), brokerPort);
    subscriber.subscribe(QStringLiteral("kelvonet/+/event"));
    int received = 0;
    // received counts messages on every gateway's event topic. It is reset before each timed
    // phase.
    QObject::connect(&subscriber, &Mqtt::MqttClient::messageReceived, [&] { ++received; });
    subscriber.connectToBroker();
    if (!wait([&] { return subscriber.isConnected(); }))
        return 1;

    // 1. Event rate: bridge against monitor, rounds interleaved.
    Mqtt::MqttClient publisher;
    publisher.setServer(QStringLiteral("127.0.0.1"), brokerPort);
    publisher.connectToBroker();
    if (!wait([&] { return publisher.isConnected(); }))
        return 1;
    double directBest = 0;
    double monitorBest = 0;
    double bridgeBest = 0;
    long firstRss = -1;
    long lastRss = -1;
    {
        // One bridge serves all rounds of part 1, so its memory can be compared from the first
        // round to the last. It stops at the end of this block.
        Bridge bridge(plantPath, brokerPort, {});
        if (!bridge.waitReady(1)) {
            std::printf("the bridge did not start\n");
            return 1;
        }
        for (int round = 0; round < ROUNDS; ++round) {
            // The monitor's lines are read here, as the subscriber reads the bridge's messages:
            // both rates are of events that reached a reader.
            QProcess monitor;
            int lines = 0;
            QObject::connect(&monitor, &QProcess::readyReadStandardOutput,
                             [&] { lines += monitor.readAllStandardOutput().count('\n'); });
            monitor.start(QStringLiteral(KELVONET),
                          {"monitor", "--host",
                           QStringLiteral("127.0.0.1:%1").arg(simulators.port(1)), "--count",
                           QString::number(EVENTS)});
            // Timing starts only once simulator 1 counts one authenticated event session, the
            // monitor's.
            if (!wait([&] { return simulators.eventSessions(1) == 1; }))
                return 1;
            QElapsedTimer timer;
            timer.start();
            simulators.push(1, plantEvents);
            if (!wait([&] { return lines >= EVENTS; })) {
                std::printf("monitor printed %d of %d events\n", lines, EVENTS);
                return 1;
            }
            const double monitorSeconds = timer.nsecsElapsed() / 1e9;

            received = 0;
            timer.restart();
            simulators.push(0, plantEvents);
            // On failure, the session count, CPU time and stderr of the bridge are printed to show
            // where it stopped.
            if (!wait([&] { return received >= EVENTS; })) {
                std::printf("the bridge passed %d of %d events (event sessions %d, CPU %.2f s); "
                            "it said:\n%s\n",
                            received, EVENTS, simulators.eventSessions(0), cpuSeconds(bridge.pid()),
                            bridge.log().constData());
                return 1;
            }
            const double bridgeSeconds = timer.nsecsElapsed() / 1e9;

            // The most any bridge could pass: the same frames published straight to the broker.
            received = 0;
            timer.restart();
            // The topic matches the subscriber's wildcard, so this phase counts through the same
            // received counter.
            for (const QString& frame : plantEvents)
                publisher.publish(QStringLiteral("kelvonet/0/event"), frame.toLatin1());
            if (!wait([&] { return received >= EVENTS; }))
                return 1;
            const double directSeconds = timer.nsecsElapsed() / 1e9;
            directBest = directBest == 0 ? directSeconds : std::min(directBest, directSeconds);
            // The monitor is left to exit on its own after its --count events before its QProcess
            // goes at the end of the round.
            monitor.waitForFinished();
            (round == 0 ? firstRss : lastRss) = residentKiB(bridge.pid());
            std::printf("round %d: monitor %.0f events/s, bridge %.0f events/s, straight to the "
                        "broker %.0f messages/s\n",
                        round + 1, EVENTS / monitorSeconds, EVENTS / bridgeSeconds,
                        EVENTS / directSeconds);
            monitorBest = monitorBest == 0 ? monitorSeconds : std::min(monitorBest, monitorSeconds);
            bridgeBest = bridgeBest == 0 ? bridgeSeconds : std::min(bridgeBest, bridgeSeconds);
        }
    }
    std::printf("%d events of a %d-device plant: monitor %.0f events/s, bridge %.0f events/s\n",
                EVENTS, PLANT_DEVICES, EVENTS / monitorBest, EVENTS / bridgeBest);
    // The ratio of the best times equals the bridge's rate over the monitor's. For example,
    // monitor 2 s and bridge 3 s give 0.67.
    std::printf("rate ratio bridge/monitor: %.2f (target >= 0.5)\n", monitorBest / bridgeBest);
    std::printf("rate ratio bridge/straight to the broker: %.2f (what the broker hop leaves: "
                "%.0f messages/s)\n",
                directBest / bridgeBest, EVENTS / directBest);
    // The firstRss > 0 guard covers an unread status (-1) as well as zero.
    std::printf("bridge memory: %ld KiB after round 1, %ld KiB after round %d; ratio %.2f "
                "(target <= 1.1: flat)\n",
                firstRss, lastRss, ROUNDS, firstRss > 0 ? double(lastRss) / firstRss : 0.0, ROUNDS);

    // 2. CPU per event: one bridge for 50 gateways against one for one gateway.
    const int totalEvents = GATEWAYS * EVENTS_PER_GATEWAY;
    // The first site gateway's 20 lights, cycled 50 times, make 1,000 frames.
    const QStringList gatewayEvents = eventsFor(
        Commissioning::GatewayDevices::inPageOrder(site, siteGateways.first()), EVENTS_PER_GATEWAY);
    QStringList oneGatewayEvents;
    // Fifty copies make 50,000 frames for one gateway, matching the 50 gateways' total.
    for (int i = 0; i < GATEWAYS; ++i)
        oneGatewayEvents += gatewayEvents;
    double oneBest = 0;
    double fiftyBest = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        // A new bridge is started for each case, one gateway first and then all fifty, in every
        // round.
        for (const bool fifty : {false, true}) {
            QStringList extra;
            if (!fifty)
                extra << "--gateway" << QString::number(siteGateways.first());
            Bridge bridge(sitePath, brokerPort, extra);
            // With fifty, startup is complete only when all 50 gateways have reported.
            if (!bridge.waitReady(fifty ? GATEWAYS : 1)) {
                std::printf("the bridge did not start\n");
                return 1;
            }
            received = 0;
            // Sampled after startup, so only the CPU spent on events is counted.
            const double before = cpuSeconds(bridge.pid());
            if (fifty) {
                for (int i = 0; i < GATEWAYS; ++i)
                    simulators.push(2 + i, gatewayEvents);
            } else {
                // Simulator 2 serves the first site gateway, the one named with --gateway.
                simulators.push(2, oneGatewayEvents);
            }
            if (!wait([&] { return received >= totalEvents; })) {
                std::printf("the bridge passed %d of %d events\n", received, totalEvents);
                return 1;
            }
            // For example, 2.5 CPU seconds over 50,000 events give 50 us per event.
            const double perEvent = (cpuSeconds(bridge.pid()) - before) / totalEvents;
            double& best = fifty ? fiftyBest : oneBest;
            best = best == 0 ? perEvent : std::min(best, perEvent);
        }
    }
    std::printf("bridge CPU per event: 1 gateway %.1f us, %d gateways %.1f us\n", oneBest * 1e6,
                GATEWAYS, fiftyBest * 1e6);
    std::printf("CPU ratio %d gateways / 1: %.2f (target <= 1.5)\n", GATEWAYS,
                oneBest > 0 ? fiftyBest / oneBest : 0.0);
    // The broker is killed last, after the subscriber has disconnected.
    subscriber.disconnectFromBroker();
    broker.kill();
    broker.waitForFinished();
    return 0;
}
