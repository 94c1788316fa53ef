// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/Message.h>
#include <KelvoDriver/UserMessages/AutomationMessage.h>
#include <KelvoDriver/UserMessages/LightSensorMessage.h>
#include <KelvoDriver/UserMessages/LightsMessage.h>
#include <KelvoDriver/UserMessages/PresenceSensorMessage.h>

#include <QTest>

using namespace Velmar::KelvoDriver;
using namespace Velmar::KelvoDriver::UserMessages;

// The lighting bus: switches, dimmers, shutters and the sensors beside them.
class tst_LightsMessage : public QObject
{
    Q_OBJECT

private slots:
    void lights_data();
    void lights();
    void diagnostic_data();
    void diagnostic();
    void dimmerScales_data();
    void dimmerScales();
    void automation_data();
    void automation();
    void lightSensor_data();
    void lightSensor();
    void presenceSensor_data();
    void presenceSensor();
};

// level is a percent, with -1 for plain on and for up and -2 for down; timer is in tenths of a
// second; an errorType of -1 means no error.
void tst_LightsMessage::lights_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("timer");
    QTest::addColumn<bool>("blinking");
    QTest::addColumn<bool>("levelAtSpeed");
    QTest::addColumn<int>("errorType");

    QTest::newRow("off") << "*1*0*21##" << true << false << 0 << 0 << 0 << false << false << -1;
    QTest::newRow("on") << "*1*1*21##" << true << true << -1 << 0 << 0 << false << false << -1;
    QTest::newRow("on with speed")
        << "*1*1#7*21##" << true << true << -1 << 7 << 0 << false << false << -1;
    // Commands 2 to 10 are dimmer steps of ten percent each: 2 gives 20 and 10 gives 100.
    QTest::newRow("20 %") << "*1*2*21##" << true << true << 20 << 0 << 0 << false << false << -1;
    QTest::newRow("90 %") << "*1*9*21##" << true << true << 90 << 0 << 0 << false << false << -1;
    QTest::newRow("100 %") << "*1*10*21##" << true << true << 100 << 0 << 0 << false << false << -1;
    // Timed on reports full level, with the timer in tenths of a second: one minute is 600, five
    // minutes 3000, fifteen minutes 9000, 30 s is 300 and 0.5 s is 5.
    QTest::newRow("on for 1 min") << "*1*11*21##" << true << true << 100 << 0 << 600 << false
                                  << false << -1;
    QTest::newRow("on for 5 min") << "*1*15*21##" << true << true << 100 << 0 << 3000 << false
                                  << false << -1;
    QTest::newRow("on for 15 min")
        << "*1*16*21##" << true << true << 100 << 0 << 9000 << false << false << -1;
    QTest::newRow("on for 30 s") << "*1*17*21##" << true << true << 100 << 0 << 300 << false
                                 << false << -1;
    QTest::newRow("on for 0.5 s") << "*1*18*21##" << true << true << 100 << 0 << 5 << false << false
                                  << -1;
    // Command 19 leaves the light off and reports errorType 1, the no-load error.
    QTest::newRow("no load") << "*1*19*21##" << true << false << 0 << 0 << 0 << false << false << 1;
    // Commands 20 to 29 blink at full level and put the period in the timer: 0.5 s is 5 and 5 s is
    // 50.
    QTest::newRow("blink 0.5 s") << "*1*20*21##" << true << true << 100 << 0 << 5 << true << false
                                 << -1;
    QTest::newRow("blink 5 s") << "*1*29*21##" << true << true << 100 << 0 << 50 << true << false
                               << -1;
    QTest::newRow("up") << "*1*30*21##" << true << false << -1 << 0 << 0 << false << false << -1;
    QTest::newRow("down") << "*1*31*21##" << true << false << -2 << 0 << 0 << false << false << -1;
    // The level-at-speed value 175 reads as 75 percent, which is 100 below the value sent, with
    // speed 3.
    QTest::newRow("level at speed")
        << "*#1*21*1*175*3##" << true << true << 75 << 3 << 0 << false << true << -1;
    // Both the written form and a frame without values still parse with the flag set, but they
    // leave level and speed at 0 and the light off.
    QTest::newRow("level at speed written")
        << "*#1*21*#1*100*0##" << true << false << 0 << 0 << 0 << false << true << -1;
    QTest::newRow("level at speed without values")
        << "*#1*21*1##" << true << false << 0 << 0 << 0 << false << true << -1;
    // Presence and lux frames, status requests and other systems must not parse as light states.
    QTest::newRow("presence is no light state")
        << "*1*34*21##" << false << false << 0 << 0 << 0 << false << false << -1;
    QTest::newRow("lux is no light state")
        << "*#1*21*6*150##" << false << false << 0 << 0 << 0 << false << false << -1;
    QTest::newRow("status request")
        << "*#1*21##" << false << false << 0 << 0 << 0 << false << false << -1;
    QTest::newRow("other system") << "*2*1*21##" << false << false << 0 << 0 << 0 << false << false
                                  << -1;
}

