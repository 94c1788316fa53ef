// SPDX-License-Identifier: BSD-3-Clause
#include "common/Files.h"
#include "common/HostileXml.h"
#include "common/MemoryLimit.h"
#include "common/ProcessRunner.h"

#include <Devices/ActuatorDeviceProperties.h>
#include <Devices/AmplifierDeviceProperties.h>
#include <Devices/Configuration.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/LoadDeviceProperties.h>
#include <Devices/ScenarioDeviceProperties.h>
#include <Devices/SensorDeviceProperties.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/ShutterDeviceProperties.h>
#include <Devices/SoundSourceDeviceProperties.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <Devices/WebServerDeviceProperties.h>
#include <Log/Logger.h>
#include <Utilities/PathProvider.h>
#include <Utilities/Zip/Unzipper.h>
#include <Utilities/Zip/Zipper.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <signal.h>
#include <sys/resource.h>

using namespace Velmar::Devices;
using Velmar::Devices::Serialization::XmlSerializer;
using Velmar::Utilities::PathProvider;
using Velmar::Utilities::Zip::Unzipper;
using Velmar::Utilities::Zip::Zipper;
using Type = BaseDeviceProperties::DeviceType;
using Enums = Velmar::Utilities::Devices::DeviceEnums;
using TestCommon::readFile;
using TestCommon::writeFile;

