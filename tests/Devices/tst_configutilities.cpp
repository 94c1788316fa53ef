// SPDX-License-Identifier: BSD-3-Clause
#include <Devices/ConfigUtilities.h>
#include <Devices/ScenarioDeviceProperties.h>

#include <QImage>
#include <QTest>

using namespace Velmar::Devices;
using Type = BaseDeviceProperties::DeviceType;

// Registers DeviceAddress and the DeviceType enum with Qt's meta-type system so that QTest data
// columns, QFETCH and QTEST can store and read them. addColumn<DeviceAddress> and addColumn<Type>
// depend on these declarations.
Q_DECLARE_METATYPE(DeviceAddress)
Q_DECLARE_METATYPE(BaseDeviceProperties::DeviceType)

namespace {

// Short aliases for the special area codes. Rows pass them as the area argument and expect the
// matching GR, GEN or AMB label in address strings and icon file names.
const int GR = DeviceAddress::ADDRESS_GR;
const int GEN = DeviceAddress::ADDRESS_GEN;
const int AMB = DeviceAddress::ADDRESS_AMB;

// Builds a DeviceAddress from area, point, level and interface. The last two constructor arguments
// are fixed at 0 and an empty brace value, so each test row spells out only the four fields it
// varies.
DeviceAddress address(int area, int point, int level, int interface)
{
    return DeviceAddress(area, point, level, interface, 0, {});
}

// Every device type the model knows, and one it does not.
const QList<Type> allTypes{Type::TypeNone,
                           Type::TypeScenario,
                           Type::TypeScenarioPlus,
                           Type::TypeDimmer100,
                           Type::TypeDimmer10,
                           Type::TypeOnOff,
                           Type::TypeOnOffMulti,
                           Type::TypeDimmer100Multi,
                           Type::TypeDimmer10Multi,
                           Type::TypeUpDown,
                           Type::TypeOpenClose,
                           Type::TypeUpDownMulti,
                           Type::TypeOpenCloseMulti,
                           Type::TypeAirConditioningBasic,
                           Type::TypeAirConditioningAdvanced,
                           Type::TypeElectricity,
                           Type::TypeWater,
                           Type::TypeGas,
                           Type::TypeDomesticHotWater,
                           Type::TypeHeatingCooling,
                           Type::TypeExternalProbe,
                           Type::TypeNotControlledProbe,
                           Type::TypeZone99,
                           Type::TypeZone4,
                           Type::TypeScheduledScenario,
                           Type::TypeLoadBasic,
                           Type::TypeLoadAdvanced,
                           Type::TypeLightSensor,
                           Type::TypeMovementSensor,
                           Type::TypeLightMovementSensor,
                           Type::TypeWebServer,
                           Type::TypeRadio,
                           Type::TypeAux,
                           Type::TypeAmplifier,
                           Type::TypeMultimedia,
                           Type(12345)};

// A default-constructed ScheduledScenarioItem used as the filler for a slot. scenarioSummary
// passes it wherever a row's flag is false.
const ScheduledScenarioItem absent;

// An item built with true as its first argument. scenarioSummary passes a fresh one for each
// flagged slot, and the expected text then names that slot.
ScheduledScenarioItem present()
{
    return ScheduledScenarioItem(true, ScheduledScenarioItem::Cen, 1, address(1, 1, 3, 1));
}

} // namespace

// Each private slot runs as one Qt Test function. A slot with a matching _data slot runs once per
// row added there, with its columns fetched by name.
class tst_ConfigUtilities : public QObject
{
    Q_OBJECT

private slots:
    // TypeAmplifier maps to "None", so getDeviceTypeString does not give a distinct label for
    // every type.
    void words()
    {
        QCOMPARE(ConfigUtilities::getTrueString(), QStringLiteral("Yes"));
        QCOMPARE(ConfigUtilities::getFalseString(), QStringLiteral("No"));
        QCOMPARE(ConfigUtilities::getYesNoString(true), QStringLiteral("Yes"));
        QCOMPARE(ConfigUtilities::getYesNoString(false), QStringLiteral("No"));
        QCOMPARE(ConfigUtilities::getEnabledString(true), QStringLiteral("Enabled"));
        QCOMPARE(ConfigUtilities::getEnabledString(false), QStringLiteral("Disabled"));
        QCOMPARE(ConfigUtilities::getDeviceTypeString(Type::TypeZone99),
                 QStringLiteral("Zone - Cent. 99"));
        QCOMPARE(ConfigUtilities::getDeviceTypeString(Type::TypeAmplifier), QStringLiteral("None"));
    }

