// SPDX-License-Identifier: BSD-3-Clause
#include <Devices/AddressVerification/AddressVerifier.h>
#include <Devices/AddressVerification/BaseAddressVerifier.h>
#include <Devices/AddressVerification/MoveLightSensorAddressVerifier.h>

#include <QTest>

#include <limits>

using namespace Velmar::Devices;
using namespace Velmar::Devices::AddressVerification;

// Registered so that the data columns can carry addresses and address kinds.
Q_DECLARE_METATYPE(DeviceAddress)
Q_DECLARE_METATYPE(AddressType)

namespace {

// Short names for the special area values, used both in addresses and, for amplifiers, in the
// expected area lists.
const int GR = DeviceAddress::ADDRESS_GR;
const int GEN = DeviceAddress::ADDRESS_GEN;
const int AMB = DeviceAddress::ADDRESS_AMB;

DeviceAddress address(int area, int point, int level, int interface)
{
    return DeviceAddress(area, point, level, interface, 0, {});
}

// A readable form, so that a failed comparison shows both addresses.
QString text(const DeviceAddress& a)
{
    // Every part, pul and groups included, goes into the text, so a correction that drops pul or
    // groups fails the comparison as well as one that changes an id.
    QStringList groups;
    for (int group : a.groups())
        groups << QString::number(group);
    return QStringLiteral("A%1 P%2 L%3 I%4 pul%5 [%6]")
        .arg(a.areaId())
        .arg(a.pointId())
        .arg(a.level())
        .arg(a.interface())
        .arg(a.pul())
        .arg(groups.join(QLatin1Char(',')));
}

QList<int> range(int from, int to)
{
    // Inclusive range built by the function under test, which numericValues checks on its own; the
    // expected lists below depend on it.
    return BaseAddressVerifier::generateNumericValuesList(from, to);
}

} // namespace

