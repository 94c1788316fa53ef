// SPDX-License-Identifier: BSD-3-Clause
#include "SiteProject.h"

#include <Commissioning/DeviceCommand.h>
#include <Commissioning/PlantSession.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <KelvoDriver/Driver.h>
#include <KelvoNet_Client/DeviceControls.h>
#include <Simulator/GatewaySimulator.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <memory>

using Velmar::Commissioning::DeviceCommand;
using Velmar::Commissioning::PlantSession;
using Velmar::KelvoDriver::Driver;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::Message;
using Velmar::Simulator::GatewaySimulator;
using Velmar::Tester::DeviceControls;

namespace {

// The bound, in milliseconds, of every signal wait and QTRY check in these tests.
const int WAIT = 20000;

} // namespace

// The controls of a device, against the simulator playing a small project over a
// real session.
class tst_DeviceControls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lightSwitchesThePlantAndFollowsIt();
    void shutterMoves_data();
    void shutterMoves();
    void dimmerLevel();
    void zoneSetpoint_data();
    void zoneSetpoint();
    void zoneMode();
    void scenarioRuns();
    void amplifierVolume();
    void meterPowerAndTotals();
    void controlsOfEachKind_data();
    void controlsOfEachKind();
    void offlineDisablesTheControls();

private:
    bool openSession();
    std::unique_ptr<DeviceControls> controlsOf(const char* name);
    // The frames the simulator's command sessions received, handshake left out.
    QStringList commandsReceived() const;
    // Looks the widget up by object name among the controls' children. It returns null both when
    // no controls exist yet and when the name is absent, which is how tests check that a kind
    // lacks a control.
    template <typename T> T* child(const char* name) const
    {
        return m_controls ? m_controls->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    std::unique_ptr<GatewaySimulator> m_simulator;
    std::unique_ptr<SiteProject> m_site;
    std::unique_ptr<PlantSession> m_session;
    std::unique_ptr<DeviceControls> m_controls;
};

// Each test gets a fresh simulator listening on port 0, so the system picks a free port, and a
// project whose gateway points at that port. The zone's 18–24 limits are set before the plant is
// handed to the simulator and the session, so the zoneSetpoint rows (21.5, 30, 17) fall inside and
// outside them.
void tst_DeviceControls::init()
{
    m_simulator.reset(new GatewaySimulator);
    m_simulator->setAuthMode(GatewaySimulator::AuthNone);
    QVERIFY2(m_simulator->listen(QHostAddress::LocalHost, 0),
             qPrintable(m_simulator->errorString()));
    m_site.reset(new SiteProject(m_simulator->port()));
    auto* zone
        = static_cast<Velmar::Devices::ThermoregulationDeviceProperties*>(m_site->device("zone"));
    zone->setMinTemperature(18);
    zone->setMaxTemperature(24);
    const QList<Velmar::Devices::BaseDeviceProperties*>& devices = m_site->configuration->devices();
    m_simulator->setProjectPlant(
        QList<const Velmar::Devices::BaseDeviceProperties*>(devices.cbegin(), devices.cend()));
    // The short state timeout and 20 ms reconnect interval keep reconnects within the tests'
    // waits.
    m_session.reset(new PlantSession(*m_site->configuration, m_site->gateway));
    m_session->setStateTimeout(2000);
    m_session->setReconnectInterval(20);
}

// Torn down in dependency order: the controls hold the session pointer and a reference into the
// site's devices, the session was built on the site's configuration, and the simulator is the
// session's peer, so the site goes last.
void tst_DeviceControls::cleanup()
{
    m_controls.reset();
    m_session.reset();
    m_simulator.reset();
    m_site.reset();
}

// The spy is made before open() so a statesAsked emitted during open is not missed; false means it
// never came within WAIT.
bool tst_DeviceControls::openSession()
{
    QSignalSpy asked(m_session.get(), &PlantSession::statesAsked);
    m_session->open();
    return asked.wait(WAIT);
}