    // levelToString only accepts 0, 3 and 4. Both 1 and -1 give "Invalid".
    void names()
    {
        QCOMPARE(ConfigUtilities::levelToString(0),
                 QStringLiteral("Private riser and local buses"));
        QCOMPARE(ConfigUtilities::levelToString(3), QStringLiteral("Private riser"));
        QCOMPARE(ConfigUtilities::levelToString(4), QStringLiteral("Local bus"));
        QCOMPARE(ConfigUtilities::levelToString(1), QStringLiteral("Invalid"));
        QCOMPARE(ConfigUtilities::levelToString(-1), QStringLiteral("Invalid"));

        QCOMPARE(ConfigUtilities::getIpTypeString(DeviceNetworkAddress::FixedIP),
                 QStringLiteral("Fixed IP"));
        QCOMPARE(ConfigUtilities::getIpTypeString(DeviceNetworkAddress::DHCP),
                 QStringLiteral("DHCP"));
        // Out-of-range enum values fall back in different ways. IP type 5 reads as "DHCP", while
        // temperature unit 2 and sound system 2 read as "Unknown".
        QCOMPARE(ConfigUtilities::getIpTypeString(DeviceNetworkAddress::IPAddressType(5)),
                 QStringLiteral("DHCP"));

        QCOMPARE(ConfigUtilities::getTemperatureString(GuiProperties::TemperatureUnitCelsius),
                 QString::fromUtf8("Celsius (\u00B0C)"));
        QCOMPARE(ConfigUtilities::getTemperatureString(GuiProperties::TemperatureUnitFahrenheit),
                 QString::fromUtf8("Fahrenheit (\u00B0F)"));
        QCOMPARE(ConfigUtilities::getTemperatureString(GuiProperties::TemperatureUnit(2)),
                 QStringLiteral("Unknown"));

        QCOMPARE(ConfigUtilities::getSoundSystemTypeString(Monochannel),
                 QStringLiteral("Monochannel"));
        QCOMPARE(ConfigUtilities::getSoundSystemTypeString(Multichannel),
                 QStringLiteral("Multichannel"));
        QCOMPARE(ConfigUtilities::getSoundSystemTypeString(SoundSystemType(2)),
                 QStringLiteral("Unknown"));

        // The numbers keep the order they are given in rather than being sorted, joined with ", ".
        // A single value gets no separator, and an empty list compares equal to an empty QString.
        QCOMPARE(ConfigUtilities::getGroupsString({1, 12, 3}), QStringLiteral("1, 12, 3"));
        QCOMPARE(ConfigUtilities::getGroupsString({7}), QStringLiteral("7"));
        QCOMPARE(ConfigUtilities::getGroupsString({}), QString());
    }

    void deviceIcons()
    {
        // Types with their own icon. Any type left out of this table must get the
        // document_plain_new fallback. That includes TypeNone, the Multi variants, both loads, the
        // web server, the amplifier and Type(12345).
        const QHash<Type, QString> icons{{Type::TypeScenario, "scenario"},
                                         {Type::TypeScenarioPlus, "scenario"},
                                         {Type::TypeScheduledScenario, "scenario"},
                                         {Type::TypeDimmer100, "dimmer"},
                                         {Type::TypeDimmer10, "dimmer"},
                                         {Type::TypeOnOff, "lights"},
                                         {Type::TypeUpDown, "up_down"},
                                         {Type::TypeOpenClose, "open_close"},
                                         {Type::TypeAirConditioningBasic, "ThermoAC"},
                                         {Type::TypeAirConditioningAdvanced, "ThermoAC"},
                                         {Type::TypeElectricity, "EnergyElectricity"},
                                         {Type::TypeWater, "EnergyWater"},
                                         {Type::TypeGas, "EnergyGas"},
                                         {Type::TypeDomesticHotWater, "EnergyDHW"},
                                         {Type::TypeHeatingCooling, "EnergyHeatingCooling"},
                                         {Type::TypeExternalProbe, "ThermoExternalProbe"},
                                         {Type::TypeNotControlledProbe, "ThermoNotControlled"},
                                         {Type::TypeZone99, "Thermo99Zone"},
                                         {Type::TypeZone4, "Thermo4Zone"},
                                         {Type::TypeLightSensor, "sensor"},
                                         {Type::TypeMovementSensor, "move_sensor"},
                                         {Type::TypeLightMovementSensor, "move_light_sensor"},
                                         {Type::TypeRadio, "SoundRadioSource"},
                                         {Type::TypeAux, "SoundAux"},
                                         {Type::TypeMultimedia, "SoundMultimediaSource"}};
        // For every type, the path must be ":/Images/<name>.png". hasIconForDevice must be true
        // exactly for the types listed in the table, so a type that gets the fallback image
        // reports false.
        for (Type type : allTypes) {
            const QString name = icons.value(type, QStringLiteral("document_plain_new"));
            QCOMPARE(ConfigUtilities::getDeviceIconPath(type),
                     QStringLiteral(":/Images/%1.png").arg(name));
            QCOMPARE(ConfigUtilities::hasIconForDevice(type), icons.contains(type));
        }
    }