namespace {

// This id is also written literally in writeDocument's text, so reads of hand-written files can be
// compared against it.
const QUuid PROJECT_ID(QStringLiteral("{12345678-1234-1234-1234-123456789abc}"));

// Level 3, interface 1, pul 0 and no groups unless given. The tests pass -1 for parts the device
// lacks; emptyAddressPartsAreOmitted shows that such parts are not written.
DeviceAddress address(int area, int point, int level = 3, int interface = 1, int pul = 0,
                      const QList<int>& groups = {})
{
    return DeviceAddress(area, point, level, interface, pul, groups);
}

// A document with the given body inside "configurator", as a project file at @p path; a null
// @p version leaves "ver_xml" out.
bool writeDocument(const QString& path, const QByteArray& body, const QByteArray& version = "2.0.0")
{
    // A null QByteArray leaves the element out. An empty but non-null one writes
    // "<ver_xml></ver_xml>"; versions_data uses both.
    const QByteArray versionElement
        = version.isNull() ? QByteArray() : "<ver_xml>" + version + "</ver_xml>";
    // The project version is always 4 here, which versions and readIdVersion check.
    const QByteArray text = "<!DOCTYPE Configuration>\n<configurator>" + versionElement
                            + "<projectID>{12345678-1234-1234-1234-123456789abc}"
                              "</projectID><projectVersion>4</projectVersion>"
                            + body + "</configurator>\n";
    // The archive holds the one entry under PathProvider::CONFIG_FILE_NAME. Returns true when zip
    // reports 0.
    return Zipper::zip(PathProvider::CONFIG_FILE_NAME, text, path) == 0;
}

// One gateway with id 1. Hand-written items link to it with lnk_gw_id 1, and a file without a
// gwlist is refused.
const QByteArray ONE_GATEWAY = "<gwlist><item><typeId>22001</typeId><cid>22001</cid><id>1</id>"
                               "<ipmode>0</ipmode><ipaddr>10.0.0.1</ipaddr><port>20000</port>"
                               "<pwd/><viewer>1</viewer></item></gwlist>";

// Load and parse results are not checked; on failure the document stays empty, and callers then
// get null elements.
QDomDocument documentOf(const QString& project)
{
    QByteArray bytes;
    Unzipper unzipper;
    unzipper.loadBytes(project, PathProvider::CONFIG_FILE_NAME, bytes);
    QDomDocument document;
    document.setContent(bytes);
    return document;
}

// The first item of the page of @p pageType.
QDomElement pageItem(const QDomDocument& document, int pageType, int index = 0)
{
    const QDomElement pages = document.documentElement().firstChildElement(QStringLiteral("pages"));
    // Pages are matched on their typeId child, not their id. index walks further "item" siblings,
    // and a page type that is absent gives a null element.
    for (QDomElement page = pages.firstChildElement(); !page.isNull();
         page = page.nextSiblingElement()) {
        if (page.firstChildElement(QStringLiteral("typeId")).text().toInt() != pageType)
            continue;
        QDomElement item = page.firstChildElement(QStringLiteral("item"));
        for (int i = 0; i < index; ++i)
            item = item.nextSiblingElement(QStringLiteral("item"));
        return item;
    }
    return QDomElement();
}

// A project holding every kind of device with settings away from their defaults.
std::unique_ptr<Configuration> everyKind()
{
    // Two increments move the version away from its starting value, so the round trip really
    // checks it.
    auto configuration = std::make_unique<Configuration>(true, QSet<int>());
    configuration->setId(PROJECT_ID);
    configuration->incrementVersion();
    configuration->incrementVersion();
    // A fixed-address gateway. The second gateway uses the other address form, with a password
    // holding a quote, an ampersand and a less-than sign to exercise escaping.
    WebServerDeviceProperties fixed(-1, DeviceNetworkAddress("192.168.1.35", "12345", 20000), true,
                                    QStringLiteral("Main gateway"));
    fixed.setSoundSystemType(Multichannel);
    configuration->addDevice(fixed);
    // This addDevice overload takes the gateway by value and returns nothing, so its id is fetched
    // from webServers.
    const int server = configuration->webServers().at(0)->id();
    const WebServerDeviceProperties dhcp(-1,
                                         DeviceNetworkAddress(4711, 42, QStringLiteral("pw \"&<")),
                                         false, QStringLiteral("Garage"));
    configuration->addDevice(dhcp);
    const int second = configuration->webServers().at(1)->id();

    // Every device gets a cid of its type plus 7, so the cid can be checked apart from the type. A
    // failing QVERIFY here returns only from the lambda, not from everyKind.
    const auto add = [&configuration](int gateway, BaseDeviceProperties* device) {
        device->setCid(device->deviceType() + 7);
        QVERIFY(configuration->addDevice(gateway, device));
    };
    add(server,
        new ActuatorDeviceProperties(-1, Type::TypeDimmer100, address(1, 2, 3, 1, 0), "Dimmer"));
    add(server, new ActuatorDeviceProperties(-1, Type::TypeDimmer10, address(1, 3, 4, 2, 1, {1, 5}),
                                             "Dimmer 10 with groups"));
    add(second, new ActuatorDeviceProperties(-1, Type::TypeOnOff,
                                             address(DeviceAddress::ADDRESS_GEN, -1, 3, 1, 0),
                                             "All lights"));
    auto* shutter = new ShutterDeviceProperties(-1, Type::TypeUpDown, address(2, 1), "Blind");
    shutter->setMode(2);
    add(server, shutter);
    add(server, new ShutterDeviceProperties(-1, Type::TypeOpenClose,
                                            address(DeviceAddress::ADDRESS_AMB, 4), "Gates"));
    auto* scenario = new ScenarioDeviceProperties(-1, Type::TypeScenario, address(5, 6), "Night");
    scenario->setScenarioNumber(7);
    add(server, scenario);
    auto* plus = new ScenarioDeviceProperties(-1, Type::TypeScenarioPlus, address(12, 1), "Plus");
    plus->setLevel(5);
    add(server, plus);
    auto* scheduled = new ScenarioDeviceProperties(-1, Type::TypeScheduledScenario,
                                                   DeviceAddress::empty(), "Scheduled");
    // The four scheduled items mix present items, a default item and an item marked absent.
    // compareItems only compares presence for absent ones.
    scheduled->setItems(
        ScheduledScenarioItem(true, ScheduledScenarioItem::CenPlus, 3, address(9, 2, 4, 1, 0)),
        ScheduledScenarioItem(),
        ScheduledScenarioItem(true, ScheduledScenarioItem::Cen, 11, address(3, 4, 3, -1, 0)),
        ScheduledScenarioItem(false, ScheduledScenarioItem::Cen, 0, address(0, 0)));
    add(server, scheduled);
    auto* basic = new ThermoregulationDeviceProperties(-1, Type::TypeAirConditioningBasic,
                                                       address(1, -1, -1, -1), "AC basic");
    basic->setHasFancoil(true);
    basic->setShowOffCommand(false);
    basic->offCommand().setAddress(address(17, -1, -1, -1));
    basic->addCommand(new ThermoregulationCommandProperties(address(21, -1, -1, -1), "Cool", -1));
    basic->addCommand(new ThermoregulationCommandProperties(address(22, -1, -1, -1), "Heat", -1));
    add(server, basic);
    auto* advanced = new ThermoregulationDeviceProperties(-1, Type::TypeAirConditioningAdvanced,
                                                          address(3, 4, 3, 2), "AC advanced");
    advanced->setMinTemperature(18.5);
    advanced->setMaxTemperature(27);
    advanced->setStep(1.0);
    advanced->setAirConditioningMode(Enums::AirConditionerModeCooling, true);
    advanced->setAirConditioningMode(Enums::AirConditionerModeDry, true);
    advanced->setFanSetting(Enums::AirConditionerSpeedLow, true);
    advanced->setFanSetting(Enums::AirConditionerSpeedHigh, true);
    advanced->setSwingPresence(true);
    add(server, advanced);
    add(server, new ThermoregulationDeviceProperties(-1, Type::TypeExternalProbe, address(2, -1),
                                                     "Outside"));
    add(server, new ThermoregulationDeviceProperties(-1, Type::TypeNotControlledProbe,
                                                     address(3, 1, -1, 2), "Cellar"));
    add(server, new ThermoregulationDeviceProperties(-1, Type::TypeZone99, address(4, -1, -1, -1),
                                                     "Zone 4"));
    add(server, new ThermoregulationDeviceProperties(-1, Type::TypeZone4, address(1, 2), "Z4"));
    // Each meter's area is its type modulo 100, so the five meters get distinct addresses.
    const QList<Type> meters = {Type::TypeElectricity, Type::TypeWater, Type::TypeGas,
                                Type::TypeDomesticHotWater, Type::TypeHeatingCooling};
    for (const Type type : meters) {
        auto* meter = new EnergyDeviceProperties(-1, type, Enums::MeasurementUnitM3,
                                                 address(type % 100, 1), "Meter");
        meter->setEnergyDeviceType(Enums::EnergyDeviceTypeProduction);
        meter->setIsEconomicEvaluationEnabled(true);
        // This replaces the M3 unit given to the constructor: water gets HL and the rest KW, so
        // the unit written is not the constructor's.
        meter->setMeasurementUnit(type == Type::TypeWater ? Enums::MeasurementUnitHL
                                                          : Enums::MeasurementUnitKW);
        meter->setTariff(0.215);
        meter->setCurrency(Enums::CurrencyCHF);
        add(second, meter);
    }
    auto* load = new LoadDeviceProperties(-1, Type::TypeLoadBasic, address(1, 1), true, "Oven");
    load->setIsEconomicEvaluationEnabled(true);
    load->setTariff(1.5);
    load->setCurrency(Enums::CurrencyGBP);
    add(server, load);
    add(server, new LoadDeviceProperties(-1, Type::TypeLoadAdvanced, address(1, 2), false, "Car"));
    add(server, new SensorDeviceProperties(-1, Type::TypeLightSensor, address(1, 9, 4, 3), "Lux"));
    add(server, new SensorDeviceProperties(-1, Type::TypeMovementSensor, address(1, 8), "Move"));
    add(server,
        new SensorDeviceProperties(-1, Type::TypeLightMovementSensor, address(1, 7), "Both"));
    add(server, new SoundSourceDeviceProperties(-1, Type::TypeRadio, address(1, -1), "Radio"));
    add(server, new SoundSourceDeviceProperties(-1, Type::TypeAux, address(2, -1), "Aux"));
    add(server, new SoundSourceDeviceProperties(-1, Type::TypeMultimedia, address(3, -1), "Media"));
    add(server, new AmplifierDeviceProperties(-1, address(2, 5, -1, -1), "Kitchen speakers"));
    return configuration;
}

// For an absent item only presence is compared, since its other fields need not survive a save.
void compareItems(const ScheduledScenarioItem& read, const ScheduledScenarioItem& written)
{
    QCOMPARE(read.presence(), written.presence());
    if (!written.presence())
        return;
    QCOMPARE(read.cenType(), written.cenType());
    QCOMPARE(read.pushButton(), written.pushButton());
    QCOMPARE(read.address(), written.address());
}

// objectType chooses the cast. compareConfigurations has already checked that both objects have
// the same objectType. Kinds without a case are compared only on the common fields.
void compareKinds(const BaseDeviceProperties* read, const BaseDeviceProperties* written)
{
    switch (written->objectType()) {
    case BaseDeviceProperties::ObjectTypeWebServer: {
        const auto* a = static_cast<const WebServerDeviceProperties*>(read);
        const auto* b = static_cast<const WebServerDeviceProperties*>(written);
        QCOMPARE(a->networkAddress(), b->networkAddress());
        QCOMPARE(a->viewerEnabled(), b->viewerEnabled());
        QCOMPARE(a->soundSystemType(), b->soundSystemType());
        break;
    }
    case BaseDeviceProperties::ObjectTypeShutter:
        QCOMPARE(static_cast<const ShutterDeviceProperties*>(read)->mode(),
                 static_cast<const ShutterDeviceProperties*>(written)->mode());
        break;
    case BaseDeviceProperties::ObjectTypeScenario: {
        const auto* a = static_cast<const ScenarioDeviceProperties*>(read);
        const auto* b = static_cast<const ScenarioDeviceProperties*>(written);
        if (b->deviceType() == Type::TypeScenario)
            QCOMPARE(a->scenarioNumber(), b->scenarioNumber());
        if (b->deviceType() == Type::TypeScenarioPlus)
            QCOMPARE(a->level(), b->level());
        compareItems(a->enableItem(), b->enableItem());
        compareItems(a->disableItem(), b->disableItem());
        compareItems(a->startItem(), b->startItem());
        compareItems(a->stopItem(), b->stopItem());
        break;
    }
    case BaseDeviceProperties::ObjectTypeThermoregulation: {
        const auto* a = static_cast<const ThermoregulationDeviceProperties*>(read);
        const auto* b = static_cast<const ThermoregulationDeviceProperties*>(written);
        QCOMPARE(a->hasFancoil(), b->hasFancoil());
        QCOMPARE(a->minTemperature(), b->minTemperature());
        QCOMPARE(a->maxTemperature(), b->maxTemperature());
        QCOMPARE(a->step(), b->step());
        QCOMPARE(a->airConditioningModes(), b->airConditioningModes());
        QCOMPARE(a->fanSettings(), b->fanSettings());
        QCOMPARE(a->swingPresence(), b->swingPresence());
        QCOMPARE(a->showOffCommand(), b->showOffCommand());
        QCOMPARE(a->offCommand().address(), b->offCommand().address());
        QCOMPARE(a->commands().size(), b->commands().size());
        for (int i = 0; i < a->commands().size(); ++i) {
            QCOMPARE(a->commands().at(i)->description(), b->commands().at(i)->description());
            QCOMPARE(a->commands().at(i)->address(), b->commands().at(i)->address());
        }
        break;
    }
    case BaseDeviceProperties::ObjectTypeEnergy: {
        const auto* a = static_cast<const EnergyDeviceProperties*>(read);
        const auto* b = static_cast<const EnergyDeviceProperties*>(written);
        QCOMPARE(a->energyDeviceType(), b->energyDeviceType());
        QCOMPARE(a->isEconomicEvaluationEnabled(), b->isEconomicEvaluationEnabled());
        QCOMPARE(a->measurementUnit(), b->measurementUnit());
        QCOMPARE(a->tariff(), b->tariff());
        QCOMPARE(a->currency(), b->currency());
        break;
    }
    case BaseDeviceProperties::ObjectTypeLoad: {
        const auto* a = static_cast<const LoadDeviceProperties*>(read);
        const auto* b = static_cast<const LoadDeviceProperties*>(written);
        QCOMPARE(a->hasCentralUnit(), b->hasCentralUnit());
        QCOMPARE(a->isEconomicEvaluationEnabled(), b->isEconomicEvaluationEnabled());
        QCOMPARE(a->tariff(), b->tariff());
        QCOMPARE(a->currency(), b->currency());
        break;
    }
    default:
        break;
    }
}

// Devices are looked up by id, and each must be linked to the same gateway in both configurations.
void compareConfigurations(const Configuration& read, const Configuration& written)
{
    QCOMPARE(read.id(), written.id());
    QCOMPARE(read.version(), written.version());
    QVERIFY(read.guiProperties() == written.guiProperties());
    // The file keeps the order within each page; devices come back page by page.
    QCOMPARE(read.devices().size(), written.devices().size());
    for (const BaseDeviceProperties* b : written.devices()) {
        const BaseDeviceProperties* a = read.getDeviceById(b->id());
        QVERIFY2(a, qPrintable(QString::number(b->id())));
        QCOMPARE(a->objectType(), b->objectType());
        QCOMPARE(a->deviceType(), b->deviceType());
        QCOMPARE(a->cid(), b->cid());
        QCOMPARE(a->description(), b->description());
        QCOMPARE(a->address(), b->address());
        QCOMPARE(read.getServerForDevice(a->id()), written.getServerForDevice(b->id()));
        compareKinds(a, b);
        // A failing QCOMPARE inside compareKinds returns only from that helper. This check stops
        // the loop at the first failure instead of piling up more.
        if (QTest::currentTestFailed())
            return;
    }
    // Pages, unlike devices, are compared in order, by id, type and cid.
    QCOMPARE(read.pages().size(), written.pages().size());
    for (int i = 0; i < written.pages().size(); ++i) {
        QCOMPARE(read.pages().at(i).id(), written.pages().at(i).id());
        QCOMPARE(read.pages().at(i).pageType(), written.pages().at(i).pageType());
        QCOMPARE(read.pages().at(i).cid(), written.pages().at(i).cid());
    }
}

} // namespace

