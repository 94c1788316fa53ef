// SPDX-License-Identifier: BSD-3-Clause
#include "common/HostileXml.h"
#include "common/MemoryLimit.h"

#include <Devices/Configuration.h>
#include <Devices/Vro/VroSerializer.h>
#include <Utilities/Zip/Zipper.h>

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Velmar::Devices::Configuration;
using Velmar::Devices::Vro::VroSerializer;
using Velmar::Utilities::Zip::Zipper;

namespace {

// A small plant document: version elements, a bus with an interface, object and group collections,
// and an empty second bus. The plants test expects it to give a configuration with no devices and
// no pages.
const QByteArray PLANT = "<PLANT_PROJECT><XML_DATA><XML_VMAJ>2</XML_VMAJ><XML_VMIN>1</XML_VMIN>"
                         "<XML_REV>0</XML_REV></XML_DATA><APARTMENT_FUNCTIONS>"
                         "<BUS><COLLECTION_INTERFACE><INTERFACE/></COLLECTION_INTERFACE><SYSTEM>"
                         "<COLLECTION_OBJECTS><OBJECT><id>5</id></OBJECT></COLLECTION_OBJECTS>"
                         "<COLLECTION_OBJECTS><OBJECT/></COLLECTION_OBJECTS>"
                         "<COLLECTION_GROUP><GROUP/><GROUP/></COLLECTION_GROUP></SYSTEM></BUS>"
                         "<BUS/></APARTMENT_FUNCTIONS></PLANT_PROJECT>";

} // namespace

class tst_VroSerializer : public QObject
{
    Q_OBJECT

private slots:
    void entryName_data();
    void entryName();
    void plants_data();
    void plants();
    void entityBombUnderMemoryLimit();
};

// Rows map a file path to the archive entry name. Folders are dropped, the part after the last dot
// is replaced, and "_L3.xml" is appended. For example, "my.house.vro" keeps its inner dot and
// becomes "my.house_L3.xml".
void tst_VroSerializer::entryName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("entry");

    QTest::newRow("one extension") << "/plants/house.vro"
                                   << "house_L3.xml";
    QTest::newRow("two dots") << "/plants/my.house.vro"
                              << "my.house_L3.xml";
    QTest::newRow("no extension") << "house"
                                  << "house_L3.xml";
}

// entryName works on the path string alone; no file needs to exist.
void tst_VroSerializer::entryName()
{
    QFETCH(QString, path);
    QFETCH(QString, entry);
    QCOMPARE(VroSerializer::entryName(path), entry);
}

void tst_VroSerializer::plants_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("read");

    // Columns: the entry name inside the archive, the XML bytes, and whether read should yield a
    // configuration.
    QTest::newRow("plant") << "house_L3.xml" << PLANT << true;
    // The entry is found even when its name differs from the expected one only in letter case.
    QTest::newRow("entry name in other case") << "HOUSE_l3.XML" << PLANT << true;
    QTest::newRow("no plant entry") << "house.xml" << PLANT << false;
    QTest::newRow("not XML") << "house_L3.xml" << QByteArray("<PLANT_PROJECT>") << false;
    // A well-formed document with another root is still accepted and gives an empty configuration.
    QTest::newRow("other document") << "house_L3.xml" << QByteArray("<x/>") << true;
    QTest::newRow("UTF-16 plant") << "house_L3.xml"
                                  << TestCommon::encodedText(
                                         "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                                             + QString::fromLatin1(PLANT),
                                         2, false, true)
                                  << true;
    // A document type that declares an entity is refused, even when the entity's value is
    // harmless.
    QTest::newRow("entity declared")
        << "house_L3.xml"
        << "<!DOCTYPE PLANT_PROJECT [<!ENTITY v \"2\">]>"
               + QByteArray(PLANT).replace("<XML_VMAJ>2", "<XML_VMAJ>&v;")
        << false;
    // Fifty thousand nested elements make read refuse the file.
    QTest::newRow("deep nesting") << "house_L3.xml"
                                  << QByteArray("<a>").repeated(50000)
                                         + QByteArray("</a>").repeated(50000)
                                  << false;
}

void tst_VroSerializer::plants()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, xml);
    QFETCH(bool, read);

    QTemporaryDir dir;
    const QString plant = dir.filePath(QStringLiteral("house.vro"));
    // Zipper::zip returns 0 on success, as in every test here.
    QCOMPARE(Zipper::zip(entry, xml, plant), 0);
    QString error;
    const std::unique_ptr<Configuration> configuration(VroSerializer::read(plant, &error));
    // Every refusal must come with a non-empty error text.
    QCOMPARE(bool(configuration), read);
    if (!read) {
        QVERIFY(!error.isEmpty());
        return;
    }
    // An accepted file gives no devices and no pages but still a non-null id.
    QVERIFY(configuration->devices().isEmpty());
    QVERIFY(configuration->pages().isEmpty());
    QVERIFY(!configuration->id().isNull());
}

// The XML comes from TestCommon::entityBomb and is encoded as UTF-16 little endian with a byte
// order mark.
void tst_VroSerializer::entityBombUnderMemoryLimit()
{
    QTemporaryDir dir;
    const QString plant = dir.filePath(QStringLiteral("house.vro"));
    QCOMPARE(
        Zipper::zip(QStringLiteral("house_L3.xml"),
                    TestCommon::encodedText(TestCommon::entityBomb(QStringLiteral("PLANT_PROJECT")),
                                            2, true, true),
                    plant),
        0);
    // The lambda returns true only when read fails with exactly the message naming "<!ENTITY". The
    // test expects runWithMemoryLimit to give 0 under a 256 MiB limit, so read must reach that
    // refusal within that limit.
    const int result = TestCommon::runWithMemoryLimit(
        [&plant]() {
            QString error;
            const std::unique_ptr<Configuration> configuration(VroSerializer::read(plant, &error));
            return !configuration
                   && error
                          == QStringLiteral("document type declarations may not declare "
                                            "anything, and this one holds \"<!ENTITY\"");
        },
        256 * 1024 * 1024);
    QCOMPARE(result, 0);
}

QTEST_GUILESS_MAIN(tst_VroSerializer)
#include "tst_vroserializer.moc"
