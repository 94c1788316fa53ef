// SPDX-License-Identifier: BSD-3-Clause
#include <Devices/DeviceAddress.h>
#include <Devices/DeviceNetworkAddress.h>

#include <Utilities/InitSettings.h>

#include <QTest>

using namespace Velmar::Devices;

Q_DECLARE_METATYPE(DeviceAddress)
Q_DECLARE_METATYPE(DeviceNetworkAddress)

class tst_DeviceAddress : public QObject
{
    Q_OBJECT

private slots:
    // Each row sets the two predicates apart: isEmpty is expected only for DeviceAddress::empty(),
    // while isDefaultOrEmpty also holds for rows whose first two fields are both 0 or -1, whatever
    // the other fields are. For example, "area unset, point 0" carries 4, 2, pul 1 and group 3 and
    // still counts as default.
    void emptiness_data()
    {
        QTest::addColumn<DeviceAddress>("address");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("defaultOrEmpty");
        QTest::newRow("empty()") << DeviceAddress::empty() << true << true;
        QTest::newRow("defaults") << DeviceAddress(0, 0, 3, 1, 0, {}) << false << true;
        QTest::newRow("area unset, point 0") << DeviceAddress(-1, 0, 4, 2, 1, {3}) << false << true;
        QTest::newRow("area 1") << DeviceAddress(1, 0, 3, 1, 0, {}) << false << false;
        QTest::newRow("point 1") << DeviceAddress(0, 1, 3, 1, 0, {}) << false << false;
        QTest::newRow("empty but a group")
            << DeviceAddress(-1, -1, -1, -1, 0, {1}) << false << true;
        QTest::newRow("empty but pul") << DeviceAddress(-1, -1, -1, -1, 1, {}) << false << true;
    }

    // The same address is checked against both predicates, so a row pins down how the two relate.
    void emptiness()
    {
        QFETCH(DeviceAddress, address);
        QFETCH(bool, empty);
        QFETCH(bool, defaultOrEmpty);
        QCOMPARE(address.isEmpty(), empty);
        QCOMPARE(address.isDefaultOrEmpty(), defaultOrEmpty);
    }

    // Each row changes exactly one field of base through a clone method. The "groups reordered"
    // row shows that groups compare in order, so {6, 7} and {7, 6} are unequal.
    void equality_data()
    {
        QTest::addColumn<DeviceAddress>("a");
        QTest::addColumn<DeviceAddress>("b");
        QTest::addColumn<bool>("equal");
        const DeviceAddress base(1, 2, 3, 4, 5, {6, 7});
        QTest::newRow("same") << base << DeviceAddress(1, 2, 3, 4, 5, {6, 7}) << true;
        QTest::newRow("groups reordered") << base << base.clone(QList<int>{7, 6}) << false;
        QTest::newRow("group missing") << base << base.clone(QList<int>{6}) << false;
        QTest::newRow("area") << base << base.cloneWithAreaId(9) << false;
        QTest::newRow("point") << base << base.cloneWithPointId(9) << false;
        QTest::newRow("level") << base << base.cloneWithLevel(4) << false;
        QTest::newRow("interface") << base << base.cloneWithInterface(9) << false;
        QTest::newRow("pul") << base << base.clone(9) << false;
    }

