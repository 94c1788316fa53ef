// SPDX-License-Identifier: BSD-3-Clause
#include <Commissioning/DeviceFactory.h>
#include <Commissioning/GatewayDevices.h>
#include <Commissioning/PlantSession.h>
#include <Devices/Configuration.h>
#include <Devices/DeviceAddress.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/WebServerDeviceProperties.h>
#include <KelvoDriver/Driver.h>
#include <Simulator/GatewaySimulator.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

using Velmar::Commissioning::DeviceFactory;
using Velmar::Commissioning::GatewayDevices;
using Velmar::Commissioning::PlantSession;
using Velmar::Devices::BaseDeviceProperties;
using Velmar::Devices::Configuration;
using Velmar::Devices::DeviceAddress;
using Velmar::Devices::DeviceNetworkAddress;
using Velmar::Devices::EnergyDeviceProperties;
using Velmar::Devices::WebServerDeviceProperties;
using Velmar::KelvoDriver::Driver;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::Message;
using Velmar::Simulator::GatewaySimulator;
using Enums = Velmar::Utilities::Devices::DeviceEnums;

namespace {

// Upper bound, in milliseconds, for every signal wait and QTRY timeout in these tests; a passing
// check returns as soon as its condition holds, so the bound only costs time when something fails.
const int WAIT = 20000;
// The simulator always uses this password. It is also the project's gateway password unless Plant
// is given another, which is how projectPasswordIsTheDefault makes the two disagree.
const QString PASSWORD = QStringLiteral("12345");

using T = BaseDeviceProperties;

// A project of one gateway, the simulator that plays its plant, and a session on both.
class Plant
{
public:
    // The order of steps matters here. The simulator must listen before the gateway entry is
    // added, because its port goes into the entry's network address. The gateway id must be known
    // before add() runs. All devices must exist before setProjectPlant() copies them. The light
    // and shutter levels must be set before the session is built. The session is not opened, so
    // each test can attach spies or set faults first.
    explicit Plant(const QString& projectPassword = PASSWORD) : configuration(true, QSet<int>())
    {
        // Needed by commandsReceived(), which reads the frame log.
        simulator.setFrameLogEnabled(true);
        simulator.setAuthMode(GatewaySimulator::AuthPassword);
        simulator.setPassword(PASSWORD);
        // Port 0 lets the system pick a free port, read back below through simulator.port().
        // Without a listening simulator no test can run, so the process stops.
        if (!simulator.listen(QHostAddress::LocalHost, 0))
            qFatal("the simulator cannot listen");
        configuration.addDevice(WebServerDeviceProperties(
            -1,
            DeviceNetworkAddress(QStringLiteral("127.0.0.1"), projectPassword, simulator.port()),
            false, QStringLiteral("gateway")));
        // The entry just added is the configuration's only web server, so index 0 is the gateway.
        gateway = configuration.webServers().at(0)->id();
        // The area and point of these addresses give the simulator's keys used below. The light is
        // "21" and the other light "22", as commandChangesPlantAndState shows with "*1*1*22##" and
        // lightLevel("22"). The shutter is "31".
        light = add(T::TypeOnOff, DeviceAddress(2, 1, 0, 0, 0, {}));
        otherLight = add(T::TypeOnOff, DeviceAddress(2, 2, 0, 0, 0, {}));
        dimmer = add(T::TypeDimmer100, DeviceAddress(2, 3, 0, 0, 0, {}));
        shutter = add(T::TypeUpDown, DeviceAddress(3, 1, 0, 0, 0, {}));
        zone = add(T::TypeZone99, DeviceAddress(0, 3, -1, -1, 0, {}));
        scenario = add(T::TypeScenario, DeviceAddress(1, 6, 0, 0, 0, {}));
        amplifier = add(T::TypeAmplifier, DeviceAddress(1, 2, -1, -1, 0, {}));
        radio = add(T::TypeRadio, DeviceAddress(1, -1, -1, -1, 0, {}));
        meter = add(T::TypeWater, DeviceAddress(1, -1, -1, -1, 0, {}));
        // The {7} places this light where the "*1*1*#7##" event in framesToManyReachEachLight
        // reaches it, while its area 5 keeps it out of the area-2 event.
        groupLight = add(T::TypeOnOff, DeviceAddress(5, 1, 0, 0, 0, {7}));
        // A command on this device switches the other lights, but the session keeps no state for
        // it: framesToManyReachEachLight expects its state to stay empty.
        allLights = add(T::TypeOnOff, DeviceAddress(DeviceAddress::ADDRESS_GEN, -1, 0, 0, 0, {}));
        // setProjectPlant() takes a list of const pointers, so the configuration's devices are
        // copied into one. The simulator then answers state requests for all eleven.
        QList<const BaseDeviceProperties*> devices;
        for (const BaseDeviceProperties* device : configuration.devices())
            devices << device;
        simulator.setProjectPlant(devices);
        // The light starts on and the shutter in state 1, which the session reports as "up". The
        // other light is left unset and reads as off until a test changes it.
        simulator.setLightLevel(QStringLiteral("21"), 1);
        simulator.setShutterState(QStringLiteral("31"), 1);
        session = std::make_unique<PlantSession>(configuration, gateway);
        // The short reconnect interval lets the reconnect tests see several attempts well within
        // WAIT.
        session->setStateTimeout(2000);
        session->setReconnectInterval(20);
    }

