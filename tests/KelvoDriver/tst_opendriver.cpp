// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/KelvoListener.h>
#include <KelvoDriver/OpenDriver.h>
#include <KelvoDriver/UserMessages/AutomationMessage.h>
#include <KelvoDriver/UserMessages/CenMessage.h>
#include <KelvoDriver/UserMessages/CenPlusMessage.h>
#include <KelvoDriver/UserMessages/InterfaceDeviceMessage.h>
#include <KelvoDriver/UserMessages/LightSensorMessage.h>
#include <KelvoDriver/UserMessages/LightsMessage.h>
#include <KelvoDriver/UserMessages/LoadManagementMessage.h>
#include <KelvoDriver/UserMessages/PresenceSensorMessage.h>
#include <KelvoDriver/UserMessages/ScenarioMessage.h>
#include <KelvoDriver/UserMessages/ScenarioPlusMessage.h>
#include <KelvoDriver/UserMessages/SoundMessage.h>
#include <KelvoDriver/UserMessages/TemperatureMessage.h>

#include <Simulator/GatewaySimulator.h>

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

using namespace Velmar::KelvoDriver;
using namespace Velmar::KelvoDriver::UserMessages;
using Velmar::Simulator::GatewaySimulator;
using DeviceEnums = Velmar::Utilities::Devices::DeviceEnums;

using Operation = std::function<void(OpenDriver*)>;
// Registers the callable type so QTest data columns can hold the operation to run.
Q_DECLARE_METATYPE(Operation)

namespace {

const QString LOCALHOST = QStringLiteral("127.0.0.1");

/** Records what it is asked to send, with the priority, before sending it. */
class RecordingDriver : public OpenDriver
{
public:
    // Each entry is the frame text and the priority number, for example "*1*1*21## 0".
    QStringList sent;

    void sendMessage(const Message& message) override
    {
        // The frame is recorded before the base class sends it, so refused or unconfigured sends
        // are still visible as absence from this list.
        sent << QStringLiteral("%1 %2").arg(message.text).arg(int(message.priority));
        OpenDriver::sendMessage(message);
    }
};

/** Writes each callback as one short line into a log that several listeners may share. */
class RecordingListener : public KelvoListener
{
public:
    // The log is not owned; listeners sharing one log show the order in which the driver calls
    // them.
    RecordingListener(const QString& name, QStringList* log) : m_name(name), m_log(log) {}

    // Called after each typed callback is recorded, letting a test unregister listeners or delete
    // the driver in the middle of dispatch.
    std::function<void()> onTyped;

