// SPDX-License-Identifier: BSD-3-Clause
#include <Devices/Serialization/UserDeviceSettingsXmlSerializer.h>
#include <Devices/UserDeviceSettings.h>

#include <QDomDocument>
#include <QTest>

using Velmar::Devices::UserDeviceSettings;
using Velmar::Devices::Serialization::UserDeviceSettingsXmlSerializer;
using Favorite = UserDeviceSettings::Favorite;

namespace {

// Project ids as QUuid values, which is the form this serializer takes for both writing and
// reading.
const QUuid PROJECT_A(QStringLiteral("{aaaaaaaa-0000-0000-0000-000000000001}"));
const QUuid PROJECT_B(QStringLiteral("{bbbbbbbb-0000-0000-0000-000000000002}"));

// The sample covers each kind of entry. It has a page name with XML special characters, two page
// orders, names and tariffs (one tariff 0.0 under a second key), and three favorites, two of them
// for item 10.
UserDeviceSettings sampleSettings()
{
    UserDeviceSettings settings;
    settings.setPageName(3, QStringLiteral("Living room <&>"));
    settings.setPageItemsOrder(3, {12, 10, 11});
    // The extra last argument keys the entry apart from the plain id, as itemName(5, 1) returning
    // empty while itemName(5) is set shows below.
    settings.setPageItemsOrder(4, {7}, 2);
    settings.setItemName(10, QStringLiteral("Ceiling"));
    settings.setItemTariff(10, 0.25);
    // A tariff of 0.0 under key (11, 1) is set on purpose; roundTrip checks that it reads back as
    // 0.0 and not as "no tariff".
    settings.setItemTariff(11, 0.0, 1);
    settings.addFavorite(Favorite(10, 0, 2003, 100, -20, 1.5, true, 0.75));
    settings.addFavorite(Favorite(11, 1, 7051, 0, 0, 0.0, false, 0.5));
    settings.addFavorite(Favorite(10, 2, 2003, 5, 6, 1.0, false, 0.5));
    return settings;
}

// Builds the root element and "usercustomization" below it, and returns the latter. Project
// elements are written into and read from that element.
QDomElement customization(QDomDocument& document)
{
    QDomElement root = document.createElement(QStringLiteral("userconfigurator"));
    document.appendChild(root);
    QDomElement element = document.createElement(QStringLiteral("usercustomization"));
    root.appendChild(element);
    return element;
}

} // namespace

class tst_UserDeviceSettings : public QObject
{
    Q_OBJECT

private slots:
    void entries();
    void roundTrip();
    void otherProjectsStay();
    void readDefaults();
    void nullProjectIdDoesNothing();
};

void tst_UserDeviceSettings::entries()
{
    UserDeviceSettings settings;
    settings.setItemName(5, QStringLiteral("Lamp"));
    // An item with only a name has no tariff, and itemTariff reports that as -1.0.
    QCOMPARE(settings.itemTariff(5), -1.0);
    QVERIFY(!settings.itemsCustomSettings().value(Velmar::Utilities::ItemKey(5)).hasTariff());
    // An explicit 0.0 counts as set, so hasTariff tells 0.0 apart from no tariff at all.
    settings.setItemTariff(5, 0.0);
    QVERIFY(settings.itemsCustomSettings().value(Velmar::Utilities::ItemKey(5)).hasTariff());
    QCOMPARE(settings.itemName(5), QStringLiteral("Lamp"));
    // Lookups of an unset second key or an unknown page give empty results rather than failing.
    QCOMPARE(settings.itemName(5, 1), QString());
    QCOMPARE(settings.pageItemsOrder(9), QList<int>());

    settings.setPageItemsOrder(1, {3, 2});
    settings.setPageName(1, QStringLiteral("First"));
    QCOMPARE(settings.pageItemsOrder(1), QList<int>({3, 2}));
    QCOMPARE(settings.pageName(1), QStringLiteral("First"));

    const UserDeviceSettings sample = sampleSettings();
    // favoritesFor keeps the order of addFavorite, so the second favorite of item 10 is the one
    // added third overall, with subId 2.
    QCOMPARE(sample.favoritesFor(10).size(), 2);
    QCOMPARE(sample.favoritesFor(10).at(1).subId, 2);
    // Equality lets the scale (the sixth argument) differ by 1e-9, but a different boolean makes
    // two favorites unequal.
    QVERIFY(Favorite(1, 0, 0, 0, 0, 1.0, false, 0.5)
            == Favorite(1, 0, 0, 0, 0, 1.0 + 1e-9, false, 0.5));
    QVERIFY(Favorite(1, 0, 0, 0, 0, 1.0, false, 0.5) != Favorite(1, 0, 0, 0, 0, 1.0, true, 0.5));

    // clear must bring the object back to a default-constructed state.
    settings.clear();
    QVERIFY(settings == UserDeviceSettings());
}