    // The factory's unique_ptr is released because addDevice() takes a raw pointer. If the add
    // fails, the process stops at once. The returned id is the one the configuration gave the
    // device.
    int add(int type, const DeviceAddress& address)
    {
        auto device = DeviceFactory::create(type, address, QStringLiteral("device"));
        BaseDeviceProperties* raw = device.release();
        if (!configuration.addDevice(gateway, raw))
            qFatal("cannot add a device");
        return raw->id();
    }

    // The frames the simulator's command sessions received, handshake left out.
    QStringList commandsReceived() const
    {
        // Handshake frames are excluded so tests can compare only what the session itself chose to
        // send.
        QStringList frames;
        for (const GatewaySimulator::FrameLogEntry& entry : simulator.frameLog()) {
            // The pattern matches a password answer such as "*#12345##" (digits only between "*#"
            // and "##"). A state request like "*#1*24##" does not match, because its second '*'
            // breaks the digit run, so requests stay in the list.
            static const QRegularExpression password(QStringLiteral("^\\*#\\d+##$"));
            // Only frames the simulator received on command sessions count. Session-type frames
            // starting "*99*" are dropped, and so are password answers.
            if (entry.direction == GatewaySimulator::Received
                && entry.sessionType == GatewaySimulator::SessionCommand
                && !entry.text.startsWith(QLatin1String("*99*"))
                && !password.match(entry.text).hasMatch()) {
                frames << entry.text;
            }
        }
        return frames;
    }

    // Open, with every state asked and the event connection listening.
    bool openAndAsk()
    {
        // The spy exists before open() so a statesAsked emitted early is not missed.
        QSignalSpy asked(session.get(), &PlantSession::statesAsked);
        session->open();
        // Succeeds only if statesAsked arrives and exactly one event session has authenticated.
        // Because && short-circuits, a missed statesAsked skips the second wait and returns false
        // at once.
        return asked.wait(WAIT) && QTest::qWaitFor([this] {
                   return simulator.authenticatedSessionCount(GatewaySimulator::SessionEvent)
                          == 1;
               }, WAIT);
    }

    // Members are destroyed in reverse order. The session, declared last and built on the
    // configuration, therefore goes before the configuration and the simulator.
    GatewaySimulator simulator;
    Configuration configuration;
    // Each id stays -1 until the constructor sets it.
    int gateway = -1;
    int light = -1;
    int otherLight = -1;
    int dimmer = -1;
    int shutter = -1;
    int zone = -1;
    int scenario = -1;
    int amplifier = -1;
    int radio = -1;
    int meter = -1;
    int groupLight = -1;
    int allLights = -1;
    std::unique_ptr<PlantSession> session;
};

// Another client of the same gateway: it switches what the session only watches.
void switchFromElsewhere(Driver* other, quint16 port, const QString& frame)
{
    // A separate Driver connects to the simulator with the shared password and sends the frame.
    // The session only learns of the change through its event connection.
    other->setActionConnection(QStringLiteral("127.0.0.1"), port, false, PASSWORD,
                               KelvoEnums::ConnectionTypeAction);
    other->sendMessage(Message(frame));
}

// A gateway without passwords that turns event sessions away while told to, and
// acknowledges everything else.
class PickyGateway : public QTcpServer
{
public:
    // Tests clear this to let event sessions through; eventRefusals counts the refused ones and
    // eventSessions the accepted ones.
    bool refuseEvents = true;
    int eventRefusals = 0;
    int eventSessions = 0;

    PickyGateway()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Parenting the socket to the server deletes it together with the gateway at the end
            // of the test.
            QTcpSocket* socket = nextPendingConnection();
            socket->setParent(this);
            // Each connection is acknowledged at once, with no password step.
            socket->write("*#*1##");
            // Each socket gets its own buffer. Capturing the shared_ptr keeps the buffer alive for
            // as long as the readyRead handler exists.
            auto pending = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, pending] {
                *pending += socket->readAll();
                // Complete frames are cut off one at a time. For example, a buffer of
                // "*99*1##*#1*21##*1" yields "*99*1##" and then "*#1*21##", and the partial "*1"
                // waits for the next readyRead.
                for (int end = pending->indexOf("##"); end >= 0; end = pending->indexOf("##")) {
                    const QByteArray frame = pending->left(end + 2);
                    pending->remove(0, end + 2);
                    // An event-session request is answered with the negative frame and the socket
                    // is closed. The return drops whatever else arrived in the buffer.
                    if (frame == "*99*1##" && refuseEvents) {
                        ++eventRefusals;
                        socket->write("*#*0##");
                        socket->disconnectFromHost();
                        return;
                    }
                    // Every other frame is acknowledged, and only accepted event-session requests
                    // are counted.
                    eventSessions += frame == "*99*1##" ? 1 : 0;
                    socket->write("*#*1##");
                }
            });
        });
    }
};