    // Only the event (monitor) session's authentication is tracked; openEvents waits on this flag
    // before pushing events.
    void authenticated(const Driver*, bool monitor) override
    {
        if (monitor)
            eventAuthenticated = true;
    }
    // Plain frames are logged only when they come from the monitor connection, as "frame" followed
    // by the text.
    void messageReceived(const Driver*, const Message& message, const Message&,
                         bool monitor) override
    {
        if (monitor)
            record(QStringLiteral("frame ") + message.text);
    }
    void lightMessageReceived(const OpenDriver*, const LightsMessage& m, const Message&,
                              bool) override
    {
        // Every typed callback writes a short line with the fields the tests compare, prefixed by
        // the listener's name in record.
        record(QStringLiteral("light %1 level %2").arg(m.where).arg(m.level));
    }
    void interfaceDeviceMessageReceived(const OpenDriver*, const InterfaceDeviceMessage& m,
                                        const Message&, bool) override
    {
        record(QStringLiteral("gateway firmware %1").arg(m.firmware));
    }
    void automationMessageReceived(const OpenDriver*, const AutomationMessage& m, const Message&,
                                   bool) override
    {
        record(QStringLiteral("shutter %1 %2").arg(m.where).arg(int(m.command)));
    }
    void lightSensorMessageReceived(const OpenDriver*, const LightSensorMessage& m, const Message&,
                                    bool) override
    {
        record(QStringLiteral("lux %1 %2").arg(m.sensorAddress).arg(m.lux));
    }
    void presenceMessageReceived(const OpenDriver*, const PresenceSensorMessage& m, const Message&,
                                 bool) override
    {
        record(QStringLiteral("presence %1 %2").arg(m.where).arg(int(m.presence)));
    }
    void temperatureMessageReceived(const OpenDriver*, const TemperatureMessage& m, const Message&,
                                    bool) override
    {
        record(QStringLiteral("zone %1 %2").arg(m.where).arg(double(m.temperature.value)));
    }
    void scenarioMessageReceived(const OpenDriver*, const ScenarioMessage& m, const Message&,
                                 bool) override
    {
        record(QStringLiteral("scenario %1 %2").arg(m.where).arg(m.scenario));
    }
    void scenarioPlusMessageReceived(const OpenDriver*, const ScenarioPlusMessage& m,
                                     const Message&, bool) override
    {
        record(QStringLiteral("scenario plus %1 %2").arg(m.where).arg(m.startValue));
    }
    void cenMessageReceived(const OpenDriver*, const CenMessage& m, const Message&, bool) override
    {
        record(QStringLiteral("CEN %1 %2 %3").arg(m.where).arg(m.button).arg(m.action));
    }
    void cenPlusMessageReceived(const OpenDriver*, const CenPlusMessage& m, const Message&,
                                bool) override
    {
        record(QStringLiteral("CEN plus %1 %2 %3").arg(m.where).arg(m.button).arg(m.action));
    }
    void soundMessageReceived(const OpenDriver*, const SoundMessage& m, const Message&,
                              bool) override
    {
        record(QStringLiteral("sound %1 volume %2").arg(m.where).arg(m.volume));
    }
    void loadManagementMessageReceived(const OpenDriver*, const LoadManagementMessage& m,
                                       const Message&, bool) override
    {
        record(QStringLiteral("energy %1 kind %2 values %3")
                   .arg(m.where)
                   .arg(int(m.kind))
                   .arg(m.values.size()));
    }
    // The line puts received/expected before start, for example "progress 18 1800511 51 10/25 0 0"
    // for ten of twenty-five frames.
    void receivedDataProgress(const OpenDriver*, KelvoEnums::SystemType system,
                              KelvoEnums::DimensionType dimension, const QString& where,
                              double start, double received, double expected, int reserved) override
    {
        record(QStringLiteral("progress %1 %2 %3 %4/%5 %6 %7")
                   .arg(int(system))
                   .arg(int(dimension))
                   .arg(where)
                   .arg(received)
                   .arg(expected)
                   .arg(start)
                   .arg(reserved));
    }

    bool eventAuthenticated = false;

private:
    // onTyped fires only for typed lines, never for the plain "frame" lines, so hooks run inside
    // the typed part of dispatch.
    void record(const QString& line)
    {
        *m_log << m_name + QLatin1Char(' ') + line;
        if (onTyped && !line.startsWith(QLatin1String("frame")))
            onTyped();
    }

    QString m_name;
    QStringList* m_log;
};

/** Writes which frame each light callback names as its source, and on which connection. */
class SourceListener : public KelvoListener
{
public:
    QStringList sources;

    void lightMessageReceived(const OpenDriver*, const LightsMessage& m, const Message& source,
                              bool monitor) override
    {
        // The monitor flag tells whether the light came in on the event or the command connection,
        // and the source text names the frame it answers.
        sources << QStringLiteral("%1 light %2 answers %3")
                       .arg(monitor ? QStringLiteral("event") : QStringLiteral("command"), m.where,
                            source.text);
    }
};

// Collects what the simulator received on command sessions, leaving out the session-opening
// MSG_BEGIN_ACTION_SOCKET frame, so the result holds only frames the driver sent.
QStringList receivedOnCommandSessions(const GatewaySimulator& simulator)
{
    QStringList frames;
    const QList<GatewaySimulator::FrameLogEntry> log = simulator.frameLog();
    for (const GatewaySimulator::FrameLogEntry& entry : log) {
        if (entry.direction == GatewaySimulator::Received
            && entry.sessionType == GatewaySimulator::SessionCommand
            && entry.text != Message::MSG_BEGIN_ACTION_SOCKET)
            frames << entry.text;
    }
    return frames;
}

} // namespace

class tst_OpenDriver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void operationsSendTheirFrameAtTheirPriority_data();
    void operationsSendTheirFrameAtTheirPriority();
    void operationBeforeConfigurationSendsNothing();
    void refusedArgumentsSendNothing();
    void framesReachTheTypedCallbacks_data();
    void framesReachTheTypedCallbacks();
    void plainCallbacksComeFirstThenTypedInRegistrationOrder();
    void typedCallbacksNameTheFrameThatWasSent();
    void energySeriesReportsProgressAndCompletes();
    void requestsAnsweredByTheGateway();
    void pendingResponsesAreOnlyEnergyAnswers();
    void listenerUnregisteredDuringTypedCallback();
    void driverDeletedDuringTypedCallback();

