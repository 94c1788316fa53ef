// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/Message.h>
#include <KelvoDriver/UserMessages/TemperatureMessage.h>

#include <QTest>

using namespace Velmar::KelvoDriver;
using namespace Velmar::KelvoDriver::UserMessages;
using Velmar::Utilities::Value;

// Registers Value<T> with the meta-type system so it can serve as a QTest column type for QFETCH
// and QTEST.
Q_DECLARE_METATYPE(Value<float>)
Q_DECLARE_METATYPE(Value<int>)
Q_DECLARE_METATYPE(Value<bool>)

class tst_TemperatureMessage : public QObject
{
    Q_OBJECT

private slots:
    void encodeTemperature_data();
    void encodeTemperature();
    void decodeTemperature_data();
    void decodeTemperature();
    void readQuantities_data();
    void readQuantities();
    void readAirConditioner_data();
    void readAirConditioner();
    void readCommands_data();
    void readCommands();
};

void tst_TemperatureMessage::encodeTemperature_data()
{
    QTest::addColumn<float>("temperature");
    QTest::addColumn<int>("code");

    // The table expects tenths of a degree as an integer: 21.5 gives 215.
    QTest::newRow("21.5") << 21.5f << 215;
    // 23.3f is stored slightly below 23.3, so a plain multiply and truncate would give 232; the
    // row expects 233.
    QTest::newRow("23.3 keeps its tenth") << 23.3f << 233;
    QTest::newRow("0") << 0.0f << 0;
    // Extra digits are cut, so 21.57 gives 215 and not 216.
    QTest::newRow("tenths cut, not rounded") << 21.57f << 215;
    // Below zero the expected code is 1000 plus the tenths of the magnitude: -0.5 gives 1005 and
    // -12.3 gives 1123.
    QTest::newRow("-0.5") << -0.5f << 1005;
    QTest::newRow("-5") << -5.0f << 1050;
    QTest::newRow("-12.3") << -12.3f << 1123;
    QTest::newRow("99.9 is the top") << 99.9f << 999;
    // Values past either end clamp: 150 gives 999, and -150 gives 1999.
    QTest::newRow("above the top") << 150.0f << 999;
    QTest::newRow("below the bottom") << -150.0f << 1999;
    // NaN and infinity are expected to give -1.
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << -1;
    QTest::newRow("infinite") << -std::numeric_limits<float>::infinity() << -1;
}

void tst_TemperatureMessage::encodeTemperature()
{
    QFETCH(float, temperature);
    QTEST(TemperatureMessage::composeTemperatureParameter(temperature), "code");
}

void tst_TemperatureMessage::decodeTemperature_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<float>("temperature");

    QTest::newRow("235") << 235 << 23.5f;
    QTest::newRow("0") << 0 << 0.0f;
    QTest::newRow("1005") << 1005 << -0.5f;
    QTest::newRow("1050") << 1050 << -5.0f;
    QTest::newRow("999") << 999 << 99.9f;
}

// Checks both directions for each pair: the code decodes to the temperature and the temperature
// encodes back to the same code. QCOMPARE compares floats fuzzily.
void tst_TemperatureMessage::decodeTemperature()
{
    QFETCH(int, code);
    QFETCH(float, temperature);
    QCOMPARE(TemperatureMessage::composeTemperatureValue(code), temperature);
    QCOMPARE(TemperatureMessage::composeTemperatureParameter(temperature), code);
}

void tst_TemperatureMessage::readQuantities_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Value<float>>("temperature");
    QTest::addColumn<Value<float>>("setpoint");
    QTest::addColumn<Value<int>>("offset");
    QTest::addColumn<Value<int>>("fancoilSetup");

    // A default Value holds no value. Rows that expect a quantity to be absent use these two.
    const Value<float> noFloat;
    const Value<int> noInt;
    // A four-digit field reads as tenths: "0235" gives 23.5, and "1005" gives -0.5 by the encoding
    // above.
    QTest::newRow("temperature") << "*#4*1*0*0235##" << true << Value<float>(true, 23.5f) << noFloat
                                 << noInt << noInt;
    QTest::newRow("negative temperature")
        << "*#4*1*0*1005##" << true << Value<float>(true, -0.5f) << noFloat << noInt << noInt;
    // This dimension takes exactly one value, so a second value makes the frame invalid.
    QTest::newRow("temperature with two values")
        << "*#4*1*0*0235*1##" << false << noFloat << noFloat << noInt << noInt;
    QTest::newRow("temperature not a number")
        << "*#4*1*0*abc##" << false << noFloat << noFloat << noInt << noInt;
    // 2500 lies above 1999, the highest code the table uses, and is rejected.
    QTest::newRow("temperature out of range")
        << "*#4*1*0*2500##" << false << noFloat << noFloat << noInt << noInt;
    // A set-point needs two values, and only the first is checked here. With one value the frame
    // is invalid.
    QTest::newRow("set-point") << "*#4*1*14*0215*3##" << true << noFloat
                               << Value<float>(true, 21.5f) << noInt << noInt;
    QTest::newRow("set-point with one value")
        << "*#4*1*14*0215##" << false << noFloat << noFloat << noInt << noInt;
    QTest::newRow("offset") << "*#4*1*13*02##" << true << noFloat << noFloat << Value<int>(true, 2)
                            << noInt;
    // The probe at address "15#1" also needs two values and fills temperature.
    QTest::newRow("external probe")
        << "*#4*2*15#1*0180*1##" << true << Value<float>(true, 18.0f) << noFloat << noInt << noInt;
    QTest::newRow("external probe short")
        << "*#4*2*15#1*0180##" << false << noFloat << noFloat << noInt << noInt;
    QTest::newRow("fan coil") << "*#4*1*11*2##" << true << noFloat << noFloat << noInt
                              << Value<int>(true, 2);
    // A leading "#" on the dimension reads the same as a plain dimension.
    QTest::newRow("dimension written")
        << "*#4*1*#14*0215*3##" << true << noFloat << Value<float>(true, 21.5f) << noInt << noInt;
    QTest::newRow("unknown dimension")
        << "*#4*1*99*1##" << false << noFloat << noFloat << noInt << noInt;
    // A frame with no dimension is invalid, and so is a frame from another system.
    QTest::newRow("status request") << "*#4*1##" << false << noFloat << noFloat << noInt << noInt;
    QTest::newRow("other system") << "*#1*1*0*0235##" << false << noFloat << noFloat << noInt
                                  << noInt;
}