    void otherIcons()
    {
        // Any non-zero int counts as true, so -3 gives yes.png just like 1.
        QCOMPARE(ConfigUtilities::getBoolIconPath(0), QStringLiteral(":/Images/no.png"));
        QCOMPARE(ConfigUtilities::getBoolIconPath(1), QStringLiteral(":/Images/yes.png"));
        QCOMPARE(ConfigUtilities::getBoolIconPath(-3), QStringLiteral(":/Images/yes.png"));
        QCOMPARE(ConfigUtilities::getSoundSystemIconPath(Multichannel),
                 QStringLiteral(":/Images/SoundMultichannel.png"));
        QCOMPARE(ConfigUtilities::getSoundSystemIconPath(Monochannel),
                 QStringLiteral(":/Images/SoundMonochannel.png"));
        // An unknown sound system such as 7 falls back to the monochannel icon, not a generic one.
        QCOMPARE(ConfigUtilities::getSoundSystemIconPath(SoundSystemType(7)),
                 QStringLiteral(":/Images/SoundMonochannel.png"));
        QCOMPARE(ConfigUtilities::getAddressValueIconPath(AMB),
                 QStringLiteral(":/Images/address_AMB.png"));
        QCOMPARE(ConfigUtilities::getAddressValueIconPath(GEN),
                 QStringLiteral(":/Images/address_GEN.png"));
        QCOMPARE(ConfigUtilities::getAddressValueIconPath(GR),
                 QStringLiteral(":/Images/address_GR.png"));
        // An ordinary area number such as 5 gets the generic address_value icon instead of a
        // labelled one.
        QCOMPARE(ConfigUtilities::getAddressValueIconPath(5),
                 QStringLiteral(":/Images/address_value.png"));
        QCOMPARE(ConfigUtilities::getAddressLevelIconPath(4),
                 QStringLiteral(":/Images/address_local_bus.png"));
        QCOMPARE(ConfigUtilities::getAddressLevelIconPath(3),
                 QStringLiteral(":/Images/address_private_riser.png"));
        // Level 0 shares the private-riser icon with level 3. Level 1, which levelToString calls
        // invalid, gets the generic address_value icon.
        QCOMPARE(ConfigUtilities::getAddressLevelIconPath(0),
                 QStringLiteral(":/Images/address_private_riser.png"));
        QCOMPARE(ConfigUtilities::getAddressLevelIconPath(1),
                 QStringLiteral(":/Images/address_value.png"));
    }

    // Gathers every path the icon functions return for the tested inputs and loads each one from
    // the resource system. QImage stays null when nothing loads from that path, so a misspelled
    // path fails here even though the string checks above pass. Each image must also be at least
    // 16 by 16 pixels.
    void everyIconIsAnImage()
    {
        QStringList paths{ConfigUtilities::getBoolIconPath(0), ConfigUtilities::getBoolIconPath(1),
                          ConfigUtilities::getSoundSystemIconPath(Monochannel),
                          ConfigUtilities::getSoundSystemIconPath(Multichannel)};
        for (Type type : allTypes)
            paths << ConfigUtilities::getDeviceIconPath(type);
        for (int area : {1, GR, GEN, AMB})
            paths << ConfigUtilities::getAddressValueIconPath(area);
        for (int level : {0, 3, 4})
            paths << ConfigUtilities::getAddressLevelIconPath(level);
        for (const QString& path : paths) {
            const QImage image(path);
            // qPrintable(path) puts the failing path into the report.
            QVERIFY2(!image.isNull(), qPrintable(path));
            QVERIFY(image.width() >= 16 && image.height() >= 16);
        }
    }

