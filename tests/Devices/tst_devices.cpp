// SPDX-License-Identifier: BSD-3-Clause
#include <Devices/ActuatorDevice.h>
#include <Devices/AmplifierDevice.h>
#include <Devices/EnergyDevice.h>
#include <Devices/EnergyDeviceCache.h>
#include <Devices/LoadDevice.h>
#include <Devices/ScenarioDevice.h>
#include <Devices/ShutterDevice.h>
#include <Devices/SoundSourceDevice.h>
#include <Devices/ThermoregulationDevice.h>
#include <Devices/WebServerDevice.h>

#include <QTest>

using namespace Velmar::Devices;
using Type = BaseDeviceProperties::DeviceType;
using Velmar::Utilities::Devices::DeviceEnums;

namespace {

// This is the same non-default fixture used by the properties tests, with area 1 and point 2.
const DeviceAddress ADDRESS(1, 2, 3, 1, 0, {});

// A basic air conditioner with commands 3 ("Fan") and 5 ("Dry") and the off command shown
// with id -1.
ThermoregulationDeviceProperties* airConditioner()
{
    // The caller owns the returned raw pointer, and the tests wrap it in a QScopedPointer. Each
    // command address puts id + 10 in its first field, so command 5 reports areaId 15 and command
    // 3 reports 13.
    auto* properties = new ThermoregulationDeviceProperties(1, Type::TypeAirConditioningBasic,
                                                            ADDRESS, QStringLiteral("Hall"));
    const QStringList names{QStringLiteral("Fan"), QStringLiteral("Dry")};
    const QList<int> ids{3, 5};
    for (int i = 0; i < ids.size(); ++i) {
        properties->addCommand(new ThermoregulationCommandProperties(
            DeviceAddress(ids.at(i) + 10, -1, -1, -1, 0, {}), names.at(i), -1));
        // Command ids are process-wide; set them after adding so that the test owns them.
        properties->commands().last()->setId(ids.at(i));
    }
    return properties;
}

} // namespace