class tst_XmlSerializer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTripOfEveryKind();
    void documentLayout();
    void savedTextIsTheDocument();
    void storedTypeCodes_data();
    void storedTypeCodes();
    void emptyAddressPartsAreOmitted();
    void versions_data();
    void versions();
    void refusedFiles_data();
    void refusedFiles();
    void documentTypesThatDeclareNothing_data();
    void documentTypesThatDeclareNothing();
    void entityBombUnderMemoryLimit_data();
    void entityBombUnderMemoryLimit();
    void whitespaceOnlyValuesAreKept();
    void entryTooLarge();
    void numbersThatDoNotParse();
    void idsFromTheWholeDocument();
    void droppedItems();
    void thermostatCommands();
    void archiveNames_data();
    void archiveNames();
    void failedSaveKeepsThePreviousFile();
    void readIdVersion();
    void fileChecks();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void tst_XmlSerializer::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void tst_XmlSerializer::roundTripOfEveryKind()
{
    const std::unique_ptr<Configuration> written = everyKind();
    // The GUI values move away from the defaults, then clearChanges marks the configuration
    // unchanged. The next checks show that neither write nor read leaves changes pending.
    GuiProperties& gui = written->guiProperties();
    gui.setLanguage(QStringLiteral("it_IT"));
    gui.setDimension(70);
    gui.setTemperatureUnit(QStringLiteral("F"));
    gui.setInstallConfigFileName(QStringLiteral("/home/u/plant.wdprj"));
    gui.setUserConfDialogSize(QSize(800, 600));
    written->clearChanges();

    const QString file = path(QStringLiteral("every.wdprj"));
    QVERIFY(XmlSerializer::write(*written, file));
    QVERIFY(!written->hasChanges());
    QString error;
    const std::unique_ptr<Configuration> read(XmlSerializer::read(file, &error));
    QVERIFY2(read, qPrintable(error));
    QVERIFY(!read->hasChanges());
    compareConfigurations(*read, *written);

    // The file passes another tool's check and holds the one entry.
    const auto tested = TestCommon::runProcess(QStringLiteral("unzip"), {"-tq", file});
    QCOMPARE(tested.exitCode, 0);
    Unzipper unzipper(file);
    // The archive must hold exactly one entry, named config.xml.
    QCOMPARE(unzipper.getFileCount(), 1);
    QVERIFY(unzipper.gotoFile(QStringLiteral("config.xml")));
}