class tst_AddressVerifier : public QObject
{
    Q_OBJECT

private slots:
    void validate_data()
    {
        QTest::addColumn<AddressType>("type");
        QTest::addColumn<DeviceAddress>("given");
        QTest::addColumn<DeviceAddress>("expected");

        // Actuators: the points depend on the given area, the levels on the corrected one.
        QTest::newRow("actuator valid")
            << AddressTypeActuator << address(3, 15, 4, 15) << address(3, 15, 4, 15);
        // Area 12 is outside 0..10 and the room, general and group values, so it becomes 0, the
        // first allowed area; the point 3 is kept.
        QTest::newRow("actuator area 12")
            << AddressTypeActuator << address(12, 3, 3, 1) << address(0, 3, 3, 1);
        // Levels are checked against the corrected area 0, whose allowed levels are 3 and 4, so
        // level 0 becomes 3.
        QTest::newRow("actuator area 12 level 0")
            << AddressTypeActuator << address(12, 3, 0, 1) << address(0, 3, 3, 1);
        // For a group the points run 1..255 and the levels are 0 and 4, so point 0 becomes 1 and
        // level 3 becomes 0.
        QTest::newRow("actuator group point 0")
            << AddressTypeActuator << address(GR, 0, 3, 1) << address(GR, 1, 0, 1);
        QTest::newRow("actuator group point 255")
            << AddressTypeActuator << address(GR, 255, 4, 2) << address(GR, 255, 4, 2);
        // 256 is one past the group limit and falls back to 1.
        QTest::newRow("actuator group point 256")
            << AddressTypeActuator << address(GR, 256, 0, 2) << address(GR, 1, 0, 2);
        // A general address allows points 0..15, so 20 becomes 0; level 3 is not among 0 and 4 and
        // becomes 0.
        QTest::newRow("actuator general point 20")
            << AddressTypeActuator << address(GEN, 20, 3, 1) << address(GEN, 0, 0, 1);
        // Room points run 0..10, so 11 becomes 0, and level 0, not among 3 and 4, becomes 3.
        QTest::newRow("actuator room point 11")
            << AddressTypeActuator << address(AMB, 11, 0, 1) << address(AMB, 0, 3, 1);
        // Interfaces run 1..15, so both 0 here and 16 in the next row become 1.
        QTest::newRow("actuator interface 0")
            << AddressTypeActuator << address(1, 1, 4, 0) << address(1, 1, 4, 1);
        QTest::newRow("actuator interface 16")
            << AddressTypeActuator << address(1, 1, 4, 16) << address(1, 1, 4, 1);
        QTest::newRow("actuator empty")
            << AddressTypeActuator << DeviceAddress::empty() << address(0, 0, 3, 1);
        // pul 7 and groups {3, 1} pass through untouched and in their order, while area 20 becomes
        // 0 and level 9 becomes 3.
        QTest::newRow("actuator keeps pul and groups")
            << AddressTypeActuator << DeviceAddress(20, 1, 9, 1, 7, {3, 1})
            << DeviceAddress(0, 1, 3, 1, 7, {3, 1});

        QTest::newRow("scenario") << AddressTypeScenario << address(11, 16, 0, 0)
                                  << address(0, 0, 3, 1);
        QTest::newRow("scenario CEN")
            << AddressTypeScenarioCen << address(10, 15, 4, 15) << address(10, 15, 4, 15);
        QTest::newRow("scenario CEN level 0")
            << AddressTypeScenarioCen << address(10, 15, 0, 15) << address(10, 15, 3, 15);
        // CEN PLUS keeps only the area, 0..2047; point, level and interface are set to -1 whatever
        // they were.
        QTest::newRow("CEN PLUS 2047")
            << AddressTypeScenarioCenPlus << address(2047, 0, 3, 1) << address(2047, -1, -1, -1);
        // 2048 is one past the limit and becomes 0.
        QTest::newRow("CEN PLUS 2048")
            << AddressTypeScenarioCenPlus << address(2048, -1, 3, 1) << address(0, -1, -1, -1);
        QTest::newRow("sensor") << AddressTypeMoveLightSensor << address(11, 16, 0, 0)
                                << address(0, 0, 3, 1);
        QTest::newRow("sensor valid")
            << AddressTypeMoveLightSensor << address(10, 15, 4, 15) << address(10, 15, 4, 15);
        QTest::newRow("zone") << AddressTypeTempSensorNormal << address(0, 5, 3, 1)
                              << address(0, 5, -1, -1);
        QTest::newRow("zone 10") << AddressTypeTempSensorNormal << address(10, 10, 3, 1)
                                 << address(0, 0, -1, -1);
        // Here areas and points run 0..9 and interfaces 0..8, so interface 9 becomes 0 while the
        // level becomes -1.
        QTest::newRow("not controlled interface 9")
            << AddressTypeThermoregNotControlled << address(9, 9, 3, 9) << address(9, 9, -1, 0);
        QTest::newRow("not controlled interface 8")
            << AddressTypeThermoregNotControlled << address(1, 2, 3, 8) << address(1, 2, -1, 8);
        // Thermo command areas run 1..20, so 0 becomes 1.
        QTest::newRow("thermo command 0")
            << AddressTypeThermoregCommand << address(0, 1, 3, 1) << address(1, -1, -1, -1);
        QTest::newRow("thermo command 20")
            << AddressTypeThermoregCommand << address(20, 1, 3, 1) << address(20, -1, -1, -1);
        QTest::newRow("AC basic") << AddressTypeThermoregACBasic << address(11, 16, 0, 0)
                                  << address(0, 0, 3, 1);
        QTest::newRow("AC advanced")
            << AddressTypeThermoregACAdvanced << address(9, 9, 4, 15) << address(9, 9, -1, 15);
        // Area 10 becomes 0 and interface 16 becomes 0, not 1 as for actuators.
        QTest::newRow("AC advanced interface 16")
            << AddressTypeThermoregACAdvanced << address(10, 1, 4, 16) << address(0, 1, -1, 0);
        // Area 9 becomes 1 for a monochannel source, while 8 in the next row is kept.
        QTest::newRow("monochannel source 9")
            << AddressTypeMonochannelSoundSource << address(9, 1, 3, 1) << address(1, -1, -1, -1);
        QTest::newRow("monochannel source 8")
            << AddressTypeMonochannelSoundSource << address(8, 1, 3, 1) << address(8, -1, -1, -1);
        QTest::newRow("multichannel source 5")
            << AddressTypeMultichannelSoundSource << address(5, 1, 3, 1) << address(1, -1, -1, -1);

        // Amplifiers: a part without allowed values becomes "none" (-2), not "not set".
        QTest::newRow("monochannel amp general")
            << AddressTypeMonochannelAmp << address(GEN, 4, 3, 1) << address(GEN, -2, -2, 1);
        // Area 12 and interface 99 stay as given and only the point and level change.
        QTest::newRow("monochannel amp room 12 not verified")
            << AddressTypeMonochannelAmp << address(12, 10, 3, 99) << address(12, 0, -2, 99);
        QTest::newRow("monochannel amp room-wide")
            << AddressTypeMonochannelAmp << address(AMB, 9, 4, 1) << address(AMB, 9, -2, 1);
        QTest::newRow("multichannel amp area 0")
            << AddressTypeMultichannelAmp << address(0, 5, 3, 7) << address(1, 5, -2, 7);
        // Room-wide multichannel amplifiers allow points 1..8, so both 0 here and 9 in the next
        // row become 1.
        QTest::newRow("multichannel amp room-wide point 0")
            << AddressTypeMultichannelAmp << address(AMB, 0, 3, 1) << address(AMB, 1, -2, 1);
        QTest::newRow("multichannel amp room-wide point 9")
            << AddressTypeMultichannelAmp << address(AMB, 9, 3, 1) << address(AMB, 1, -2, 1);
        QTest::newRow("multichannel amp general")
            << AddressTypeMultichannelAmp << address(GEN, 3, 3, 1) << address(GEN, -2, -2, 1);
        // A group area is not among the multichannel amplifier areas and becomes 1, the first
        // allowed.
        QTest::newRow("multichannel amp group")
            << AddressTypeMultichannelAmp << address(GR, 3, 3, 1) << address(1, 3, -2, 1);

        // Kinds without rules come back unchanged.
        const DeviceAddress odd(123, -7, 42, 0, 3, {5});
        QTest::newRow("none") << AddressTypeNone << odd << odd;
        QTest::newRow("scenario PLUS") << AddressTypeScenarioPlus << odd << odd;
        QTest::newRow("external probe") << AddressTypeExternalProbe << odd << odd;
        QTest::newRow("energy") << AddressTypeEnergy << odd << odd;
        QTest::newRow("load") << AddressTypeLoad << odd << odd;
        // A value outside the enumeration is treated like AddressTypeNone.
        QTest::newRow("unknown type") << AddressType(99) << odd << odd;
    }