// Builds a QVariantMap from a brace list so expected states read inline. For a repeated key,
// insert() keeps the last value.
QVariantMap map(std::initializer_list<std::pair<QString, QVariant>> pairs)
{
    QVariantMap result;
    for (const auto& pair : pairs)
        result.insert(pair.first, pair.second);
    return result;
}

} // namespace

class tst_PlantSession : public QObject
{
    Q_OBJECT

private slots:
    void statesAskedAtOpenAppear();
    void eventChangesStateOnce();
    void commandChangesPlantAndState();
    void refusedCommandSendsNothing();
    void commandsRefusedOffline();
    void sendFrameChecksTheText_data();
    void sendFrameChecksTheText();
    void gatewayClosedAndBack();
    void wrongPassword_data();
    void wrongPassword();
    void projectPasswordIsTheDefault();
    void refusedAgainAndAgainIsReportedOnce();
    void reloadAfterRemovingDevice();
    void reloadAfterChangingAMetersUnit();
    void refreshAsksAgain();
    void eventFloodChangesStateOnce();
    void framesToManyReachEachLight();
    void floodWithoutEndIsSurvived();
    void eachConnectionComesBackOnItsOwn();
    void eventConnectionComesBackOnItsOwn();
    void closeEndsTheSession();
    void deletedFromItsOwnSignals_data();
    void deletedFromItsOwnSignals();
};

void tst_PlantSession::statesAskedAtOpenAppear()
{
    // Each test builds its own simulator on its own free port, so tests share no state.
    Plant plant;
    QSignalSpy online(plant.session.get(), &PlantSession::online);
    QSignalSpy changed(plant.session.get(), &PlantSession::stateChanged);
    // Before open() nothing has been asked, so every state is empty.
    QVERIFY(plant.session->state(plant.light).isEmpty());
    QVERIFY(plant.openAndAsk());
    QCOMPARE(online.size(), 1);
    QVERIFY(plant.session->isOnline());
    // On, because the constructor set level "21" to 1. The other light was never set and reads
    // off.
    QCOMPARE(plant.session->state(plant.light), map({{"on", true}}));
    QCOMPARE(plant.session->state(plant.otherLight), map({{"on", false}}));
    QCOMPARE(plant.session->state(plant.shutter), map({{"position", "up"}}));
    const QVariantMap zone = plant.session->state(plant.zone);
    QVERIFY2(zone.contains("temperature") && zone.contains("setpoint"),
             qPrintable(QStringList(zone.keys()).join(',')));
    // A scenario has no state to ask; it is among the devices all the same.
    QVERIFY(plant.session->state(plant.scenario).isEmpty());
    QList<int> inPageOrder;
    // The session lists its devices in the same order as GatewayDevices::inPageOrder() for this
    // gateway.
    for (const BaseDeviceProperties* device :
         GatewayDevices::inPageOrder(plant.configuration, plant.gateway))
        inPageOrder << device->id();
    QCOMPARE(plant.session->deviceIds(), inPageOrder);
    // Eleven: every device Plant adds, including the scenario and the device for all lights, but
    // not the gateway itself.
    QCOMPARE(inPageOrder.size(), 11);
    // A water meter's state carries its unit; reloadAfterChangingAMetersUnit shows it following
    // the device's measurement unit.
    QCOMPARE(plant.session->state(plant.meter).value("unit"), QVariant("m3"));
    QCOMPARE(plant.session->state(plant.amplifier), map({{"on", false}, {"volume", 10}}));
    QCOMPARE(plant.session->state(plant.radio), map({{"station", 1}}));
    // Each device whose state arrived was reported as changed.
    QVERIFY(changed.contains(QVariantList{plant.light}));
    QVERIFY(changed.contains(QVariantList{plant.shutter}));
}

void tst_PlantSession::eventChangesStateOnce()
{
    Plant plant;
    QVERIFY(plant.openAndAsk());
    // The spies are made after openAndAsk(), so changes from the opening requests are not counted
    // here.
    QSignalSpy changed(plant.session.get(), &PlantSession::stateChanged);
    QSignalSpy received(plant.session.get(), &PlantSession::frameReceived);
    Driver other;
    // The switch comes from another client, so the session sees it only as an event.
    switchFromElsewhere(&other, plant.simulator.port(), QStringLiteral("*1*0*21##"));
    QVERIFY(changed.wait(WAIT));
    QCOMPARE(changed.at(0).at(0).toInt(), plant.light);
    QCOMPARE(plant.session->state(plant.light), map({{"on", false}}));
    // The same report again changes nothing; a later one for another device shows
    // that the repeat has come and gone.
    plant.simulator.pushEvent(QStringLiteral("*1*0*21##"));
    plant.simulator.pushEvent(QStringLiteral("*1*1*22##"));
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 2, WAIT);
    QCOMPARE(changed.at(1).at(0).toInt(), plant.otherLight);
    // frameReceived carries the Message and a flag. The test expects the event frame to arrive
    // with the flag set.
    QVERIFY(std::any_of(received.cbegin(), received.cend(), [](const QVariantList& args) {
        return args.at(0).value<Message>().text == QLatin1String("*1*0*21##")
               && args.at(1).toBool();
    }));
}