class tst_Devices : public QObject
{
    Q_OBJECT

private slots:
    // A 10-step dimmer has a step of 10.0, so step 1 is listed as invalid. The on/off type
    // supports no value and keeps the default step of 1.0.
    void actuatorValues_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("supportsValue");
        QTest::addColumn<double>("step");
        QTest::addColumn<bool>("stepOneInvalid");
        QTest::newRow("on/off") << 2003 << false << 1.0 << false;
        QTest::newRow("dimmer 10") << 2002 << true << 10.0 << true;
        QTest::newRow("dimmer 100") << 2001 << true << 1.0 << false;
    }

    void actuatorValues()
    {
        QFETCH(int, type);
        QFETCH(bool, supportsValue);
        QFETCH(double, step);
        QFETCH(bool, stepOneInvalid);
        ActuatorDevice device(ActuatorDeviceProperties(1, Type(type), ADDRESS, QString()), 0);
        QCOMPARE(device.supportsValue(), supportsValue);
        QCOMPARE(device.supportsValueChange(), supportsValue);
        QCOMPARE(device.valueStep(), step);
        QCOMPARE(device.invalidValueSteps().contains(1), stepOneInvalid);
        // The level is stored while the device is off but value() reads 0 until setIsOn(true).
        // After that, value() reads 70 for every row, including on/off.
        device.setLevel(70);
        QCOMPARE(device.value(), 0.0);
        device.setIsOn(true);
        QCOMPARE(device.value(), 70.0);
    }

    void actuatorErrors()
    {
        // Only some error types count as an error: ErrorTypeFault does, while ErrorType(3) sets
        // hasError back to false.
        ActuatorDevice device(ActuatorDeviceProperties(1, Type::TypeOnOff, ADDRESS, QString()), 0);
        QVERIFY(!device.hasError());
        device.setErrorType(ActuatorDevice::ErrorTypeFault);
        QVERIFY(device.hasError());
        device.setErrorType(ActuatorDevice::ErrorType(3));
        QVERIFY(!device.hasError());
    }

    void names()
    {
        // The second constructor argument becomes context(), which is 7 here.
        ActuatorDevice device(
            ActuatorDeviceProperties(1, Type::TypeOnOff, ADDRESS, QStringLiteral("Lamp")), 7);
        QCOMPARE(device.name(), QStringLiteral("Lamp"));
        device.setCustomName(QStringLiteral("Desk"));
        // Once a custom name is set, getName returns it for an argument of 4.
        QCOMPARE(device.getName(4), QStringLiteral("Desk"));
        QCOMPARE(device.context(), 7);
        QCOMPARE(device.address(), ADDRESS);
    }

    void amplifierVolume()
    {
        // ADDRESS_GEN in the first field makes the amplifier a general one.
        const DeviceAddress general(DeviceAddress::ADDRESS_GEN, -1, -1, -1, 0, {});
        AmplifierDevice amplifier(AmplifierDeviceProperties(1, general, QString()), 0);
        QCOMPARE(amplifier.value(), 0.0);
        // A volume of 31 must read as a value of 100.0.
        amplifier.setVolume(31);
        QCOMPARE(amplifier.value(), 100.0);
        QVERIFY(amplifier.isGeneral());
    }

    void scenarioAndShutter()
    {
        ScenarioDeviceProperties properties(1, Type::TypeScenarioPlus, ADDRESS, QString());
        properties.setLevel(40);
        // The plus scenario's value is its level of 40. A plain scenario supports no value at all.
        ScenarioDevice plus(properties, 0);
        QVERIFY(plus.supportsValue());
        QVERIFY(!plus.supportsRefresh());
        QCOMPARE(plus.value(), 40.0);
        ScenarioDevice scenario(ScenarioDeviceProperties(1, Type::TypeScenario, ADDRESS, {}), 0);
        QVERIFY(!scenario.supportsValue());

        ShutterDevice shutter(ShutterDeviceProperties(1, Type::TypeUpDown, ADDRESS, QString()), 0);
        // Opening and closing exclude each other: setting closing clears opening. Clearing opening
        // afterwards leaves closing set.
        shutter.setOpening(true);
        shutter.setClosing(true);
        QVERIFY(!shutter.opening());
        QVERIFY(shutter.closing());
        shutter.setOpening(false);
        QVERIFY(shutter.closing());
    }

    void soundSource()
    {
        // An aux source must be on and report the FM frequency type without any setter being
        // called; a radio is not aux.
        SoundSourceDevice aux(SoundSourceDeviceProperties(1, Type::TypeAux, ADDRESS, {}), 0);
        QVERIFY(aux.isAux());
        QVERIFY(aux.isOn());
        QCOMPARE(aux.frequencyType(), DeviceEnums::FrequencyTypeFM);
        SoundSourceDevice radio(SoundSourceDeviceProperties(1, Type::TypeRadio, ADDRESS, {}), 0);
        QVERIFY(!radio.isAux());
    }

    void energyTariff()
    {
        EnergyDeviceProperties properties(1, Type::TypeElectricity, DeviceEnums::MeasurementUnitKW,
                                          ADDRESS, QString());
        // The tariff comes from the properties (0.2) until a user tariff is set. A negative user
        // tariff is refused and returns false, while 0.3 is accepted and replaces it.
        properties.setTariff(0.2);
        EnergyDevice meter(properties, 0);
        QVERIFY(!meter.hasUserTariff());
        QCOMPARE(meter.tariff(), 0.2);
        QVERIFY(!meter.setUserTariff(-0.5));
        QVERIFY(meter.setUserTariff(0.3));
        QCOMPARE(meter.tariff(), 0.3);
        QVERIFY(!meter.supportsValueChange());
        QVERIFY(!meter.lastUpdate().hasEverBeenUpdated());
        // setInstantEnergyData sets value() and also marks lastUpdate as updated for the first
        // time.
        meter.setInstantEnergyData(1.5);
        QCOMPARE(meter.value(), 1.5);
        QVERIFY(meter.lastUpdate().hasEverBeenUpdated());

        EnergyDeviceCache cache;
        // cache() must return the same pointer that setCache was given.
        meter.setCache(&cache);
        QCOMPARE(meter.cache(), &cache);
    }

    void annualCacheClears()
    {
        // clear() must reset both months to invalid dates, empty the totals and bring
        // pendingRequests back to 0.
        EnergyAnnualCache year;
        year.firstMonth = QDate(2025, 2, 1);
        year.lastMonth = QDate(2026, 1, 1);
        year.monthlyTotals.insert(1, 12.5);
        year.pendingRequests = 3;
        year.clear();
        QVERIFY(!year.firstMonth.isValid());
        QVERIFY(!year.lastMonth.isValid());
        QVERIFY(year.monthlyTotals.isEmpty());
        QCOMPARE(year.pendingRequests, 0);

        EnergyMonthlyCachePerTimePeriod period;
        QVERIFY(!period.haveValuesBeenSet());
        // An average of 0.0 still counts as set, so "set" is tracked apart from the value.
        period.setAverage(0.0);
        QVERIFY(period.hasAverageBeenSet());
    }

    void loadCounters()
    {
        // Counter times start invalid. CounterData takes the reset time first and then the value.
        LoadDevice load(LoadDeviceProperties(1, Type::TypeLoadAdvanced, ADDRESS, false, {}), 0);
        QVERIFY(!load.counter1Data().time.isValid());
        const QDateTime reset(QDate(2026, 1, 1), QTime(0, 0));
        load.setCounter2Data(LoadDevice::CounterData(reset, 42.0));
        QCOMPARE(load.counter2Data().value, 42.0);
        QCOMPARE(load.counter2Data().time, reset);
    }

    // The clock keeps running from the last report without new frames.
    void gatewayClock()
    {
        // Worked example: uptime 100 reported at noon reads 105 five seconds later, and 23:59:50
        // becomes 23:59:55. After 24 h 20 s, the date moves one day to 10 March while the time
        // wraps to 00:00:10.
        WebServerDevice gateway(WebServerDeviceProperties(1, DeviceNetworkAddress(), true, {}), 0);
        const QDateTime reported(QDate(2026, 3, 10), QTime(12, 0));
        // Before any report, uptime reads -1 and the date and time are invalid.
        QCOMPARE(gateway.uptimeSecs(reported), -1);
        QVERIFY(!gateway.date(reported).isValid());
        QVERIFY(!gateway.time(reported).isValid());

        gateway.setUptimeSecs(100, reported);
        gateway.setDate(QDate(2026, 3, 9), reported);
        gateway.setTime(QTime(23, 59, 50), reported);
        const QDateTime later = reported.addSecs(5);
        QCOMPARE(gateway.uptimeSecs(later), 105);
        QCOMPARE(gateway.time(later), QTime(23, 59, 55));
        QCOMPARE(gateway.date(later), QDate(2026, 3, 9));

        const QDateTime nextDay = reported.addSecs(24 * 3600 + 20);
        QCOMPARE(gateway.date(nextDay), QDate(2026, 3, 10));
        QCOMPARE(gateway.time(nextDay), QTime(0, 0, 10));
        // A local clock set back never runs the gateway's clock backwards.
        QCOMPARE(gateway.uptimeSecs(reported.addSecs(-60)), 100);

        // The one-argument setter and the getters without arguments use the current clock, so only
        // a lower bound can be checked.
        gateway.setUptimeSecs(7);
        QVERIFY(gateway.uptimeSecs() >= 7);
        QVERIFY(gateway.dateTime().isValid());
    }

    void thermoregulationValues_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("valueChange");
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("precision");
        // Only the advanced AC has a maximum of 30 and a precision of 1. The other rows keep 50
        // and -1, and the external probe supports neither a value nor a change, yet can still
        // refresh.
        QTest::newRow("AC basic") << 4001 << false << false << false << 50.0 << -1.0;
        QTest::newRow("AC advanced") << 4003 << true << true << true << 30.0 << 1.0;
        QTest::newRow("zone 99") << 8003 << true << true << true << 50.0 << -1.0;
        QTest::newRow("zone 4") << 8004 << true << false << true << 50.0 << -1.0;
        QTest::newRow("external probe") << 8001 << false << false << true << 50.0 << -1.0;
    }

    void thermoregulationValues()
    {
        QFETCH(int, type);
        QFETCH(bool, value);
        QFETCH(bool, valueChange);
        QFETCH(bool, refresh);
        QFETCH(double, max);
        QFETCH(double, precision);
        ThermoregulationDevice device(
            ThermoregulationDeviceProperties(1, Type(type), ADDRESS, QString()), 1);
        QCOMPARE(device.supportsValue(), value);
        QCOMPARE(device.supportsValueChange(), valueChange);
        QCOMPARE(device.supportsRefresh(), refresh);
        QCOMPARE(device.maxValue(), max);
        QCOMPARE(device.valuePrecision(), precision);
        // The setpoint becomes value() for every row, even where supportsValue() is false.
        device.setSetpointTemperature(21.5);
        QCOMPARE(device.value(), 21.5);
    }

    void commandOrder()
    {
        QScopedPointer<ThermoregulationDeviceProperties> properties(airConditioner());
        ThermoregulationDevice device(*properties, 0);
        // The default order puts the off command (-1) first, followed by the commands in the order
        // they were added.
        QCOMPARE(device.orderedCommands(), (QList<int>{-1, 3, 5}));
        // setCommandsOrder puts the listed ids first and appends the remaining ones in default
        // order: {5} gives 5, -1, 3. The unknown id 9 is dropped, and the duplicate in {3, 3} is
        // kept as given.
        device.setCommandsOrder({5});
        QCOMPARE(device.orderedCommands(), (QList<int>{5, -1, 3}));
        device.setCommandsOrder({3, 9, 5});
        QCOMPARE(device.orderedCommands(), (QList<int>{3, 5, -1}));
        device.setCommandsOrder({3, 3});
        QCOMPARE(device.orderedCommands(), (QList<int>{3, 3, -1, 5}));
    }

    void commandTextsAndNames()
    {
        QScopedPointer<ThermoregulationDeviceProperties> properties(airConditioner());
        ThermoregulationDevice device(*properties, 0);
        QVERIFY(device.hasCommandWithId(-1));
        QVERIFY(device.hasCommandWithId(5));
        QVERIFY(!device.hasCommandWithId(4));
        QCOMPARE(device.getCommandAddress(5).areaId(), 15);
        // The off command uses the device's own address (area 1). An unknown id such as 4 gives an
        // empty address.
        QCOMPARE(device.getCommandAddress(-1).areaId(), 1);
        QVERIFY(device.getCommandAddress(4).isEmpty());

        QCOMPARE(device.getCommandText(-1), QStringLiteral("Off Command"));
        // getName joins the device name and command text, as in "Hall - Fan". The off command and
        // unknown ids give the device name alone.
        QCOMPARE(device.getName(-1), QStringLiteral("Hall"));
        QCOMPARE(device.getName(3), QStringLiteral("Hall - Fan"));
        QCOMPARE(device.getName(4), QStringLiteral("Hall"));

        // A custom text replaces the whole name. Setting an empty text removes it, so the default
        // "Fan" comes back.
        device.setCommandText(3, QStringLiteral("Breeze"));
        QVERIFY(device.isCustomCommandText(3));
        QCOMPARE(device.getCommandText(3), QStringLiteral("Breeze"));
        QCOMPARE(device.getName(3), QStringLiteral("Breeze"));
        device.setCommandText(3, QString());
        QVERIFY(!device.isCustomCommandText(3));
        QCOMPARE(device.getCommandText(3), QStringLiteral("Fan"));
        QCOMPARE(device.getCommandText(4), QString());
    }

    void hiddenOffCommand()
    {
        QScopedPointer<ThermoregulationDeviceProperties> properties(airConditioner());
        // When the off command is hidden, its id (8 here) disappears from lookups and from the
        // order. getName(8) then falls back to the device name.
        properties->setShowOffCommand(false);
        properties->offCommand().setId(8);
        ThermoregulationDevice device(*properties, 0);
        QVERIFY(!device.hasCommandWithId(8));
        QCOMPARE(device.orderedCommands(), (QList<int>{3, 5}));
        QCOMPARE(device.getName(8), QStringLiteral("Hall"));
    }

    // The device holds its own copy of the commands: it outlives changes to the original.
    void deviceSurvivesRemovedCommands()
    {
        QScopedPointer<ThermoregulationDeviceProperties> properties(airConditioner());
        ThermoregulationDevice device(*properties, 0);
        // The device was built before the command was removed and before the properties were
        // destroyed, yet it still returns "Fan" for command 3.
        properties->removeCommand(3);
        properties.reset();
        QCOMPARE(device.getCommandText(3), QStringLiteral("Fan"));
        // A basic air conditioner must support the off mode but not speed control.
        QVERIFY(device.supportsAirConditionerMode(DeviceEnums::AirConditionerModeOff));
        QVERIFY(!device.supportsAirConditionerSpeed());
    }
};

// This runs the slots without a GUI application. The .moc include supplies the meta-object code
// for the QObject class declared here.
QTEST_GUILESS_MAIN(tst_Devices)
#include "tst_devices.moc"