void tst_UserDeviceSettings::roundTrip()
{
    QDomDocument document;
    QDomElement element = customization(document);
    const UserDeviceSettings written = sampleSettings();
    UserDeviceSettingsXmlSerializer::writeTo(element, PROJECT_A, written);
    // Writing again replaces, never duplicates.
    UserDeviceSettingsXmlSerializer::writeTo(element, PROJECT_A, written);
    // The first write created A's project element and the second replaced it, so exactly one
    // remains.
    QCOMPARE(element.elementsByTagName(QStringLiteral("project")).size(), 1);

    QDomDocument reparsed;
    // The tree is turned into text with an indent of 4 and parsed again, so the read goes through
    // real escaping of "<&>" in the page name.
    QVERIFY(reparsed.setContent(document.toByteArray(4)));
    UserDeviceSettings read;
    UserDeviceSettingsXmlSerializer::read(
        reparsed.documentElement().firstChildElement(QStringLiteral("usercustomization")),
        PROJECT_A, read);
    QVERIFY(read == written);
    QCOMPARE(read.favorites(), written.favorites());
    QCOMPARE(read.pageName(3), QStringLiteral("Living room <&>"));
    // The 0.0 tariff under key (11, 1) survives as 0.0 and is not read back as the -1.0 that means
    // no tariff.
    QCOMPARE(read.itemTariff(11, 1), 0.0);
}

void tst_UserDeviceSettings::otherProjectsStay()
{
    // Saves an element as text with an indent of 4, so B's element can be compared text for text
    // before and after A is written.
    const auto text = [](const QDomElement& element) {
        QString saved;
        QTextStream stream(&saved);
        element.save(stream, 4);
        return saved;
    };
    QDomDocument document;
    QDomElement element = customization(document);
    UserDeviceSettings b;
    b.setItemName(1, QStringLiteral("B's item"));
    b.addFavorite(Favorite(1, 0, 2001, 1, 2, 1.0, false, 0.5));
    UserDeviceSettingsXmlSerializer::writeTo(element, PROJECT_B, b);
    const QString before
        = text(UserDeviceSettingsXmlSerializer::findProjectElement(element, PROJECT_B));

    // Writing A adds a second project element, and B's element keeps the exact same text.
    UserDeviceSettingsXmlSerializer::writeTo(element, PROJECT_A, sampleSettings());
    QCOMPARE(element.elementsByTagName(QStringLiteral("project")).size(), 2);
    QCOMPARE(text(UserDeviceSettingsXmlSerializer::findProjectElement(element, PROJECT_B)), before);
    UserDeviceSettings read;
    UserDeviceSettingsXmlSerializer::read(element, PROJECT_B, read);
    QVERIFY(read == b);
}

void tst_UserDeviceSettings::readDefaults()
{
    QDomDocument document;
    // Input written by hand with gaps and bad values. It has a non-numeric page item, a page with
    // a non-numeric id, an item without an id, a tariff "abc", a favorite whose position has only
    // X, and a "nan" scale.
    QVERIFY(document.setContent(QByteArray(
        "<usercustomization><project><prjID>{aaaaaaaa-0000-0000-0000-000000000001}</prjID>"
        "<main>"
        "<page><id>4</id><item>9</item><item>x</item><item>8</item></page>"
        "<page><id>5</id><subid>0</subid></page>"
        "<page><id>nope</id></page>"
        "<item><id>9</id><name>Nine</name><tariff>abc</tariff></item>"
        "<item><name>no id</name></item>"
        "</main><favorites>"
        "<favorite><id>9</id><typeid>2003</typeid><ontop>1</ontop>"
        "<position><X>3</X></position></favorite>"
        "<favorite><id>8</id><scale>2.5</scale><dataControlScale>nan</dataControlScale></favorite>"
        "</favorites></project></usercustomization>")));
    UserDeviceSettings read;
    // Set before reading to show that read replaces what the object held rather than merging into
    // it.
    read.setItemName(77, QStringLiteral("left over"));
    UserDeviceSettingsXmlSerializer::read(document.documentElement(), PROJECT_A, read);

    // The non-numeric "x" in page 4's order is skipped; 9 and 8 keep their order.
    QCOMPARE(read.pageItemsOrder(4), QList<int>({9, 8}));
    // "subid" 0 and no "subid" give the same key.
    QVERIFY(read.pagesCustomSettings().contains(Velmar::Utilities::ItemKey(5)));
    // The page with id "nope" is dropped, leaving only pages 4 and 5.
    QCOMPARE(read.pagesCustomSettings().size(), 2);
    QCOMPARE(read.itemName(9), QStringLiteral("Nine"));
    // A tariff that does not parse counts as no tariff, -1.0.
    QCOMPARE(read.itemTariff(9), -1.0);
    QCOMPARE(read.favorites().size(), 2);
    // Missing fields fall back to defaults. Y is 0 when the position has only X, the scale is 0.0
    // when absent, and the last field is 0.5 both when it is absent and when it reads "nan".
    QCOMPARE(read.favorites().at(0), Favorite(9, 0, 2003, 3, 0, 0.0, true, 0.5));
    QCOMPARE(read.favorites().at(1), Favorite(8, 0, 0, 0, 0, 2.5, false, 0.5));
}

void tst_UserDeviceSettings::nullProjectIdDoesNothing()
{
    QDomDocument document;
    QDomElement element = customization(document);
    // A null project id writes nothing, not even an empty project element.
    UserDeviceSettingsXmlSerializer::writeTo(element, QUuid(), sampleSettings());
    QVERIFY(!element.hasChildNodes());
    UserDeviceSettingsXmlSerializer::writeTo(element, PROJECT_A, sampleSettings());
    UserDeviceSettings read;
    // Reading with a null id yields default settings even though project A is now in the element.
    UserDeviceSettingsXmlSerializer::read(element, QUuid(), read);
    QVERIFY(read == UserDeviceSettings());
    // An id the element lacks also yields default settings.
    UserDeviceSettingsXmlSerializer::read(element, PROJECT_B, read);
    QVERIFY(read == UserDeviceSettings());
}

QTEST_GUILESS_MAIN(tst_UserDeviceSettings)
#include "tst_userdevicesettings.moc"
