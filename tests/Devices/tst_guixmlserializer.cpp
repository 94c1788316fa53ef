// SPDX-License-Identifier: BSD-3-Clause
#include "common/Files.h"
#include "common/HostileXml.h"

#include <Devices/GuiProperties.h>
#include <Devices/Serialization/GuiXmlSerializer.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

using namespace Velmar::Devices;
using TestCommon::readFile;
using TestCommon::writeFile;
using Velmar::Devices::Serialization::GuiXmlSerializer;

namespace {

// Baseline properties: dimension 50 and hide-labels timeout 10 are the values readRanges expects
// whenever a row leaves them alone, and the dialog size stays at the unset (-1, -1).
GuiProperties defaults()
{
    return GuiProperties(GuiProperties::DEFAULT_LANGUAGE, 50, 0, 30, 10, QString(),
                         GuiProperties::TemperatureUnitCelsius, QString());
}

GuiProperties customised()
{
    // Every field moves away from the defaults, so a round trip that dropped a field would show;
    // the skin holds & and < to exercise XML escaping.
    GuiProperties gui = defaults();
    gui.setPosition(QPoint(-20, 300));
    gui.setAlwaysOnTop(true);
    gui.setLanguage(QStringLiteral("de_DE"));
    gui.setDimension(80);
    gui.setTransparency(15);
    // -1 is the lowest timeout the reader keeps; readRanges shows -5 being ignored.
    gui.setHideLabelsTimeout(-1);
    gui.setGoHomepageTimeout(120);
    gui.setSkin(QStringLiteral("dark & <bold>"));
    gui.setTemperatureUnit(GuiProperties::TemperatureUnitFahrenheit);
    gui.setCarouselScale(ConfigPage::PageTypeLighting, 0.75);
    gui.setCarouselScale(ConfigPage::PageTypeSoundSystem, 1.25);
    gui.setIsUserConfDialogMaximized(true);
    gui.setUserConfDialogSize(QSize(1024, 768));
    // These four optional fields are set so that their elements get written; with defaults they
    // are left out, as optionalElements checks.
    gui.setInstallConfigFileName(QStringLiteral("/srv/plant.wdprj"));
    gui.setLastConfigFolderPath(QStringLiteral("/srv"));
    gui.setLastDefConfigId(QUuid(QStringLiteral("{11111111-2222-3333-4444-555555555555}")));
    gui.setLastDefConfigVersion(7);
    return gui;
}

// Collects the tag names of direct child elements in document order, skipping text and comment
// nodes, so indentation whitespace never appears.
QStringList childNames(const QDomElement& element)
{
    QStringList names;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

} // namespace

class tst_GuiXmlSerializer : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void optionalElements();
    void readRanges_data();
    void readRanges();
    void firstGuiElementInText();
    void fileWrite();
    void textIgnoresItsDeclaredEncoding_data();
    void textIgnoresItsDeclaredEncoding();
    void filesInOtherEncodings_data();
    void filesInOtherEncodings();
    void whitespaceOnlyValuesAreKept();
};

void tst_GuiXmlSerializer::roundTrip()
{
    const GuiProperties written = customised();
    QDomDocument document;
    QDomElement parent = document.createElement(QStringLiteral("configurator"));
    document.appendChild(parent);
    // Writing a second time into the same parent replaces the first gui element instead of adding
    // another, as the count of 1 confirms.
    GuiXmlSerializer::writeTo(parent, defaults());
    GuiXmlSerializer::writeTo(parent, written);
    QCOMPARE(parent.elementsByTagName(QStringLiteral("gui")).size(), 1);
    // The writer emits children in this fixed order, including all four optional fields that
    // customised() sets.
    QCOMPARE(childNames(parent.firstChildElement(QStringLiteral("gui"))),
             QStringList({"position", "ontop", "language", "dimension", "transparency", "labels",
                          "skin", "units", "pageSettings", "userConfDialogMaximized",
                          "userConfDialogSize", "installconfigfilename", "lastconfigfolderpath",
                          "lastDefaultConfigId", "lastDefaultConfigVersion"}));
    // The dialog size is stored as width,height and Fahrenheit as the letter F inside units.
    QVERIFY(document.toString().contains("<userConfDialogSize>1024,768</userConfDialogSize>"));
    QVERIFY(document.toString().contains("<temperature>F</temperature>"));

    QDomDocument reparsed;
    // Serialising with an indent of 4 adds whitespace text nodes between elements, which the
    // reader must skip.
    QVERIFY(reparsed.setContent(document.toByteArray(4)));
    GuiProperties read = defaults();
    // Given the document root, read finds the gui element below it.
    GuiXmlSerializer::read(reparsed.documentElement(), read);
    QVERIFY(read == written);
    QCOMPARE(read.position(), written.position());
    QCOMPARE(read.carouselScales(), written.carouselScales());
}

