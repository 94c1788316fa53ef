// SPDX-License-Identifier: BSD-3-Clause
#include <Devices/ActuatorDeviceProperties.h>
#include <Devices/AmplifierDeviceProperties.h>
#include <Devices/ScenarioDeviceProperties.h>
#include <Devices/SensorDeviceProperties.h>
#include <Devices/ShutterDeviceProperties.h>
#include <Devices/SoundSourceDeviceProperties.h>
#include <Devices/StringConsts.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <Devices/WebServerDeviceProperties.h>

#include "Devices/ChangeCounter.h"

#include <QSharedPointer>
#include <QTest>

using namespace Velmar::Devices;
using Type = BaseDeviceProperties::DeviceType;
using Velmar::Utilities::Devices::DeviceEnums;

// Both address types are registered as metatypes so they can serve as QTest data columns and be
// read with QFETCH.
Q_DECLARE_METATYPE(DeviceAddress)
Q_DECLARE_METATYPE(DeviceNetworkAddress)

namespace {

// The shared fixture has a nonzero area and point. The "actuator at 0/0" row shows that an
// all-default address is rejected as invalid.
const DeviceAddress ADDRESS(1, 2, 3, 1, 0, {});

// Builds a properties object of the named class with the given type.
QSharedPointer<BaseDeviceProperties> make(const QString& kind, int type,
                                          const DeviceAddress& address = ADDRESS)
{
    // Any int becomes a DeviceType here, including values no class accepts, so the fallback rows
    // can pass refused types to the constructors.
    const Type t = Type(type);
    const QString text = QStringLiteral("device");
    if (kind == QLatin1String("base"))
        return QSharedPointer<BaseDeviceProperties>::create(1, t, address, text);
    if (kind == QLatin1String("actuator"))
        return QSharedPointer<ActuatorDeviceProperties>::create(1, t, address, text);
    if (kind == QLatin1String("scenario"))
        return QSharedPointer<ScenarioDeviceProperties>::create(1, t, address, text);
    if (kind == QLatin1String("sensor"))
        return QSharedPointer<SensorDeviceProperties>::create(1, t, address, text);
    if (kind == QLatin1String("shutter"))
        return QSharedPointer<ShutterDeviceProperties>::create(1, t, address, text);
    if (kind == QLatin1String("thermo"))
        return QSharedPointer<ThermoregulationDeviceProperties>::create(1, t, address, text);
    if (kind == QLatin1String("source"))
        return QSharedPointer<SoundSourceDeviceProperties>::create(1, t, address, text);
    // Any kind not listed above returns a null pointer, and the callers dereference the result
    // without checking. Data rows must therefore use only the kinds handled here.
    return {};
}

} // namespace