    void addressString_data()
    {
        QTest::addColumn<Type>("type");
        QTest::addColumn<DeviceAddress>("address");
        QTest::addColumn<QString>("expected");

        // Address style for switched types: "area,point - " plus a level part. Level 3 gives
        // "Private riser". Level 4 gives "Local Bus(n)", where n is the interface, so address(1,
        // 5, 4, 2) reads "1,5 - Local Bus(2)".
        QTest::newRow("on/off riser")
            << Type::TypeOnOff << address(1, 5, 3, 1) << "1,5 - Private riser";
        QTest::newRow("on/off local bus")
            << Type::TypeOnOff << address(1, 5, 4, 2) << "1,5 - Local Bus(2)";
        // Level 0 on a dimmer gives "Private riser and local buses". A GR or AMB area is joined to
        // the point with a space instead of a comma.
        QTest::newRow("dimmer group both") << Type::TypeDimmer100 << address(GR, 12, 0, 1)
                                           << "GR 12 - Private riser and local buses";
        QTest::newRow("shutter room")
            << Type::TypeUpDown << address(AMB, 3, 3, 1) << "AMB 3 - Private riser";
        // A GEN area drops the point entirely, so point 7 does not appear.
        QTest::newRow("open/close general bus")
            << Type::TypeOpenClose << address(GEN, 7, 4, 1) << "GEN - Local Bus(1)";
        // A level outside 0, 3 and 4, here 9, still formats as a local bus using the interface, 6.
        QTest::newRow("dimmer 10 invalid level")
            << Type::TypeDimmer10 << address(2, 1, 9, 6) << "2,1 - Local Bus(6)";
        // For sensors, level 0 is shown as "Local Bus(n)", unlike the dimmer's combined wording.
        QTest::newRow("sensor level 0 is a local bus")
            << Type::TypeLightSensor << address(2, 3, 0, 4) << "2,3 - Local Bus(4)";
        QTest::newRow("movement sensor riser")
            << Type::TypeMovementSensor << address(2, 3, 3, 4) << "2,3 - Private riser";
        QTest::newRow("light/movement sensor group")
            << Type::TypeLightMovementSensor << address(GR, 9, 4, 2) << "GR 9 - Local Bus(2)";
        // Area 0 with point 0 gives "Not set", as does DeviceAddress::empty().
        QTest::newRow("unset on/off") << Type::TypeOnOff << address(0, 0, 3, 1) << "Not set";
        QTest::newRow("empty on/off") << Type::TypeOnOff << DeviceAddress::empty() << "Not set";

        // These types show only the area, whatever the point, level and interface are. An empty
        // address on a load prints "-1", and area 0 prints "0" rather than "Not set".
        QTest::newRow("scenario PLUS") << Type::TypeScenarioPlus << address(17, 0, -1, -1) << "17";
        QTest::newRow("electricity") << Type::TypeElectricity << address(3, 0, 3, 1) << "3";
        QTest::newRow("external probe") << Type::TypeExternalProbe << address(4, 2, 3, 1) << "4";
        QTest::newRow("radio") << Type::TypeRadio << address(2, -1, -1, -1) << "2";
        QTest::newRow("empty load") << Type::TypeLoadBasic << DeviceAddress::empty() << "-1";
        QTest::newRow("load area 0") << Type::TypeLoadAdvanced << address(0, 0, 3, 1) << "0";

        // Zones and amplifiers show "area,point". A point of -2 drops the point, so the result is
        // just the area. GEN and AMB are printed as labels, and AMB keeps the comma before its
        // point.
        QTest::newRow("zone 99") << Type::TypeZone99 << address(3, 2, -1, -1) << "3,2";
        QTest::newRow("zone 4 no point") << Type::TypeZone4 << address(3, -2, -1, -1) << "3";
        QTest::newRow("amplifier no point") << Type::TypeAmplifier << address(3, -2, -2, 1) << "3";
        QTest::newRow("amplifier general")
            << Type::TypeAmplifier << address(GEN, -2, -2, 1) << "GEN";
        QTest::newRow("amplifier") << Type::TypeAmplifier << address(AMB, 4, -2, 1) << "AMB,4";

        // Advanced AC and not-controlled probes show "area,point" with no level part. An interface
        // of 0 or -1 makes them "Not set" even when area and point are non-zero.
        QTest::newRow("AC advanced interface 0")
            << Type::TypeAirConditioningAdvanced << address(3, 4, 3, 0) << "Not set";
        QTest::newRow("AC advanced")
            << Type::TypeAirConditioningAdvanced << address(3, 4, 3, 2) << "3,4";
        QTest::newRow("not controlled interface -1")
            << Type::TypeNotControlledProbe << address(3, 4, -1, -1) << "Not set";

        // Scenarios, basic AC and unknown types format like the on/off rows. Basic AC at level 0
        // reads as a local bus with interface 3.
        QTest::newRow("scenario riser")
            << Type::TypeScenario << address(1, 2, 3, 1) << "1,2 - Private riser";
        QTest::newRow("AC basic level 0")
            << Type::TypeAirConditioningBasic << address(1, 2, 0, 3) << "1,2 - Local Bus(3)";
        // For the multi on/off type at level 0, GR is joined with a comma and shown as a local
        // bus.
        QTest::newRow("group type code stays plain")
            << Type::TypeOnOffMulti << address(GR, 2, 0, 1) << "GR,2 - Local Bus(1)";
        QTest::newRow("unknown type")
            << Type(12345) << address(1, 2, 3, 1) << "1,2 - Private riser";
    }