private:
    void openEvents(OpenDriver* driver, RecordingListener* listener);

    std::unique_ptr<GatewaySimulator> m_simulator;
    QStringList m_log;
};

void tst_OpenDriver::init()
{
    // Each test gets a fresh simulator; port 0 lets the system choose a free port, which port()
    // then reports.
    m_simulator.reset(new GatewaySimulator);
    QVERIFY2(m_simulator->listen(QHostAddress::LocalHost, 0),
             qPrintable(m_simulator->errorString()));
    m_log.clear();
}

void tst_OpenDriver::cleanup()
{
    m_simulator.reset();
    // clearPendingMessage is called on the class rather than on a driver, so a partial
    // day-per-hour series for "51" left by one test would otherwise carry into the next.
    LoadManagementMessage::clearPendingMessage(QStringLiteral("51"),
                                               KelvoEnums::DimensionLoadDayPerHour);
}

// Registers the listener, points the driver at the simulator and opens the event connection, then
// waits until it has authenticated so events pushed afterwards are received.
void tst_OpenDriver::openEvents(OpenDriver* driver, RecordingListener* listener)
{
    driver->registerListener(listener);
    driver->setTcpConnection(LOCALHOST, m_simulator->port(), false, QString());
    driver->openMonitorConnection(false, false);
    QTRY_VERIFY(listener->eventAuthenticated);
}