void tst_XmlSerializer::documentLayout()
{
    // A minimal project with one gateway and one light, so the exact text layout can be checked: a
    // DOCTYPE line, no XML declaration, four-space indent, and a fixed order of top-level
    // elements.
    Configuration configuration(true, QSet<int>());
    configuration.setId(PROJECT_ID);
    configuration.addDevice(WebServerDeviceProperties(
        -1, DeviceNetworkAddress(QStringLiteral("10.0.0.9"), QString(), 20000), true, "GW"));
    const int server = configuration.webServers().at(0)->id();
    QVERIFY(configuration.addDevice(
        server, new ActuatorDeviceProperties(-1, Type::TypeOnOff, address(1, 2, 3, 1, 0), "L")));
    const QString file = path(QStringLiteral("layout.wdprj"));
    QVERIFY(XmlSerializer::write(configuration, file));

    QByteArray text;
    Unzipper unzipper;
    QVERIFY(unzipper.loadBytes(file, QStringLiteral("config.xml"), text));
    QVERIFY2(
        text.startsWith("<!DOCTYPE Configuration>\n<configurator>\n    <ver_xml>2.0.0</ver_xml>\n"),
        text.left(120).constData());
    QVERIFY(text.contains("\n    <projectID>{12345678-1234-1234-1234-123456789abc}</projectID>\n"));

    QDomDocument document;
    QVERIFY(document.setContent(text));
    QStringList order;
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        order << e.tagName();
    QCOMPARE(order,
             QStringList({"ver_xml", "projectID", "projectVersion", "gui", "pages", "gwlist"}));

    // Page type 2000 holds the light. Its children come in a fixed order, and cid equals the type
    // 2003 because no cid was set.
    const QDomElement light = pageItem(document, 2000);
    QStringList children;
    for (QDomElement e = light.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children << e.tagName() + '=' + e.text();
    QCOMPARE(children, QStringList({"typeId=2003", "cid=2003",
                                    "id=" + QString::number(configuration.devices().at(1)->id()),
                                    "lnk_gw_id=" + QString::number(server), "descr=L", "A=1",
                                    "PL=2", "buslevel=3", "interface=1", "pul=0"}));
    // The gateway's entry on page 22000 holds only a lnk_gw_id child.
    const QDomElement link = pageItem(document, 22000);
    QCOMPARE(link.childNodes().size(), 1);
    QCOMPARE(link.firstChildElement(QStringLiteral("lnk_gw_id")).text().toInt(), server);

    const QDomElement gateway = document.documentElement()
                                    .firstChildElement(QStringLiteral("gwlist"))
                                    .firstChildElement(QStringLiteral("item"));
    children.clear();
    for (QDomElement e = gateway.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children << e.tagName() + '=' + e.text();
    // A gateway's children also come in a fixed order. soundSystemType is 0 by default, and the
    // empty password is written as an empty element, "<pwd/>".
    QCOMPARE(children, QStringList({"typeId=22001", "cid=22001", "id=" + QString::number(server),
                                    "soundSystemType=0", "descr=GW", "ipmode=0", "ipaddr=10.0.0.9",
                                    "port=20000", "pwd=", "viewer=1"}));
    QVERIFY(text.contains("<pwd/>"));
}

void tst_XmlSerializer::savedTextIsTheDocument()
{
    // A file is saved as text directly; it must say what the document tree says.
    const std::unique_ptr<Configuration> configuration = everyKind();
    // The description holds a quote, an apostrophe, tags, an ampersand, a tab and two control
    // characters.
    static_cast<WebServerDeviceProperties*>(configuration->webServers().at(0))
        ->setDescription(QStringLiteral("quotes \" ' and <tags> & ampersands\tand tabs\x01\x1b"));
    configuration->guiProperties().setCarouselScale(ConfigPage::PageTypeLighting, 0.3);
    // documentText is parsed back and must print the same as the tree from buildDocument, both at
    // an indent of 4. This keeps the text writer and the tree builder in step.
    const QByteArray text = XmlSerializer::documentText(*configuration);
    QDomDocument parsed;
    QVERIFY(parsed.setContent(text));
    QCOMPARE(parsed.toString(4), XmlSerializer::buildDocument(*configuration).toString(4));
    QVERIFY(text.endsWith("</configurator>\n"));
    QVERIFY(!text.contains("<?xml"));
    // The escape control character must not appear in the text.
    QVERIFY(!text.contains('\x1b'));
    // Characters XML can't hold are dropped, so the file reads back.
    const QString file = path(QStringLiteral("controls.wdprj"));
    QVERIFY(XmlSerializer::write(*configuration, file));
    const std::unique_ptr<Configuration> read(XmlSerializer::read(file, nullptr));
    QVERIFY(read);
    // After the round trip both control characters are gone, while the tab and all escaped
    // characters remain.
    QCOMPARE(read->webServers().at(0)->description(),
             QStringLiteral("quotes \" ' and <tags> & ampersands\tand tabs"));
}

// Columns: the device type, its area, the typeId expected in the file, and the text of element
// "A". General, group and area-wide addresses use marker areas and are stored under their own type
// codes, with A written as GEN, GR or AMB.
void tst_XmlSerializer::storedTypeCodes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("areaText");

    QTest::newRow("on/off at an area") << 2003 << 1 << 2003 << "1";
    QTest::newRow("on/off general") << 2003 << DeviceAddress::ADDRESS_GEN << 2004 << "GEN";
    QTest::newRow("dimmer 100 group") << 2001 << DeviceAddress::ADDRESS_GR << 2005 << "GR";
    QTest::newRow("dimmer 10 area-wide") << 2002 << DeviceAddress::ADDRESS_AMB << 2006 << "AMB";
    QTest::newRow("up/down general") << 3001 << DeviceAddress::ADDRESS_GEN << 3014 << "GEN";
    QTest::newRow("open/close group") << 3002 << DeviceAddress::ADDRESS_GR << 3015 << "GR";
    QTest::newRow("up/down at an area") << 3001 << 7 << 3001 << "7";
}

void tst_XmlSerializer::storedTypeCodes()
{
    QFETCH(int, type);
    QFETCH(int, area);
    QFETCH(int, stored);
    QFETCH(QString, areaText);

    Configuration configuration(true, QSet<int>());
    configuration.addDevice(WebServerDeviceProperties(
        -1, DeviceNetworkAddress(QStringLiteral("10.0.0.9"), QString(), 20000), false, "GW"));
    const int server = configuration.webServers().at(0)->id();
    // Types below 3000 become actuators and the rest shutters. The stored item is then looked for
    // on page 2000 or 3000 to match.
    BaseDeviceProperties* device
        = type < 3000 ? static_cast<BaseDeviceProperties*>(
              new ActuatorDeviceProperties(-1, Type(type), address(area, 2), "D"))
                      : new ShutterDeviceProperties(-1, Type(type), address(area, 2), "D");
    QVERIFY(configuration.addDevice(server, device));
    const QString file = path(QStringLiteral("codes.wdprj"));
    QVERIFY(XmlSerializer::write(configuration, file));

    const QDomElement item = pageItem(documentOf(file), type < 3000 ? 2000 : 3000);
    QCOMPARE(item.firstChildElement(QStringLiteral("typeId")).text().toInt(), stored);
    QCOMPARE(item.firstChildElement(QStringLiteral("A")).text(), areaText);
    const std::unique_ptr<Configuration> read(XmlSerializer::read(file, nullptr));
    QVERIFY(read);
    // Device 0 is the gateway, so index 1 is the added device. The read must map the stored code
    // back to the original type and area.
    QCOMPARE(int(read->devices().at(1)->deviceType()), type);
    QCOMPARE(read->devices().at(1)->address().areaId(), area);
}

// Address parts equal to -1 are left out of the file. The probe goes out as ZA, ZB and Slave with
// no buslevel or pul. The light has no PL or interface, and both addresses read back equal, so
// missing elements return as -1.
void tst_XmlSerializer::emptyAddressPartsAreOmitted()
{
    Configuration configuration(true, QSet<int>());
    configuration.addDevice(WebServerDeviceProperties(
        -1, DeviceNetworkAddress(QStringLiteral("10.0.0.9"), QString(), 20000), false, "GW"));
    const int server = configuration.webServers().at(0)->id();
    QVERIFY(configuration.addDevice(
        server, new ThermoregulationDeviceProperties(-1, Type::TypeNotControlledProbe,
                                                     address(3, 1, -1, 2), "Probe")));
    QVERIFY(configuration.addDevice(
        server, new ActuatorDeviceProperties(-1, Type::TypeOnOff, address(1, -1, -1, -1), "L")));
    const QString file = path(QStringLiteral("omitted.wdprj"));
    QVERIFY(XmlSerializer::write(configuration, file));

    const QDomDocument document = documentOf(file);
    const QDomElement probe = pageItem(document, 8000);
    QCOMPARE(probe.firstChildElement(QStringLiteral("ZA")).text(), QStringLiteral("3"));
    QCOMPARE(probe.firstChildElement(QStringLiteral("ZB")).text(), QStringLiteral("1"));
    QCOMPARE(probe.firstChildElement(QStringLiteral("Slave")).text(), QStringLiteral("2"));
    QVERIFY(probe.firstChildElement(QStringLiteral("buslevel")).isNull());
    QVERIFY(probe.firstChildElement(QStringLiteral("pul")).isNull());
    const QDomElement light = pageItem(document, 2000);
    QVERIFY(light.firstChildElement(QStringLiteral("PL")).isNull());
    QVERIFY(light.firstChildElement(QStringLiteral("interface")).isNull());

    const std::unique_ptr<Configuration> read(XmlSerializer::read(file, nullptr));
    QVERIFY(read);
    QCOMPARE(read->getDeviceById(configuration.devices().at(1)->id())->address(),
             address(3, 1, -1, 2));
    QCOMPARE(read->getDeviceById(configuration.devices().at(2)->id())->address(),
             address(1, -1, -1, -1));
}

// Only a major version of 1 makes a stored 8002 read as 8003. Majors of 0, from non-numeric or
// empty text, and of 2 keep 8002; a major of 3 is refused.
void tst_XmlSerializer::versions_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("probeType");

    QTest::newRow("1.0.0 reads 8002 as 8003") << QByteArray("1.0.0") << true << 8003;
    QTest::newRow("2.0.0") << QByteArray("2.0.0") << true << 8002;
    QTest::newRow("2.9.9") << QByteArray("2.9.9") << true << 8002;
    QTest::newRow("3.0.0 is newer") << QByteArray("3.0.0") << false << 0;
    QTest::newRow("1 alone") << QByteArray("1") << true << 8003;
    QTest::newRow("garbage counts as 0") << QByteArray("x.y") << true << 8002;
    // Files without a version are read as the current version, which keeps 8002 as it is.
    QTest::newRow("no ver_xml is the current version") << QByteArray() << true << 8002;
    QTest::newRow("empty ver_xml counts as 0") << QByteArray("") << true << 8002;
}

