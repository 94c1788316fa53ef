// SPDX-License-Identifier: BSD-3-Clause
#include "ValidationFixture.h"

#include <Devices/Serialization/XmlSerializer.h>

#include <QTemporaryDir>
#include <QTest>

using namespace ValidationFixture;
using Velmar::Devices::Serialization::XmlSerializer;

// Registers the pointer type so that QList<BaseDeviceProperties*> can be a QTest data column.
Q_DECLARE_METATYPE(Velmar::Devices::BaseDeviceProperties*)

namespace {

// Aliases for DeviceAddress constants, so the addresses read as they appear in messages, such as
// "GR 12" and "AMB 3".
const int GR = DeviceAddress::ADDRESS_GR;
const int GEN = DeviceAddress::ADDRESS_GEN;
const int AMB = DeviceAddress::ADDRESS_AMB;

// Builds a scheduled scenario item of the Cen kind with a button and an address; cenPlus below
// builds the CenPlus kind.
ScheduledScenarioItem cen(int button, const DeviceAddress& address)
{
    return ScheduledScenarioItem(true, ScheduledScenarioItem::Cen, button, address);
}

ScheduledScenarioItem cenPlus(int button, const DeviceAddress& address)
{
    return ScheduledScenarioItem(true, ScheduledScenarioItem::CenPlus, button, address);
}

// A default item that fills unused slots in scheduled().
const ScheduledScenarioItem absent;

} // namespace

class tst_ConfigurationValidator : public QObject
{
    Q_OBJECT

private slots:
    // An editor re-checks only the plant it changed: plant by plant, plus the comparison of
    // the gateways, the findings must be those of the whole check.
    void plantByPlantFindsWhatTheWholeCheckFinds()
    {
        Project project;
        const int home = project.plant("Home");
        // Shop gets its own network address; Home and Empty use the fixture default.
        const int shop = project.plant("Shop", DeviceNetworkAddress("10.0.0.1", QString(), 20000));
        const int empty = project.plant("Empty");
        // Both plants get the same devices, so both yield the same kinds of findings.
        for (int plant : {home, shop}) {
            project.add(plant, light(T::TypeOnOff, addr(1, 1)));
            project.add(plant, light(T::TypeDimmer100, addr(1, 1)));
            project.add(plant, light(T::TypeOnOff, addr(1, 1)));
            project.add(plant, light(T::TypeOnOff, addr(0, 0)));
            project.add(plant, thermo(T::TypeZone99, addr(1, 1, -1, -1)));
            project.add(plant, thermo(T::TypeZone4, addr(2, 1, -1, -1)));
            project.add(plant, source(1));
        }
        // Result of the whole check. It must contain more than four items to make the comparison
        // meaningful.
        QStringList whole = project.items();
        QVERIFY(whole.size() > 4);
        QStringList pieces;
        for (int plant : {home, shop, empty}) {
            QList<ValidationItem> items;
            ConfigurationValidator::validatePlant(project.configuration(), plant, items);
            for (const ValidationItem& item : items) {
                // The plant check never produces gateway comparison kinds. Each item's first
                // device belongs to the plant that was checked.
                QVERIFY(!ConfigurationValidator::comparesGateways(item.errorType()));
                QCOMPARE(project.configuration()->getServerForDevice(item.deviceIds().first()),
                         plant);
                pieces << Project::describe(item);
            }
        }
        QList<ValidationItem> gateways;
        ConfigurationValidator::validateGateways(project.configuration(), gateways);
        // The only finding of the gateway comparison is the IP address error.
        QCOMPARE(gateways.size(), 1);
        QCOMPARE(gateways.first().errorType(), ErrorIpAddress);
        for (const ValidationItem& item : gateways)
            pieces << Project::describe(item);
        // Both lists are sorted, so only the sets of findings are compared, not their order.
        whole.sort();
        pieces.sort();
        QCOMPARE(pieces, whole);

        // Some kinds only: those items of the plant, and no others.
        QList<ValidationItem> all;
        ConfigurationValidator::validatePlant(project.configuration(), home, all);
        QList<ValidationItem> some;
        // A filtered check must give exactly the full check's items of those kinds, in the same
        // order.
        ConfigurationValidator::validatePlant(project.configuration(), home, some,
                                              {ErrorLightingAddress, WarningLightingAddress});
        QStringList expected;
        for (const ValidationItem& item : all) {
            if (item.errorType() == ErrorLightingAddress
                || item.errorType() == WarningLightingAddress)
                expected << Project::describe(item);
        }
        QStringList got;
        for (const ValidationItem& item : some)
            got << Project::describe(item);
        QVERIFY(!got.isEmpty());
        QCOMPARE(got, expected);
        // readsGroup tells which device groups a given check reads.
        QVERIFY(ConfigurationValidator::readsGroup(ErrorLightingAddress, T::GroupLighting));
        QVERIFY(!ConfigurationValidator::readsGroup(ErrorLightingAddress, T::GroupSensors));
        QVERIFY(ConfigurationValidator::readsGroup(ErrorInvalidAddress, T::GroupLoadManagement));
        QVERIFY(!ConfigurationValidator::readsGroup(ErrorIpAddress, T::GroupLighting));

        // Not a plant: nothing.
        QList<ValidationItem> none;
        // An unknown plant id and a null configuration both leave the list empty.
        ConfigurationValidator::validatePlant(project.configuration(), 9999, none);
        ConfigurationValidator::validatePlant(nullptr, home, none);
        QVERIFY(none.isEmpty());
    }