void tst_OpenDriver::operationsSendTheirFrameAtTheirPriority_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QStringList>("sent");

    // Adds one row: the operation to run and the "text priority" lines expected from sendMessage.
    const auto row = [](const char* name, const Operation& operation, const QStringList& sent) {
        QTest::newRow(name) << operation << sent;
    };
    using D = OpenDriver;
    const QString w = QStringLiteral("21");
    // The number after each frame is the priority: commands here go at 0, status requests at 2,
    // held buttons and most energy queries at 1.
    row("switchLight", [w](D* d) { d->switchLight(w, true); }, {"*1*1*21## 0"});
    row("setDimmer10Level", [w](D* d) { d->setDimmer10Level(w, 5); }, {"*1*5*21## 0"});
    row("setDimmer100Level", [w](D* d) { d->setDimmer100Level(w, 150, 2); },
        {"*#1*21*#1*150*2## 0"});
    row("setLightLevel", [w](D* d) { d->setLightLevel(w, false); }, {"*1*31*21## 0"});
    row("requestLigthStatus", [w](D* d) { d->requestLigthStatus(w); }, {"*#1*21## 2"});
    row("requestDimmer100Status", [w](D* d) { d->requestDimmer100Status(w); }, {"*#1*21*1## 2"});
    row("requestLightSensorStatus", [w](D* d) { d->requestLightSensorStatus(w, false); },
        {"*#1*21*6## 2"});
    row("requestLightSensorsGatewayType", [](D* d) { d->requestLightSensorsGatewayType(); },
        {"*1013*13#1#127*0## 0"});
    row("requestPresenceSensorStatus", [w](D* d) { d->requestPresenceSensorStatus(w); },
        {"*#1*21*7## 2"});
    row("requestTemperatureStatus", [](D* d) { d->requestTemperatureStatus("1"); },
        {"*#4*1*0## 2"});
    row("requestTemperatureZoneStatus", [](D* d) { d->requestTemperatureZoneStatus("1"); },
        {"*#4*1## 2"});
    row("requestZoneSetpointTemperature", [](D* d) { d->requestZoneSetpointTemperature("1"); },
        {"*#4*1*14## 2"});
    row("requestFancoilSetupStatus", [](D* d) { d->requestFancoilSetupStatus("1"); },
        {"*#4*1*11## 2"});
    row("requestAirConditionerStatus", [](D* d) { d->requestAirConditionerStatus("1"); },
        {"*#4*1*22## 2"});
    row("requestExternalTemperatureProbeStatus",
        [](D* d) { d->requestExternalTemperatureProbeStatus("2"); }, {"*#4*2*15#1## 2"});
    row("unlockTemperatureUnit", [](D* d) { d->unlockTemperatureUnit("#0"); }, {"*4*40*#0## 0"});
    row("setTemperatureUnitAutoMode", [](D* d) { d->setTemperatureUnitAutoMode("#0"); },
        {"*4*311*#0## 0"});
    row("switchOffTemperatureUnit", [](D* d) { d->switchOffTemperatureUnit("#0"); },
        {"*4*303*#0## 0"});
    row("setGenericProtectionMode", [](D* d) { d->setGenericProtectionMode("#0"); },
        {"*4*302*#0## 0"});
    // 21.5 degrees is written in tenths and padded to four digits, giving "0215".
    row("setTemperatureManually", [](D* d) { d->setTemperatureManually("1", 21.5f); },
        {"*#4*1*#14*0215*3## 0"});
    row("setFancoilSpeed", [](D* d) { d->setFancoilSpeed("1", DeviceEnums::FancoilSetupSpeed3); },
        {"*#4*1*#11*3## 0"});
    row("setAirConditionerProperties",
        [](D* d) {
            // Empty optional settings come out as empty fields, the "**" at the end of the frame.
            d->setAirConditionerProperties("1", {true, DeviceEnums::AirConditionerModeCooling},
                                           {true, 24.0f}, {}, {});
        },
        {"*#4*1*#22*2*240**## 0"});
    row("executeScenario", [w](D* d) { d->executeScenario(w, 3); }, {"*0*3*21## 0"});
    row("startScenarioPlus", [](D* d) { d->startScenarioPlus("121", 50); }, {"*25*11#50*121## 0"});
    row("stopScenarioPlus", [](D* d) { d->stopScenarioPlus("121"); }, {"*25*12*121## 0"});
    row("executeCenCommand press",
        [w](D* d) { d->executeCenCommand(w, 3, Message::CenActionPress); }, {"*15*03*21## 0"});
    // The extended press adds "#3" to the button and is sent at priority 1 instead of 0.
    row("executeCenCommand held",
        [w](D* d) { d->executeCenCommand(w, 3, Message::CenActionExtendedPress); },
        {"*15*03#3*21## 1"});
    row("executeCenPlusCommand short",
        [](D* d) { d->executeCenPlusCommand("212", 4, Message::CenPlusActionShortPress); },
        {"*25*21#4*212## 0"});
    row("executeCenPlusCommand held",
        [](D* d) { d->executeCenPlusCommand("212", 4, Message::CenPlusActionExtendedPress); },
        {"*25*23#4*212## 1"});
    row("moveShutter", [](D* d) { d->moveShutter("31", Message::ShutterCommandDown); },
        {"*2*2*31## 0"});
    row("requestShutterStatus", [](D* d) { d->requestShutterStatus("31"); }, {"*#2*31## 2"});
    row("setServerTime", [](D* d) { d->setServerTime(QTime(8, 5, 9), 2); },
        {"*#13**#0*8*5*9*2## 0"});
    row("setServerDate", [](D* d) { d->setServerDate(QDate(2024, 3, 18)); },
        {"*#13**#1*1*18*3*2024## 0"});
    row("setServerDateTime",
        [](D* d) { d->setServerDateTime(QDateTime(QDate(2024, 3, 18), QTime(8, 5, 9)), -1); },
        {"*#13**#22*8*5*9*101*1*18*3*2024## 0"});
    row("requestServerStatus",
        [](D* d) { d->requestServerStatus(Message::ServerSettingsFirmware); }, {"*#13**16## 2"});
    row("requestAvailableSources", [](D* d) { d->requestAvailableSources("2#3", true); },
        {"*#22*2#3*13## 2"});
    row("requestTrackStation", [](D* d) { d->requestTrackStation("2#3"); }, {"*#22*2#3*6## 2"});
    // One call sends two frames, the second asking for the volume field.
    row("requestAmplifierStatus", [](D* d) { d->requestAmplifierStatus("3#2#5"); },
        {"*#22*3#2#5## 2", "*#22*3#2#5*1## 2"});
    row("requestSourceRDS", [](D* d) { d->requestSourceRDS("2#3"); }, {"*22*31*2#3## 2"});
    row("switchAmplifier", [](D* d) { d->switchAmplifier("3#2#5", true, 3); },
        {"*22*34#4#3*3#2#5## 0"});
    row("setAmplifierVolume", [](D* d) { d->setAmplifierVolume("3#2#5", 12); },
        {"*#22*3#2#5*#1*12## 0"});
    row("setAreaSoundSource", [](D* d) { d->setAreaSoundSource("3#2#5", 2, 3); },
        {"*22*35#4#2#3*3#2#5## 0"});
    row("selectNextStation", [](D* d) { d->selectNextStation("2#3"); }, {"*22*9*2#3## 0"});
    row("selectPrevStation", [](D* d) { d->selectPrevStation("2#3"); }, {"*22*10*2#3## 0"});
    row("selectNextTrack", [](D* d) { d->selectNextTrack("2#3"); }, {"*22*11*2#3## 0"});
    row("selectPrevTrack", [](D* d) { d->selectPrevTrack("2#3"); }, {"*22*12*2#3## 0"});
    row("requestEnergyInstantData gas",
        [](D* d) { d->requestEnergyInstantData("51", DeviceEnums::EnergyTypeGas); },
        {"*#18*51*1130## 1"});
    // An energy type the driver does not know sends no frame at all.
    row("requestEnergyInstantData unknown type",
        [](D* d) { d->requestEnergyInstantData("51", DeviceEnums::EnergyType(0)); }, {});
    row("requestEnergyStartAutoUpdate",
        [](D* d) {
            d->requestEnergyStartAutoUpdate("51", DeviceEnums::EnergyTypeElectricity, 10,
                                            Message::PriorityLow);
        },
        {"*#18*51*#1200#1*10## 2"});
    row("requestEnergyStopAutoUpdate",
        [](D* d) { d->requestEnergyStopAutoUpdate("51", DeviceEnums::EnergyTypeElectricity); },
        {"*#18*51*#1200#1*0## 1"});
    row("requestCurrentDayTotal", [](D* d) { d->requestCurrentDayTotal("51"); },
        {"*#18*51*54## 1"});
    row("requestCurrentMonthTotal", [](D* d) { d->requestCurrentMonthTotal("51"); },
        {"*#18*51*53## 1"});
    row("requestMonthTotal", [](D* d) { d->requestMonthTotal("51", 24, 2); },
        {"*#18*51*52#24#2## 1"});
    row("requestMonthPerDayPrev", [](D* d) { d->requestMonthPerDayPrev("51", 2); },
        {"*18*510#2*51## 1"});
    row("requestLoadStatus", [](D* d) { d->requestLoadStatus("73#0"); }, {"*#18*73#0*71## 1"});
    row("requestDayPerHour", [](D* d) { d->requestDayPerHour("51", 2, 3, false); },
        {"*18*57#2#3*51## 0"});
    row("requestMonthPerDay", [](D* d) { d->requestMonthPerDay("51", 2, true); },
        {"*18*56#2*51## 0"});
    row("requestMonthPerHour", [](D* d) { d->requestMonthPerHour("51", 2, false); },
        {"*18*58#2*51## 0"});
    row("forceLoadActuator", [](D* d) { d->forceLoadActuator("73#0", true); }, {"*18*73*73#0## 0"});
    row("requestLoadCounter", [](D* d) { d->requestLoadCounter("73#0", 1); },
        {"*#18*73#0*72#1## 0"});
    row("resetLoadCounter", [](D* d) { d->resetLoadCounter("73#0", 1); }, {"*18*75#1*73#0## 0"});
}