void tst_XmlSerializer::versions()
{
    QFETCH(QByteArray, version);
    QFETCH(bool, read);
    QFETCH(int, probeType);

    const QString file = path(QStringLiteral("version.wdprj"));
    // One probe of type 8002 with id 5, linked to gateway 1, whose read type shows which version
    // rule applied.
    QVERIFY(writeDocument(file,
                          "<pages><page><id>90</id><typeId>8000</typeId><cid>8000</cid>"
                          "<item><typeId>8002</typeId><cid>8002</cid><id>5</id>"
                          "<lnk_gw_id>1</lnk_gw_id><descr>P</descr><ZA>3</ZA><ZB>1</ZB>"
                          "<Slave>2</Slave><fancoil>0</fancoil></item></page></pages>"
                              + ONE_GATEWAY,
                          version));
    QString error;
    const std::unique_ptr<Configuration> configuration(XmlSerializer::read(file, &error));
    QCOMPARE(bool(configuration), read);
    if (!read) {
        // A refused version gives this exact message and no configuration.
        QCOMPARE(error, QStringLiteral("Selected project has been created by newer version of "
                                       "this software. It is necessary to update software to "
                                       "open this project."));
        return;
    }
    QCOMPARE(int(configuration->getDeviceById(5)->deviceType()), probeType);
    QCOMPARE(configuration->id(), PROJECT_ID);
    QCOMPARE(configuration->version(), 4);
}

// Columns: the file bytes, whether they go into an archive, the start of the message returned, and
// a fragment of the one line that must be logged.
void tst_XmlSerializer::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("zipped");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("logged");

    const QString notXml = "Contents of the file could not be parsed to a valid xml file!";
    // A plain file that is not an archive fails when opened, before any XML is looked at.
    QTest::newRow("not an archive")
        << QByteArray("<configurator/>") << false << "The project file could not be opened: "
        << "could not open";
    QTest::newRow("empty file") << QByteArray() << false << "The project file could not be opened"
                                << "could not open";
    QTest::newRow("not XML") << QByteArray("PK but no xml <<<") << true << notXml
                             << ": contents of file can not be parsed to xml";
    // One hundred thousand nested elements are reported as a parse failure.
    QTest::newRow("nested too deep")
        << QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) << true
        << notXml << ": contents of file can not be parsed to xml";
    QTest::newRow("no configurator")
        << QByteArray("<project/>") << true << "The file holds no project."
        << ": no configurator was found in file";
    // The declared entity is used as the gateway password, so accepting it would change a value
    // that is read.
    const QString declared = "<!DOCTYPE configurator [<!ENTITY pw \"1234\">]><configurator>"
                             "<ver_xml>2.0.0</ver_xml>"
                             + QString::fromUtf8(ONE_GATEWAY).replace("<pwd/>", "<pwd>&pw;</pwd>")
                             + "</configurator>";
    const QString refusedType = "document type declarations may not declare anything, and this "
                                "one holds \"<!ENTITY\"";
    QTest::newRow("entity declared") << declared.toUtf8() << true << notXml << refusedType;
    // The same document in UTF-16 little endian without a mark is refused the same way, so the
    // check does not depend on the encoding.
    QTest::newRow("entity declared in UTF-16")
        << TestCommon::encodedText(declared, 2, true, false) << true << notXml << refusedType;
    QTest::newRow("no gwlist") << QByteArray(
        "<configurator><ver_xml>2.0.0</ver_xml><pages><page><id>1</id>"
        "<typeId>2000</typeId></page></pages></configurator>")
                               << true << "No valid webserver was found in the selected project!"
                               << ": no webservers were found";
}