void tst_PlantSession::commandChangesPlantAndState()
{
    Plant plant;
    QVERIFY(plant.openAndAsk());
    QSignalSpy changed(plant.session.get(), &PlantSession::stateChanged);
    QSignalSpy sent(plant.session.get(), &PlantSession::frameSent);
    QString error;
    QVERIFY2(plant.session->command(plant.otherLight, map({{"on", true}}), &error),
             qPrintable(error));
    // frameSent is emitted inside command() itself, since it is counted with no wait.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).at(0).value<Message>().text, QStringLiteral("*1*1*22##"));
    QTRY_COMPARE_WITH_TIMEOUT(plant.simulator.lightLevel(QStringLiteral("22")), 1, WAIT);
    QTRY_COMPARE_WITH_TIMEOUT(plant.session->state(plant.otherLight), map({{"on", true}}), WAIT);
    // The command's own answer and any echo together change the state once.
    QCOMPARE(changed.count(QVariantList{plant.otherLight}), 1);

    QVERIFY2(plant.session->command(plant.shutter, map({{"position", "down"}}), &error),
             qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(plant.simulator.shutterState(QStringLiteral("31")), 2, WAIT);
    QTRY_COMPARE_WITH_TIMEOUT(plant.session->state(plant.shutter), map({{"position", "down"}}),
                              WAIT);

    QVERIFY2(plant.session->command(plant.amplifier, map({{"on", true}, {"volume", 12}}), &error),
             qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(plant.session->state(plant.amplifier),
                              map({{"on", true}, {"volume", 12}}), WAIT);

    QVERIFY2(plant.session->command(plant.zone, map({{"setpoint", 21.5}}), &error),
             qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(plant.session->state(plant.zone).value("setpoint"), QVariant(21.5),
                              WAIT);
    QVERIFY2(plant.session->command(plant.zone, map({{"mode", "off"}}), &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(plant.session->state(plant.zone).value("mode"), QVariant("off"),
                              WAIT);

    QVERIFY2(plant.session->command(plant.dimmer, map({{"level", 60}}), &error), qPrintable(error));
    // The level the session reports is only required to be above zero. A dimmer with a level
    // reports "on" as true.
    QTRY_VERIFY_WITH_TIMEOUT(plant.session->state(plant.dimmer).value("level").toInt() > 0, WAIT);
    QCOMPARE(plant.session->state(plant.dimmer).value("on"), QVariant(true));
}

void tst_PlantSession::refusedCommandSendsNothing()
{
    Plant plant;
    QVERIFY(plant.openAndAsk());
    // Clearing the log drops the handshake and opening requests, so commandsReceived() shows only
    // what follows.
    plant.simulator.clearFrameLog();
    QSignalSpy sent(plant.session.get(), &PlantSession::frameSent);
    QString error;
    // A value of the wrong type is refused with a message that names the key.
    QVERIFY(!plant.session->command(plant.light, map({{"on", "yes"}}), &error));
    QCOMPARE(error, QStringLiteral("\"on\" must be true or false."));
    // A key the device does not take is refused, even next to a valid one.
    QVERIFY(!plant.session->command(plant.light, map({{"on", true}, {"level", 3}}), &error));
    QVERIFY(!plant.session->command(12345, map({{"on", true}}), &error));
    QCOMPARE(error, QStringLiteral("The gateway has no device 12345."));
    // None of the three refusals reached the connection.
    QCOMPARE(sent.size(), 0);
    // A good command after them is the only frame the gateway gets.
    QVERIFY(plant.session->command(plant.otherLight, map({{"on", true}}), &error));
    QTRY_COMPARE_WITH_TIMEOUT(plant.simulator.lightLevel(QStringLiteral("22")), 1, WAIT);
    // Exactly one frame reached the gateway, which proves the refused commands sent nothing.
    QCOMPARE(plant.commandsReceived(), QStringList{"*1*1*22##"});
}

void tst_PlantSession::commandsRefusedOffline()
{
    Plant plant;
    QString error;
    // Before open() both ways of sending fail with the same message and send nothing.
    QVERIFY(!plant.session->command(plant.light, map({{"on", true}}), &error));
    QCOMPARE(error, QStringLiteral("The gateway is not connected."));
    QVERIFY(!plant.session->sendFrame(QStringLiteral("*1*1*21##"), &error));
    QCOMPARE(error, QStringLiteral("The gateway is not connected."));
}

void tst_PlantSession::sendFrameChecksTheText_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("a command") << "*1*1*22##" << true;
    // Surrounding whitespace is allowed; sendFrameChecksTheText expects the trimmed text to be
    // sent.
    QTest::newRow("a request with spaces around") << "  *#1*22##\n" << true;
    // A single call carries at most one frame.
    QTest::newRow("two frames") << "*1*1*22##*1*0*22##" << false;
    QTest::newRow("not a frame") << "hello" << false;
    QTest::newRow("empty") << "" << false;
    // The literal is split after \x01 so the hex escape does not swallow the following '2'.
    QTest::newRow("a control character") << "*1*1*2\x01" "2##" << false;
    // Handshake frames (acknowledge, session type, password answer) are refused even though they
    // are well formed.
    QTest::newRow("an acknowledge") << "*#*1##" << false;
    QTest::newRow("a session type") << "*99*1##" << false;
    QTest::newRow("a password answer") << "*#12345##" << false;
    // A 5000-character body exceeds the length sendFrame() accepts.
    QTest::newRow("very long") << "*1*1*" + QString(5000, QLatin1Char('2')) + "##" << false;
}

void tst_PlantSession::sendFrameChecksTheText()
{
    QFETCH(QString, frame);
    QFETCH(bool, accepted);
    Plant plant;
    QVERIFY(plant.openAndAsk());
    plant.simulator.clearFrameLog();
    QSignalSpy sent(plant.session.get(), &PlantSession::frameSent);
    QString error;
    QCOMPARE(plant.session->sendFrame(frame, &error), accepted);
    // An error text is set exactly when the frame is refused.
    QCOMPARE(error.isEmpty(), accepted);
    QCOMPARE(sent.size(), accepted ? 1 : 0);
    if (accepted)
        QTRY_COMPARE_WITH_TIMEOUT(plant.commandsReceived(), QStringList{frame.trimmed()}, WAIT);
    // Even for the 5000-character frame, the error stays short.
    QVERIFY(error.size() < 200);
}

void tst_PlantSession::gatewayClosedAndBack()
{
    Plant plant;
    QVERIFY(plant.openAndAsk());
    QSignalSpy offline(plant.session.get(), &PlantSession::offline);
    QSignalSpy online(plant.session.get(), &PlantSession::online);
    QSignalSpy asked(plant.session.get(), &PlantSession::statesAsked);
    // The port is kept so the simulator can listen on the same port again, the one the session
    // reconnects to.
    const quint16 port = plant.simulator.port();
    plant.simulator.close();
    QVERIFY(offline.wait(WAIT));
    QVERIFY(!plant.session->isOnline());
    // offline carries a non-empty reason.
    QVERIFY(!offline.at(0).at(0).toString().isEmpty());
    QString error;
    // While offline, commands are refused.
    QVERIFY(!plant.session->command(plant.light, map({{"on", false}}), &error));

    // Meanwhile the plant changed; the session learns it when it asks again.
    plant.simulator.setLightLevel(QStringLiteral("22"), 1);
    // The session reconnects by itself; no second open() is needed.
    QVERIFY(plant.simulator.listen(QHostAddress::LocalHost, port));
    QVERIFY(online.wait(WAIT));
    QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), WAIT);
    // The change made while the gateway was down shows up because the states are asked again after
    // reconnecting.
    QCOMPARE(plant.session->state(plant.otherLight), map({{"on", true}}));
    // The close, and perhaps refused attempts after it: each reason once at most.
    QVERIFY(offline.size() <= 2);
    // The event connection comes back too, before a command is tried.
    QTRY_COMPARE_WITH_TIMEOUT(
        plant.simulator.authenticatedSessionCount(GatewaySimulator::SessionEvent), 1, WAIT);
    QVERIFY(plant.session->command(plant.light, map({{"on", false}}), &error));
}

void tst_PlantSession::wrongPassword_data()
{
    QTest::addColumn<bool>("hmac");
    QTest::newRow("numeric password") << false;
    QTest::newRow("HMAC") << true;
}

void tst_PlantSession::wrongPassword()
{
    QFETCH(bool, hmac);
    Plant plant;
    if (hmac) {
        // Both authentication modes must report the same refusal. In HMAC mode the simulator's
        // password is replaced as well.
        plant.simulator.setAuthMode(GatewaySimulator::AuthHmacSha256);
        plant.simulator.setPassword(QStringLiteral("s3cret words"));
    }
    QSignalSpy offline(plant.session.get(), &PlantSession::offline);
    QSignalSpy online(plant.session.get(), &PlantSession::online);
    QSignalSpy sent(plant.session.get(), &PlantSession::frameSent);
    // setConnection() overrides the project's gateway entry with a password the simulator does not
    // accept.
    plant.session->setConnection(QStringLiteral("127.0.0.1"), plant.simulator.port(), hmac,
                                 QStringLiteral("99999"));
    plant.session->open();
    QVERIFY(offline.wait(WAIT));
    QVERIFY2(offline.at(0).at(0).toString().contains("The gateway refused the password."),
             qPrintable(offline.at(0).at(0).toString()));
    QCOMPARE(online.size(), 0);
    QVERIFY(!plant.session->isOnline());
    // The right password, given to the open session, gets it online.
    plant.session->setConnection(QStringLiteral("127.0.0.1"), plant.simulator.port(), hmac,
                                 plant.simulator.password());
    QVERIFY(online.wait(WAIT));
    // Nothing of the handshake is told as sent: only the state requests.
    QVERIFY(!sent.isEmpty());
    // Handshake frames never appear in frameSent; only status and dimension requests do.
    for (const QVariantList& args : qAsConst(sent)) {
        const Message frame = args.at(0).value<Message>();
        QVERIFY2(frame.messageType == KelvoEnums::MessageStatusRequest
                     || frame.messageType == KelvoEnums::MessageDimensionRequest,
                 qPrintable(frame.text));
    }
}

void tst_PlantSession::projectPasswordIsTheDefault()
{
    // Without setConnection(), the project's gateway says where and how.
    Plant wrong(QStringLiteral("99999"));
    QSignalSpy offline(wrong.session.get(), &PlantSession::offline);
    wrong.session->open();
    QVERIFY(offline.wait(WAIT));
    QVERIFY(offline.at(0).at(0).toString().contains("The gateway refused the password."));
    // A second Plant with its own simulator shows the matching project password is enough to get
    // online.
    Plant right;
    QVERIFY(right.openAndAsk());
    QVERIFY(right.session->isOnline());
}

void tst_PlantSession::refusedAgainAndAgainIsReportedOnce()
{
    Plant plant;
    // The simulator refuses the session type on every attempt until the fault is cleared.
    plant.simulator.setFaults(GatewaySimulator::FaultRefuseConnectionType);
    QSignalSpy opened(&plant.simulator, &GatewaySimulator::sessionOpened);
    QSignalSpy offline(plant.session.get(), &PlantSession::offline);
    QSignalSpy online(plant.session.get(), &PlantSession::online);
    plant.session->open();
    QVERIFY(offline.wait(WAIT));
    // The session keeps trying; each refusal says the same, and is not said again.
    QTRY_VERIFY_WITH_TIMEOUT(opened.size() >= 6, WAIT);
    // Repeated refusals with the same reason are reported once.
    QCOMPARE(offline.size(), 1);
    plant.simulator.setFaults(GatewaySimulator::FaultNone);
    QVERIFY(online.wait(WAIT));
    // Going online after the refusals emits no further offline.
    QCOMPARE(offline.size(), 1);
}

void tst_PlantSession::reloadAfterRemovingDevice()
{
    Plant plant;
    QVERIFY(plant.openAndAsk());
    const QVariantMap lightState = plant.session->state(plant.light);
    QVERIFY(!lightState.isEmpty());
    // The configuration changes while the session is open; the session sees it only through
    // reloadDevices().
    QVERIFY(plant.configuration.removeDevice(plant.otherLight));
    // The new light at area 2, point 4 is the one whose state request "*#1*24##" is expected
    // below.
    const int added = plant.add(T::TypeOnOff, DeviceAddress(2, 4, 0, 0, 0, {}));
    QSignalSpy asked(plant.session.get(), &PlantSession::statesAsked);
    plant.simulator.clearFrameLog();
    plant.session->reloadDevices();
    QVERIFY(!plant.session->deviceIds().contains(plant.otherLight));
    QVERIFY(plant.session->deviceIds().contains(added));
    // The state of a device that stays is kept across the reload, not cleared.
    QCOMPARE(plant.session->state(plant.light), lightState);
    QVERIFY(plant.session->state(plant.otherLight).isEmpty());
    QString error;
    // A removed device cannot be commanded.
    QVERIFY(!plant.session->command(plant.otherLight, map({{"on", true}}), &error));
    // Only the new device is asked.
    QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), WAIT);
    // Devices whose state is already known are not asked again.
    QCOMPARE(plant.commandsReceived(), QStringList{"*#1*24##"});
    // Events for the removed device's place are no one's any more.
    QSignalSpy changed(plant.session.get(), &PlantSession::stateChanged);
    // The event at the removed light's place must change nothing. The second event turns light
    // "21" off. Exactly one signal, for the light, shows the first event was dropped.
    plant.simulator.pushEvent(QStringLiteral("*1*1*22##"));
    plant.simulator.pushEvent(QStringLiteral("*1*0*21##"));
    QVERIFY(changed.wait(WAIT));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), plant.light);
}