    void nothingToReport()
    {
        QList<ValidationItem> items;
        ConfigurationValidator::validate(nullptr, items);
        QVERIFY(items.isEmpty());
        QCOMPARE(ConfigurationValidator::issues(nullptr), 0);
        // The cast selects the Configuration overload over the file-path one used in files().
        QVERIFY(ConfigurationValidator::isValid(static_cast<const Configuration*>(nullptr)));

        Project project;
        const int p = project.plant("Home");
        // One device of each kind, each on its own valid address, yields no item at all.
        project.add(p, light(T::TypeOnOff, addr(1, 1)));
        project.add(p, light(T::TypeDimmer100, addr(1, 2)));
        project.add(p, shutter(addr(2, 1)));
        project.add(p, sensor(addr(3, 1)));
        project.add(p, thermo(T::TypeZone99, addr(1, 1, -1, -1)));
        project.add(p, source(1));
        project.add(p, amplifier(1, 1));
        project.add(p, meter(T::TypeElectricity, 1));
        project.add(p, load(1));
        QCOMPARE(project.items(), QStringList());
        QCOMPARE(ConfigurationValidator::issues(project.configuration()), 0);
    }

    void itemDefaults()
    {
        const ValidationItem item(ErrorLightingAddress, WarningItem, {3, 1});
        QCOMPARE(item.errorType(), ErrorLightingAddress);
        QCOMPARE(item.itemType(), WarningItem);
        QCOMPARE(item.deviceIds(), (QList<int>{3, 1}));
        // An item built without a string gets this default text.
        QCOMPARE(item.itemString(), QStringLiteral("Item description is not set"));
    }

    void invalidAddresses()
    {
        Project project;
        const int home = project.plant("Home");
        const int light1 = project.add(home, light(T::TypeOnOff, addr(0, 0)));
        project.add(home, light(T::TypeOnOff, addr(1, 1)));
        const int sensor1 = project.add(home, sensor(addr(-1, 0, 4, 1)));
        const int zone = project.add(home, thermo(T::TypeNotControlledProbe, addr(1, 1, -1, 0)));
        const int unset = project.plant("Unset", DeviceNetworkAddress());
        const int source1 = project.add(unset, source(1));
        const int source2 = project.add(unset, source(0));
        project.add(unset, amplifier(1, 1));
        // One error item per plant. It lists that plant's invalid devices in the order they were
        // added, and its message names their systems. In "Unset", the gateway itself is listed,
        // because of its default network address.
        QCOMPARE(project.items(),
                 QStringList()
                     << error(0, {light1, sensor1, zone})
                            + " In Lighting, Sensors and Thermoregulation system(s) of \"Home\" "
                              "plant, there are items with invalid address"
                     << error(0, {unset, source2})
                            + " In WebServers and Sound system(s) of \"Unset\" plant, there are "
                              "items with invalid address");
        Q_UNUSED(source1)
    }