void tst_XmlSerializer::refusedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, zipped);
    QFETCH(QString, error);
    QFETCH(QString, logged);

    const QString file = path(QStringLiteral("refused.wdprj"));
    if (zipped) {
        QCOMPARE(Zipper::zip(QStringLiteral("config.xml"), content, file), 0);
    } else {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    QStringList lines;
    // Captures every log line into the list. The handler is reset right after read, so later
    // logging does not write into this stack list.
    Velmar::Log::Logger::setLineHandler(
        [&lines](Velmar::Log::Logger::Severity, const QString& text) { lines << text; });
    QString message;
    const std::unique_ptr<Configuration> configuration(XmlSerializer::read(file, &message));
    Velmar::Log::Logger::setLineHandler(nullptr);
    QVERIFY(!configuration);
    QVERIFY2(message.startsWith(error), qPrintable(message));
    // Each refusal logs exactly one line naming XmlSerializer::read and the file's path.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.at(0).contains(logged), qPrintable(lines.at(0)));
    QVERIFY(lines.at(0).contains("XmlSerializer::read"));
    QVERIFY(lines.at(0).contains(file));
}

void tst_XmlSerializer::documentTypesThatDeclareNothing_data()
{
    QTest::addColumn<QByteArray>("documentType");

    // Document types that declare nothing are accepted: none at all, an empty subset, and a subset
    // holding only a comment.
    QTest::newRow("no internal subset") << QByteArray("<!DOCTYPE Configuration>");
    QTest::newRow("empty internal subset") << QByteArray("<!DOCTYPE Configuration []>");
    QTest::newRow("internal subset holding a comment")
        << QByteArray("<!DOCTYPE Configuration [\n  <!-- edited by hand -->\n]>");
}

void tst_XmlSerializer::documentTypesThatDeclareNothing()
{
    QFETCH(QByteArray, documentType);

    const QString file = path(QStringLiteral("typed.wdprj"));
    QCOMPARE(Zipper::zip(PathProvider::CONFIG_FILE_NAME,
                         documentType + "\n<configurator><ver_xml>2.0.0</ver_xml>" + ONE_GATEWAY
                             + "</configurator>\n",
                         file),
             0);
    QString error;
    const std::unique_ptr<Configuration> configuration(XmlSerializer::read(file, &error));
    QVERIFY2(configuration, qPrintable(error));
    QCOMPARE(configuration->webServers().size(), 1);
}

void tst_XmlSerializer::entityBombUnderMemoryLimit_data()
{
    QTest::addColumn<int>("unitSize");
    QTest::addColumn<bool>("littleEndian");
    QTest::addColumn<bool>("mark");

    // Every combination of byte order and byte order mark in UTF-16.
    QTest::newRow("UTF-16LE with a byte order mark") << 2 << true << true;
    QTest::newRow("UTF-16LE without a byte order mark") << 2 << true << false;
    QTest::newRow("UTF-16BE with a byte order mark") << 2 << false << true;
    QTest::newRow("UTF-16BE without a byte order mark") << 2 << false << false;
}

void tst_XmlSerializer::entityBombUnderMemoryLimit()
{
    QFETCH(int, unitSize);
    QFETCH(bool, littleEndian);
    QFETCH(bool, mark);

    // A few kilobytes on disk that expand to 1.6 GB.
    const QString file = path(QStringLiteral("bomb.wdprj"));
    const QByteArray bomb = TestCommon::encodedText(
        TestCommon::entityBomb(QStringLiteral("configurator")), unitSize, littleEndian, mark);
    QCOMPARE(Zipper::zip(PathProvider::CONFIG_FILE_NAME, bomb, file), 0);
    // The zipped file stays under 64 KiB, so the refusal cannot rest on file size alone.
    QVERIFY(QFileInfo(file).size() < 64 * 1024);
    const int result = TestCommon::runWithMemoryLimit(
        [&file]() {
            QString error;
            const std::unique_ptr<Configuration> configuration(XmlSerializer::read(file, &error));
            // The message is the general parse error followed, in parentheses, by the reason the
            // document type was refused.
            return !configuration
                   && error
                          == "Contents of the file could not be parsed to a valid xml file! "
                             "(document type declarations may not declare anything, and this "
                             "one holds \"<!ENTITY\")";
        },
        256 * 1024 * 1024);
    QCOMPARE(result, 0);
}

// Values made only of whitespace survive a round trip: a password of three spaces, a one-space
// gateway name, a tab-space-newline light name, and a two-space skin.
void tst_XmlSerializer::whitespaceOnlyValuesAreKept()
{
    Configuration configuration(true, QSet<int>());
    configuration.addDevice(WebServerDeviceProperties(
        -1, DeviceNetworkAddress(QStringLiteral("10.0.0.9"), QStringLiteral("   "), 20000), true,
        QStringLiteral(" ")));
    const int server = configuration.webServers().at(0)->id();
    QVERIFY(configuration.addDevice(
        server, new ActuatorDeviceProperties(-1, Type::TypeOnOff, address(1, 2), "\t \n")));
    configuration.guiProperties().setSkin(QStringLiteral("  "));
    const QString file = path(QStringLiteral("spaces.wdprj"));
    QVERIFY(XmlSerializer::write(configuration, file));

    QString error;
    const std::unique_ptr<Configuration> read(XmlSerializer::read(file, &error));
    QVERIFY2(read, qPrintable(error));
    const auto* gateway = static_cast<const WebServerDeviceProperties*>(read->webServers().at(0));
    QCOMPARE(gateway->networkAddress().password(), QStringLiteral("   "));
    QCOMPARE(gateway->description(), QStringLiteral(" "));
    QCOMPARE(read->getDeviceById(configuration.devices().at(1)->id())->description(),
             QStringLiteral("\t \n"));
    QCOMPARE(read->guiProperties().skin(), QStringLiteral("  "));
}

void tst_XmlSerializer::entryTooLarge()
{
    // An archive whose entry claims 300 MiB: refused before anything is inflated.
    const QString file = path(QStringLiteral("huge.wdprj"));
    QVERIFY(XmlSerializer::write(*everyKind(), file));
    QByteArray bytes = readFile(file);
    // Writes 300 MiB as four little-endian bytes at the given offset.
    const auto setSize = [&bytes](int offset) {
        const quint32 size = 300u * 1024 * 1024;
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char((size >> (8 * i)) & 0xff);
    };
    // In the ZIP format the uncompressed size sits at offset 22 of the local file header and at
    // offset 24 of the central directory record, which begins with "PK\x01\x02". Both are changed,
    // so whichever one read checks shows the large size.
    setSize(22);
    setSize(bytes.indexOf("PK\x01\x02") + 24);
    QVERIFY(writeFile(file, bytes));

    QString error;
    const std::unique_ptr<Configuration> configuration(XmlSerializer::read(file, &error));
    QVERIFY(!configuration);
    // The error names the entry and the 256 MiB limit.
    QCOMPARE(error, QStringLiteral("The project file could not be opened: The archive entry "
                                   "\"config.xml\" is larger than 256 MiB"));
}

