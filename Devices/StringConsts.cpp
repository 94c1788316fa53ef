// SPDX-License-Identifier: BSD-3-Clause
#include "StringConsts.h"

#include "EnergyDeviceProperties.h"

#include <QObject>

namespace Velmar {
namespace Devices {

using Velmar::Utilities::Devices::DeviceEnums;
using Type = BaseDeviceProperties::DeviceType;
using Group = BaseDeviceProperties::DeviceGroup;

QString StringConsts::getDeviceTypeString(BaseDeviceProperties::DeviceType type)
{
    // Each case returns a label looked up through QObject::tr, so the returned text is in the
    // current language when a translation is installed.
    switch (type) {
    case Type::TypeScenario:
        return QObject::tr("Scenario");
    case Type::TypeScenarioPlus:
        return QObject::tr("Scenario PLUS");
    case Type::TypeDimmer100:
        return QObject::tr("Dimmer 100");
    case Type::TypeDimmer10:
        return QObject::tr("Dimmer 10");
    case Type::TypeOnOff:
        return QObject::tr("On/Off");
    case Type::TypeUpDown:
        return QObject::tr("Up/Down");
    case Type::TypeOpenClose:
        return QObject::tr("Open/Close");
    // The Up/Down and Open/Close groups share one label, so the label alone does not tell them
    // apart.
    case Type::TypeUpDownMulti:
    case Type::TypeOpenCloseMulti:
        return QObject::tr("Shutter group");
    case Type::TypeAirConditioningBasic:
        return QObject::tr("AC Basic");
    case Type::TypeAirConditioningAdvanced:
        return QObject::tr("AC Advanced");
    case Type::TypeElectricity:
        return QObject::tr("Electricity");
    case Type::TypeWater:
        return QObject::tr("Water");
    case Type::TypeGas:
        return QObject::tr("Gas");
    case Type::TypeDomesticHotWater:
        return QObject::tr("Domestic hot water");
    case Type::TypeHeatingCooling:
        return QObject::tr("Heating/Cooling");
    case Type::TypeExternalProbe:
        return QObject::tr("External");
    case Type::TypeNotControlledProbe:
        return QObject::tr("Not Controlled");
    case Type::TypeZone99:
        return QObject::tr("Zone - Cent. 99");
    case Type::TypeZone4:
        return QObject::tr("Zone - Cent. 4");
    case Type::TypeScheduledScenario:
        return QObject::tr("Scheduled Scenario");
    case Type::TypeLoadBasic:
        return QObject::tr("Basic");
    case Type::TypeLoadAdvanced:
        return QObject::tr("Advanced");
    case Type::TypeLightSensor:
        return QObject::tr("Lighting Sensor");
    case Type::TypeMovementSensor:
        return QObject::tr("Movement Sensor");
    case Type::TypeLightMovementSensor:
        return QObject::tr("Lighting/Movement Sensor");
    case Type::TypeWebServer:
        return QObject::tr("WebServer");
    case Type::TypeRadio:
        return QObject::tr("Radio");
    case Type::TypeAux:
        return QObject::tr("Aux");
    case Type::TypeMultimedia:
        return QObject::tr("Multimedia");
    // These types have no label of their own. Breaking out of the switch sends them to the same
    // None return as values the enum does not name.
    case Type::TypeNone:
    case Type::TypeOnOffMulti:
    case Type::TypeDimmer100Multi:
    case Type::TypeDimmer10Multi:
    case Type::TypeAmplifier:
        break;
    }
    // Reached by the types listed just above and by any value no case names, such as an integer
    // cast to the enum.
    return QObject::tr("None");
}

QString StringConsts::getSystemNameString(BaseDeviceProperties::DeviceGroup group)
{
    switch (group) {
    case Group::GroupLighting:
        return QObject::tr("Lighting");
    case Group::GroupAutomation:
        return QObject::tr("Automation");
    case Group::GroupScenarios:
        return QObject::tr("Scenarios");
    case Group::GroupThermoregulation:
        return QObject::tr("Thermoregulation");
    case Group::GroupSensors:
        return QObject::tr("Sensors");
    case Group::GroupWebServers:
        return QObject::tr("WebServers");
    // Sound sources and amplifiers share the one Sound label.
    case Group::GroupSoundSources:
    case Group::GroupAmplifiers:
        return QObject::tr("Sound");
    case Group::GroupEnergyData:
        return QObject::tr("Energy data");
    case Group::GroupLoadManagement:
        return QObject::tr("Load management");
    case Group::GroupNone:
        break;
    }
    // Unlike getDeviceTypeString, GroupNone and unknown values give an empty string here, not a
    // translated None.
    return QString();
}

QString StringConsts::getEnergyFamilyString(BaseDeviceProperties::DeviceType type)
{
    // The families are named like their meter types, but for the shorter hot water.
    if (type == Type::TypeDomesticHotWater)
        return QObject::tr("DHW");
    // This test comes after the hot water one, so hot water always reads DHW. Any other type that
    // EnergyDeviceProperties accepts gets the same label as getDeviceTypeString gives it. Types it
    // rejects give an empty string.
    if (EnergyDeviceProperties::isValidDeviceType(type))
        return getDeviceTypeString(type);
    return QString();
}

QString StringConsts::getMeasurementUnitString(DeviceEnums::MeasurementUnit unit)
{
    switch (unit) {
    case DeviceEnums::MeasurementUnitKW:
        return QObject::tr("kW");
    case DeviceEnums::MeasurementUnitM3:
        return QObject::tr("m\u00b3");
    case DeviceEnums::MeasurementUnitL:
        return QObject::tr("l");
    case DeviceEnums::MeasurementUnitDAL:
        return QObject::tr("dal");
    case DeviceEnums::MeasurementUnitHL:
        return QObject::tr("hl");
    case DeviceEnums::MeasurementUnitFT3:
        return QObject::tr("ft\u00b3");
    case DeviceEnums::MeasurementUnitYD3:
        return QObject::tr("yd\u00b3");
    case DeviceEnums::MeasurementUnitGALUS:
        return QObject::tr("galUS");
    case DeviceEnums::MeasurementUnitGALUK:
        return QObject::tr("galUK");
    }
    // Reached only by values no case names, which give an empty string.
    return QString();
}

QString StringConsts::getCurrencyString(DeviceEnums::Currency currency)
{
    // The table is indexed by the Currency value: the code at index n is returned for currency n.
    // Adding or reordering currencies therefore means editing this table in step.
    // QT_TRANSLATE_NOOP only marks each code for extraction under the QObject context; it does not
    // translate it.
    static const char* const codes[]
        = {QT_TRANSLATE_NOOP("QObject", "EUR"), QT_TRANSLATE_NOOP("QObject", "USD"),
           QT_TRANSLATE_NOOP("QObject", "CNY"), QT_TRANSLATE_NOOP("QObject", "SGD"),
           QT_TRANSLATE_NOOP("QObject", "HKD"), QT_TRANSLATE_NOOP("QObject", "AUD"),
           QT_TRANSLATE_NOOP("QObject", "AED"), QT_TRANSLATE_NOOP("QObject", "ZAR"),
           QT_TRANSLATE_NOOP("QObject", "IRN"), QT_TRANSLATE_NOOP("QObject", "RUB"),
           QT_TRANSLATE_NOOP("QObject", "MXN"), QT_TRANSLATE_NOOP("QObject", "COP"),
           QT_TRANSLATE_NOOP("QObject", "BRL"), QT_TRANSLATE_NOOP("QObject", "GBP"),
           QT_TRANSLATE_NOOP("QObject", "CHF")};
    // The count comes from the size of the array, 15 entries here, so only indices 0 to 14 pass
    // the test below.
    static const int count = int(sizeof(codes) / sizeof(codes[0]));
    // Negative values and values past the end of the table give an empty string instead of reading
    // outside the array. For example, 15 fails because 15 >= 15.
    if (currency < 0 || currency >= count)
        return QString();
    // tr looks the code up under QObject, the same context QT_TRANSLATE_NOOP marked it with, so
    // the translated entry is found.
    return QObject::tr(codes[currency]);
}

QString StringConsts::getEnergyTypeString(DeviceEnums::EnergyDeviceType type)
{
    switch (type) {
    case DeviceEnums::EnergyDeviceTypeConsumption:
        return QObject::tr("Consumption");
    case DeviceEnums::EnergyDeviceTypeProduction:
        return QObject::tr("Production");
    }
    // Any value other than the two named ones, including an integer cast to the enum, gives a
    // translated Unknown.
    return QObject::tr("Unknown");
}

} // namespace Devices
} // namespace Velmar