    // The three checks expect ==, != (with the operands swapped) and equals() to agree on every
    // row.
    void equality()
    {
        QFETCH(DeviceAddress, a);
        QFETCH(DeviceAddress, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        QCOMPARE(b != a, !equal);
        QCOMPARE(a.equals(b), equal);
    }

    // cloneWithPulAndGroups must return a new address with pul 5 and groups {2, 3} while the
    // receiver keeps pul 0 and group {1}. copy() must then overwrite every field of an empty
    // receiver.
    void clonesLeaveTheReceiver()
    {
        const DeviceAddress original(1, 2, 3, 4, 0, {1});
        const DeviceAddress clone = original.cloneWithPulAndGroups(5, {2, 3});
        QCOMPARE(clone, DeviceAddress(1, 2, 3, 4, 5, {2, 3}));
        QCOMPARE(original, DeviceAddress(1, 2, 3, 4, 0, {1}));

        DeviceAddress copy = DeviceAddress::empty();
        copy.copy(clone);
        QCOMPARE(copy, clone);
        // Self-assignment must leave the value unchanged.
        copy = copy;
        QCOMPARE(copy, clone);
    }

    // Moving any single field away from a fresh address makes it non-empty: an ip, a password, uc
    // 7, the DHCP type, port 1 or fc 151.
    void networkAddressEmptiness_data()
    {
        const DeviceNetworkAddress fresh;
        QTest::addColumn<DeviceNetworkAddress>("address");
        QTest::addColumn<bool>("empty");
        QTest::newRow("fresh") << fresh << true;
        QTest::newRow("empty()") << DeviceNetworkAddress::empty() << true;
        QTest::newRow("ip") << fresh.cloneWithIP(QStringLiteral("10.0.0.1")) << false;
        QTest::newRow("password") << fresh.cloneWithPass(QStringLiteral("12345")) << false;
        QTest::newRow("uc") << fresh.cloneWithUC(7) << false;
        QTest::newRow("type") << fresh.cloneWithType(DeviceNetworkAddress::DHCP) << false;
        // The ip and password match a DHCP default (see dhcp.ip() below), so only the port of 1
        // differs.
        QTest::newRow("port") << DeviceNetworkAddress(QStringLiteral("0.0.0.0"), QString(), 1)
                              << false;
        // The type is forced back to FixedIP, so the type cannot be what makes the address
        // non-empty. The fc of 151 does, since the fixed-IP constructor below yields fc 150.
        QTest::newRow("fc")
            << DeviceNetworkAddress(0, 151, QString()).cloneWithType(DeviceNetworkAddress::FixedIP)
            << false;
    }

    void networkAddressEmptiness()
    {
        QFETCH(DeviceNetworkAddress, address);
        QFETCH(bool, empty);
        QCOMPARE(address.isEmpty(), empty);
    }

    void networkAddressConstructors()
    {
        // The DHCP constructor takes its port from InitSettings, so the expected port is read from
        // there rather than written as a number.
        const int port = Velmar::Utilities::InitSettings::defaultOpenPort();
        const DeviceNetworkAddress fixed(QStringLiteral("192.168.1.35"), QStringLiteral("pw"),
                                         20001);
        QCOMPARE(fixed.ipAddressType(), DeviceNetworkAddress::FixedIP);
        QCOMPARE(fixed.port(), 20001);
        QCOMPARE(fixed.fc(), 150);
        QCOMPARE(fixed.uc(), 0);

        // With these arguments, uc() returns 4711 and fc() returns 12, and the ip is set to
        // 0.0.0.0.
        const DeviceNetworkAddress dhcp(4711, 12, QStringLiteral("pw"));
        QCOMPARE(dhcp.ipAddressType(), DeviceNetworkAddress::DHCP);
        QCOMPARE(dhcp.ip(), QStringLiteral("0.0.0.0"));
        QCOMPARE(dhcp.port(), port);
        QCOMPARE(dhcp.uc(), 4711);
        QCOMPARE(dhcp.fc(), 12);

        // An address made before the default port changed is no longer empty afterwards.
        const int saved = Velmar::Utilities::InitSettings::s_defaultOpenPort;
        Velmar::Utilities::InitSettings::s_defaultOpenPort = port + 1;
        QVERIFY(!DeviceNetworkAddress().isEmpty());
        // Restoring the saved port keeps the remaining tests and rows on the original default.
        Velmar::Utilities::InitSettings::s_defaultOpenPort = saved;
    }
};

// The test runs without a GUI application. The .moc include provides the meta-object code for a
// QObject class declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_DeviceAddress)
#include "tst_deviceaddress.moc"