// Each bad value has a fallback. On the light, cid becomes 0, PL -1, buslevel, interface and pul
// 0, and the group "two" is dropped. The scenario number becomes -1; the meter gets tariff 0.0,
// EUR and KW; and the air conditioner keeps cooling with minimum 16.0.
void tst_XmlSerializer::numbersThatDoNotParse()
{
    const QString file = path(QStringLiteral("numbers.wdprj"));
    QVERIFY(writeDocument(
        file,
        "<pages><page><id>90</id><typeId>2000</typeId><cid>x</cid>"
        "<item><typeId>2003</typeId><cid>abc</cid><id>5</id><lnk_gw_id>1</lnk_gw_id>"
        "<A>GEN</A><PL>x</PL><buslevel></buslevel><interface>?</interface><pul>q</pul>"
        "<grps><G>1</G><G>two</G><G>3</G></grps></item>"
        "<item><typeId>1002</typeId><id>6</id><lnk_gw_id>1</lnk_gw_id><scen_num>many</scen_num>"
        "</item>"
        "<item><typeId>7051</typeId><id>7</id><lnk_gw_id>1</lnk_gw_id><A>1</A><unit>99</unit>"
        "<currency>1e9</currency><tariff>inf</tariff><energyType>-4</energyType></item>"
        "<item><typeId>4003</typeId><id>8</id><lnk_gw_id>1</lnk_gw_id><ZA>1</ZA><N>1</N>"
        "<modes><value>77</value><value>2</value></modes><fan><value>-1</value></fan>"
        "<minTemp>warm</minTemp></item>"
        "<item><typeId>99999999999</typeId><id>9</id><lnk_gw_id>1</lnk_gw_id></item>"
        "<item><typeId>20001</typeId><id>10</id><lnk_gw_id>1</lnk_gw_id><A>1</A><PL>1</PL></item>"
        "</page></pages>"
        "<gwlist><item><typeId>22001</typeId><id>1</id><ipmode>9</ipmode><port>none</port>"
        "<FC>?</FC><UC>x</UC><soundSystemType>5</soundSystemType><viewer>yes</viewer></item>"
        "</gwlist>"));
    QString error;
    const std::unique_ptr<Configuration> configuration(XmlSerializer::read(file, &error));
    QVERIFY2(configuration, qPrintable(error));
    // The gateway plus devices 5, 6, 7, 8 and 10 make six; item 9, whose typeId exceeds the range
    // of int, is dropped.
    QCOMPARE(configuration->devices().size(), 6);

    const BaseDeviceProperties* light = configuration->getDeviceById(5);
    QCOMPARE(light->cid(), 0);
    QCOMPARE(light->address(), address(DeviceAddress::ADDRESS_GEN, -1, 0, 0, 0, {1, 3}));
    QCOMPARE(static_cast<const ScenarioDeviceProperties*>(configuration->getDeviceById(6))
                 ->scenarioNumber(),
             -1);
    const auto* meter = static_cast<const EnergyDeviceProperties*>(configuration->getDeviceById(7));
    QCOMPARE(meter->tariff(), 0.0);
    QCOMPARE(meter->currency(), Enums::CurrencyEUR);
    QCOMPARE(meter->measurementUnit(), Enums::MeasurementUnitKW);
    const auto* ac
        = static_cast<const ThermoregulationDeviceProperties*>(configuration->getDeviceById(8));
    QVERIFY(ac->airConditioningMode(Enums::AirConditionerModeCooling));
    QCOMPARE(ac->minTemperature(), 16.0);
    // Device 10 has no buslevel element and reads level 3, while the light's empty buslevel read
    // as 0.
    QCOMPARE(configuration->getDeviceById(10)->address().level(), 3);

    const auto* server
        = static_cast<const WebServerDeviceProperties*>(configuration->getDeviceById(1));
    QCOMPARE(server->networkAddress().ipAddressType(), DeviceNetworkAddress::FixedIP);
    QCOMPARE(server->networkAddress().ip(), QStringLiteral("0.0.0.0"));
    QCOMPARE(server->networkAddress().port(), 20000);
    QCOMPARE(server->networkAddress().fc(), 150);
    QCOMPARE(server->soundSystemType(), Monochannel);
}

// Ids appear across the whole document, in the page, the item, a command, and a nested element
// outside pages. generateId must return more than the largest, 5, and the non-numeric "x" is
// ignored.
void tst_XmlSerializer::idsFromTheWholeDocument()
{
    const QString file = path(QStringLiteral("ids.wdprj"));
    QVERIFY(
        writeDocument(file, "<pages><page><id>2</id><typeId>2000</typeId><cid>2000</cid>"
                            "<item><typeId>4001</typeId><id>3</id><lnk_gw_id>1</lnk_gw_id><A>1</A>"
                            "<commands><command><id>4</id><descr>c</descr><addr>2</addr></command>"
                            "</commands></item></page></pages>"
                            "<elsewhere><deep><id>5</id><id>x</id></deep></elsewhere>"
                                + ONE_GATEWAY));
    const std::unique_ptr<Configuration> configuration(XmlSerializer::read(file, nullptr));
    QVERIFY(configuration);
    const int next = configuration->utilities().generateId();
    QVERIFY2(next > 5, qPrintable(QString::number(next)));
    // The default pages that were missing got ids of their own, none taken from the file.
    QSet<int> pageIds;
    for (const ConfigPage& page : configuration->pages())
        pageIds.insert(page.id());
    // Page ids must all differ, and none may reuse an id from the file such as the gateway's 1 or
    // the item's 3.
    QCOMPARE(pageIds.size(), configuration->pages().size());
    QVERIFY(!pageIds.contains(1) && !pageIds.contains(3) && !pageIds.contains(4));
}

// Only device 11 of the page is kept. Device 10 links to 11, which is not a gateway; 12's link
// does not parse; the second 11 repeats an id; 13 is not an "item"; and 14 has type 2099, which
// the read drops.
void tst_XmlSerializer::droppedItems()
{
    const QString file = path(QStringLiteral("dropped.wdprj"));
    QVERIFY(writeDocument(file,
                          "<pages><page><id>2</id><typeId>2000</typeId><cid>2000</cid>"
                          "<item><typeId>2003</typeId><id>10</id><lnk_gw_id>11</lnk_gw_id></item>"
                          "<item><typeId>2003</typeId><id>11</id><lnk_gw_id>1</lnk_gw_id></item>"
                          "<item><typeId>2003</typeId><id>12</id><lnk_gw_id>x</lnk_gw_id></item>"
                          "<item><typeId>2003</typeId><id>11</id><lnk_gw_id>1</lnk_gw_id></item>"
                          "<other><typeId>2003</typeId><id>13</id><lnk_gw_id>1</lnk_gw_id></other>"
                          "<item><typeId>2099</typeId><id>14</id><lnk_gw_id>1</lnk_gw_id></item>"
                          "</page></pages>"
                              + ONE_GATEWAY));
    const std::unique_ptr<Configuration> configuration(XmlSerializer::read(file, nullptr));
    QVERIFY(configuration);
    QList<int> ids;
    for (const BaseDeviceProperties* device : configuration->devices())
        ids << device->id();
    QCOMPARE(ids, QList<int>({1, 11}));
}

