// SPDX-License-Identifier: BSD-3-Clause
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/LoadDeviceProperties.h>

#include "Devices/ChangeCounter.h"

#include <QTest>

#include <limits>

using namespace Velmar::Devices;
using Type = BaseDeviceProperties::DeviceType;
using Unit = Velmar::Utilities::Devices::DeviceEnums::MeasurementUnit;
using Velmar::Utilities::Devices::DeviceEnums;

namespace {
// Every device built here uses this one address; addressRules builds its own addresses to check
// which ones pass.
const DeviceAddress ADDRESS(51, -1, -1, -1, 0, {});
}

// Energy meters and load actuators: unit coupling, tariffs and the central unit.
class tst_EnergyProperties : public QObject
{
    Q_OBJECT

private slots:
    void unitFollowsTheMeterType()
    {
        // The constructor keeps kilowatts for a water meter, as the next check shows, although
        // allowedUnits finds that unit invalid for water; only the setters below correct the unit.
        EnergyDeviceProperties meter(1, Type::TypeWater, DeviceEnums::MeasurementUnitKW, ADDRESS,
                                     QString());
        QCOMPARE(meter.measurementUnit(), DeviceEnums::MeasurementUnitKW);
        // The observer is attached after construction, so only the setter calls below are counted.
        ChangeCounter counter;
        meter.setObserver(&counter);

        // Kilowatts is not allowed for water, so the setter stores cubic metres in its place; that
        // counts as a change because the stored kilowatts differed.
        meter.setMeasurementUnit(DeviceEnums::MeasurementUnitKW);
        QCOMPARE(meter.measurementUnit(), DeviceEnums::MeasurementUnitM3);
        meter.setMeasurementUnit(DeviceEnums::MeasurementUnitHL);
        QCOMPARE(meter.measurementUnit(), DeviceEnums::MeasurementUnitHL);
        // Two reports: the substituted cubic metres and the accepted hectolitres.
        QCOMPARE(counter.count(), 2);

        // Hectolitres remain valid for hot water, so the unit is left alone; each type change
        // below keeps the unit when the new type allows it and otherwise replaces it.
        meter.setDeviceType(Type::TypeDomesticHotWater);
        QCOMPARE(meter.measurementUnit(), DeviceEnums::MeasurementUnitHL);
        meter.setDeviceType(Type::TypeGas);
        QCOMPARE(meter.measurementUnit(), DeviceEnums::MeasurementUnitM3);
        meter.setDeviceType(Type::TypeElectricity);
        QCOMPARE(meter.measurementUnit(), DeviceEnums::MeasurementUnitKW);
        meter.setDeviceType(Type::TypeHeatingCooling);
        QCOMPARE(meter.measurementUnit(), DeviceEnums::MeasurementUnitKW);
        // Hot water, gas (type and unit), electricity (type and unit), heating.
        QCOMPARE(counter.count(), 8);

        // A type an energy meter cannot take changes neither the type nor the unit.
        meter.setDeviceType(Type::TypeDimmer100);
        QCOMPARE(meter.deviceType(), Type::TypeHeatingCooling);
        QCOMPARE(counter.count(), 8);
    }

    // Rows give the new type first and the old type second, matching the argument order of
    // deviceTypeChangeMandatesUnitChange; the unit column holds the unit held before the change,
    // as a raw enum value.
    void unitChangeRule_data()
    {
        QTest::addColumn<int>("newType");
        QTest::addColumn<int>("oldType");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("mandated");
        // With the same type on both sides no unit change is mandated.
        QTest::newRow("same type") << 7061 << 7061 << 0 << false;
        QTest::newRow("water to hot water") << 7081 << 7061 << 4 << false;
        QTest::newRow("electricity to heating") << 7091 << 7051 << 1 << false;
        // The two water-to-gas rows differ only in the unit, so the answer depends on the current
        // unit and not on the pair of types alone.
        QTest::newRow("water to gas, litres") << 7071 << 7061 << 2 << true;
        QTest::newRow("water to gas, cubic metres") << 7071 << 7061 << 1 << false;
        QTest::newRow("gas to electricity") << 7051 << 7071 << 1 << true;
    }

    void unitChangeRule()
    {
        QFETCH(int, newType);
        QFETCH(int, oldType);
        QFETCH(int, unit);
        QFETCH(bool, mandated);
        // Static check: it needs no meter, only the two types and the current unit.
        QCOMPARE(EnergyDeviceProperties::deviceTypeChangeMandatesUnitChange(
                     Type(newType), Type(oldType), Unit(unit)),
                 mandated);
    }

    void allowedUnits()
    {
        // Gas allows exactly one unit while water allows eight; a type that is not a meter gets an
        // empty list rather than an error.
        QCOMPARE(EnergyDeviceProperties::allowedUnitsForDeviceType(Type::TypeGas),
                 QList<Unit>{DeviceEnums::MeasurementUnitM3});
        QCOMPARE(EnergyDeviceProperties::allowedUnitsForDeviceType(Type::TypeWater).size(), 8);
        QVERIFY(EnergyDeviceProperties::allowedUnitsForDeviceType(Type::TypeOnOff).isEmpty());
        QVERIFY(!EnergyDeviceProperties::isUnitValidForDeviceType(Type::TypeWater,
                                                                  DeviceEnums::MeasurementUnitKW));
        QVERIFY(EnergyDeviceProperties::isValidDeviceType(Type::TypeHeatingCooling));
        QVERIFY(!EnergyDeviceProperties::isValidDeviceType(Type::TypeLoadBasic));
    }