    void automationAddresses()
    {
        Project project;
        const int p = project.plant("Home");
        // The expected message shows these as "Private riser". With third part 3 the fourth part
        // is not compared, so 3,2, 3,5 and 3,9 all collide.
        const int lamp1 = project.add(p, light(T::TypeOnOff, addr(1, 1, 3, 2)));
        const int lamp2 = project.add(p, light(T::TypeDimmer10, addr(1, 1, 3, 5)));
        const int blind = project.add(p, shutter(addr(1, 1, 3, 9)));
        // Same area and point on a local bus, but another interface: no collision.
        project.add(p, light(T::TypeOnOff, addr(2, 2, 4, 1)));
        project.add(p, shutter(addr(2, 2, 4, 2)));
        // Group and general addresses are shared across systems on purpose.
        project.add(p, light(T::TypeOnOff, addr(GR, 3, 0, 1)));
        project.add(p, shutter(addr(GR, 3, 0, 1)));
        project.add(p, light(T::TypeOnOff, addr(GEN, 0, 4, 1)));
        project.add(p, shutter(addr(GEN, 0, 4, 1)));

        const QStringList items = project.items();
        QCOMPARE(items.value(0),
                 error(3, {lamp1, lamp2, blind})
                     + " In Lighting and Automation systems of \"Home\" plant, there are items of "
                       "different systems with the same automation address \"1,1 - Private "
                       "riser\"");
        // The two lights alone are of one system: an error only, no warning of their own.
        QCOMPARE(project.findings().mid(1), QStringList() << error(15, {lamp1, lamp2}));
    }

    void automationNeedsTwoSystems()
    {
        Project project;
        const int p = project.plant("Home");
        project.add(p, shutter(addr(4, 4)));
        project.add(p, shutter(addr(4, 4)));
        const QStringList findings = project.findings();
        // Two shutters are of one system, so the cross-system error is missing and only the
        // same-type warning is left.
        QVERIFY(!findings.join(' ').contains("error 3"));
        QCOMPARE(findings.size(), 1); // the same-type warning
    }

    void automationScenarioNumbers()
    {
        // Scenarios with different numbers never collide, so the basic air conditioner after
        // them is reported as a partner of each: a device already reported can still be one.
        Project project;
        const int p = project.plant("Home");
        const int one = project.add(p, scenario(1, addr(5, 5)));
        const int two = project.add(p, scenario(2, addr(5, 5)));
        const int oneAgain = project.add(p, scenario(1, addr(5, 5)));
        const int ac = project.add(p, thermo(T::TypeAirConditioningBasic, addr(5, 5)));
        // Worked: the group started by "one" takes "oneAgain" (same number) and the air
        // conditioner. The group started by "two" takes only the air conditioner. The
        // equal-numbered scenarios also give warning 19.
        QCOMPARE(project.findings(), QStringList()
                                         << error(3, {one, oneAgain, ac}) << error(3, {two, ac})
                                         << warning(19, {one, oneAgain}));
    }

    void automationMixedFirstMember()
    {
        Project project;
        const int p = project.plant("Home");
        const int lamp = project.add(p, light(T::TypeDimmer100, addr(6, 6)));
        const int one = project.add(p, scenario(1, addr(6, 6)));
        const int two = project.add(p, scenario(2, addr(6, 6)));
        // A device that is not a scenario collides with every later one.
        QCOMPARE(project.findings(), QStringList() << error(3, {lamp, one, two}));
    }

    void gatewayAddresses()
    {
        Project project;
        // A, C and D match on IP and port, and C's differing "x" does not keep it apart; B's port
        // 20001 does. E and G share code 77 despite 150/151 and the password, while F has 78.
        const int a = project.plant("A", DeviceNetworkAddress("192.168.1.5", "", 20000));
        project.plant("B", DeviceNetworkAddress("192.168.1.5", "", 20001));
        const int c = project.plant("C", DeviceNetworkAddress("192.168.1.5", "x", 20000));
        const int d = project.plant("D", DeviceNetworkAddress("192.168.1.5", "", 20000));
        const int e = project.plant("E", DeviceNetworkAddress(77, 150, ""));
        project.plant("F", DeviceNetworkAddress(78, 150, ""));
        const int g = project.plant("G", DeviceNetworkAddress(77, 151, "pw"));
        QCOMPARE(project.items(),
                 QStringList() << error(1, {a, c, d})
                                      + " \"A\", \"C\" and \"D\" plants have the same IP address"
                               << error(2, {e, g})
                                      + " \"E\" and \"G\" plants have the same Univocal code");
    }