// The off command has presence 1, so showOffCommand is true. The second command's address "x"
// reads as area 0, and the off command gets its own positive id, not the device's 3.
void tst_XmlSerializer::thermostatCommands()
{
    const QString file = path(QStringLiteral("thermostat.wdprj"));
    QVERIFY(writeDocument(
        file, "<pages><page><id>2</id><typeId>8000</typeId><cid>8000</cid>"
              "<item><typeId>4001</typeId><id>3</id><lnk_gw_id>1</lnk_gw_id><A>1</A>"
              "<offCommand><presence>1</presence><addr>9</addr></offCommand>"
              "<commands><command><id>601</id><descr>Cool</descr><addr>2</addr></command>"
              "<command><id>602</id><descr>Heat</descr><addr>x</addr></command>"
              "</commands></item></page></pages>"
                  + ONE_GATEWAY));
    const std::unique_ptr<Configuration> configuration(XmlSerializer::read(file, nullptr));
    QVERIFY(configuration);
    const auto* thermostat
        = static_cast<const ThermoregulationDeviceProperties*>(configuration->getDeviceById(3));
    QCOMPARE(thermostat->commands().size(), 2);
    QCOMPARE(thermostat->commands().at(0)->id(), 601);
    QCOMPARE(thermostat->commands().at(1)->id(), 602);
    QCOMPARE(thermostat->commands().at(1)->address().areaId(), 0);
    QVERIFY(thermostat->showOffCommand());
    QCOMPARE(thermostat->offCommand().address(), address(9, -1, -1, -1));
    QVERIFY(thermostat->offCommand().id() > 0);
    QVERIFY(thermostat->offCommand().id() != 3);
}

// projectFilePath replaces any extension with ".wdprj", or appends it when the only dot is in a
// folder name. write then creates any missing folders.
void tst_XmlSerializer::archiveNames_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("written");

    QTest::newRow("other extension") << "plant.xml"
                                     << "plant.wdprj";
    QTest::newRow("no extension") << "plant"
                                  << "plant.wdprj";
    QTest::newRow("dot in a folder only") << "a.b/plant"
                                          << "a.b/plant.wdprj";
    QTest::newRow("new folders") << "x/y/z.wdprj"
                                 << "x/y/z.wdprj";
}

void tst_XmlSerializer::archiveNames()
{
    QFETCH(QString, given);
    QFETCH(QString, written);
    const std::unique_ptr<Configuration> configuration = everyKind();
    QCOMPARE(XmlSerializer::projectFilePath(path(given)), path(written));
    QVERIFY(XmlSerializer::write(*configuration, path(given)));
    QVERIFY(QFile::exists(path(written)));
    // When the name given differs, only the adjusted name is created on disk.
    if (given != written)
        QVERIFY(!QFile::exists(path(given)));
}

// A first successful save sets the file's content that a failed save must keep.
void tst_XmlSerializer::failedSaveKeepsThePreviousFile()
{
    const QString file = path(QStringLiteral("kept.wdprj"));
    Configuration small(true, QSet<int>());
    QVERIFY(XmlSerializer::write(small, file));
    const QByteArray before = readFile(file);

    // A file size limit makes the big save fail half way, as a full disk would.
    std::unique_ptr<Configuration> big = everyKind();
    const int server = big->webServers().at(0)->id();
    // Three thousand more devices, each with an eight-fold repeated name, make the new file far
    // larger than the old file plus 4096 bytes.
    for (int i = 0; i < 3000; ++i)
        big->addDevice(server, new ActuatorDeviceProperties(-1, Type::TypeOnOff, address(1, i % 9),
                                                            QString::number(i).repeated(8)));
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the
    // process.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = rlim_t(before.size() + 4096);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved1 = XmlSerializer::write(*big, file);
    // The limit and the signal handler are restored before any check, so a failing check cannot
    // leave them set for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    QVERIFY(!saved1);
    QCOMPARE(readFile(file), before);
    // The old file is byte for byte as before, and the folder holds no leftover temporary file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"kept.wdprj"});
    // Without the limit the same configuration saves and reads back with every device.
    QVERIFY(XmlSerializer::write(*big, file));
    const std::unique_ptr<Configuration> read(XmlSerializer::read(file, nullptr));
    QVERIFY(read);
    QCOMPARE(read->devices().size(), big->devices().size());
}

// readIdVersion reads only the project id and version from an archive.
void tst_XmlSerializer::readIdVersion()
{
    const QString file = path(QStringLiteral("idversion.wdprj"));
    QVERIFY(writeDocument(file, ONE_GATEWAY));
    QUuid id;
    int version = -1;
    QVERIFY(XmlSerializer::readIdVersion(file, id, version));
    QCOMPARE(id, PROJECT_ID);
    QCOMPARE(version, 4);

    QUuid untouched(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    int kept = 17;
    // On a missing file readIdVersion returns false and leaves both output arguments exactly as
    // they were.
    QVERIFY(!XmlSerializer::readIdVersion(path(QStringLiteral("missing.wdprj")), untouched, kept));
    QCOMPARE(untouched, QUuid(QStringLiteral("{00000000-0000-0000-0000-000000000001}")));
    QCOMPARE(kept, 17);
}

void tst_XmlSerializer::fileChecks()
{
    const QString file = path(QStringLiteral("checked.wdprj"));
    QVERIFY(XmlSerializer::write(*everyKind(), file));
    QString checked = file;
    // isFilePathValid takes the path by reference and may rewrite it.
    QVERIFY(Configuration::isFilePathValid(checked));
    QString error;
    QVERIFY(Configuration::isFileValid(checked, &error));
    const std::unique_ptr<Configuration> fromFile(Configuration::fromFile(file, &error));
    QVERIFY(fromFile);
    QCOMPARE(fromFile->id(), PROJECT_ID);

    // A link is followed to its target.
    const QString link = path(QStringLiteral("link.wdprj"));
    QVERIFY(QFile::link(file, link));
    QString linked = link;
    // A symbolic link is accepted, and the path is replaced by the link's target.
    QVERIFY(Configuration::isFilePathValid(linked));
    QCOMPARE(linked, file);

    const QString upper = path(QStringLiteral("upper.WDPRJ"));
    QVERIFY(QFile::copy(file, upper));
    QString other = upper;
    // An upper-case extension is refused by both the path check and fromFile.
    QVERIFY(!Configuration::isFilePathValid(other));
    QVERIFY(!Configuration::fromFile(upper, &error));
    QString missing = path(QStringLiteral("missing.wdprj"));
    // A missing file and an empty path are refused.
    QVERIFY(!Configuration::isFilePathValid(missing));
    QString empty;
    QVERIFY(!Configuration::isFilePathValid(empty));

    const QString broken = path(QStringLiteral("broken.wdprj"));
    QVERIFY(writeDocument(broken, "<pages/>"));
    QString brokenPath = broken;
    // A file that unzips and parses but has no gateway fails isFileValid with the no-webserver
    // message.
    QVERIFY(!Configuration::isFileValid(brokenPath, &error));
    QCOMPARE(error, QStringLiteral("No valid webserver was found in the selected project!"));
}

QTEST_GUILESS_MAIN(tst_XmlSerializer)
#include "tst_xmlserializer.moc"