void tst_OpenDriver::operationsSendTheirFrameAtTheirPriority()
{
    QFETCH(Operation, operation);
    QFETCH(QStringList, sent);

    RecordingDriver driver;
    // Only the action connection is set, so the frames go out on a command session, which
    // receivedOnCommandSessions reads.
    driver.setActionConnection(LOCALHOST, m_simulator->port(), false, QString(),
                               KelvoEnums::ConnectionTypeAction);
    operation(&driver);
    QCOMPARE(driver.sent, sent);

    QStringList frames;
    for (const QString& line : sent)
        frames << line.section(QLatin1Char(' '), 0, 0);
    // Sending is asynchronous, so the comparison retries until the simulator has received the
    // frames.
    QTRY_COMPARE(receivedOnCommandSessions(*m_simulator), frames);
}

void tst_OpenDriver::operationBeforeConfigurationSendsNothing()
{
    // No connection was configured, so operations stop before anything reaches sendMessage.
    RecordingDriver driver;
    driver.switchLight(QStringLiteral("21"), true);
    driver.requestAmplifierStatus(QStringLiteral("3#2#5"));
    QVERIFY(driver.sent.isEmpty());
}

void tst_OpenDriver::refusedArgumentsSendNothing()
{
    RecordingDriver driver;
    driver.setActionConnection(LOCALHOST, m_simulator->port(), false, QString(),
                               KelvoEnums::ConnectionTypeAction);
    // Each call gets an argument the driver refuses, so none of them reaches sendMessage.
    driver.executeScenario(QStringLiteral("21"), 33);
    driver.switchLight(QStringLiteral("21*1*0"), true);
    driver.setAmplifierVolume(QStringLiteral("3#2#5"), -1);
    driver.executeCenCommand(QStringLiteral("21"), 300, Message::CenActionPress);
    driver.setServerTime(QTime(25, 0), 0);
    driver.requestServerStatus(Message::ServerSettings(3));
    QVERIFY(driver.sent.isEmpty());
}