    void addressString()
    {
        QFETCH(Type, type);
        QFETCH(DeviceAddress, address);
        // QTEST compares the result with this row's "expected" column.
        QTEST(ConfigUtilities::addressString(address, type), "expected");
    }

    void scenarioSummary_data()
    {
        QTest::addColumn<Type>("type");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("level");
        // Four flags, one per scheduled-scenario slot in setItems argument order. The expected
        // text lists the flagged slots in that same order (Enable, Disable, Start, Stop) joined
        // with " - ".
        QTest::addColumn<QList<bool>>("items");
        QTest::addColumn<QString>("expected");
        const QList<bool> none{false, false, false, false};

        // A plain scenario prints "Scenario number: n; " followed by its address text. The
        // scenario level of 0 set here does not change "Private riser", which comes from the
        // address's own level 3.
        QTest::newRow("scenario") << Type::TypeScenario << 7 << 0 << none
                                  << "Scenario number: 7; 2,3 - Private riser";
        // Scenario PLUS prints its set level and only the address area, 2. A level of 0 turns the
        // whole result into "Not set".
        QTest::newRow("scenario PLUS")
            << Type::TypeScenarioPlus << 1 << 4 << none << "Level: 4; Address: 2";
        QTest::newRow("scenario PLUS level 0")
            << Type::TypeScenarioPlus << 1 << 0 << none << "Not set";
        // A scheduled scenario with no flagged slot gives "Not set" rather than an empty string.
        QTest::newRow("scheduled nothing")
            << Type::TypeScheduledScenario << 1 << 0 << none << "Not set";
        QTest::newRow("scheduled start") << Type::TypeScheduledScenario << 1 << 0
                                         << QList<bool>{false, false, true, false} << "Start";
        QTest::newRow("scheduled enable and stop")
            << Type::TypeScheduledScenario << 1 << 0 << QList<bool>{true, false, false, true}
            << "Enable - Stop";
        QTest::newRow("scheduled all")
            << Type::TypeScheduledScenario << 1 << 0 << QList<bool>{true, true, true, true}
            << "Enable - Disable - Start - Stop";
    }

    void scenarioSummary()
    {
        QFETCH(Type, type);
        QFETCH(int, number);
        QFETCH(int, level);
        QFETCH(QList<bool>, items);
        // Every row uses the same address (area 2, point 3, level 3), so only the scenario fields
        // differ between rows.
        ScenarioDeviceProperties scenario(1, type, address(2, 3, 3, 1), QStringLiteral("s"));
        scenario.setScenarioNumber(number);
        scenario.setLevel(level);
        // Each flag picks a present item or the shared absent one for its slot.
        scenario.setItems(items[0] ? present() : absent, items[1] ? present() : absent,
                          items[2] ? present() : absent, items[3] ? present() : absent);
        QTEST(ConfigUtilities::getScenarioParamsString(scenario), "expected");
    }

    void scenarioSummaryWithoutAddress()
    {
        // Area 0 with point 0 makes the whole summary "Not set", with no "Scenario number" prefix.
        ScenarioDeviceProperties scenario(1, Type::TypeScenario, address(0, 0, 3, 1), QString());
        QCOMPARE(ConfigUtilities::getScenarioParamsString(scenario), QStringLiteral("Not set"));
    }
};

QTEST_GUILESS_MAIN(tst_ConfigUtilities)
#include "tst_configutilities.moc"