void tst_PlantSession::reloadAfterChangingAMetersUnit()
{
    Plant plant;
    QVERIFY(plant.openAndAsk());
    QVERIFY(plant.session->state(plant.meter).contains("power"));
    // The meter is changed in place through the configuration, the way an editor would change it.
    auto* meter = dynamic_cast<EnergyDeviceProperties*>(
        plant.configuration.getDeviceById(plant.meter));
    QVERIFY(meter);
    meter->setMeasurementUnit(Enums::MeasurementUnitL);
    QSignalSpy asked(plant.session.get(), &PlantSession::statesAsked);
    plant.session->reloadDevices();
    // A reading in cubic metres is no reading in litres: the meter is asked again.
    QVERIFY(plant.session->state(plant.meter).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), WAIT);
    QCOMPARE(plant.session->state(plant.meter).value("unit"), QVariant("l"));
    QVERIFY(plant.session->state(plant.meter).contains("power"));
}

void tst_PlantSession::refreshAsksAgain()
{
    Plant plant;
    // refreshStates() fails before the session is open.
    QVERIFY(!plant.session->refreshStates());
    QVERIFY(plant.openAndAsk());
    // A change the gateway keeps to itself: only asking again shows it.
    plant.simulator.setLightLevel(QStringLiteral("22"), 1);
    QCOMPARE(plant.session->state(plant.otherLight), map({{"on", false}}));
    QSignalSpy asked(plant.session.get(), &PlantSession::statesAsked);
    QVERIFY(plant.session->refreshStates());
    QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), WAIT);
    QCOMPARE(plant.session->state(plant.otherLight), map({{"on", true}}));
}