void tst_GuiXmlSerializer::optionalElements()
{
    GuiProperties gui = defaults();
    QDomDocument document;
    QDomElement parent = document.createElement(QStringLiteral("p"));
    document.appendChild(parent);
    GuiXmlSerializer::writeTo(parent, gui);
    const QStringList names = childNames(parent.firstChildElement(QStringLiteral("gui")));
    QVERIFY(!names.contains("installconfigfilename"));
    QVERIFY(!names.contains("lastconfigfolderpath"));
    QVERIFY(!names.contains("lastDefaultConfigId"));
    QVERIFY(!names.contains("lastDefaultConfigVersion"));
    QVERIFY(!names.contains("launchatstartup"));
    QVERIFY(document.toString().contains("<skin/>"));
}

void tst_GuiXmlSerializer::readRanges_data()
{
    QTest::addColumn<QByteArray>("gui");
    QTest::addColumn<int>("dimension");
    QTest::addColumn<int>("hideLabels");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QSize>("dialogSize");

    // 150 is clamped to the top of the range, 100.
    QTest::newRow("dimension clamped")
        << QByteArray("<dimension>150</dimension>") << 100 << 10 << 0 << QSize(-1, -1);
    QTest::newRow("timeout below -1 ignored")
        << QByteArray("<labels><timeoutautohide>-5</timeoutautohide></labels>") << 50 << 10 << 0
        << QSize(-1, -1);
    QTest::newRow("F is Fahrenheit") << QByteArray("<units><temperature>F</temperature></units>")
                                     << 50 << 10 << 1 << QSize(-1, -1);
    // Any text, not only F, reads as the same unit as F.
    QTest::newRow("any other text too")
        << QByteArray("<units><temperature>kelvin</temperature></units>") << 50 << 10 << 1
        << QSize(-1, -1);
    // A part that is not a number becomes 0 while the valid part is kept: abc,300 gives 0 by 300.
    QTest::newRow("dialog size with garbage parts")
        << QByteArray("<userConfDialogSize>abc,300</userConfDialogSize>") << 50 << 10 << 0
        << QSize(0, 300);
    // Three parts are not a size, so the unset (-1, -1) remains.
    QTest::newRow("dialog size with three parts ignored")
        << QByteArray("<userConfDialogSize>1,2,3</userConfDialogSize>") << 50 << 10 << 0
        << QSize(-1, -1);
    QTest::newRow("non-numeric values ignored")
        << QByteArray("<dimension>lots</dimension><labels><timeoutautohide>x</timeoutautohide>"
                      "</labels>")
        << 50 << 10 << 0 << QSize(-1, -1);
}

void tst_GuiXmlSerializer::readRanges()
{
    QFETCH(QByteArray, gui);
    QFETCH(int, dimension);
    QFETCH(int, hideLabels);
    QFETCH(int, unit);
    QFETCH(QSize, dialogSize);

    GuiProperties read = defaults();
    // Properties-first arguments select the overload that parses XML text, while file reads take
    // the path first; the fragment sits inside <x><gui>, so gui is never the root here.
    QVERIFY(GuiXmlSerializer::read(read, "<x><gui>" + gui + "</gui></x>"));
    QCOMPARE(read.dimension(), dimension);
    QCOMPARE(read.hideLabelsTimeout(), hideLabels);
    QCOMPARE(int(read.temperatureUnit()), unit);
    QCOMPARE(read.userConfDialogSize(), dialogSize);
}

void tst_GuiXmlSerializer::firstGuiElementInText()
{
    GuiProperties read = defaults();
    // The first gui in document order wins, even though it is nested deeper than the second.
    QVERIFY(GuiXmlSerializer::read(read, QStringLiteral("<a><b><gui><skin>first</skin></gui></b>"
                                                        "<gui><skin>second</skin></gui></a>")));
    QCOMPARE(read.skin(), QStringLiteral("first"));
    QVERIFY(GuiXmlSerializer::read(read, QByteArray("<gui><skin>root</skin></gui>")));
    QCOMPARE(read.skin(), QStringLiteral("root"));
    // A document without gui, or one that fails to parse, returns false and leaves the properties
    // as the last successful read set them.
    QVERIFY(!GuiXmlSerializer::read(read, QByteArray("<a><b/></a>")));
    QVERIFY(!GuiXmlSerializer::read(read, QByteArray("<a><gui>")));
    QCOMPARE(read.skin(), QStringLiteral("root"));
}

void tst_GuiXmlSerializer::fileWrite()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    // Writing needs an existing file: the missing one is neither written nor created.
    QVERIFY(!GuiXmlSerializer::write(missing, customised()));
    QVERIFY(!QFile::exists(missing));

    const QString noGui = dir.filePath(QStringLiteral("nogui.xml"));
    QVERIFY(writeFile(noGui, "<settings><other>1</other></settings>\n"));
    // A file without gui is refused and its bytes stay exactly as they were.
    QVERIFY(!GuiXmlSerializer::write(noGui, customised()));
    QCOMPARE(readFile(noGui), QByteArray("<settings><other>1</other></settings>\n"));

    const QString file = dir.filePath(QStringLiteral("settings.xml"));
    QVERIFY(writeFile(file, "<settings><keep>yes</keep><inner><gui><skin>old</skin></gui></inner>"
                            "</settings>\n"));
    // The nested gui is rewritten in place while the sibling keep element survives.
    QVERIFY(GuiXmlSerializer::write(file, customised()));
    QDomDocument document;
    QVERIFY(document.setContent(readFile(file)));
    QCOMPARE(document.documentElement().firstChildElement("keep").text(), QStringLiteral("yes"));
    GuiProperties read = defaults();
    QVERIFY(GuiXmlSerializer::read(file, read));
    QVERIFY(read == customised());
    // Only nogui.xml and settings.xml remain, so the writer leaves no temporary or backup file
    // beside them.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void tst_GuiXmlSerializer::textIgnoresItsDeclaredEncoding_data()
{
    QTest::addColumn<QString>("encoding");

    QTest::newRow("ISO-8859-1") << "ISO-8859-1";
    QTest::newRow("UTF-16") << "UTF-16";
    QTest::newRow("UTF-8") << "UTF-8";
}