void tst_OpenDriver::framesReachTheTypedCallbacks_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("log");

    QTest::newRow("light") << "*1*1*21##" << QStringList{"A light 21 level -1"};
    QTest::newRow("light diagnostic")
        << "*#1001*21*7*000001000000000000000000##" << QStringList{"A light 21 level 0"};
    QTest::newRow("lux value") << "*#1*21*6*150##" << QStringList{"A lux 21 150"};
    QTest::newRow("second system lux")
        << "*#24*1000#4#00#0#8*18#12#00#3*320##" << QStringList{"A lux 12#00#3 320"};
    QTest::newRow("gateway type") << "*#1013*0*30*1*127*0##" << QStringList{"A lux 0 0"};
    QTest::newRow("presence") << "*1*34*21##" << QStringList{"A presence 21 1"};
    QTest::newRow("shutter") << "*2*1*31##" << QStringList{"A shutter 31 200001"};
    QTest::newRow("zone") << "*#4*1*0*0215##" << QStringList{"A zone 1 21.5"};
    QTest::newRow("gateway") << "*#13**16*1*2*3##" << QStringList{"A gateway firmware 1.2.3"};
    QTest::newRow("scenario") << "*0*3*21##" << QStringList{"A scenario 21 3"};
    QTest::newRow("scenario plus") << "*25*11#40*121##" << QStringList{"A scenario plus 121 40"};
    QTest::newRow("CEN") << "*15*3#1*21##" << QStringList{"A CEN 21 3 1"};
    QTest::newRow("CEN plus") << "*25*22#4*212##" << QStringList{"A CEN plus 212 4 1"};
    QTest::newRow("sound") << "*#22*3#2#5*1*17##" << QStringList{"A sound 3#2#5 volume 17"};
    QTest::newRow("instant energy")
        << "*#18*51*113*1500##" << QStringList{"A energy 51 kind 2 values 1"};
    // These frames reach only the plain callback; no typed line is expected.
    QTest::newRow("frame no class accepts") << "*1*99*21##" << QStringList{};
    QTest::newRow("unknown system") << "*77*1*21##" << QStringList{};
}

void tst_OpenDriver::framesReachTheTypedCallbacks()
{
    QFETCH(QString, frame);
    QFETCH(QStringList, log);

    OpenDriver driver;
    RecordingListener listener(QStringLiteral("A"), &m_log);
    openEvents(&driver, &listener);
    m_simulator->pushEvent(frame);
    // A marker frame after it shows that everything of the first has been delivered.
    m_simulator->pushEvent(QStringLiteral("*1*0*99##"));
    QTRY_VERIFY(m_log.contains(QStringLiteral("A frame *1*0*99##")));

    QStringList typed = m_log.filter(QRegularExpression(QStringLiteral("^A (?!frame)")));
    // The marker frame itself arrives as a light callback; removing its line leaves only the typed
    // lines of the frame under test.
    typed.removeAll(QStringLiteral("A light 99 level 0"));
    QCOMPARE(typed, log);
    // The plain line for the frame under test comes first, before any typed line.
    QCOMPARE(m_log.first(), QStringLiteral("A frame ") + frame);
}