    void energyType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("energyType");
        // Water and hot water share energy type 4; each other listed meter type has its own value.
        QTest::newRow("electricity") << 7051 << 1;
        QTest::newRow("gas") << 7071 << 2;
        QTest::newRow("heating") << 7091 << 3;
        QTest::newRow("water") << 7061 << 4;
        QTest::newRow("hot water") << 7081 << 4;
        // A type no meter takes is still stored by the constructor, as the first check in
        // energyType shows, and then gives energy type 0.
        QTest::newRow("stored unchecked") << 2001 << 0;
    }

    void energyType()
    {
        QFETCH(int, type);
        QFETCH(int, energyType);
        // The unit is kilowatts for every row; the stored type is read back before its energy type
        // is checked.
        EnergyDeviceProperties meter(1, Type(type), DeviceEnums::MeasurementUnitKW, ADDRESS,
                                     QString());
        QCOMPARE(int(meter.deviceType()), type);
        QCOMPARE(meter.energyType(), energyType);
    }

    void tariffs_data()
    {
        QTest::addColumn<double>("tariff");
        QTest::addColumn<double>("stored");
        // Rows expecting 0.25 are refused or treated as unchanged: negative, NaN and infinite
        // tariffs are rejected, and 0.2500005 lies within the tolerance of the stored 0.25.
        QTest::newRow("negative") << -1.0 << 0.25;
        QTest::newRow("within tolerance") << 0.2500005 << 0.25;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.25;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0.25;
        // Zero is a valid tariff and is stored.
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("new value") << 0.31 << 0.31;
    }

    // Energy meters and load actuators share the tariff and currency rules.
    void tariffs()
    {
        QFETCH(double, tariff);
        QFETCH(double, stored);
        EnergyDeviceProperties meter(1, Type::TypeElectricity, DeviceEnums::MeasurementUnitKW,
                                     ADDRESS, QString());
        LoadDeviceProperties load(2, Type::TypeLoadAdvanced, ADDRESS, false, QString());
        // The baseline is set before the observers are attached, so it is not counted.
        meter.setTariff(0.25);
        load.setTariff(0.25);
        ChangeCounter counter;
        meter.setObserver(&counter);
        load.setObserver(&counter);
        meter.setTariff(tariff);
        load.setTariff(tariff);
        QCOMPARE(meter.tariff(), stored);
        QCOMPARE(load.tariff(), stored);
        // Each object reports once when its tariff changes: 2 for zero and 0.31, none for the rows
        // that leave 0.25.
        QCOMPARE(counter.count(), stored == 0.25 ? 0 : 2);
    }

    void currencyAndKind()
    {
        EnergyDeviceProperties meter(1, Type::TypeElectricity, DeviceEnums::MeasurementUnitKW,
                                     ADDRESS, QString());
        LoadDeviceProperties load(2, Type::TypeLoadAdvanced, ADDRESS, false, QString());
        ChangeCounter counter;
        meter.setObserver(&counter);
        load.setObserver(&counter);
        // Currency 15, currency -1 and energy device type 2 are all ignored without a report, as
        // the check that follows shows.
        meter.setCurrency(DeviceEnums::Currency(15));
        load.setCurrency(DeviceEnums::Currency(-1));
        meter.setEnergyDeviceType(DeviceEnums::EnergyDeviceType(2));
        QCOMPARE(counter.count(), 0);
        // Five reports follow: two currencies, the production type and two economic-evaluation
        // flags, each differing from the value before.
        meter.setCurrency(DeviceEnums::CurrencyCHF);
        load.setCurrency(DeviceEnums::CurrencyCHF);
        meter.setEnergyDeviceType(DeviceEnums::EnergyDeviceTypeProduction);
        meter.setIsEconomicEvaluationEnabled(true);
        load.setIsEconomicEvaluationEnabled(true);
        QCOMPARE(counter.count(), 5);
        QCOMPARE(load.currency(), DeviceEnums::CurrencyCHF);
    }

    void addressRules()
    {
        EnergyDeviceProperties meter(1, Type::TypeElectricity, DeviceEnums::MeasurementUnitKW,
                                     DeviceAddress(0, 5, 3, 1, 0, {}), QString());
        QVERIFY(!meter.hasValidAddress());
        EnergyDeviceProperties other(1, Type::TypeElectricity, DeviceEnums::MeasurementUnitKW,
                                     DeviceAddress(), QString());
        QVERIFY(other.hasValidAddress());
        LoadDeviceProperties load(2, Type::TypeLoadBasic, DeviceAddress(), true, QString());
        QVERIFY(load.hasValidAddress());
    }

    void centralUnit()
    {
        LoadDeviceProperties load(1, Type::TypeLoadBasic, ADDRESS, true, QString());
        ChangeCounter counter;
        load.setObserver(&counter);
        // Setting true right after construction sends no report, so the flag already holds that
        // value.
        load.setHasCentralUnit(true);
        QCOMPARE(counter.count(), 0);
        // Losing the central unit forces the advanced load type, and while the flag is false a
        // basic type is refused.
        load.setHasCentralUnit(false);
        QCOMPARE(load.deviceType(), Type::TypeLoadAdvanced);
        load.setDeviceType(Type::TypeLoadBasic);
        QCOMPARE(load.deviceType(), Type::TypeLoadAdvanced);
        // Restoring the flag does not restore the basic type; that takes a later setDeviceType,
        // which is accepted now that the central unit is back.
        load.setHasCentralUnit(true);
        QCOMPARE(load.deviceType(), Type::TypeLoadAdvanced);
        // Type and flag, then the flag alone.
        QCOMPARE(counter.count(), 3);
        load.setDeviceType(Type::TypeLoadBasic);
        QCOMPARE(load.deviceType(), Type::TypeLoadBasic);
    }
};

// Generates a main that runs the tests under QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_EnergyProperties)
#include "tst_energyproperties.moc"