    void centralUnits()
    {
        Project project;
        const int p = project.plant("Home");
        const int four = project.add(p, thermo(T::TypeZone4, addr(1, 0, -1, -1)));
        const int ninetyNine = project.add(p, thermo(T::TypeZone99, addr(2, 0, -1, -1)));
        const int basic = project.add(p, thermo(T::TypeAirConditioningBasic, addr(3, 1)));
        const int advanced
            = project.add(p, thermo(T::TypeAirConditioningAdvanced, addr(4, 1, -1, 1)));
        // The Zone-99 item is listed first even though it was added after the Zone-4 item.
        QCOMPARE(
            project.items(),
            QStringList() << error(4, {ninetyNine, four})
                                 + " In Thermoregulation system of \"Home\" plant, there are "
                                   "both \"Zone - Cent. 99\" items and \"Zone - Cent. 4\" items"
                          << error(5, {basic, advanced})
                                 + " In Thermoregulation system of \"Home\" plant, there are "
                                   "both \"AC Basic\" items and \"AC Advanced\" items");

        Project same;
        const int q = same.plant("Home");
        same.add(q, thermo(T::TypeZone99, addr(1, 0, -1, -1)));
        same.add(q, thermo(T::TypeZone99, addr(2, 0, -1, -1)));
        // Only one kind of each family is present, so there are no findings.
        same.add(q, thermo(T::TypeAirConditioningBasic, addr(3, 1)));
        QCOMPARE(same.items(), QStringList());
    }

    void thermoregulationAddresses()
    {
        Project project;
        const int p = project.plant("Home");
        const int zone = project.add(p, thermo(T::TypeZone99, addr(2, 3, -1, -1)));
        const int probe = project.add(p, thermo(T::TypeNotControlledProbe, addr(2, 3, -1, 1)));
        const int probe2 = project.add(p, thermo(T::TypeNotControlledProbe, addr(2, 3, -1, 2)));
        // The probe at 2,4 is alone and gives nothing.
        project.add(p, thermo(T::TypeNotControlledProbe, addr(2, 4, -1, 1)));
        // Collected 8004, 8003, 8002, 4003: the zone comes first.
        QCOMPARE(project.items(),
                 QStringList() << error(6, {zone, probe, probe2})
                                      + " In Thermoregulation system of \"Home\" plant, there are "
                                        "items of different types with the same thermoregulation "
                                        "address \"2,3\""
                               << warning(21, {probe, probe2})
                                      + " In Thermoregulation system of \"Home\" plant, there are "
                                        "items of the same type with the same address \"2,3\"");
    }

    void warningNeedsAValidFirstDevice()
    {
        // The key leaves the interface out, validity does not: an invalid first probe starts no
        // group, a valid one does.
        Project invalidFirst;
        int p = invalidFirst.plant("Home");
        const int bad = invalidFirst.add(p, thermo(T::TypeNotControlledProbe, addr(2, 3, -1, 0)));
        invalidFirst.add(p, thermo(T::TypeNotControlledProbe, addr(2, 3, -1, 1)));
        // The second probe starts no group of its own: only the invalid-address error is found.
        QCOMPARE(invalidFirst.findings(), QStringList() << error(0, {bad}));

        Project validFirst;
        p = validFirst.plant("Home");
        const int good = validFirst.add(p, thermo(T::TypeNotControlledProbe, addr(2, 3, -1, 1)));
        const int bad2 = validFirst.add(p, thermo(T::TypeNotControlledProbe, addr(2, 3, -1, 0)));
        // The valid first probe starts a group that takes in the invalid one.
        QCOMPARE(validFirst.findings(), QStringList()
                                            << error(0, {bad2}) << warning(21, {good, bad2}));
    }

