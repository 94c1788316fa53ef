#include "common/Files.h"

#include <Devices/GuiProperties.h>
#include <Devices/Serialization/GuiXmlSerializer.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Velmar::Devices;
using TestCommon::readFile;
using TestCommon::writeFile;
using Velmar::Devices::Serialization::GuiXmlSerializer;

namespace {

GuiProperties defaults()
{
    return GuiProperties(GuiProperties::DEFAULT_LANGUAGE, 50, 0, 30, 10, QString(),
                         GuiProperties::TemperatureUnitCelsius, QString());
}

GuiProperties customised()
{
    GuiProperties gui = defaults();
    gui.setPosition(QPoint(-20, 300));
    gui.setAlwaysOnTop(true);
    gui.setLanguage(QStringLiteral("de_DE"));
    gui.setDimension(80);
    gui.setTransparency(15);
    gui.setHideLabelsTimeout(-1);
    gui.setGoHomepageTimeout(120);
    gui.setSkin(QStringLiteral("dark & <bold>"));
    gui.setTemperatureUnit(GuiProperties::TemperatureUnitFahrenheit);
    gui.setCarouselScale(ConfigPage::PageTypeLighting, 0.75);
    gui.setCarouselScale(ConfigPage::PageTypeSoundSystem, 1.25);
    gui.setIsUserConfDialogMaximized(true);
    gui.setUserConfDialogSize(QSize(1024, 768));
    gui.setInstallConfigFileName(QStringLiteral("/srv/plant.wdprj"));
    gui.setLastConfigFolderPath(QStringLiteral("/srv"));
    gui.setLastDefConfigId(QUuid(QStringLiteral("{11111111-2222-3333-4444-555555555555}")));
    gui.setLastDefConfigVersion(7);
    return gui;
}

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
};

void tst_GuiXmlSerializer::roundTrip()
{
    const GuiProperties written = customised();
    QDomDocument document;
    QDomElement parent = document.createElement(QStringLiteral("configurator"));
    document.appendChild(parent);
    GuiXmlSerializer::writeTo(parent, defaults());
    GuiXmlSerializer::writeTo(parent, written);
    QCOMPARE(parent.elementsByTagName(QStringLiteral("gui")).size(), 1);
    QCOMPARE(childNames(parent.firstChildElement(QStringLiteral("gui"))),
             QStringList({"position", "ontop", "language", "dimension", "transparency", "labels",
                          "skin", "units", "pageSettings", "userConfDialogMaximized",
                          "userConfDialogSize", "installconfigfilename", "lastconfigfolderpath",
                          "lastDefaultConfigId", "lastDefaultConfigVersion"}));
    QVERIFY(document.toString().contains("<userConfDialogSize>1024,768</userConfDialogSize>"));
    QVERIFY(document.toString().contains("<temperature>F</temperature>"));

    QDomDocument reparsed;
    QVERIFY(reparsed.setContent(document.toByteArray(4)));
    GuiProperties read = defaults();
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

    QTest::newRow("dimension clamped")
        << QByteArray("<dimension>150</dimension>") << 100 << 10 << 0 << QSize(-1, -1);
    QTest::newRow("timeout below -1 ignored")
        << QByteArray("<labels><timeoutautohide>-5</timeoutautohide></labels>") << 50 << 10 << 0
        << QSize(-1, -1);
    QTest::newRow("F is Fahrenheit") << QByteArray("<units><temperature>F</temperature></units>")
                                     << 50 << 10 << 1 << QSize(-1, -1);
    QTest::newRow("any other text too")
        << QByteArray("<units><temperature>kelvin</temperature></units>") << 50 << 10 << 1
        << QSize(-1, -1);
    QTest::newRow("dialog size with garbage parts")
        << QByteArray("<userConfDialogSize>abc,300</userConfDialogSize>") << 50 << 10 << 0
        << QSize(0, 300);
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
    QVERIFY(GuiXmlSerializer::read(read, "<x><gui>" + gui + "</gui></x>"));
    QCOMPARE(read.dimension(), dimension);
    QCOMPARE(read.hideLabelsTimeout(), hideLabels);
    QCOMPARE(int(read.temperatureUnit()), unit);
    QCOMPARE(read.userConfDialogSize(), dialogSize);
}

void tst_GuiXmlSerializer::firstGuiElementInText()
{
    GuiProperties read = defaults();
    QVERIFY(GuiXmlSerializer::read(read, QStringLiteral("<a><b><gui><skin>first</skin></gui></b>"
                                                        "<gui><skin>second</skin></gui></a>")));
    QCOMPARE(read.skin(), QStringLiteral("first"));
    QVERIFY(GuiXmlSerializer::read(read, QByteArray("<gui><skin>root</skin></gui>")));
    QCOMPARE(read.skin(), QStringLiteral("root"));
    QVERIFY(!GuiXmlSerializer::read(read, QByteArray("<a><b/></a>")));
    QVERIFY(!GuiXmlSerializer::read(read, QByteArray("<a><gui>")));
    QCOMPARE(read.skin(), QStringLiteral("root"));
}

void tst_GuiXmlSerializer::fileWrite()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    QVERIFY(!GuiXmlSerializer::write(missing, customised()));
    QVERIFY(!QFile::exists(missing));

    const QString noGui = dir.filePath(QStringLiteral("nogui.xml"));
    QVERIFY(writeFile(noGui, "<settings><other>1</other></settings>\n"));
    QVERIFY(!GuiXmlSerializer::write(noGui, customised()));
    QCOMPARE(readFile(noGui), QByteArray("<settings><other>1</other></settings>\n"));

    const QString file = dir.filePath(QStringLiteral("settings.xml"));
    QVERIFY(writeFile(file, "<settings><keep>yes</keep><inner><gui><skin>old</skin></gui></inner>"
                            "</settings>\n"));
    QVERIFY(GuiXmlSerializer::write(file, customised()));
    QDomDocument document;
    QVERIFY(document.setContent(readFile(file)));
    QCOMPARE(document.documentElement().firstChildElement("keep").text(), QStringLiteral("yes"));
    GuiProperties read = defaults();
    QVERIFY(GuiXmlSerializer::read(file, read));
    QVERIFY(read == customised());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

QTEST_GUILESS_MAIN(tst_GuiXmlSerializer)
#include "tst_guixmlserializer.moc"
