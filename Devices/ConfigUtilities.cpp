// SPDX-License-Identifier: BSD-3-Clause
#include "ConfigUtilities.h"

#include "ScenarioDeviceProperties.h"
#include "StringConsts.h"
#include "Utilities.h"

#include <QObject>
#include <QStringList>

namespace Velmar {
namespace Devices {

using Type = BaseDeviceProperties::DeviceType;

namespace {

// Shared by the address and scenario texts for any value that has not been entered, so both show
// the same translated phrase.
QString notSet()
{
    return QObject::tr("Not set");
}

/** Whether the level suffix tells the private riser and local buses apart from a local bus. */
enum LevelCases { RiserOrBus, RiserBothOrBus };

// A private riser level wins in both modes. With RiserOrBus, a combined riser-and-bus level is not
// matched and falls through to the local bus text, as does any other level. That text is " - Local
// Bus(", then the interface's text, then ")".
QString levelSuffix(const DeviceAddress& address, LevelCases cases)
{
    if (address.level() == DeviceAddress::LEVEL_PRIVATE_RISER)
        return QObject::tr(" - Private riser");
    if (cases == RiserBothOrBus && address.level() == DeviceAddress::LEVEL_PR_AND_LB)
        return QObject::tr(" - Private riser and local buses");
    return QObject::tr(" - Local Bus(") + Utilities::interfaceToString(address.interface())
           + QLatin1Char(')');
}

/** An actuator or sensor address: a general address has no point, a room or group a blank. */
QString lightPointString(const DeviceAddress& address, LevelCases cases)
{
    // The area text comes first and the point is appended by area kind: a room or group adds a
    // space and the number, general adds nothing, and an ordinary area adds a comma. Area 3, point
    // 7 on a private riser gives the area's text, then ",7", then " - Private riser".
    QString text = Utilities::areaIdToString(address.areaId());
    const int area = address.areaId();
    if (area == DeviceAddress::ADDRESS_AMB || area == DeviceAddress::ADDRESS_GR)
        text += QLatin1Char(' ') + QString::number(address.pointId());
    else if (area != DeviceAddress::ADDRESS_GEN)
        text += QLatin1Char(',') + QString::number(address.pointId());
    return text + levelSuffix(address, cases);
}

// Area and point joined by a comma, with no level suffix, for devices whose level is not part of
// the shown address.
QString areaAndPoint(const DeviceAddress& address)
{
    return Utilities::areaIdToString(address.areaId()) + QLatin1Char(',')
           + QString::number(address.pointId());
}

} // namespace

QString ConfigUtilities::getTrueString()
{
    return QObject::tr("Yes");
}

QString ConfigUtilities::getFalseString()
{
    return QObject::tr("No");
}

QString ConfigUtilities::getYesNoString(bool value)
{
    // Goes through getTrueString and getFalseString, so a change to either word reaches every
    // yes/no text.
    return value ? getTrueString() : getFalseString();
}

QString ConfigUtilities::getEnabledString(bool enabled)
{
    return enabled ? QObject::tr("Enabled") : QObject::tr("Disabled");
}

QString ConfigUtilities::levelToString(int level)
{
    if (level == DeviceAddress::LEVEL_PR_AND_LB)
        return QObject::tr("Private riser and local buses");
    if (level == DeviceAddress::LEVEL_PRIVATE_RISER)
        return QObject::tr("Private riser");
    if (level == DeviceAddress::LEVEL_LOCAL_BUS)
        return QObject::tr("Local bus");
    return QObject::tr("Invalid");
}

QString ConfigUtilities::getIpTypeString(DeviceNetworkAddress::IPAddressType type)
{
    // Only FixedIP is named as such; every other address type is shown as DHCP.
    return type == DeviceNetworkAddress::FixedIP ? QObject::tr("Fixed IP") : QObject::tr("DHCP");
}

QString ConfigUtilities::getTemperatureString(GuiProperties::TemperatureUnit unit)
{
    // The degree sign is passed in through %1, so translators keep the placeholder instead of the
    // raw character; Celsius gives "Celsius (°C)".
    const QChar degree(0x00B0);
    switch (unit) {
    case GuiProperties::TemperatureUnitCelsius:
        return QObject::tr("Celsius (%1C)").arg(degree);
    case GuiProperties::TemperatureUnitFahrenheit:
        return QObject::tr("Fahrenheit (%1F)").arg(degree);
    }
    // Reached only by a value outside the enum, because both units return inside the switch; a
    // unit added to the enum lands here until it gets a case.
    return QObject::tr("Unknown");
}

QString ConfigUtilities::getSoundSystemTypeString(SoundSystemType type)
{
    switch (type) {
    case Monochannel:
        return QObject::tr("Monochannel");
    case Multichannel:
        return QObject::tr("Multichannel");
    }
    return QObject::tr("Unknown");
}

QString ConfigUtilities::getDeviceTypeString(BaseDeviceProperties::DeviceType type)
{
    return StringConsts::getDeviceTypeString(type);
}

QString ConfigUtilities::getGroupsString(const QList<int>& groups)
{
    // An empty list gives an empty string, and {2, 5, 9} gives "2, 5, 9".
    QStringList texts;
    texts.reserve(groups.size());
    for (int group : groups)
        texts << QString::number(group);
    return texts.join(QStringLiteral(", "));
}

QString ConfigUtilities::getBoolIconPath(int value)
{
    // Any non-zero value counts as true, so -1 and 3 both get the yes icon.
    return value != 0 ? QStringLiteral(":/Images/yes.png") : QStringLiteral(":/Images/no.png");
}

QString ConfigUtilities::getDeviceIconPath(BaseDeviceProperties::DeviceType type)
{
    // Types that share an icon fall through to one return. A type added here is reported by
    // hasIconForDevice without further changes.
    switch (type) {
    case Type::TypeScenario:
    case Type::TypeScenarioPlus:
    case Type::TypeScheduledScenario:
        return QStringLiteral(":/Images/scenario.png");
    case Type::TypeDimmer100:
    case Type::TypeDimmer10:
        return QStringLiteral(":/Images/dimmer.png");
    case Type::TypeOnOff:
        return QStringLiteral(":/Images/lights.png");
    case Type::TypeUpDown:
        return QStringLiteral(":/Images/up_down.png");
    case Type::TypeOpenClose:
        return QStringLiteral(":/Images/open_close.png");
    case Type::TypeAirConditioningBasic:
    case Type::TypeAirConditioningAdvanced:
        return QStringLiteral(":/Images/ThermoAC.png");
    case Type::TypeElectricity:
        return QStringLiteral(":/Images/EnergyElectricity.png");
    case Type::TypeWater:
        return QStringLiteral(":/Images/EnergyWater.png");
    case Type::TypeGas:
        return QStringLiteral(":/Images/EnergyGas.png");
    case Type::TypeDomesticHotWater:
        return QStringLiteral(":/Images/EnergyDHW.png");
    case Type::TypeHeatingCooling:
        return QStringLiteral(":/Images/EnergyHeatingCooling.png");
    case Type::TypeExternalProbe:
        return QStringLiteral(":/Images/ThermoExternalProbe.png");
    case Type::TypeNotControlledProbe:
        return QStringLiteral(":/Images/ThermoNotControlled.png");
    case Type::TypeZone99:
        return QStringLiteral(":/Images/Thermo99Zone.png");
    case Type::TypeZone4:
        return QStringLiteral(":/Images/Thermo4Zone.png");
    case Type::TypeLightSensor:
        return QStringLiteral(":/Images/sensor.png");
    case Type::TypeMovementSensor:
        return QStringLiteral(":/Images/move_sensor.png");
    case Type::TypeLightMovementSensor:
        return QStringLiteral(":/Images/move_light_sensor.png");
    case Type::TypeRadio:
        return QStringLiteral(":/Images/SoundRadioSource.png");
    case Type::TypeAux:
        return QStringLiteral(":/Images/SoundAux.png");
    case Type::TypeMultimedia:
        return QStringLiteral(":/Images/SoundMultimediaSource.png");
    default:
        break;
    }
    // This fallback path is also the marker that hasIconForDevice compares against, so the two
    // strings must stay identical.
    return QStringLiteral(":/Images/document_plain_new.png");
}

bool ConfigUtilities::hasIconForDevice(BaseDeviceProperties::DeviceType type)
{
    // Derived from getDeviceIconPath rather than from a second list of types: true exactly when
    // the type maps to something other than the plain document image.
    return getDeviceIconPath(type) != QLatin1String(":/Images/document_plain_new.png");
}

QString ConfigUtilities::getSoundSystemIconPath(SoundSystemType type)
{
    return type == Multichannel ? QStringLiteral(":/Images/SoundMultichannel.png")
                                : QStringLiteral(":/Images/SoundMonochannel.png");
}

QString ConfigUtilities::getAddressValueIconPath(int areaId)
{
    // Each of the three special areas has its own image; every other area id shares the plain
    // value icon.
    if (areaId == DeviceAddress::ADDRESS_AMB)
        return QStringLiteral(":/Images/address_AMB.png");
    if (areaId == DeviceAddress::ADDRESS_GEN)
        return QStringLiteral(":/Images/address_GEN.png");
    if (areaId == DeviceAddress::ADDRESS_GR)
        return QStringLiteral(":/Images/address_GR.png");
    return QStringLiteral(":/Images/address_value.png");
}

QString ConfigUtilities::getAddressLevelIconPath(int level)
{
    if (level == DeviceAddress::LEVEL_LOCAL_BUS)
        return QStringLiteral(":/Images/address_local_bus.png");
    if (level == DeviceAddress::LEVEL_PR_AND_LB || level == DeviceAddress::LEVEL_PRIVATE_RISER)
        return QStringLiteral(":/Images/address_private_riser.png");
    return QStringLiteral(":/Images/address_value.png");
}

QString ConfigUtilities::addressString(const DeviceAddress& address,
                                       BaseDeviceProperties::DeviceType type)
{
    // A load's address is its area alone, and an area of 0 is a real load address.
    const bool load = type == Type::TypeLoadBasic || type == Type::TypeLoadAdvanced;
    // Every other type whose address is default or empty reads "Not set" before the switch is
    // reached.
    if (!load && address.isDefaultOrEmpty())
        return notSet();

    switch (type) {
    case Type::TypeScenarioPlus:
    case Type::TypeElectricity:
    case Type::TypeWater:
    case Type::TypeGas:
    case Type::TypeDomesticHotWater:
    case Type::TypeHeatingCooling:
    case Type::TypeExternalProbe:
    case Type::TypeLoadBasic:
    case Type::TypeLoadAdvanced:
    case Type::TypeRadio:
    case Type::TypeAux:
    case Type::TypeMultimedia:
        // These devices are addressed by area alone, so the point and the level are ignored.
        return Utilities::areaIdToString(address.areaId());
    case Type::TypeDimmer100:
    case Type::TypeDimmer10:
    case Type::TypeOnOff:
    case Type::TypeUpDown:
    case Type::TypeOpenClose:
        // Actuators tell all three levels apart, so a combined level reads "Private riser and
        // local buses".
        return lightPointString(address, RiserBothOrBus);
    case Type::TypeLightSensor:
    case Type::TypeMovementSensor:
    case Type::TypeLightMovementSensor:
        // Sensors use RiserOrBus, so a combined riser-and-bus level is shown as a local bus.
        return lightPointString(address, RiserOrBus);
    case Type::TypeZone99:
    case Type::TypeZone4:
    case Type::TypeAmplifier:
        // A point equal to NONE_INT_VALUE means that only the area was set, and then only the area
        // is shown. Otherwise the result is "area,point". Neither form has a level suffix.
        if (address.pointId() == DeviceAddress::NONE_INT_VALUE)
            return Utilities::areaIdToString(address.areaId());
        return areaAndPoint(address);
    case Type::TypeAirConditioningAdvanced:
    case Type::TypeNotControlledProbe:
        // An interface below 1 counts as not entered, even when the area and the point are set.
        if (address.interface() < 1)
            return notSet();
        return areaAndPoint(address);
    default:
        break;
    }
    // Every remaining type, the plain scenario included, gets area, point and the RiserOrBus form
    // of the level suffix.
    return areaAndPoint(address) + levelSuffix(address, RiserOrBus);
}

QString ConfigUtilities::getScenarioParamsString(const ScenarioDeviceProperties& scenario)
{
    if (!scenario.hasValidAddress())
        return notSet();

    switch (scenario.deviceType()) {
    case Type::TypeScenario:
        // Reuses addressString with TypeScenario, which takes its default branch: "Scenario
        // number: 4; " followed by area, point and level.
        return QObject::tr("Scenario number") + QStringLiteral(": ")
               + QString::number(scenario.scenarioNumber()) + QStringLiteral("; ")
               + addressString(scenario.address(), Type::TypeScenario);
    case Type::TypeScenarioPlus:
        // The area is printed as its raw number, not through areaIdToString as in the other
        // address texts.
        return QObject::tr("Level") + QStringLiteral(": ") + QString::number(scenario.level())
               + QStringLiteral("; ") + QObject::tr("Address") + QStringLiteral(": ")
               + QString::number(scenario.address().areaId());
    case Type::TypeScheduledScenario: {
        // Each present button is prefixed with the separator, and the leading separator is cut at
        // the end. With enable and stop present the text is " - Enable - Stop", which becomes
        // "Enable - Stop".
        const QString separator = QStringLiteral(" - ");
        QString text;
        if (scenario.enableItem().presence())
            text += separator + QObject::tr("Enable");
        if (scenario.disableItem().presence())
            text += separator + QObject::tr("Disable");
        if (scenario.startItem().presence())
            text += separator + QObject::tr("Start");
        if (scenario.stopItem().presence())
            text += separator + QObject::tr("Stop");
        // With no button present the text is still empty. One button already makes it longer than
        // the three-character separator.
        if (text.size() < 4)
            return notSet();
        return text.mid(separator.size());
    }
    default:
        break;
    }
    // Other device types have no summary and get an empty string rather than "Not set".
    return QString();
}

} // namespace Devices
} // namespace Velmar