    void soundSystem()
    {
        Project project;
        const int quiet = project.plant("Quiet");
        const int radio = project.add(quiet, source(1));
        const int aux = project.add(quiet, source(2));
        const int loud = project.plant("Loud");
        project.add(loud, amplifier(1, 1));
        // Error 7 lists the sources. Error 12 lists the plant id, since the plant has only
        // amplifiers.
        QCOMPARE(project.items(),
                 QStringList() << error(7, {radio, aux})
                                      + " In \"Quiet\" plant there are sound sources configured, "
                                        "but no amplifier"
                               << error(12, {loud})
                                      + " In \"Loud\" plant there are amplifiers configured, but "
                                        "no sound source");
    }

    void sourcesAMultichannelGatewayCannotReach()
    {
        // A multichannel gateway reaches sources 1 to 4 only: the others count for nothing.
        Project project;
        const int silent = project.plant("Silent", Multichannel);
        project.add(silent, source(5));
        project.add(silent, source(6));
        const int deaf = project.plant("Deaf", Multichannel);
        project.add(deaf, source(7));
        project.add(deaf, amplifier(1, 1));
        // "Silent" has only sources in areas 5 and 6, so it is treated as having no sources and no
        // error 7 arises. "Deaf" has only an area-7 source, so it gets error 12 as if it had none.
        QCOMPARE(project.findings(), QStringList() << error(12, {deaf}));
    }

    void multichannelAmplifiers()
    {
        Project project;
        const int multi = project.plant("Multi", Multichannel);
        project.add(multi, source(1));
        const int area0 = project.add(multi, amplifier(0, 5, "Kitchen"));
        project.add(multi, amplifier(3, 5));
        project.add(multi, amplifier(GEN, -2));
        const int room = project.add(multi, amplifier(AMB, 9, "Hall"));
        project.add(multi, amplifier(AMB, 8));
        const int mono = project.plant("Mono");
        project.add(mono, source(1));
        project.add(mono, amplifier(0, 5));
        // Only the amplifiers at A:0 and AMB 9 are flagged. The ones at 3, GEN and AMB 8 pass, and
        // the same A:0 amplifier is fine in the monochannel plant.
        QCOMPARE(project.items(),
                 QStringList() << error(9, {area0})
                                      + " In multichannel Sound system of \"Multi\" plant, "
                                        "\"Kitchen\" amplifier address is not consistent with "
                                        "multichannel system (A:0, PF:5)"
                               << error(9, {room})
                                      + " In multichannel Sound system of \"Multi\" plant, "
                                        "\"Hall\" amplifier address is not consistent with "
                                        "multichannel system (A:AMB, PF:9)");
    }

    void energyMeters()
    {
        Project project;
        const int p = project.plant("Home");
        const int power = project.add(p, meter(T::TypeElectricity, 3));
        const int gas = project.add(p, meter(T::TypeGas, 3));
        const int water = project.add(p, meter(T::TypeWater, 4));
        const int hotWater = project.add(p, meter(T::TypeDomesticHotWater, 4));
        QCOMPARE(project.items(),
                 QStringList() << error(10, {power, gas})
                                      + " In Energy data system of \"Home\" plant, there are "
                                        "interfaces/lines of different families with the same "
                                        "address \"3\""
                               << warning(25, {water, hotWater})
                                      + " In Energy data system of \"Home\" plant, there are "
                                        "interfaces/lines of the same family with the same address "
                                        "\"4\"");
    }

    void scheduledScenarios()
    {
        const DeviceAddress here = addr(1, 2);
        Project project;
        const int p = project.plant("Home");
        // Enable and stop conflict, and so do disable and start: still one item.
        const int twice = project.add(
            p, scheduled({cen(3, here), cen(4, here), cen(4, here), cen(3, addr(1, 2, 3, 7))},
                         "Night"));
        // The two commands differ in address, so there is no conflict.
        project.add(p, scheduled({cen(3, here), cen(3, addr(1, 3)), absent, absent}));
        // Same button and address, but one is CEN and the other CEN PLUS, so there is no conflict.
        project.add(p, scheduled({cen(3, here), absent, cenPlus(3, here), absent}));
        // Local buses 1 and 2 differ, so there is no conflict.
        project.add(p, scheduled({cen(3, addr(1, 2, 4, 1)), cen(3, addr(1, 2, 4, 2))}));
        // These two CEN PLUS commands differ only in address and are still reported.
        const int plus = project.add(
            p, scheduled({absent, cenPlus(5, addr(9, 1)), absent, cenPlus(5, addr(9, 2))}, "Day"));
        // Same address but buttons 5 and 6, so nothing is reported.
        project.add(p, scheduled({cenPlus(5, addr(9, 1)), cenPlus(6, addr(9, 1))}));
        QCOMPARE(project.items(),
                 QStringList() << error(13, {twice})
                                      + " In Scenarios system of \"Home\" plant, \"Night\" item is "
                                        "configured with same CEN command for different functions"
                               << error(14, {plus})
                                      + " In Scenarios system of \"Home\" plant, \"Day\" item is "
                                        "configured with same CEN PLUS command for different "
                                        "functions");
    }