class tst_DeviceProperties : public QObject
{
    Q_OBJECT

private slots:
    // Each class replaces a type it does not accept with one of its own. An actuator given 3001
    // ends as 2003, a shutter given 2003 or 3014 ends as 3001, a scenario given 0 ends as 1002 and
    // a sensor given 2001 ends as 20001. The addressType column holds the expected addressType()
    // as an int.
    void typeFallback_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("addressType");
        // The base class keeps whatever type it is given and reports address type 0.
        QTest::newRow("base keeps any type") << "base" << 2001 << 2001 << 0;
        QTest::newRow("actuator dimmer") << "actuator" << 2002 << 2002 << 1;
        QTest::newRow("actuator given a shutter type") << "actuator" << 3001 << 2003 << 1;
        QTest::newRow("scenario plus") << "scenario" << 1003 << 1003 << 3;
        QTest::newRow("scenario") << "scenario" << 1002 << 1002 << 2;
        QTest::newRow("scheduled scenario") << "scenario" << 9002 << 9002 << 0;
        QTest::newRow("scenario given none") << "scenario" << 0 << 1002 << 2;
        QTest::newRow("sensor") << "sensor" << 21002 << 21002 << 6;
        QTest::newRow("sensor given lighting") << "sensor" << 2001 << 20001 << 6;
        // A shutter keeps 2004 but refuses 3014 (row "shutter given shutter group"), so acceptance
        // does not follow the type's numeric range.
        QTest::newRow("shutter keeps on/off group") << "shutter" << 2004 << 2004 << 1;
        QTest::newRow("shutter open/close") << "shutter" << 3002 << 3002 << 1;
        QTest::newRow("shutter given on/off") << "shutter" << 2003 << 3001 << 1;
        QTest::newRow("shutter given shutter group") << "shutter" << 3014 << 3001 << 1;
        QTest::newRow("AC basic") << "thermo" << 4001 << 4001 << 11;
        QTest::newRow("AC advanced") << "thermo" << 4003 << 4003 << 12;
        QTest::newRow("external probe") << "thermo" << 8001 << 8001 << 7;
        QTest::newRow("not controlled probe") << "thermo" << 8002 << 8002 << 9;
        QTest::newRow("zone 4") << "thermo" << 8004 << 8004 << 8;
        QTest::newRow("thermo given energy") << "thermo" << 7051 << 8003 << 8;
        QTest::newRow("multimedia") << "source" << 23004 << 23004 << 13;
        QTest::newRow("source given amplifier") << "source" << 23003 << 23001 << 13;
    }

    // The cid check shows that cid() keeps the requested value even after a fallback. The actuator
    // row given 3001 keeps cid 3001 while deviceType() reads 2003.
    void typeFallback()
    {
        QFETCH(QString, kind);
        QFETCH(int, given);
        QFETCH(int, expected);
        QFETCH(int, addressType);
        const auto properties = make(kind, given);
        QCOMPARE(int(properties->deviceType()), expected);
        QCOMPARE(int(properties->addressType()), addressType);
        // The cid keeps the type asked for.
        QCOMPARE(properties->cid(), given);
    }

    // A refused type (TypeUpDown for an actuator) leaves the type unchanged and sends no report.
    // Setting the current type again also sends none. Only the real change to TypeDimmer100
    // reports, which brings the count to 1.
    void refusedTypeIsIgnoredSilently()
    {
        ActuatorDeviceProperties actuator(1, Type::TypeOnOff, ADDRESS, QString());
        ChangeCounter counter;
        actuator.setObserver(&counter);
        actuator.setDeviceType(Type::TypeUpDown);
        actuator.setDeviceType(Type::TypeOnOff);
        QCOMPARE(actuator.deviceType(), Type::TypeOnOff);
        QCOMPARE(counter.count(), 0);
        actuator.setDeviceType(Type::TypeDimmer100);
        QCOMPARE(actuator.deviceType(), Type::TypeDimmer100);
        QCOMPARE(counter.count(), 1);

        // The amplifier constructor takes no type. setDeviceType(TypeRadio) is ignored, so the
        // type stays TypeAmplifier.
        AmplifierDeviceProperties amplifier(1, ADDRESS, QString());
        amplifier.setDeviceType(Type::TypeRadio);
        QCOMPARE(amplifier.deviceType(), Type::TypeAmplifier);
    }

    // The first three setters pass values equal to the current ones (description "a", an empty
    // name, cid 0), so none of them reports. The next three each change a value and report once,
    // for a count of 3.
    void settersReportOnlyChanges()
    {
        BaseDeviceProperties properties(-1, Type::TypeNone, ADDRESS, QStringLiteral("a"));
        ChangeCounter counter;
        properties.setObserver(&counter);
        properties.setDescription(QStringLiteral("a"));
        properties.setName(QString());
        properties.setCid(0);
        QCOMPARE(counter.count(), 0);
        properties.setDescription(QStringLiteral("b"));
        properties.setName(QStringLiteral("n"));
        properties.setCid(7);
        QCOMPARE(counter.count(), 3);
        // An address is always reported, also when it is the same.
        properties.setAddress(ADDRESS);
        QCOMPARE(counter.count(), 4);
        // Each report records the properties object as its source, and all four reports here are
        // of ChangeTypeProperty.
        QCOMPARE(counter.reports.last().source, &properties);
        QCOMPARE(counter.count(ChangeTypeProperty), 4);
    }

    // The id starts at -1. The first setItemId succeeds and returns true; the second returns false
    // and keeps 5. Neither call reports a change.
    void idIsGivenOnce()
    {
        BaseDeviceProperties properties(-1, Type::TypeNone, ADDRESS, QString());
        ChangeCounter counter;
        properties.setObserver(&counter);
        QVERIFY(properties.setItemId(5));
        QVERIFY(!properties.setItemId(6));
        QCOMPARE(properties.id(), 5);
        QCOMPARE(counter.count(), 0);
    }

    // Validity depends on the class and type. An actuator needs a non-default address, and
    // thermoregulation types differ in whether they need the interface. A scenario plus needs a
    // level, and a scheduled scenario needs its button items, so ADDRESS alone does not make
    // either valid.
    void validAddress_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<DeviceAddress>("address");
        QTest::addColumn<bool>("valid");
        // This address has a nonzero area and point, with -1 in the field that the "AC advanced
        // with interface" row replaces through cloneWithInterface(1).
        const DeviceAddress noInterface(1, 2, -1, 0, 0, {});
        QTest::newRow("actuator") << "actuator" << 2001 << ADDRESS << true;
        QTest::newRow("actuator at 0/0")
            << "actuator" << 2001 << DeviceAddress(0, 0, 3, 1, 0, {}) << false;
        QTest::newRow("zone without interface") << "thermo" << 8003 << noInterface << true;
        QTest::newRow("not controlled without interface")
            << "thermo" << 8002 << noInterface << false;
        QTest::newRow("AC advanced without interface") << "thermo" << 4003 << noInterface << false;
        QTest::newRow("AC advanced with interface")
            << "thermo" << 4003 << noInterface.cloneWithInterface(1) << true;
        QTest::newRow("scenario plus without level") << "scenario" << 1003 << ADDRESS << false;
        QTest::newRow("scheduled without buttons") << "scenario" << 9002 << ADDRESS << false;
    }

    void validAddress()
    {
        QFETCH(QString, kind);
        QFETCH(int, type);
        QFETCH(DeviceAddress, address);
        QFETCH(bool, valid);
        QCOMPARE(make(kind, type, address)->hasValidAddress(), valid);
    }

    // A scenario plus becomes valid from its level alone, even with an empty DeviceAddress().
    void scenarioAddressComesFromLevelAndButtons()
    {
        ScenarioDeviceProperties plus(1, Type::TypeScenarioPlus, DeviceAddress(), QString());
        plus.setLevel(5);
        QVERIFY(plus.hasValidAddress());

        ScenarioDeviceProperties scheduled(1, Type::TypeScheduledScenario, DeviceAddress(),
                                           QString());
        ChangeCounter counter;
        scheduled.setObserver(&counter);
        const ScheduledScenarioItem absent;
        // A default item reports the same 0/0 address that an actuator treats as invalid. Three
        // absent items therefore do not make the scenario valid; the CenPlus stop item built on
        // ADDRESS does.
        QCOMPARE(absent.address(), DeviceAddress(0, 0, 3, 1, 0, {}));
        const ScheduledScenarioItem stop(true, ScheduledScenarioItem::CenPlus, 3, ADDRESS);
        scheduled.setItems(absent, absent, absent, stop);
        QVERIFY(scheduled.hasValidAddress());
        QCOMPARE(scheduled.stopItem(), stop);
        // setItems stores all four items but reports only one change.
        QCOMPARE(counter.count(), 1);
    }

    // A fixed address needs a parseable ip other than the default, so "gateway" fails. A DHCP
    // address needs a nonzero first argument (uc): 12 passes and 0 fails.
    void webServerAddress_data()
    {
        QTest::addColumn<DeviceNetworkAddress>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("fixed") << DeviceNetworkAddress(QStringLiteral("10.0.0.2"), QString(), 1)
                               << true;
        QTest::newRow("fixed, default ip") << DeviceNetworkAddress() << false;
        QTest::newRow("fixed, not an ip")
            << DeviceNetworkAddress(QStringLiteral("gateway"), QString(), 1) << false;
        QTest::newRow("DHCP with a code") << DeviceNetworkAddress(12, 150, QString()) << true;
        QTest::newRow("DHCP without a code") << DeviceNetworkAddress(0, 150, QString()) << false;
    }

    void webServerAddress()
    {
        QFETCH(DeviceNetworkAddress, address);
        QFETCH(bool, valid);
        // The web server's type is always TypeWebServer, and its DeviceAddress stays empty.
        // Validity therefore comes only from the network address.
        WebServerDeviceProperties server(1, address, true, QString());
        QCOMPARE(server.hasValidAddress(), valid);
        QCOMPARE(server.deviceType(), Type::TypeWebServer);
        QVERIFY(server.address().isEmpty());
    }

    void webServerSetters()
    {
        WebServerDeviceProperties server(1, DeviceNetworkAddress(), false, QString());
        ChangeCounter counter;
        server.setObserver(&counter);
        // setNetAddress reports even when given an address equal to the current one, so the count
        // becomes 1.
        server.setNetAddress(DeviceNetworkAddress());
        QCOMPARE(counter.count(), 1);
        // Setting the viewer flag to its constructor value, Monochannel, and the out-of-range
        // SoundSystemType(7) all add no report. The count stays 1 until Multichannel is set.
        server.setViewerEnabled(false);
        server.setSoundSystemType(Monochannel);
        server.setSoundSystemType(SoundSystemType(7));
        QCOMPARE(counter.count(), 1);
        server.setSoundSystemType(Multichannel);
        QCOMPARE(server.soundSystemType(), Multichannel);
        QCOMPARE(counter.count(), 2);
    }

    // deviceGroup maps each type to a group number. An unknown type such as 5000 gives 0, the same
    // as "none".
    void groups_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("group");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("dimmer 10 group") << 2006 << 1;
        QTest::newRow("shutter group") << 3015 << 2;
        QTest::newRow("scheduled scenario") << 9002 << 3;
        QTest::newRow("AC basic") << 4001 << 4;
        QTest::newRow("zone 4") << 8004 << 4;
        QTest::newRow("movement sensor") << 21001 << 5;
        QTest::newRow("web server") << 22001 << 6;
        QTest::newRow("aux") << 23002 << 7;
        QTest::newRow("amplifier") << 23003 << 8;
        QTest::newRow("hot water") << 7081 << 9;
        QTest::newRow("load basic") << 18001 << 10;
        QTest::newRow("unknown") << 5000 << 0;
    }

    void groups()
    {
        QFETCH(int, type);
        QFETCH(int, group);
        QCOMPARE(int(BaseDeviceProperties::deviceGroup(Type(type))), group);
    }

    // Types without their own text (on/off group, amplifier, 42) return "None". Out-of-range
    // groups, units and currencies, including currency -1, return an empty string, while energy
    // type 2 returns "Unknown".
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("scenario plus")
            << StringConsts::getDeviceTypeString(Type(1003)) << "Scenario PLUS";
        QTest::newRow("on/off group") << StringConsts::getDeviceTypeString(Type(2004)) << "None";
        QTest::newRow("amplifier") << StringConsts::getDeviceTypeString(Type(23003)) << "None";
        QTest::newRow("unknown type") << StringConsts::getDeviceTypeString(Type(42)) << "None";
        QTest::newRow("zone 99") << StringConsts::getDeviceTypeString(Type(8003))
                                 << "Zone - Cent. 99";
        QTest::newRow("amplifiers")
            << StringConsts::getSystemNameString(BaseDeviceProperties::GroupAmplifiers) << "Sound";
        QTest::newRow("no system")
            << StringConsts::getSystemNameString(BaseDeviceProperties::GroupNone) << "";
        QTest::newRow("system 11")
            << StringConsts::getSystemNameString(BaseDeviceProperties::DeviceGroup(11)) << "";
        QTest::newRow("hot water family")
            << StringConsts::getEnergyFamilyString(Type(7081)) << "DHW";
        QTest::newRow("no family") << StringConsts::getEnergyFamilyString(Type(2001)) << "";
        QTest::newRow("cubic feet")
            << StringConsts::getMeasurementUnitString(DeviceEnums::MeasurementUnitFT3)
            << QString::fromUtf8("ft\u00b3");
        QTest::newRow("unit 9") << StringConsts::getMeasurementUnitString(
            DeviceEnums::MeasurementUnit(9))
                                << "";
        QTest::newRow("IRN") << StringConsts::getCurrencyString(DeviceEnums::Currency(8)) << "IRN";
        QTest::newRow("currency 15")
            << StringConsts::getCurrencyString(DeviceEnums::Currency(15)) << "";
        QTest::newRow("currency -1")
            << StringConsts::getCurrencyString(DeviceEnums::Currency(-1)) << "";
        QTest::newRow("production")
            << StringConsts::getEnergyTypeString(DeviceEnums::EnergyDeviceType(1)) << "Production";
        QTest::newRow("energy type 2")
            << StringConsts::getEnergyTypeString(DeviceEnums::EnergyDeviceType(2)) << "Unknown";
    }

    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }
};

// This runs the slots without a GUI application. The .moc include supplies the meta-object code
// for this file's QObject class.
QTEST_GUILESS_MAIN(tst_DeviceProperties)
#include "tst_deviceproperties.moc"