    void validate()
    {
        QFETCH(AddressType, type);
        QFETCH(DeviceAddress, given);
        QFETCH(DeviceAddress, expected);
        const DeviceAddress result = AddressVerifier::validate(given, type);
        QCOMPARE(text(result), text(expected));
        // Correcting a corrected address changes nothing more.
        QCOMPARE(text(AddressVerifier::validate(result, type)), text(result));
    }

    // The area column is the area passed when listing points and levels, which depend on it; area
    // and interface lists are fetched without it.
    void values_data()
    {
        QTest::addColumn<AddressType>("type");
        QTest::addColumn<int>("area");
        QTest::addColumn<QList<int>>("areas");
        QTest::addColumn<QList<int>>("points");
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QList<int>>("interfaces");

        // Areas 0..10 followed by room, general and group, in that order, since QCOMPARE checks
        // order.
        const QList<int> actuatorAreas = range(0, 10) << AMB << GEN << GR;
        // The two level lists: 3 and 4 for a point or room area, 0 and 4 for group and general.
        const QList<int> riserOrBus{3, 4};
        const QList<int> bothOrBus{0, 4};
        QTest::newRow("actuator area 5") << AddressTypeActuator << 5 << actuatorAreas
                                         << range(0, 15) << riserOrBus << range(1, 15);
        QTest::newRow("actuator group") << AddressTypeActuator << GR << actuatorAreas
                                        << range(1, 255) << bothOrBus << range(1, 15);
        QTest::newRow("actuator general") << AddressTypeActuator << GEN << actuatorAreas
                                          << range(0, 15) << bothOrBus << range(1, 15);
        QTest::newRow("actuator room") << AddressTypeActuator << AMB << actuatorAreas
                                       << range(0, 10) << riserOrBus << range(1, 15);
        QTest::newRow("scenario group") << AddressTypeScenario << GR << range(0, 10) << range(0, 15)
                                        << bothOrBus << range(1, 15);
        // CEN PLUS lists -1 as its only point and no levels or interfaces.
        QTest::newRow("CEN PLUS") << AddressTypeScenarioCenPlus << 3 << range(0, 2047)
                                  << QList<int>{-1} << QList<int>() << QList<int>();
        QTest::newRow("sensor") << AddressTypeMoveLightSensor << 3 << range(0, 10) << range(0, 15)
                                << riserOrBus << range(1, 15);
        QTest::newRow("not controlled") << AddressTypeThermoregNotControlled << 3 << range(0, 9)
                                        << range(0, 9) << QList<int>() << range(0, 8);
        QTest::newRow("thermo command") << AddressTypeThermoregCommand << 3 << range(1, 20)
                                        << QList<int>() << QList<int>() << QList<int>();
        // Amplifier area lists end with room and general but no group.
        QTest::newRow("monochannel amp general")
            << AddressTypeMonochannelAmp << GEN << (range(0, 9) << AMB << GEN) << QList<int>()
            << QList<int>() << QList<int>();
        QTest::newRow("multichannel amp room-wide")
            << AddressTypeMultichannelAmp << AMB << (range(1, 8) << AMB << GEN) << range(1, 8)
            << QList<int>() << QList<int>();
        QTest::newRow("multichannel amp room 3")
            << AddressTypeMultichannelAmp << 3 << (range(1, 8) << AMB << GEN) << range(0, 9)
            << QList<int>() << QList<int>();
        QTest::newRow("external probe") << AddressTypeExternalProbe << 3 << QList<int>()
                                        << QList<int>() << QList<int>() << QList<int>();
    }