void tst_LightsMessage::lights()
{
    QFETCH(QString, frame);
    QFETCH(bool, valid);

    const LightsMessage message{Message(frame)};
    QCOMPARE(message.valid, valid);
    if (!valid)
        return;
    // Every valid row addresses point 21.
    QCOMPARE(message.where, QStringLiteral("21"));
    QTEST(message.on, "on");
    QTEST(message.level, "level");
    QTEST(message.speed, "speed");
    QTEST(message.timer, "timer");
    QTEST(message.blinking, "blinking");
    QTEST(message.levelAtSpeed, "levelAtSpeed");
    QTEST(int(message.errorType()), "errorType");
    // hasError is tied to the no-load error only, so it must agree with errorType in each row.
    QCOMPARE(message.hasError(), message.errorType() == LightsMessage::ErrorTypeNoLoad);
}

// Diagnostic frames come from system 1001; to set an error type, the value must be exactly one
// 24-character string with no second value.
void tst_LightsMessage::diagnostic_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("diagnostic");
    QTest::addColumn<int>("errorType");

    const QString working = QStringLiteral("000001000000000000000000");
    const QString faulty = QStringLiteral("000000000000000000000000");
    // Under dimension 7 the working string gives errorType 0; under dimension 11 the all-zero
    // string gives 2, the load fault.
    QTest::newRow("working") << "*#1001*21*7*" + working + "##" << true << 0;
    QTest::newRow("load fault") << "*#1001*21*11*" + faulty + "##" << true << 2;
    // A different character, a shorter value or a second value keeps the frame a valid diagnostic
    // but sets no error type.
    QTest::newRow("other mark") << "*#1001*21*7*000002000000000000000000##" << true << -1;
    QTest::newRow("short value") << "*#1001*21*7*00000100##" << true << -1;
    QTest::newRow("two values") << "*#1001*21*7*" + working + "*1##" << true << -1;
    // Dimension 8 parses but is not a diagnostic.
    QTest::newRow("other dimension") << "*#1001*21*8*" + working + "##" << false << -1;
}

void tst_LightsMessage::diagnostic()
{
    QFETCH(QString, frame);
    const LightsMessage message{Message(frame)};
    QVERIFY(message.valid);
    QCOMPARE(message.where, QStringLiteral("21"));
    QTEST(message.diagnostic, "diagnostic");
    QTEST(int(message.errorType()), "errorType");
}

// convertDimmer100Value maps a percent from 1 to 100 onto steps 2 to 10 and gives -1 outside that
// range; the rows pin each boundary, for example 53 stays on step 7 and 54 moves to step 8.
void tst_LightsMessage::dimmerScales_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("level");

    QTest::newRow("0 %") << 0 << -1;
    QTest::newRow("1 %") << 1 << 2;
    QTest::newRow("4 %") << 4 << 2;
    QTest::newRow("5 %") << 5 << 3;
    QTest::newRow("53 %") << 53 << 7;
    QTest::newRow("54 %") << 54 << 8;
    QTest::newRow("85 %") << 85 << 9;
    QTest::newRow("86 %") << 86 << 10;
    QTest::newRow("100 %") << 100 << 10;
    QTest::newRow("101 %") << 101 << -1;
}

void tst_LightsMessage::dimmerScales()
{
    QFETCH(int, percent);
    QFETCH(int, level);
    QCOMPARE(LightsMessage::convertDimmer100Value(percent), level);

    // Each step's percent falls back into the same step.
    for (int step = 2; step <= 10; ++step)
        QCOMPARE(LightsMessage::convertDimmer100Value(LightsMessage::convertDimmer10Value(step)),
                 step);
    // convertDimmer10Value accepts only steps 2 to 10, and step 9 gives 75 rather than 90; these
    // checks and the round trip above do not depend on the row, so they repeat for every row.
    QCOMPARE(LightsMessage::convertDimmer10Value(1), -1);
    QCOMPARE(LightsMessage::convertDimmer10Value(11), -1);
    QCOMPARE(LightsMessage::convertDimmer10Value(9), 75);
}

void tst_LightsMessage::automation_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("command");

    // Only commands 0 to 2 are known; an invalid message leaves command at 0.
    QTest::newRow("stop") << "*2*0*31##" << true << int(KelvoEnums::CommandAutomationStop);
    QTest::newRow("up") << "*2*1*31##" << true << int(KelvoEnums::CommandAutomationUp);
    QTest::newRow("down") << "*2*2*31##" << true << int(KelvoEnums::CommandAutomationDown);
    QTest::newRow("unknown command") << "*2*3*31##" << false << 0;
    QTest::newRow("status request") << "*#2*31##" << false << 0;
    QTest::newRow("lighting") << "*1*1*31##" << false << 0;
}