// Shown at once, so isVisible checks on labels such as errorLabel reflect the controls' own
// choice.
std::unique_ptr<DeviceControls> tst_DeviceControls::controlsOf(const char* name)
{
    std::unique_ptr<DeviceControls> made(new DeviceControls(
        m_session.get(), m_site->ids.value(QLatin1String(name)), *m_site->device(name)));
    made->show();
    return made;
}

// Keeps frames the simulator received on command sessions, dropping those starting "*99*" and
// those matching the *#digits## pattern, so counts reflect only what the controls and other
// drivers sent. The pattern is static so it is compiled once.
QStringList tst_DeviceControls::commandsReceived() const
{
    QStringList frames;
    static const QRegularExpression password(QStringLiteral("^\\*#\\d+##$"));
    const QList<GatewaySimulator::FrameLogEntry> log = m_simulator->frameLog();
    for (const GatewaySimulator::FrameLogEntry& entry : log) {
        if (entry.direction == GatewaySimulator::Received
            && entry.sessionType == GatewaySimulator::SessionCommand
            && !entry.text.startsWith(QLatin1String("*99*"))
            && !password.match(entry.text).hasMatch()) {
            frames << entry.text;
        }
    }
    return frames;
}

void tst_DeviceControls::lightSwitchesThePlantAndFollowsIt()
{
    // The light starts at level 0 in the simulator, so once states arrive the Off button must be
    // the checked one.
    m_simulator->setLightLevel(QStringLiteral("21"), 0);
    QVERIFY(openSession());
    m_controls = controlsOf("light");
    auto* on = child<QPushButton>("onButton");
    auto* off = child<QPushButton>("offButton");
    QVERIFY(on && off);
    // A plain on/off light gets no level slider.
    QVERIFY(!child<QSlider>("levelSlider"));
    QTRY_VERIFY_WITH_TIMEOUT(off->isChecked(), WAIT);
    QVERIFY(!on->isChecked());

    QTest::mouseClick(on, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_simulator->lightLevel(QStringLiteral("21")), 1, WAIT);
    QTRY_VERIFY_WITH_TIMEOUT(on->isChecked(), WAIT);
    QVERIFY(!off->isChecked());
    QCOMPARE(m_controls->lastError(), QString());

    // Switched from elsewhere: the control follows and sends nothing back.
    const int sent = commandsReceived().size();
    Driver other;
    other.setActionConnection(QStringLiteral("127.0.0.1"), m_simulator->port(), false, QString(),
                              KelvoEnums::ConnectionTypeAction);
    other.sendMessage(Message(QStringLiteral("*1*0*21##")));
    QTRY_VERIFY_WITH_TIMEOUT(off->isChecked(), WAIT);
    QVERIFY(!on->isChecked());
    QCOMPARE(child<QLabel>("stateLabel")->text(), QStringLiteral("Off"));
    QCOMPARE(commandsReceived().size(), sent + 1);
    QCOMPARE(commandsReceived().constLast(), QStringLiteral("*1*0*21##"));
}

void tst_DeviceControls::shutterMoves_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("plant");
    QTest::addColumn<QString>("state");

    // The plant column is the shutter state the simulator must hold after the click: 1 for up, 2
    // for down, 0 for stop.
    QTest::newRow("up") << "upButton" << 1 << "going up";
    QTest::newRow("down") << "downButton" << 2 << "going down";
    QTest::newRow("stop") << "stopButton" << 0 << "stopped";
}

void tst_DeviceControls::shutterMoves()
{
    QFETCH(QString, button);
    QFETCH(int, plant);
    QFETCH(QString, state);

    // Each from a shutter moving the other way or standing.
    m_simulator->setShutterState(QStringLiteral("41"), plant == 0 ? 1 : plant == 1 ? 2 : 0);
    QVERIFY(openSession());
    m_controls = controlsOf("shutter");
    auto* pressed = m_controls->findChild<QPushButton*>(button);
    QVERIFY(pressed);
    QVERIFY(!child<QPushButton>("onButton"));
    QTest::mouseClick(pressed, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_simulator->shutterState(QStringLiteral("41")), plant, WAIT);
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>("stateLabel")->text(), state, WAIT);
    QVERIFY(pressed->isChecked());
    // Only the pressed button stays checked; the loop checks the other two.
    for (const char* other : {"upButton", "stopButton", "downButton"}) {
        if (button != QLatin1String(other))
            QVERIFY(!child<QPushButton>(other)->isChecked());
    }
}