    void lighting()
    {
        Project onOffs;
        int p = onOffs.plant("Home");
        int a = onOffs.add(p, light(T::TypeOnOff, addr(1, 5, 4, 2)));
        int b = onOffs.add(p, light(T::TypeOnOff, addr(1, 5, 4, 2)));
        QCOMPARE(onOffs.items(),
                 QStringList() << warning(16, {a, b})
                                      + " In Lighting system of \"Home\" plant, there are items of "
                                        "the same type with same address \"1,5 - Local Bus(2)\"");

        Project mixed;
        p = mixed.plant("Home");
        a = mixed.add(p, light(T::TypeOnOff, addr(GR, 12, 0, 1)));
        b = mixed.add(p, light(T::TypeDimmer100, addr(GR, 12, 0, 1)));
        QCOMPARE(mixed.items(),
                 QStringList() << error(15, {a, b})
                                      + " In Lighting system of \"Home\" plant, there are items of "
                                        "different types with the same automation address \"GR 12 "
                                        "- Private riser and local buses\"");
    }

    void lightingGroupsAndPartners()
    {
        // A dimmer first takes both On/Off devices; they are reported and start nothing.
        Project dimmerFirst;
        int p = dimmerFirst.plant("Home");
        const int dimmer = dimmerFirst.add(p, light(T::TypeDimmer10, addr(2, 2)));
        const int on1 = dimmerFirst.add(p, light(T::TypeOnOff, addr(2, 2)));
        const int on2 = dimmerFirst.add(p, light(T::TypeOnOff, addr(2, 2)));
        // The two On/Off lights still give their own same-type warning.
        QCOMPARE(dimmerFirst.findings(),
                 QStringList() << error(15, {dimmer, on1, on2}) << warning(16, {on1, on2}));

        // With the dimmer last, each On/Off device starts a group that reports it again.
        Project dimmerLast;
        p = dimmerLast.plant("Home");
        const int first = dimmerLast.add(p, light(T::TypeOnOff, addr(2, 2)));
        const int second = dimmerLast.add(p, light(T::TypeOnOff, addr(2, 2)));
        const int last = dimmerLast.add(p, light(T::TypeDimmer100, addr(2, 2)));
        // Each On/Off light gives its own error 15 with the dimmer; the pair still warns once.
        QCOMPARE(dimmerLast.findings(), QStringList()
                                            << error(15, {first, last}) << error(15, {second, last})
                                            << warning(16, {first, second}));
    }