void tst_LightsMessage::automation()
{
    QFETCH(QString, frame);
    const AutomationMessage message{Message(frame)};
    QTEST(message.valid, "valid");
    QTEST(int(message.command), "command");
    if (message.valid)
        QCOMPARE(message.where, QStringLiteral("31"));
}

// kind is 2 for lux from the lighting bus, 1 for lux from system 24, 0 for a lighting gateway
// answer and -1 when the frame does not parse; a lux of -1 means no lux value.
void tst_LightsMessage::lightSensor_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("lux");
    QTest::addColumn<int>("gatewayType");
    QTest::addColumn<QString>("sensorAddress");

    // The lighting-bus lux frame must carry exactly one value after dimension 6.
    QTest::newRow("lux") << "*#1*21*6*150##" << true << 2 << 150 << 0 << "21";
    QTest::newRow("lux with two values") << "*#1*21*6*150*1##" << false << -1 << 0 << 0 << "";
    QTest::newRow("lux without value") << "*#1*21*6##" << false << -1 << 0 << 0 << "";
    // The system 24 frame keeps its full address, # separators included, as the sensor address; an
    // empty value field still parses, with lux -1.
    QTest::newRow("second system lux")
        << "*#24*1000#4#00#0#8*18#12#00#3*320##" << true << 1 << 320 << 0 << "12#00#3";
    QTest::newRow("second system lux empty")
        << "*#24*1000#4#00#0#8*18#12#00#3*##" << true << 1 << -1 << 0 << "12#00#3";
    QTest::newRow("second system without lux")
        << "*#24*1000#4#00#0#8*18#12#00#3##" << false << -1 << 0 << 0 << "";
    QTest::newRow("second system too short")
        << "*#24*1000#4#00#0#8*18#12*5##" << false << -1 << 0 << 0 << "";
    // A gateway answer that parses reports gatewayType 1 or 2 depending on its values; the same
    // answer with 126 in place of 127, or with a value missing, is rejected.
    QTest::newRow("lighting gateway") << "*#1013*0*30*1*127*0##" << true << 0 << 0 << 1 << "0";
    QTest::newRow("not a lighting gateway")
        << "*#1013*0*31*127*0*0##" << true << 0 << 0 << 2 << "0";
    QTest::newRow("gateway answer without mark")
        << "*#1013*0*30*1*126*0##" << false << -1 << 0 << 0 << "";
    QTest::newRow("gateway answer short") << "*#1013*0*30*1*127##" << false << -1 << 0 << 0 << "";
    QTest::newRow("light command") << "*1*1*21##" << false << -1 << 0 << 0 << "";
}

void tst_LightsMessage::lightSensor()
{
    QFETCH(QString, frame);
    QFETCH(bool, valid);
    QFETCH(int, lux);

    const LightSensorMessage message{Message(frame)};
    QCOMPARE(message.valid, valid);
    QTEST(int(message.kind), "kind");
    QCOMPARE(message.lux, lux);
    // isLuxValueValid must be true exactly when lux is not negative, including the -1 left by an
    // empty value.
    QCOMPARE(message.isLuxValueValid(), lux >= 0);
    QTEST(int(message.gatewayType), "gatewayType");
    QTEST(message.sensorAddress, "sensorAddress");
}

void tst_LightsMessage::presenceSensor_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("presence");
    QTest::addColumn<int>("granularity");

    // Commands 34 and 39 give presence 1 and 2; frames without a presence state leave 0.
    QTest::newRow("presence") << "*1*34*21##" << true << 1 << 0;
    QTest::newRow("no presence") << "*1*39*21##" << true << 2 << 0;
    // The three values read as hours, minutes and seconds: 1 * 3600 + 2 * 60 + 3 = 3723.
    QTest::newRow("granularity") << "*#1*21*7*1*2*3##" << true << 0 << 3723;
    QTest::newRow("granularity with two values") << "*#1*21*7*1*2##" << false << 0 << 0;
    // 2,000,000,000 hours times 3600 seconds is past the int range, so the frame is rejected.
    QTest::newRow("granularity overflowing") << "*#1*21*7*2000000000*0*0##" << false << 0 << 0;
    QTest::newRow("light on") << "*1*1*21##" << false << 0 << 0;
    QTest::newRow("other system") << "*2*34*21##" << false << 0 << 0;
}

void tst_LightsMessage::presenceSensor()
{
    QFETCH(QString, frame);
    const PresenceSensorMessage message{Message(frame)};
    QTEST(message.valid, "valid");
    QTEST(int(message.presence), "presence");
    QTEST(message.granularity, "granularity");
}

QTEST_GUILESS_MAIN(tst_LightsMessage)
#include "tst_lightsmessage.moc"