void tst_GuiXmlSerializer::textIgnoresItsDeclaredEncoding()
{
    QFETCH(QString, encoding);

    // Text is decoded already: what its declaration says about bytes no longer applies.
    GuiProperties read = defaults();
    QVERIFY(GuiXmlSerializer::read(read, "<?xml version=\"1.0\" encoding=\"" + encoding
                                             + "\"?>\n<x><gui><skin>K\u00fcche</skin></gui></x>"));
    QCOMPARE(read.skin(), QStringLiteral("K\u00fcche"));
}

void tst_GuiXmlSerializer::filesInOtherEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n"
                                        "<settings>\n    <keep>Stra\u00dfe</keep>\n"
                                        "    <gui>\n        <skin>K\u00fcche</skin>\n"
                                        "    </gui>\n</settings>\n");
    // Latin-1 stores each character in one byte, so the declaration must be honoured to decode the
    // ß and ü correctly.
    QTest::newRow("Latin-1")
        << QTextCodec::codecForName("ISO-8859-1")->fromUnicode(text.arg("ISO-8859-1"));
    // encodedText is a shared helper; each row's name states the byte order and byte order mark
    // its arguments select.
    QTest::newRow("UTF-16LE with a byte order mark")
        << TestCommon::encodedText(text.arg("UTF-16"), 2, true, true);
    QTest::newRow("UTF-16BE with a byte order mark")
        << TestCommon::encodedText(text.arg("UTF-16"), 2, false, true);
    // Without a mark, the reader has to work out the UTF-16 byte order from the bytes themselves.
    QTest::newRow("UTF-16BE without a byte order mark")
        << TestCommon::encodedText(text.arg("UTF-16"), 2, false, false);
}

void tst_GuiXmlSerializer::filesInOtherEncodings()
{
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.xml"));
    QVERIFY(writeFile(file, bytes));
    GuiProperties read = defaults();
    QVERIFY(GuiXmlSerializer::read(file, read));
    QCOMPARE(read.skin(), QStringLiteral("K\u00fcche"));

    GuiProperties changed = customised();
    changed.setSkin(QStringLiteral("Gr\u00fcn"));
    // Writing back converts the whole file to UTF-8, whatever encoding it was read in, including
    // the untouched keep element.
    QVERIFY(GuiXmlSerializer::write(file, changed));
    const QByteArray saved = readFile(file);
    // QVERIFY2 prints the first 80 bytes on failure; the old declaration must be replaced rather
    // than kept beside a new one, as the count below also checks.
    QVERIFY2(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>"),
             saved.left(80).constData());
    QCOMPARE(saved.count("<?xml"), 1);
    // The literal is split after the \x9f escape because a hex escape consumes every following hex
    // digit and e would otherwise join it; the expected bytes are the UTF-8 forms of ß and ü.
    QVERIFY(saved.contains("<keep>Stra\xc3\x9f"
                           "e</keep>"));
    QVERIFY(saved.contains("<skin>Gr\xc3\xbc"
                           "n</skin>"));
    GuiProperties again = defaults();
    QVERIFY(GuiXmlSerializer::read(file, again));
    QVERIFY(again == changed);
}

void tst_GuiXmlSerializer::whitespaceOnlyValuesAreKept()
{
    GuiProperties read = defaults();
    // Whitespace-only values are taken verbatim, neither trimmed nor treated as absent.
    QVERIFY(GuiXmlSerializer::read(read, QByteArray("<x>\n  <gui>\n    <skin>   </skin>\n"
                                                    "    <language>\t</language>\n  </gui>\n"
                                                    "</x>\n")));
    QCOMPARE(read.skin(), QStringLiteral("   "));
    QCOMPARE(read.language(), QStringLiteral("\t"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.xml"));
    // The target's gui element is empty, so both values are written fresh and must survive the
    // file round trip.
    QVERIFY(writeFile(file, "<settings><gui/></settings>"));
    QVERIFY(GuiXmlSerializer::write(file, read));
    GuiProperties again = defaults();
    QVERIFY(GuiXmlSerializer::read(file, again));
    QCOMPARE(again.skin(), QStringLiteral("   "));
    QCOMPARE(again.language(), QStringLiteral("\t"));
}

QTEST_GUILESS_MAIN(tst_GuiXmlSerializer)
#include "tst_guixmlserializer.moc"
