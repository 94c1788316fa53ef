// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/Address.h>

#include <QTest>

using namespace Velmar::KelvoDriver;

// Checks how WHERE text is parsed into Address fields, how parsing keeps fields it did not read,
// and how text splits into numeric tokens.
class tst_Address : public QObject
{
    Q_OBJECT

private slots:
    void parseWhere_data();
    void parseWhere();
    void parseKeepsUnreadFields();
    void toTokens_data();
    void toTokens();
    void fromFields();
};

// The addressType column uses 1 for point, 2 for group, 3 for area and 4 for general, as the row
// names show. 0 means the text could not be read.
void tst_Address::parseWhere_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("addressType");
    QTest::addColumn<int>("areaId");
    QTest::addColumn<int>("pointId");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("interface");

    QTest::newRow("point") << "21" << 1 << 2 << 1 << 0 << 0;
    QTest::newRow("point with level and interface") << "1234#4#01" << 1 << 12 << 34 << 4 << 1;
    // With an odd length, the first digit is the area and the last is the point: "123" gives area
    // 1, point 3.
    QTest::newRow("odd length ignores the middle") << "123" << 1 << 1 << 3 << 0 << 0;
    QTest::newRow("point with zero area") << "0515" << 1 << 5 << 15 << 0 << 0;
    QTest::newRow("group") << "#5" << 2 << 0 << 5 << 0 << 0;
    QTest::newRow("group on private bus") << "#5#3" << 2 << 0 << 5 << 3 << 0;
    QTest::newRow("general") << "0" << 4 << 0 << 0 << 0 << 0;
    QTest::newRow("general on local bus") << "0#4" << 4 << 0 << 0 << 4 << 0;
    // An area without a level gets level 3. An explicit "#4" overrides it.
    QTest::newRow("area") << "3" << 3 << 0 << 3 << 3 << 0;
    QTest::newRow("area with level") << "3#4#12" << 3 << 0 << 3 << 4 << 12;
    QTest::newRow("area 0") << "00" << 3 << 0 << 0 << 3 << 0;
    QTest::newRow("area 10") << "100" << 3 << 0 << 10 << 3 << 0;
    // The interface is read only from exactly two characters, so "1" leaves it at 0.
    QTest::newRow("interface only when two characters") << "21#4#1" << 1 << 2 << 1 << 4 << 0;
    QTest::newRow("empty parts dropped") << "21##4" << 1 << 2 << 1 << 4 << 0;
    QTest::newRow("empty") << "" << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("only delimiters") << "###" << 0 << 0 << 0 << 0 << 0;
    // A part that is not a number leaves every field at 0.
    QTest::newRow("not a number") << "x1" << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("group not a number") << "#x" << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("one letter") << "x" << 0 << 0 << 0 << 0 << 0;
    // A bad part stops parsing at that point: the type stays 0, but fields read before it (area 2,
    // point 1, and level 4 in the next row) are kept.
    QTest::newRow("bad level stops reading") << "21#y#01" << 0 << 2 << 1 << 0 << 0;
    QTest::newRow("bad interface") << "21#4#zz" << 0 << 2 << 1 << 4 << 0;
}

// The text constructor never sets a device type, so it stays DeviceTypeNone in every row.
void tst_Address::parseWhere()
{
    QFETCH(QString, where);
    QFETCH(int, addressType);
    QFETCH(int, areaId);
    QFETCH(int, pointId);
    QFETCH(int, level);
    QFETCH(int, interface);

    const Address address(where);
    QCOMPARE(int(address.addressType), addressType);
    QCOMPARE(address.deviceType, Address::DeviceTypeNone);
    QCOMPARE(address.areaId, areaId);
    QCOMPARE(address.pointId, pointId);
    QCOMPARE(address.level, level);
    QCOMPARE(address.interface, interface);
}

// Parsing "#2" sets only the type and the point. Device type, area 7, level 4 and interface 12
// keep their earlier values.
void tst_Address::parseKeepsUnreadFields()
{
    Address address(KelvoEnums::AddressTypePoint, Address::DeviceTypeAutomation, 7, 8, 4, 12);
    address.parseString(QStringLiteral("#2"));
    QCOMPARE(address,
             Address(KelvoEnums::AddressTypeGroup, Address::DeviceTypeAutomation, 7, 2, 4, 12));
}

// The text splits on '#', and an empty part becomes 0. Any non-numeric part, or one too large for
// int, makes the whole result empty.
void tst_Address::toTokens_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QList<int>>("tokens");

    QTest::newRow("numbers") << "1#00#4" << QList<int>{1, 0, 4};
    QTest::newRow("empty part is 0") << "1##4" << QList<int>{1, 0, 4};
    QTest::newRow("leading delimiter") << "#5" << QList<int>{0, 5};
    QTest::newRow("single") << "21" << QList<int>{21};
    QTest::newRow("empty text") << "" << QList<int>{0};
    QTest::newRow("not a number") << "1#a" << QList<int>();
    QTest::newRow("beyond int") << "1#99999999999" << QList<int>();
}

void tst_Address::toTokens()
{
    QFETCH(QString, where);
    QFETCH(QList<int>, tokens);
    QCOMPARE(Address::toTokens(where), tokens);
}

// LOCAL_BUS is stored as level 4. Comparing with a default Address checks that operator!= sees the
// set fields.
void tst_Address::fromFields()
{
    const Address address(KelvoEnums::AddressTypePoint, Address::DeviceTypeSoundAmplifier, 1, 5,
                          Address::LOCAL_BUS, 2);
    QCOMPARE(address.addressType, KelvoEnums::AddressTypePoint);
    QCOMPARE(address.deviceType, Address::DeviceTypeSoundAmplifier);
    QCOMPARE(address.areaId, 1);
    QCOMPARE(address.pointId, 5);
    QCOMPARE(address.level, 4);
    QCOMPARE(address.interface, 2);
    QVERIFY(address != Address());
}

QTEST_GUILESS_MAIN(tst_Address)
#include "tst_address.moc"