void tst_OpenDriver::plainCallbacksComeFirstThenTypedInRegistrationOrder()
{
    OpenDriver driver;
    RecordingListener first(QStringLiteral("A"), &m_log);
    RecordingListener second(QStringLiteral("B"), &m_log);
    // The second listener is registered first and the first one through openEvents, so
    // registration order is B then A.
    driver.registerListener(&second);
    openEvents(&driver, &first);
    QTRY_VERIFY(second.eventAuthenticated);
    // Registering twice changes nothing.
    driver.registerListener(&second);

    m_simulator->pushEvent(QStringLiteral("*1*1*21##"));
    // Four lines: each listener once per callback; a duplicate registration would have given more.
    QTRY_COMPARE(m_log.size(), 4);
    // Plain callbacks go to every listener before any typed one, and each group follows
    // registration order.
    QCOMPARE(m_log, (QStringList{"B frame *1*1*21##", "A frame *1*1*21##", "B light 21 level -1",
                                 "A light 21 level -1"}));
}

void tst_OpenDriver::typedCallbacksNameTheFrameThatWasSent()
{
    m_simulator->setLightLevel(QStringLiteral("21"), 1);
    OpenDriver driver;
    SourceListener listener;
    driver.registerListener(&listener);
    // Without opening the monitor connection the answer comes on the command session, so the
    // callback reports "command".
    driver.setTcpConnection(LOCALHOST, m_simulator->port(), false, QString());
    driver.requestLigthStatus(QStringLiteral("21"));
    // The gateway answers *1*1*21##; the callback must say which request that answers.
    QTRY_COMPARE(listener.sources, QStringList{"command light 21 answers *#1*21##"});
}

void tst_OpenDriver::energySeriesReportsProgressAndCompletes()
{
    OpenDriver driver;
    RecordingListener listener(QStringLiteral("A"), &m_log);
    openEvents(&driver, &listener);

    QStringList burst;
    // Twenty-five hourly values, hours 0 to 24, with value 100 plus the hour.
    for (int hour = 0; hour < 25; ++hour)
        burst << QStringLiteral("*#18*51*511#3#17#%1*%2##").arg(hour).arg(100 + hour);
    // After the first ten frames the progress reads 10/25 and the series is still pending on the
    // driver.
    m_simulator->pushEvents(burst.mid(0, 10));
    QTRY_VERIFY(m_log.contains(QStringLiteral("A progress 18 1800511 51 10/25 0 0")));
    QVERIFY(driver.hasPendingResponseMessages(KelvoEnums::SystemLoadManagement,
                                              QStringLiteral("51"),
                                              KelvoEnums::DimensionLoadDayPerHour));
    // The last fifteen frames complete the series: one energy callback with all 25 values, and
    // nothing stays pending.
    m_simulator->pushEvents(burst.mid(10));
    QTRY_VERIFY(m_log.contains(QStringLiteral("A energy 51 kind 8 values 25")));
    QVERIFY(!driver.hasPendingResponseMessages(KelvoEnums::SystemLoadManagement,
                                               QStringLiteral("51"),
                                               KelvoEnums::DimensionLoadDayPerHour));
    const QStringList typed = m_log.filter(QRegularExpression(QStringLiteral("^A (?!frame)")));
    // Twenty-five progress lines, one per frame, then the single energy line.
    QCOMPARE(typed.size(), 26);
    QCOMPARE(typed.at(0), QStringLiteral("A progress 18 1800511 51 1/25 0 0"));
    QCOMPARE(typed.at(24), QStringLiteral("A progress 18 1800511 51 25/25 0 0"));
    QCOMPARE(typed.at(25), QStringLiteral("A energy 51 kind 8 values 25"));
}

void tst_OpenDriver::requestsAnsweredByTheGateway()
{
    OpenDriver driver;
    RecordingListener listener(QStringLiteral("A"), &m_log);
    openEvents(&driver, &listener);

    driver.requestTemperatureStatus(QStringLiteral("1"));
    driver.requestMonthPerDay(QStringLiteral("52"), 3, true);
    driver.executeCenCommand(QStringLiteral("21"), 3, Message::CenActionReleaseShort);
    driver.requestAmplifierStatus(QStringLiteral("3#2#5"));
    driver.requestServerStatus(Message::ServerSettingsFirmware);

    // The test waits for the firmware answer and then expects every other answer to have been
    // logged already.
    QTRY_VERIFY(m_log.contains(QStringLiteral("A gateway firmware 3.4.12")));
    QVERIFY(m_log.contains(QStringLiteral("A zone 1 21.5")));
    QVERIFY(m_log.contains(QStringLiteral("A progress 18 1800510 52 25/25 0 0")));
    // The month-per-day request for month 3 comes back as 31 values with progress reaching 25/25.
    QVERIFY(m_log.contains(QStringLiteral("A energy 52 kind 6 values 31")));
    // The gateway reports the button's use on the event connection.
    QVERIFY(m_log.contains(QStringLiteral("A CEN 21 3 1")));
    QVERIFY(m_log.contains(QStringLiteral("A sound 3#2#5 volume 10")));
}