void tst_DeviceControls::dimmerLevel()
{
    QVERIFY(openSession());
    m_controls = controlsOf("dimmer");
    auto* level = child<QSlider>("levelSlider");
    QVERIFY(level);
    const int before = commandsReceived().size();
    // Setting the slider programmatically emits its change, so the controls send one level frame
    // just as a user drag would.
    level->setValue(60);
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->lightLevel(QStringLiteral("22")) >= 2, WAIT);
    QTRY_VERIFY_WITH_TIMEOUT(
        child<QLabel>("stateLabel")->text().startsWith(QStringLiteral("On, level ")), WAIT);
    QCOMPARE(commandsReceived().size(), before + 1);
    // The level the gateway reports moves the slider without a frame.
    QTRY_COMPARE_WITH_TIMEOUT(
        level->value(), m_session->state(m_site->ids.value("dimmer")).value("level").toInt(), WAIT);
    QCOMPARE(commandsReceived().size(), before + 1);
}

void tst_DeviceControls::zoneSetpoint_data()
{
    QTest::addColumn<double>("setpoint");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("within the zone's limits") << 21.5 << true;
    QTest::newRow("above the zone's limits") << 30.0 << false;
    QTest::newRow("below the zone's limits") << 17.0 << false;
}

void tst_DeviceControls::zoneSetpoint()
{
    QFETCH(double, setpoint);
    QFETCH(bool, accepted);

    QVERIFY(openSession());
    m_controls = controlsOf("zone");
    auto* box = child<QDoubleSpinBox>("setpointBox");
    auto* set = child<QPushButton>("setpointButton");
    QVERIFY(box && set);
    const int before = commandsReceived().size();
    QSignalSpy refused(m_controls.get(), &DeviceControls::commandRefused);
    box->setValue(setpoint);
    // The spin box keeps 30 and 17 unclamped, so a refusal for those rows must come from the
    // command check, not from the widget's range.
    QCOMPARE(box->value(), setpoint);
    QTest::mouseClick(set, Qt::LeftButton);

    auto* error = child<QLabel>("errorLabel");
    if (!accepted) {
        // The zone's own message, as the session gives it; nothing reaches the bus.
        QString expected;
        // DeviceCommand::frames yields no frames for an out-of-range setpoint and writes its
        // reason into expected, which the controls must show word for word in lastError and the
        // error label.
        QVERIFY(DeviceCommand::frames(*m_site->device("zone"),
                                      {{QStringLiteral("setpoint"), setpoint}}, &expected)
                    .isEmpty());
        QCOMPARE(refused.size(), 1);
        QCOMPARE(m_controls->lastError(), expected);
        QCOMPARE(error->text(), expected);
        QVERIFY(error->isVisible());
        QCOMPARE(commandsReceived().size(), before);
        return;
    }
    QCOMPARE(refused.size(), 0);
    QVERIFY(!error->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(
        m_session->state(m_site->ids.value("zone")).value("setpoint").toDouble(), setpoint, WAIT);
    QTRY_VERIFY_WITH_TIMEOUT(
        child<QLabel>("stateLabel")->text().contains(QStringLiteral("set point 21.5 °C")), WAIT);
    QCOMPARE(commandsReceived().size(), before + 1);
}

void tst_DeviceControls::zoneMode()
{
    QVERIFY(openSession());
    m_controls = controlsOf("zone");
    auto* mode = child<QComboBox>("modeBox");
    QVERIFY(mode);
    // The mode box must offer three items, one of which carries the data "off".
    QCOMPARE(mode->count(), 3);
    const int index = mode->findData(QStringLiteral("off"));
    QVERIFY(index >= 0);
    QCOMPARE(mode->itemText(index), QStringLiteral("Off"));
    const int before = commandsReceived().size();
    mode->setCurrentIndex(index);
    // QComboBox emits activated only on user interaction, not on setCurrentIndex, so the test
    // emits it itself to stand in for a user's choice.
    emit mode->activated(index);
    QCOMPARE(m_controls->lastError(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_session->state(m_site->ids.value("zone")).value("mode").toString(),
                              QStringLiteral("off"), WAIT);
    QTRY_COMPARE_WITH_TIMEOUT(mode->currentIndex(), index, WAIT);
    QCOMPARE(commandsReceived().size(), before + 1);
}

void tst_DeviceControls::scenarioRuns()
{
    QVERIFY(openSession());
    m_controls = controlsOf("scenario");
    auto* run = child<QPushButton>("scenarioButton");
    QVERIFY(run);
    QVERIFY(run->text().startsWith(QStringLiteral("Run scenario ")));
    const int before = commandsReceived().size();
    QTest::mouseClick(run, Qt::LeftButton);
    QCOMPARE(m_controls->lastError(), QString());
    // Exactly one frame must follow the click, and it must start with "*0*".
    QTRY_COMPARE_WITH_TIMEOUT(commandsReceived().size(), before + 1, WAIT);
    QVERIFY2(commandsReceived().constLast().startsWith(QStringLiteral("*0*")),
             qPrintable(commandsReceived().constLast()));
}

void tst_DeviceControls::amplifierVolume()
{
    QVERIFY(openSession());
    m_controls = controlsOf("amplifier");
    auto* volume = child<QSlider>("volumeSlider");
    QVERIFY(volume);
    // The volume slider must top out at 31.
    QCOMPARE(volume->maximum(), 31);
    const int before = commandsReceived().size();
    // The source list shows a source from the start, without sending it.
    auto* source = child<QComboBox>("sourceBox");
    QVERIFY(source);
    // The source box must already show source 1, and the frame count proves no frame went out for
    // it.
    QCOMPARE(source->currentText(), QStringLiteral("1"));
    QCOMPARE(commandsReceived().size(), before);
    volume->setValue(12);
    QCOMPARE(m_controls->lastError(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(
        m_session->state(m_site->ids.value("amplifier")).value("volume").toInt(), 12, WAIT);
    QTRY_VERIFY_WITH_TIMEOUT(
        child<QLabel>("stateLabel")->text().contains(QStringLiteral("volume 12")), WAIT);
    QCOMPARE(volume->value(), 12);
    // Only "more than before" is checked: changing the volume may send more than one frame.
    QVERIFY(commandsReceived().size() > before);
}

// The meter's power as the session reads it, and the totals asked on demand, in the
// meter's unit.
void tst_DeviceControls::meterPowerAndTotals()
{
    QVERIFY(openSession());
    m_controls = controlsOf("meter");
    auto* power = child<QLabel>("powerLabel");
    QVERIFY(power);
    // The power label must read the session's power, formatted by the default QLocale, followed by
    // the unit the state gives.
    const QVariantMap state = m_session->state(m_site->ids.value("meter"));
    QVERIFY(state.contains(QStringLiteral("power")));
    QCOMPARE(power->text(),
             QStringLiteral("%1 %2").arg(QLocale().toString(state.value("power").toDouble()),
                                         state.value("unit").toString()));
    // Shown once: in its row, not again in the state line.
    QVERIFY2(!child<QLabel>("stateLabel")->text().contains(power->text()),
             qPrintable(child<QLabel>("stateLabel")->text()));
    auto* day = child<QLabel>("dayTotalLabel");
    auto* month = child<QLabel>("monthTotalLabel");
    QVERIFY(day && month);
    // Totals start empty and are filled only after the totals button is pressed.
    QCOMPARE(day->text(), QString());
    QTest::mouseClick(child<QPushButton>("totalsButton"), Qt::LeftButton);
    // A total is digits, possibly with dot or comma separators, followed by " kW".
    const QRegularExpression total(QStringLiteral("^[0-9][0-9.,]* kW$"));
    QTRY_VERIFY_WITH_TIMEOUT(total.match(day->text()).hasMatch(), WAIT);
    QTRY_VERIFY_WITH_TIMEOUT(total.match(month->text()).hasMatch(), WAIT);
    const QStringList sent = commandsReceived();
    // Both totals requests must have reached the gateway; on failure every sent frame is printed.
    QVERIFY2(sent.contains(QStringLiteral("*#18*51*53##")), qPrintable(sent.join(' ')));
    QVERIFY2(sent.contains(QStringLiteral("*#18*51*54##")), qPrintable(sent.join(' ')));
}

void tst_DeviceControls::controlsOfEachKind_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QStringList>("present");

    const QStringList all{"onButton",   "levelSlider",  "upButton",  "setpointBox",
                          "modeBox",    "volumeSlider", "sourceBox", "scenarioButton",
                          "powerLabel", "totalsButton"};
    // Each row lists the controls that must be present for that kind; any name of the full list
    // not given here must be absent.
    QTest::newRow("light") << "light" << QStringList{"onButton"};
    QTest::newRow("dimmer") << "dimmer" << QStringList{"onButton", "levelSlider"};
    QTest::newRow("shutter") << "shutter" << QStringList{"upButton"};
    QTest::newRow("zone") << "zone" << QStringList{"setpointBox", "modeBox"};
    QTest::newRow("amplifier") << "amplifier"
                               << QStringList{"onButton", "volumeSlider", "sourceBox"};
    QTest::newRow("scenario") << "scenario" << QStringList{"scenarioButton"};
    QTest::newRow("meter") << "meter" << QStringList{"powerLabel", "totalsButton"};
}

// Each kind gets its own controls, and no other kind's.
void tst_DeviceControls::controlsOfEachKind()
{
    QFETCH(QString, device);
    QFETCH(QStringList, present);

    const QStringList all{"onButton",   "levelSlider",  "upButton",  "setpointBox",
                          "modeBox",    "volumeSlider", "sourceBox", "scenarioButton",
                          "powerLabel", "totalsButton"};
    // controlsOf takes a C string; the temporary QByteArray from toLatin1 lives until the end of
    // the statement, which covers the call.
    m_controls = controlsOf(device.toLatin1().constData());
    for (const QString& name : all) {
        // Presence is compared both ways, so an extra control fails as surely as a missing one.
        QCOMPARE(m_controls->findChild<QWidget*>(name) != nullptr, present.contains(name));
    }
}

void tst_DeviceControls::offlineDisablesTheControls()
{
    // No session is opened yet, so the controls start disabled and say "Not connected".
    m_controls = controlsOf("light");
    auto* on = child<QPushButton>("onButton");
    QVERIFY(!on->isEnabled());
    QCOMPARE(child<QLabel>("stateLabel")->text(), QStringLiteral("Not connected"));
    QVERIFY(openSession());
    QTRY_VERIFY_WITH_TIMEOUT(on->isEnabled(), WAIT);

    QSignalSpy offline(m_session.get(), &PlantSession::offline);
    m_simulator->close();
    // Closing the simulator must make the session emit offline within WAIT, after which the button
    // is disabled again.
    QVERIFY(offline.wait(WAIT));
    QVERIFY(!on->isEnabled());
    QCOMPARE(child<QLabel>("stateLabel")->text(), QStringLiteral("Not connected"));
    // Asked all the same: refused with the session's reason, nothing sent.
    QVERIFY(!m_controls->send({{QStringLiteral("on"), true}}));
    QCOMPARE(m_controls->lastError(), QStringLiteral("The gateway is not connected."));
}

QTEST_MAIN(tst_DeviceControls)
#include "tst_devicecontrols.moc"