void tst_PlantSession::eventFloodChangesStateOnce()
{
    Plant plant;
    QVERIFY(plant.openAndAsk());
    QSignalSpy changed(plant.session.get(), &PlantSession::stateChanged);
    // The light is on, so the first of the 5000 "off" events changes it and the other 4999 repeat
    // it. The trailing event for the other light marks when the flood has been processed, and the
    // light must show exactly one change.
    plant.simulator.pushEventRepeated(QStringLiteral("*1*0*21##"), 5000);
    plant.simulator.pushEvent(QStringLiteral("*1*1*22##"));
    QTRY_VERIFY_WITH_TIMEOUT(changed.contains(QVariantList{plant.otherLight}), WAIT);
    QCOMPARE(changed.count(QVariantList{plant.light}), 1);
}

void tst_PlantSession::framesToManyReachEachLight()
{
    Plant plant;
    QVERIFY(plant.openAndAsk());
    QCOMPARE(plant.session->state(plant.light), map({{"on", true}}));
    // All lights off, through the project's device for all of them.
    QString error;
    // A command on the device for all lights switches each light's state, while that device itself
    // keeps none.
    QVERIFY2(plant.session->command(plant.allLights, map({{"on", false}}), &error),
             qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(plant.session->state(plant.light), map({{"on", false}}), WAIT);
    QVERIFY(plant.session->state(plant.allLights).isEmpty());

    QSignalSpy changed(plant.session.get(), &PlantSession::stateChanged);
    // An area: its lights, no other.
    plant.simulator.pushEvent(QStringLiteral("*1*1*2##"));
    QTRY_COMPARE_WITH_TIMEOUT(plant.session->state(plant.otherLight), map({{"on", true}}), WAIT);
    QCOMPARE(plant.session->state(plant.light), map({{"on", true}}));
    QCOMPARE(plant.session->state(plant.dimmer).value("on"), QVariant(true));
    QCOMPARE(plant.session->state(plant.groupLight), map({{"on", false}}));
    // The same area on a local bus is not the riser's; a group reaches its members.
    plant.simulator.pushEvent(QStringLiteral("*1*0*2#4#01##"));
    plant.simulator.pushEvent(QStringLiteral("*1*1*#7##"));
    QTRY_COMPARE_WITH_TIMEOUT(plant.session->state(plant.groupLight), map({{"on", true}}), WAIT);
    QCOMPARE(plant.session->state(plant.light), map({{"on", true}}));
    // Shutters follow their area too; a light of area 3 there would not.
    plant.simulator.pushEvent(QStringLiteral("*2*2*3##"));
    QTRY_COMPARE_WITH_TIMEOUT(plant.session->state(plant.shutter), map({{"position", "down"}}),
                              WAIT);
    // In this spy the light changed only once, from the area event. The all-lights off came before
    // the spy existed.
    QCOMPARE(changed.count(QVariantList{plant.light}), 1);
}

void tst_PlantSession::floodWithoutEndIsSurvived()
{
    // A mebibyte that never ends a frame, on both connections as they open.
    Plant plant;
    // The fault is set before open(), so both connections meet the flood as they open.
    plant.simulator.setFaults(GatewaySimulator::FaultFloodWithoutTerminator);
    QSignalSpy online(plant.session.get(), &PlantSession::online);
    QSignalSpy asked(plant.session.get(), &PlantSession::statesAsked);
    plant.session->open();
    QVERIFY(online.wait(WAIT));
    // Clearing the fault lets later frames through normally.
    plant.simulator.setFaults(GatewaySimulator::FaultNone);
    // The flood costs at most the frame it runs into; the session goes on.
    QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), WAIT);
    QTRY_COMPARE_WITH_TIMEOUT(plant.session->state(plant.shutter), map({{"position", "up"}}),
                              WAIT);
    QString error;
    // The command connection may have to recover from the flood first, so the test waits for
    // online before commanding.
    QTRY_VERIFY_WITH_TIMEOUT(plant.session->isOnline(), WAIT);
    QVERIFY2(plant.session->command(plant.otherLight, map({{"on", true}}), &error),
             qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(plant.simulator.lightLevel(QStringLiteral("22")), 1, WAIT);
    // The event connection lost the frame its flood ran into, and only that one.
    plant.simulator.pushEvent(QStringLiteral("*1*1*22##"));
    QTRY_COMPARE_WITH_TIMEOUT(plant.session->state(plant.otherLight), map({{"on", true}}), WAIT);
}