void tst_OpenDriver::pendingResponsesAreOnlyEnergyAnswers()
{
    OpenDriver driver;
    // Frames fed straight to the listeners need no connection; this first frame of a day-per-hour
    // series leaves the series pending.
    driver.sendMessageToListeners(Message(QStringLiteral("*#18*51*511#3#17#0*1##")), Message(),
                                  true);
    QVERIFY(driver.hasPendingResponseMessages(KelvoEnums::SystemLoadManagement,
                                              QStringLiteral("51"),
                                              KelvoEnums::DimensionLoadDayPerHour));
    QVERIFY(!driver.hasPendingResponseMessages(KelvoEnums::SystemLighting, QStringLiteral("51"),
                                               KelvoEnums::DimensionLoadDayPerHour));
    // Clearing under another system leaves the load management series untouched.
    driver.clearPendingResponseMessages(KelvoEnums::SystemLighting, QStringLiteral("51"),
                                        KelvoEnums::DimensionLoadDayPerHour);
    QVERIFY(driver.hasPendingResponseMessages(KelvoEnums::SystemLoadManagement,
                                              QStringLiteral("51"),
                                              KelvoEnums::DimensionLoadDayPerHour));
    driver.clearPendingResponseMessages(KelvoEnums::SystemLoadManagement, QStringLiteral("51"),
                                        KelvoEnums::DimensionLoadDayPerHour);
    QVERIFY(!driver.hasPendingResponseMessages(KelvoEnums::SystemLoadManagement,
                                               QStringLiteral("51"),
                                               KelvoEnums::DimensionLoadDayPerHour));
}

void tst_OpenDriver::listenerUnregisteredDuringTypedCallback()
{
    OpenDriver driver;
    RecordingListener first(QStringLiteral("A"), &m_log);
    std::unique_ptr<RecordingListener> second(new RecordingListener(QStringLiteral("B"), &m_log));
    driver.registerListener(&first);
    driver.registerListener(second.get());
    // The first listener's typed callback unregisters and destroys the second mid-dispatch; plain
    // frames already went to both, but B must get no typed callback.
    first.onTyped = [&] {
        driver.unregisterListener(second.get());
        second.reset();
    };
    driver.sendMessageToListeners(Message(QStringLiteral("*1*34*21##")), Message(), true);
    QCOMPARE(m_log, (QStringList{"A frame *1*34*21##", "B frame *1*34*21##", "A presence 21 1"}));

    // Unregistered through the plain interface, a typed listener gets nothing either.
    first.onTyped = nullptr;
    // The cast picks the plain Listener overload of unregisterListener, which must also remove the
    // typed registration.
    driver.unregisterListener(static_cast<Listener*>(&first));
    m_log.clear();
    driver.sendMessageToListeners(Message(QStringLiteral("*1*1*21##")), Message(), true);
    QVERIFY(m_log.isEmpty());
}

void tst_OpenDriver::driverDeletedDuringTypedCallback()
{
    auto* driver = new OpenDriver;
    RecordingListener first(QStringLiteral("A"), &m_log);
    RecordingListener second(QStringLiteral("B"), &m_log);
    driver->registerListener(&first);
    driver->registerListener(&second);
    // Deleting the driver inside a typed callback must stop dispatch, so the second listener never
    // logs a light line.
    first.onTyped = [&] {
        delete driver;
        driver = nullptr;
    };
    driver->sendMessageToListeners(Message(QStringLiteral("*1*1*21##")), Message(), true);
    // The lambda nulled the pointer, so the driver was deleted during the call.
    QVERIFY(!driver);
    QCOMPARE(m_log.filter(QStringLiteral("light")), QStringList{"A light 21 level -1"});
}

QTEST_GUILESS_MAIN(tst_OpenDriver)
#include "tst_opendriver.moc"