    void warnings_data()
    {
        QTest::addColumn<int>("errorType");
        QTest::addColumn<QList<BaseDeviceProperties*>>("devices");
        QTest::addColumn<QString>("message");

        using L = QList<BaseDeviceProperties*>;
        // Each row expects exactly one warning of the given type with the given message.
        QTest::newRow("sensors")
            << 17 << L{sensor(addr(3, 1)), sensor(addr(3, 1, 3, 4))}
            << "In Sensors system of \"Home\" plant, there are items of the same type with same "
               "address \"3,1 - Private riser\"";
        QTest::newRow("shutters")
            << 18 << L{shutter(addr(AMB, 3, 4, 1)), shutter(addr(AMB, 3, 4, 1))}
            << "In Automation system of \"Home\" plant, there are items of the same type with same "
               "address \"AMB 3 - Local Bus(1)\"";
        QTest::newRow("scenarios")
            << 19 << L{scenario(4, addr(1, 1)), scenario(4, addr(1, 1))}
            << "In Scenarios system of \"Home\" plant, there are Scenario items with the same "
               "address \"1,1 - Private riser\" and same scenario number \"4\"";
        QTest::newRow("scenario PLUS")
            << 20 << L{scenarioPlus(1, 30), scenarioPlus(2, 30)}
            << "In Scenarios system of \"Home\" plant, there are Scenario PLUS items with the same "
               "address \"30\"";
        QTest::newRow("external probes")
            << 22
            << L{thermo(T::TypeExternalProbe, addr(4, 1, -1, -1)),
                 thermo(T::TypeExternalProbe, addr(4, 2, -1, -1))}
            << "In Thermoregulation system of \"Home\" plant, there are External probes with the "
               "same address \"4\"";
        QTest::newRow("basic air conditioners")
            << 23
            << L{thermo(T::TypeAirConditioningBasic, addr(7, 1)),
                 thermo(T::TypeAirConditioningBasic, addr(7, 1))}
            << "In Thermoregulation system of \"Home\" plant, there are Air conditioning Basic "
               "units with the same address \"7,1 - Private riser\"";
        QTest::newRow("amplifiers") << 24 << L{amplifier(2, 3), amplifier(2, 3), source(1)}
                                    << "In Sound system of \"Home\" plant, there are amplifiers "
                                       "with the same address \"2,3\"";
        QTest::newRow("loads") << 26 << L{load(0), load(0)}
                               << "In Load management system of \"Home\" plant, there are loads "
                                  "with the same address \"0\"";
    }

    void warnings()
    {
        QFETCH(int, errorType);
        QFETCH(QList<BaseDeviceProperties*>, devices);
        QFETCH(QString, message);
        Project project;
        const int p = project.plant("Home");
        QList<int> ids;
        for (BaseDeviceProperties* device : devices) {
            // The radio is the only device left out of the expected ids.
            const bool compared = device->deviceType() != T::TypeRadio;
            const int id = project.add(p, device);
            if (compared)
                ids << id;
        }
        QCOMPARE(project.items(), QStringList() << warning(errorType, ids) + " " + message);
    }

    void warningNearMisses()
    {
        Project project;
        const int p = project.plant("Home");
        // Each pair differs in the part that is compared (bus, scenario number, address, area or
        // line), so no warning arises.
        project.add(p, sensor(addr(3, 1, 4, 1)));
        project.add(p, sensor(addr(3, 1, 4, 2)));
        project.add(p, scenario(4, addr(1, 1)));
        project.add(p, scenario(5, addr(1, 1)));
        project.add(p, scenarioPlus(1, 30));
        project.add(p, scenarioPlus(1, 31));
        project.add(p, amplifier(2, 3));
        project.add(p, amplifier(2, 4));
        project.add(p, source(1));
        project.add(p, load(1));
        project.add(p, load(2));
        project.add(p, meter(T::TypeWater, 4));
        project.add(p, meter(T::TypeWater, 5));
        QCOMPARE(project.items(), QStringList());
    }

    void itemsFollowRegistryAndPlantOrder()
    {
        Project project;
        const int first = project.plant("First");
        const int second = project.plant("Second");
        const int w1 = project.add(second, sensor(addr(8, 8)));
        const int w2 = project.add(second, sensor(addr(8, 8)));
        const int e1 = project.add(second, light(T::TypeOnOff, addr(8, 8)));
        const int bad = project.add(first, load(3));
        const int e2 = project.add(first, light(T::TypeOnOff, addr(9, 9)));
        const int e3 = project.add(first, light(T::TypeDimmer100, addr(9, 9)));
        const int e4 = project.add(first, load(3));
        const int invalid = project.add(second, shutter(addr(0, 0)));
        // Findings are ordered by kind, not by plant or by add order. The shutter added last comes
        // first, and light e1 leads its group ahead of the earlier sensors.
        QCOMPARE(project.findings(), QStringList() << error(0, {invalid}) << error(3, {e1, w1, w2})
                                                   << error(15, {e2, e3}) << warning(17, {w1, w2})
                                                   << warning(26, {bad, e4}));
    }