    // The list is cleared before each query because the facade appends to what it is given, as
    // facadeAppends shows.
    void values()
    {
        QFETCH(AddressType, type);
        QFETCH(int, area);
        QList<int> list;
        AddressVerifier::areaIdValues(type, list);
        QTEST(list, "areas");
        list.clear();
        AddressVerifier::pointIdValues(type, list, area);
        QTEST(list, "points");
        list.clear();
        AddressVerifier::levelValues(type, list, area);
        QTEST(list, "levels");
        list.clear();
        AddressVerifier::interfaceValues(type, list);
        QTEST(list, "interfaces");
    }

    // Kinds 0 to 18 are probed: a kind in served must list some areas and every other kind none;
    // the failure message names the kind.
    void registryServesEachKindOnce()
    {
        const QList<int> served{1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        for (int type = 0; type <= 18; ++type) {
            QList<int> areas;
            AddressVerifier::areaIdValues(AddressType(type), areas);
            QVERIFY2(areas.isEmpty() != served.contains(type), qPrintable(QString::number(type)));
        }
    }

    void facadeAppends()
    {
        // The 99 already in the list stays in front of the thermo command areas 1..20.
        QList<int> list{99};
        AddressVerifier::areaIdValues(AddressTypeThermoregCommand, list);
        QCOMPARE(list, QList<int>{99} << range(1, 20));
    }

    void sensorReplacesTheList()
    {
        // For the sensor kind the old contents 99 and 98 are gone, so this kind replaces the list
        // instead of appending.
        QList<int> list{99, 98};
        AddressVerifier::levelValues(AddressTypeMoveLightSensor, list, 0);
        QCOMPARE(list, (QList<int>{3, 4}));
        list = {99};
        AddressVerifier::interfaceValues(AddressTypeMoveLightSensor, list);
        QCOMPARE(list, range(MoveLightSensorAddressVerifier::INTERFACE_MIN,
                             MoveLightSensorAddressVerifier::INTERFACE_MAX));
    }

    // Rows at both ends of int check that the inclusive list stops at the limit without wrapping
    // around; a reversed range gives an empty list.
    void numericValues_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("expected");
        const int max = std::numeric_limits<int>::max();
        const int min = std::numeric_limits<int>::min();
        QTest::newRow("reversed") << 5 << 4 << QList<int>();
        QTest::newRow("single") << 1 << 1 << QList<int>{1};
        QTest::newRow("negative") << -2 << 1 << QList<int>{-2, -1, 0, 1};
        QTest::newRow("up to the int limit") << max - 1 << max << QList<int>{max - 1, max};
        QTest::newRow("from the int limit") << min << min + 1 << QList<int>{min, min + 1};
    }

    void numericValues()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QTEST(BaseAddressVerifier::generateNumericValuesList(from, to), "expected");
    }
};

// Generates main() with a QCoreApplication; the .moc include below supplies the meta-object code
// for this class.
QTEST_GUILESS_MAIN(tst_AddressVerifier)
#include "tst_addressverifier.moc"