void tst_PlantSession::eachConnectionComesBackOnItsOwn()
{
    // Room for one session only: one of the two connections is turned away, again
    // and again, while the other one stays up.
    Plant plant;
    // With room for one session, the second of the two connections is refused on every retry.
    plant.simulator.setMaxSessions(1);
    QSignalSpy refused(&plant.simulator, &GatewaySimulator::sessionRefused);
    plant.session->open();
    QTRY_VERIFY_WITH_TIMEOUT(refused.size() >= 3, WAIT);
    // The connection that got in is kept while the other is refused.
    QCOMPARE(plant.simulator.sessionCount(), 1);
    // With the limit raised, the refused connection gets in on its own retry, and both end up
    // authenticated.
    plant.simulator.setMaxSessions(GatewaySimulator::DEFAULT_MAX_SESSIONS);
    QTRY_COMPARE_WITH_TIMEOUT(
        plant.simulator.authenticatedSessionCount(GatewaySimulator::SessionEvent), 1, WAIT);
    QTRY_COMPARE_WITH_TIMEOUT(
        plant.simulator.authenticatedSessionCount(GatewaySimulator::SessionCommand), 1, WAIT);
    QTRY_VERIFY_WITH_TIMEOUT(plant.session->isOnline(), WAIT);
}

void tst_PlantSession::eventConnectionComesBackOnItsOwn()
{
    // The gateway is made first, so its port is known when the session is pointed at it. The
    // Plant's simulator still listens but is no longer used.
    PickyGateway gateway;
    Plant plant;
    QSignalSpy offline(plant.session.get(), &PlantSession::offline);
    // An empty password matches PickyGateway, which asks for none.
    plant.session->setConnection(QStringLiteral("127.0.0.1"), gateway.serverPort(), false,
                                 QString());
    plant.session->open();
    // Three event refusals while the session stays online show the command connection is
    // unaffected.
    QTRY_VERIFY_WITH_TIMEOUT(gateway.eventRefusals >= 3, WAIT);
    QVERIFY(plant.session->isOnline());
    gateway.refuseEvents = false;
    QTRY_COMPARE_WITH_TIMEOUT(gateway.eventSessions, 1, WAIT);
    // Only the command connection says whether the session is online.
    QVERIFY(plant.session->isOnline());
    // The event connection's refusals never emitted offline.
    QCOMPARE(offline.size(), 0);
}