    void issuesAndValidity()
    {
        Project warningsOnly;
        int p = warningsOnly.plant("Home");
        warningsOnly.add(p, load(1));
        warningsOnly.add(p, load(1));
        // One duplicate-load warning gives 1 issue. Warnings alone keep the configuration valid
        // and leave the message untouched.
        QCOMPARE(ConfigurationValidator::issues(warningsOnly.configuration()), 1);
        QString message = "untouched";
        QVERIFY(ConfigurationValidator::isValid(warningsOnly.configuration(), &message));
        QCOMPARE(message, QStringLiteral("untouched"));

        Project both;
        p = both.plant("Home");
        both.add(p, load(1));
        both.add(p, load(1));
        both.add(p, light(T::TypeOnOff, addr(0, 0)));
        QCOMPARE(ConfigurationValidator::issues(both.configuration()), 3);
        QVERIFY(!ConfigurationValidator::isValid(both.configuration(), &message));
        QCOMPARE(message, ConfigurationValidator::configurationHasErrorsMessage());
        QVERIFY(!ConfigurationValidator::isValid(both.configuration()));

        Project errorsOnly;
        p = errorsOnly.plant("Home");
        errorsOnly.add(p, light(T::TypeOnOff, addr(0, 0)));
        QCOMPARE(ConfigurationValidator::issues(errorsOnly.configuration()), 2);
    }

    void errorsMessage()
    {
        const QString message = ConfigurationValidator::configurationHasErrorsMessage();
        QCOMPARE(message, QString("Cannot open the selected project!") + QChar(0x2028)
                              + "It contains configuration errors: resolve them and open it "
                                "again.");
        // Two sentences joined by exactly one U+2028 line separator.
        QCOMPARE(message.count(QChar(0x2028)), 1);
    }

    void validateAppends()
    {
        Project project;
        const int p = project.plant("Home");
        project.add(p, load(1));
        project.add(p, load(1));
        // validate appends: the item already in the list stays first.
        QList<ValidationItem> items{ValidationItem(ErrorLoadAddress, ErrorItem, {})};
        ConfigurationValidator::validate(project.configuration(), items);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.first().errorType(), ErrorLoadAddress);
        QCOMPARE(items.last().errorType(), WarningLoadItemAddress);
    }

    void files()
    {
        QString message;
        QVERIFY(!ConfigurationValidator::isValid(QStringLiteral("/nonexistent/project.wdprj"),
                                                 &message));
        QVERIFY(!message.isEmpty());
        // An unreadable file is invalid with a message of its own, not the configuration-errors
        // message.
        QVERIFY(message != ConfigurationValidator::configurationHasErrorsMessage());

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Project project(true);
        const int p = project.plant("Home");
        project.add(p, load(1));
        project.add(p, load(1));
        const QString warnings = dir.filePath("warnings.wdprj");
        // Written with XmlSerializer and validated from the file: warnings only stay valid, and
        // adding an invalid light makes the file invalid.
        QVERIFY(XmlSerializer::write(*project.configuration(), warnings));
        message.clear();
        QVERIFY(ConfigurationValidator::isValid(warnings, &message));
        QCOMPARE(message, QString());

        project.add(p, light(T::TypeOnOff, addr(0, 0)));
        const QString errors = dir.filePath("errors.wdprj");
        QVERIFY(XmlSerializer::write(*project.configuration(), errors));
        QVERIFY(!ConfigurationValidator::isValid(errors, &message));
        QCOMPARE(message, ConfigurationValidator::configurationHasErrorsMessage());
    }

    void hostileDescriptions()
    {
        // Names are data: placeholders in them must not take the message's arguments.
        Project project;
        const int p = project.plant("%2 %1");
        const int a = project.add(p, load(1, "%3"));
        const int b = project.add(p, load(1));
        // The plant name "%2 %1" and the description "%3" appear verbatim in the expected message.
        QCOMPARE(project.items(),
                 QStringList() << warning(26, {a, b})
                                      + " In Load management system of \"%2 %1\" plant, there are "
                                        "loads with the same address \"1\"");
    }
};

// Generates a GUI-less main for this test class. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_GUILESS_MAIN(tst_ConfigurationValidator)
#include "tst_configurationvalidator.moc"