void tst_TemperatureMessage::readQuantities()
{
    QFETCH(QString, frame);
    QFETCH(bool, valid);
    const TemperatureMessage message{Message(frame)};
    QCOMPARE(message.valid, valid);
    if (!valid)
        return;
    QTEST(message.temperature, "temperature");
    QTEST(message.setpoint, "setpoint");
    QTEST(message.offset, "offset");
    QTEST(message.fancoilSetup, "fancoilSetup");
    // Quantity frames must leave mode and locked without a value.
    QVERIFY(!message.mode.hasValue);
    QVERIFY(!message.locked.hasValue);
}

void tst_TemperatureMessage::readAirConditioner_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Value<int>>("mode");
    QTest::addColumn<Value<float>>("setpoint");
    QTest::addColumn<Value<int>>("speed");
    QTest::addColumn<Value<int>>("swing");

    const Value<float> noFloat;
    const Value<int> noInt;
    // Dimension 22 carries up to four values in order: mode, set-point, speed and swing.
    QTest::newRow("all four") << "*#4*1*22*1*0220*2*1##" << true << Value<int>(true, 1)
                              << Value<float>(true, 22.0f) << Value<int>(true, 2)
                              << Value<int>(true, 1);
    // An empty field leaves the mode without a value while the set-point is still read. Missing
    // trailing fields also stay without a value.
    QTest::newRow("only the set-point")
        << "*#4*1*22**0220##" << true << noInt << Value<float>(true, 22.0f) << noInt << noInt;
    QTest::newRow("only the mode")
        << "*#4*1*22*3##" << true << Value<int>(true, 3) << noFloat << noInt << noInt;
    // Five values or no values make the frame invalid, and so does one non-numeric value.
    QTest::newRow("five values") << "*#4*1*22*1*0220*2*1*0##" << false << noInt << noFloat << noInt
                                 << noInt;
    QTest::newRow("no values") << "*#4*1*22##" << false << noInt << noFloat << noInt << noInt;
    QTest::newRow("speed not a number")
        << "*#4*1*22*1*0220*x##" << false << noInt << noFloat << noInt << noInt;
}

void tst_TemperatureMessage::readAirConditioner()
{
    QFETCH(QString, frame);
    QFETCH(bool, valid);
    const TemperatureMessage message{Message(frame)};
    QCOMPARE(message.valid, valid);
    if (!valid)
        return;
    QTEST(message.airConditionerMode, "mode");
    QTEST(message.setpoint, "setpoint");
    QTEST(message.airConditionerSpeed, "speed");
    QTEST(message.airConditionerSwing, "swing");
    // Air-conditioner frames must leave temperature without a value.
    QVERIFY(!message.temperature.hasValue);
}

void tst_TemperatureMessage::readCommands_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Value<int>>("mode");
    QTest::addColumn<Value<bool>>("locked");

    const Value<int> noMode;
    const Value<bool> noLock;
    // Commands 20 and 21 with the address "#0" set locked to true and to false.
    QTest::newRow("locked") << "*4*20*#0##" << true << noMode << Value<bool>(true, true);
    QTest::newRow("not locked") << "*4*21*#0##" << true << noMode << Value<bool>(true, false);
    // Codes 103 and 303 share their last two digits and both expect mode 0. Codes 202, 310 and 111
    // expect modes 1, 2 and 3.
    QTest::newRow("off winter") << "*4*103*1##" << true << Value<int>(true, 0) << noLock;
    QTest::newRow("off generic") << "*4*303*1##" << true << Value<int>(true, 0) << noLock;
    QTest::newRow("protection summer") << "*4*202*1##" << true << Value<int>(true, 1) << noLock;
    QTest::newRow("manual generic") << "*4*310*1##" << true << Value<int>(true, 2) << noLock;
    QTest::newRow("automatic winter") << "*4*111*1##" << true << Value<int>(true, 3) << noLock;
    // Command 40 sets neither mode nor locked, so the message is invalid.
    QTest::newRow("unlock is no state") << "*4*40*1##" << false << noMode << noLock;
}

void tst_TemperatureMessage::readCommands()
{
    QFETCH(QString, frame);
    QFETCH(bool, valid);
    const TemperatureMessage message{Message(frame)};
    QCOMPARE(message.valid, valid);
    if (!valid)
        return;
    QTEST(message.mode, "mode");
    QTEST(message.locked, "locked");
}

QTEST_GUILESS_MAIN(tst_TemperatureMessage)
#include "tst_temperaturemessage.moc"