void tst_PlantSession::closeEndsTheSession()
{
    Plant plant;
    QVERIFY(plant.openAndAsk());
    QSignalSpy offline(plant.session.get(), &PlantSession::offline);
    QSignalSpy online(plant.session.get(), &PlantSession::online);
    plant.session->close();
    // close() emits offline synchronously with a fixed reason.
    QCOMPARE(offline.size(), 1);
    QCOMPARE(offline.at(0).at(0).toString(), QStringLiteral("The session was closed."));
    QVERIFY(!plant.session->isOnline());
    // close() ends both connections on the gateway side too.
    QTRY_COMPARE_WITH_TIMEOUT(plant.simulator.sessionCount(), 0, WAIT);
    // What was known stays readable; opening again brings the session back.
    QCOMPARE(plant.session->state(plant.light), map({{"on", true}}));
    plant.session->open();
    QVERIFY(online.wait(WAIT));
    // Reopening brings the session online without another offline.
    QCOMPARE(offline.size(), 1);
}

void tst_PlantSession::deletedFromItsOwnSignals_data()
{
    QTest::addColumn<QString>("signal");
    // One row for each PlantSession signal, named as in the connect() branches below.
    for (const char* name :
         {"online", "statesAsked", "stateChanged", "frameReceived", "frameSent", "offline"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_PlantSession::deletedFromItsOwnSignals()
{
    // A receiver may delete the session from any of its signals, as a bridge that
    // drops a gateway does.
    QFETCH(QString, signal);
    Plant plant;
    QObject receiver;
    // The raw pointer is kept because the handler resets plant.session from inside the signal.
    PlantSession* session = plant.session.get();
    // Resetting the unique_ptr deletes the session while it is emitting one of its own signals.
    auto drop = [&plant] { plant.session.reset(); };
    if (signal == QLatin1String("online"))
        connect(session, &PlantSession::online, &receiver, drop);
    else if (signal == QLatin1String("statesAsked"))
        connect(session, &PlantSession::statesAsked, &receiver, drop);
    else if (signal == QLatin1String("stateChanged"))
        connect(session, &PlantSession::stateChanged, &receiver, drop);
    else if (signal == QLatin1String("frameReceived"))
        connect(session, &PlantSession::frameReceived, &receiver, drop);
    else if (signal == QLatin1String("frameSent"))
        connect(session, &PlantSession::frameSent, &receiver, drop);
    else
        connect(session, &PlantSession::offline, &receiver, drop);
    session->open();
    // offline comes only once the session has been up. The test therefore waits for the command
    // session to authenticate, then closes the simulator.
    if (signal == QLatin1String("offline")) {
        QTRY_COMPARE_WITH_TIMEOUT(
            plant.simulator.authenticatedSessionCount(GatewaySimulator::SessionCommand), 1, WAIT);
        plant.simulator.close();
    }
    // Every row ends with the session deleted by its own signal, within WAIT.
    QTRY_VERIFY_WITH_TIMEOUT(!plant.session, WAIT);
    // The gateway sees the session's connections go, and nothing else happens to it.
    QTRY_COMPARE_WITH_TIMEOUT(plant.simulator.sessionCount(), 0, WAIT);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_PlantSession)
#include "tst_plantsession.moc"
