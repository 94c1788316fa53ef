#include "XmlSerializer.h"

#include "DomTools.h"
#include "GuiXmlSerializer.h"

#include "Devices/ActuatorDeviceProperties.h"
#include "Devices/AmplifierDeviceProperties.h"
#include "Devices/Configuration.h"
#include "Devices/EnergyDeviceProperties.h"
#include "Devices/LoadDeviceProperties.h"
#include "Devices/ScenarioDeviceProperties.h"
#include "Devices/SensorDeviceProperties.h"
#include "Devices/ShutterDeviceProperties.h"
#include "Devices/SoundSourceDeviceProperties.h"
#include "Devices/ThermoregulationDeviceProperties.h"
#include "Devices/WebServerDeviceProperties.h"

#include <Log/Logger.h>
#include <Utilities/BoundedDomParser.h>
#include <Utilities/InitSettings.h>
#include <Utilities/PathProvider.h>
#include <Utilities/Zip/Unzipper.h>
#include <Utilities/Zip/Zipper.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <memory>

namespace Velmar {
namespace Devices {
namespace Serialization {

using Velmar::Log::Logger;
using Velmar::Utilities::BoundedDomParser;
using Velmar::Utilities::PathProvider;
using Velmar::Utilities::Zip::Unzipper;
using Velmar::Utilities::Zip::Zipper;
using Type = BaseDeviceProperties::DeviceType;
using S = XmlSerializer;

const QString XmlSerializer::CONFIGURATOR_TAG = QStringLiteral("configurator");
const QString XmlSerializer::VERSION_TAG = QStringLiteral("ver_xml");
const QString XmlSerializer::PROJECT_ID_TAG = QStringLiteral("projectID");
const QString XmlSerializer::PROJECT_VERSION_TAG = QStringLiteral("projectVersion");
const QString XmlSerializer::PAGES_TAG = QStringLiteral("pages");
const QString XmlSerializer::PAGE_TAG = QStringLiteral("page");
const QString XmlSerializer::ITEM_TAG = QStringLiteral("item");
const QString XmlSerializer::ID_TAG = QStringLiteral("id");
const QString XmlSerializer::TYPE_ID_TAG = QStringLiteral("typeId");
const QString XmlSerializer::CID_TAG = QStringLiteral("cid");
const QString XmlSerializer::DESCRIPTION_TAG = QStringLiteral("descr");
const QString XmlSerializer::LINK_SERVER_ID_TAG = QStringLiteral("lnk_gw_id");
const QString XmlSerializer::WEBSERVER_LIST_TAG = QStringLiteral("gwlist");
const QString XmlSerializer::SOUND_SYSTEM_TYPE_TAG = QStringLiteral("soundSystemType");
const QString XmlSerializer::IP_MODE_TAG = QStringLiteral("ipmode");
const QString XmlSerializer::IP_ADDRESS_TAG = QStringLiteral("ipaddr");
const QString XmlSerializer::PORT_TAG = QStringLiteral("port");
const QString XmlSerializer::PASSWORD_TAG = QStringLiteral("pwd");
const QString XmlSerializer::UC_TAG = QStringLiteral("UC");
const QString XmlSerializer::FC_TAG = QStringLiteral("FC");
const QString XmlSerializer::VIEWER_ENABLED_TAG = QStringLiteral("viewer");
const QString XmlSerializer::MODE_TAG = QStringLiteral("mode");
const QString XmlSerializer::SCENARIO_NUMBER_TAG = QStringLiteral("scen_num");
const QString XmlSerializer::SCENARIO_LEVEL_TAG = QStringLiteral("level");
const QString XmlSerializer::SCENARIO_ENABLE_TAG = QStringLiteral("enable");
const QString XmlSerializer::SCENARIO_DISABLE_TAG = QStringLiteral("disable");
const QString XmlSerializer::SCENARIO_START_TAG = QStringLiteral("start");
const QString XmlSerializer::SCENARIO_STOP_TAG = QStringLiteral("stop");
const QString XmlSerializer::PRESENCE_TAG = QStringLiteral("presence");
const QString XmlSerializer::SCENARIO_CENTYPE_TAG = QStringLiteral("centype");
const QString XmlSerializer::SCENARIO_PUSHBUTTON_TAG = QStringLiteral("pushbutton");
const QString XmlSerializer::THERMO_FANCOIL_TAG = QStringLiteral("fancoil");
const QString XmlSerializer::THERMO_OFF_COMMAND_TAG = QStringLiteral("offCommand");
const QString XmlSerializer::THERMO_ADDRESS_TAG = QStringLiteral("addr");
const QString XmlSerializer::COMMANDS_TAG = QStringLiteral("commands");
const QString XmlSerializer::COMMAND_TAG = QStringLiteral("command");
const QString XmlSerializer::THERMO_MIN_TEMERATURE_TAG = QStringLiteral("minTemp");
const QString XmlSerializer::THERMO_MAX_TEMERATURE_TAG = QStringLiteral("maxTemp");
const QString XmlSerializer::THERMO_STEP_TAG = QStringLiteral("step");
const QString XmlSerializer::THERMO_MODES_TAG = QStringLiteral("modes");
const QString XmlSerializer::THERMO_FAN_TAG = QStringLiteral("fan");
const QString XmlSerializer::THERMO_SWING_TAG = QStringLiteral("swing");
const QString XmlSerializer::VALUE_TAG = QStringLiteral("value");
const QString XmlSerializer::ENERGY_TYPE_TAG = QStringLiteral("energyType");
const QString XmlSerializer::ENERGY_MEASUREMENT_UNIT_TAG = QStringLiteral("unit");
const QString XmlSerializer::TARIFF_TAG = QStringLiteral("tariff");
const QString XmlSerializer::CURRENCY_TAG = QStringLiteral("currency");
const QString XmlSerializer::HAS_ECONOMIC_EVAL_TAG = QStringLiteral("hasEconomicEval");
const QString XmlSerializer::LOAD_HAS_CENTRAL_UNIT_TAG = QStringLiteral("hasCentralUnit");
const QString XmlSerializer::ADDRESS_AREA_TAG = QStringLiteral("A");
const QString XmlSerializer::ADDRESS_AREA_TSN_TAG = QStringLiteral("ZA");
const QString XmlSerializer::ADDRESS_AREA_TSE_TAG = QStringLiteral("N");
const QString XmlSerializer::ADDRESS_POINT_TAG = QStringLiteral("PL");
const QString XmlSerializer::ADDRESS_POINT_TSN_TAG = QStringLiteral("ZB");
const QString XmlSerializer::ADDRESS_POINT_SCP_TAG = QStringLiteral("addr");
const QString XmlSerializer::ADDRESS_POINT_AMPLIFIER_TAG = QStringLiteral("PF");
const QString XmlSerializer::ADDRESS_BUS_LEVEL_TAG = QStringLiteral("buslevel");
const QString XmlSerializer::ADDRESS_INTERFACE_TAG = QStringLiteral("interface");
const QString XmlSerializer::ADDRESS_INTERFACE_TEMP_NC_TAG = QStringLiteral("Slave");
const QString XmlSerializer::ADDRESS_INTERFACE_TEMP_ADV_TAG = QStringLiteral("N");
const QString XmlSerializer::ADDRESS_PUL_TAG = QStringLiteral("pul");
const QString XmlSerializer::ADDRESS_GROUPS_TAG = QStringLiteral("grps");
const QString XmlSerializer::ADDRESS_GROUP_TAG = QStringLiteral("G");

const FileVersion XmlSerializer::CURRENT_VERSION = {2, 0, 0};

namespace {

const QString DOCUMENT_TYPE = QStringLiteral("Configuration");
const int WEB_SERVER_PAGE = ConfigPage::PageTypeWebServers;
// The largest value the page type enumeration holds (its values need 15 bits).
const int MAX_PAGE_TYPE = 0x7fff;
// Items between two progress reports.
const int PROGRESS_STEP = 256;

bool isThermoZone(int type)
{
    return type == Type::TypeAirConditioningAdvanced || type == Type::TypeNotControlledProbe
           || type == Type::TypeZone99 || type == Type::TypeZone4;
}

// The element names of the address parts depend on the device type.
const QString& areaTag(int type)
{
    if (type == Type::TypeExternalProbe)
        return S::ADDRESS_AREA_TSE_TAG;
    if (type == Type::TypeScenarioPlus)
        return S::ADDRESS_POINT_SCP_TAG;
    if (isThermoZone(type))
        return S::ADDRESS_AREA_TSN_TAG;
    return S::ADDRESS_AREA_TAG;
}

const QString& pointTag(int type)
{
    if (type == Type::TypeAmplifier)
        return S::ADDRESS_POINT_AMPLIFIER_TAG;
    if (isThermoZone(type))
        return S::ADDRESS_POINT_TSN_TAG;
    return S::ADDRESS_POINT_TAG;
}

const QString& interfaceTag(int type)
{
    if (type == Type::TypeAirConditioningAdvanced)
        return S::ADDRESS_INTERFACE_TEMP_ADV_TAG;
    if (type == Type::TypeNotControlledProbe)
        return S::ADDRESS_INTERFACE_TEMP_NC_TAG;
    return S::ADDRESS_INTERFACE_TAG;
}

bool hasPul(int type)
{
    const BaseDeviceProperties::DeviceGroup group = BaseDeviceProperties::deviceGroup(Type(type));
    return group == BaseDeviceProperties::GroupLighting
           || group == BaseDeviceProperties::GroupAutomation;
}

// ---- writing ----

void writeAddress(QDomElement& item, const DeviceAddress& address, int type)
{
    if (address.areaId() != DeviceAddress::EMPTY_INT_VALUE)
        DomTools::appendText(item, areaTag(type), Utilities::areaIdToString(address.areaId()));
    if (address.pointId() != DeviceAddress::EMPTY_INT_VALUE)
        DomTools::appendInt(item, pointTag(type), address.pointId());
    if (address.level() != DeviceAddress::EMPTY_INT_VALUE)
        DomTools::appendInt(item, S::ADDRESS_BUS_LEVEL_TAG, address.level());
    if (address.interface() != DeviceAddress::EMPTY_INT_VALUE)
        DomTools::appendInt(item, interfaceTag(type), address.interface());
    if (hasPul(type) && address.pul() != DeviceAddress::EMPTY_INT_VALUE)
        DomTools::appendInt(item, S::ADDRESS_PUL_TAG, address.pul());
    if (!address.groups().isEmpty()) {
        QDomElement groups = DomTools::appendElement(item, S::ADDRESS_GROUPS_TAG);
        for (const int group : address.groups())
            DomTools::appendInt(groups, S::ADDRESS_GROUP_TAG, group);
    }
}

void writeTrigger(QDomElement& item, const QString& tag, const ScheduledScenarioItem& trigger)
{
    QDomElement element = DomTools::appendElement(item, tag);
    DomTools::appendBool(element, S::PRESENCE_TAG, trigger.presence());
    if (!trigger.presence())
        return;
    DomTools::appendInt(element, S::SCENARIO_CENTYPE_TAG, trigger.cenType());
    DomTools::appendInt(element, S::SCENARIO_PUSHBUTTON_TAG, trigger.pushButton());
    writeAddress(element, trigger.address(),
                 trigger.cenType() == ScheduledScenarioItem::CenPlus ? Type::TypeScenarioPlus
                                                                     : Type::TypeScenario);
}

void writeValues(QDomElement& parent, const QString& tag, const QList<int>& values)
{
    QDomElement element = DomTools::appendElement(parent, tag);
    for (const int value : values)
        DomTools::appendInt(element, S::VALUE_TAG, value);
}

template <typename Enum> QList<int> toInts(const QList<Enum>& values)
{
    QList<int> ints;
    ints.reserve(values.size());
    for (const Enum value : values)
        ints.append(int(value));
    return ints;
}

void writeThermoregulation(QDomElement& item, const ThermoregulationDeviceProperties& thermo)
{
    DomTools::appendBool(item, S::THERMO_FANCOIL_TAG, thermo.hasFancoil());
    if (thermo.deviceType() == Type::TypeAirConditioningAdvanced) {
        DomTools::appendDouble(item, S::THERMO_MIN_TEMERATURE_TAG, thermo.minTemperature());
        DomTools::appendDouble(item, S::THERMO_MAX_TEMERATURE_TAG, thermo.maxTemperature());
        DomTools::appendDouble(item, S::THERMO_STEP_TAG, thermo.step());
        writeValues(item, S::THERMO_MODES_TAG, toInts(thermo.airConditioningModes()));
        writeValues(item, S::THERMO_FAN_TAG, toInts(thermo.fanSettings()));
        QDomElement swing = DomTools::appendElement(item, S::THERMO_SWING_TAG);
        DomTools::appendBool(swing, S::PRESENCE_TAG, thermo.swingPresence());
        for (const int value : toInts(thermo.airConditionerSwings()))
            DomTools::appendInt(swing, S::VALUE_TAG, value);
    } else if (thermo.deviceType() == Type::TypeAirConditioningBasic) {
        QDomElement off = DomTools::appendElement(item, S::THERMO_OFF_COMMAND_TAG);
        DomTools::appendBool(off, S::PRESENCE_TAG, thermo.showOffCommand());
        DomTools::appendInt(off, S::THERMO_ADDRESS_TAG, thermo.offCommand().address().areaId());
        QDomElement commands = DomTools::appendElement(item, S::COMMANDS_TAG);
        for (const ThermoregulationCommandProperties* command : thermo.commands()) {
            QDomElement element = DomTools::appendElement(commands, S::COMMAND_TAG);
            DomTools::appendInt(element, S::ID_TAG, command->id());
            DomTools::appendText(element, S::DESCRIPTION_TAG, command->description());
            DomTools::appendInt(element, S::THERMO_ADDRESS_TAG, command->address().areaId());
        }
    }
}

void writeKind(QDomElement& item, const BaseDeviceProperties* device)
{
    switch (device->objectType()) {
    case BaseDeviceProperties::ObjectTypeShutter:
        DomTools::appendInt(item, S::MODE_TAG,
                            static_cast<const ShutterDeviceProperties*>(device)->mode());
        break;
    case BaseDeviceProperties::ObjectTypeScenario: {
        const auto* scenario = static_cast<const ScenarioDeviceProperties*>(device);
        if (device->deviceType() == Type::TypeScenario) {
            DomTools::appendInt(item, S::SCENARIO_NUMBER_TAG, scenario->scenarioNumber());
        } else if (device->deviceType() == Type::TypeScenarioPlus) {
            DomTools::appendInt(item, S::SCENARIO_LEVEL_TAG, scenario->level());
        } else if (device->deviceType() == Type::TypeScheduledScenario) {
            writeTrigger(item, S::SCENARIO_ENABLE_TAG, scenario->enableItem());
            writeTrigger(item, S::SCENARIO_DISABLE_TAG, scenario->disableItem());
            writeTrigger(item, S::SCENARIO_START_TAG, scenario->startItem());
            writeTrigger(item, S::SCENARIO_STOP_TAG, scenario->stopItem());
        }
        break;
    }
    case BaseDeviceProperties::ObjectTypeThermoregulation:
        writeThermoregulation(item, *static_cast<const ThermoregulationDeviceProperties*>(device));
        break;
    case BaseDeviceProperties::ObjectTypeEnergy: {
        const auto* energy = static_cast<const EnergyDeviceProperties*>(device);
        DomTools::appendInt(item, S::ENERGY_TYPE_TAG, energy->energyDeviceType());
        DomTools::appendBool(item, S::HAS_ECONOMIC_EVAL_TAG, energy->isEconomicEvaluationEnabled());
        DomTools::appendInt(item, S::ENERGY_MEASUREMENT_UNIT_TAG, energy->measurementUnit());
        DomTools::appendDouble(item, S::TARIFF_TAG, energy->tariff());
        DomTools::appendInt(item, S::CURRENCY_TAG, energy->currency());
        break;
    }
    case BaseDeviceProperties::ObjectTypeLoad: {
        const auto* load = static_cast<const LoadDeviceProperties*>(device);
        DomTools::appendBool(item, S::LOAD_HAS_CENTRAL_UNIT_TAG, load->hasCentralUnit());
        DomTools::appendBool(item, S::HAS_ECONOMIC_EVAL_TAG, load->isEconomicEvaluationEnabled());
        DomTools::appendDouble(item, S::TARIFF_TAG, load->tariff());
        DomTools::appendInt(item, S::CURRENCY_TAG, load->currency());
        break;
    }
    default:
        break;
    }
}

void writeDeviceItem(QDomElement& page, const Configuration& configuration,
                     const BaseDeviceProperties* device)
{
    QDomElement item = DomTools::appendElement(page, S::ITEM_TAG);
    S::writeBaseDevice(device, configuration.getServerForDevice(device->id()),
                       S::storedTypeId(device), item);
    if (device->deviceType() != Type::TypeScheduledScenario)
        writeAddress(item, device->address(), device->deviceType());
    writeKind(item, device);
}

void writeWebServerItem(QDomElement& gwlist, const WebServerDeviceProperties* server)
{
    QDomElement item = DomTools::appendElement(gwlist, S::ITEM_TAG);
    const DeviceNetworkAddress& network = server->networkAddress();
    DomTools::appendInt(item, S::TYPE_ID_TAG, server->deviceType());
    DomTools::appendInt(item, S::CID_TAG, server->cid());
    DomTools::appendInt(item, S::ID_TAG, server->id());
    DomTools::appendInt(item, S::SOUND_SYSTEM_TYPE_TAG, server->soundSystemType());
    DomTools::appendText(item, S::DESCRIPTION_TAG, server->description());
    DomTools::appendInt(item, S::IP_MODE_TAG, network.ipAddressType());
    if (network.ipAddressType() != DeviceNetworkAddress::FixedIP) {
        DomTools::appendInt(item, S::UC_TAG, network.uc());
        DomTools::appendInt(item, S::FC_TAG, network.fc());
    } else {
        DomTools::appendText(item, S::IP_ADDRESS_TAG, network.ip());
    }
    DomTools::appendInt(item, S::PORT_TAG, network.port());
    DomTools::appendText(item, S::PASSWORD_TAG, network.password());
    DomTools::appendBool(item, S::VIEWER_ENABLED_TAG, server->viewerEnabled());
}

// ---- reading ----

// An enumeration value from the file: only values the enumeration declares are turned into it.
bool childEnum(const QDomElement& parent, const QString& tag, int last, int* value)
{
    int number = 0;
    if (!DomTools::childInt(parent, tag, &number) || number < 0 || number > last)
        return false;
    *value = number;
    return true;
}

int areaFromText(const QString& text)
{
    if (text == DeviceAddress::ADDRESS_GR_STRING)
        return DeviceAddress::ADDRESS_GR;
    if (text == DeviceAddress::ADDRESS_GEN_STRING)
        return DeviceAddress::ADDRESS_GEN;
    if (text == DeviceAddress::ADDRESS_AMB_STRING)
        return DeviceAddress::ADDRESS_AMB;
    int area = DeviceAddress::EMPTY_INT_VALUE;
    DomTools::toInt(text, &area);
    return area;
}

// Level and interface: the number when the element exists (0 when its text is none), else -1.
int presentNumber(const QDomElement& item, const QString& tag)
{
    const QDomElement element = item.firstChildElement(tag);
    if (element.isNull())
        return DeviceAddress::EMPTY_INT_VALUE;
    int value = 0;
    DomTools::toInt(element.text(), &value);
    return value;
}

DeviceAddress readAddress(const QDomElement& item, int type)
{
    const int area = areaFromText(DomTools::childText(item, areaTag(type)));
    int point = DeviceAddress::EMPTY_INT_VALUE;
    DomTools::childInt(item, pointTag(type), &point);
    const int level = presentNumber(item, S::ADDRESS_BUS_LEVEL_TAG);
    const int interface = presentNumber(item, interfaceTag(type));
    const int pul = hasPul(type) ? DomTools::childInt(item, S::ADDRESS_PUL_TAG, 0) : 0;
    QList<int> groups;
    const QDomElement grps = item.firstChildElement(S::ADDRESS_GROUPS_TAG);
    for (QDomElement g = grps.firstChildElement(S::ADDRESS_GROUP_TAG); !g.isNull();
         g = g.nextSiblingElement(S::ADDRESS_GROUP_TAG)) {
        int group = 0;
        if (DomTools::toInt(g.text(), &group))
            groups.append(group);
    }
    return DeviceAddress(area, point, level, interface, pul, groups);
}

ScheduledScenarioItem readTrigger(const QDomElement& item, const QString& tag)
{
    const QDomElement element = item.firstChildElement(tag);
    bool presence = false;
    DomTools::childBool(element, S::PRESENCE_TAG, &presence);
    const int cenType = DomTools::childInt(element, S::SCENARIO_CENTYPE_TAG, 0);
    const bool plus = cenType == ScheduledScenarioItem::CenPlus;
    return ScheduledScenarioItem(
        presence, plus ? ScheduledScenarioItem::CenPlus : ScheduledScenarioItem::Cen,
        DomTools::childInt(element, S::SCENARIO_PUSHBUTTON_TAG, -1),
        readAddress(element, plus ? Type::TypeScenarioPlus : Type::TypeScenario));
}

void readThermoregulation(const QDomElement& item, ThermoregulationDeviceProperties& thermo)
{
    using Mode = ThermoregulationDeviceProperties::AirConditionerMode;
    using Speed = ThermoregulationDeviceProperties::AirConditionerSpeed;
    bool flag = false;
    if (DomTools::childBool(item, S::THERMO_FANCOIL_TAG, &flag))
        thermo.setHasFancoil(flag);
    if (thermo.deviceType() == Type::TypeAirConditioningAdvanced) {
        double value = 0;
        if (DomTools::childDouble(item, S::THERMO_MIN_TEMERATURE_TAG, &value))
            thermo.setMinTemperature(value);
        if (DomTools::childDouble(item, S::THERMO_MAX_TEMERATURE_TAG, &value))
            thermo.setMaxTemperature(value);
        if (DomTools::childDouble(item, S::THERMO_STEP_TAG, &value))
            thermo.setStep(value);
        const QDomElement modes = item.firstChildElement(S::THERMO_MODES_TAG);
        for (QDomElement v = modes.firstChildElement(S::VALUE_TAG); !v.isNull();
             v = v.nextSiblingElement(S::VALUE_TAG)) {
            int mode = 0;
            if (DomTools::toInt(v.text(), &mode) && mode >= 0
                && mode <= Velmar::Utilities::Devices::DeviceEnums::AirConditionerModeAutomatic)
                thermo.setAirConditioningMode(Mode(mode), true);
        }
        const QDomElement fan = item.firstChildElement(S::THERMO_FAN_TAG);
        for (QDomElement v = fan.firstChildElement(S::VALUE_TAG); !v.isNull();
             v = v.nextSiblingElement(S::VALUE_TAG)) {
            int speed = 0;
            if (DomTools::toInt(v.text(), &speed) && speed >= 0
                && speed <= Velmar::Utilities::Devices::DeviceEnums::AirConditionerSpeedHigh)
                thermo.setFanSetting(Speed(speed), true);
        }
        if (DomTools::childBool(item.firstChildElement(S::THERMO_SWING_TAG), S::PRESENCE_TAG,
                                &flag))
            thermo.setSwingPresence(flag);
    } else if (thermo.deviceType() == Type::TypeAirConditioningBasic) {
        const QDomElement off = item.firstChildElement(S::THERMO_OFF_COMMAND_TAG);
        if (!off.isNull()) {
            if (DomTools::childBool(off, S::PRESENCE_TAG, &flag))
                thermo.setShowOffCommand(flag);
            const int area = DomTools::childInt(off, S::THERMO_ADDRESS_TAG, 0);
            thermo.offCommand().setAddress(DeviceAddress(area, DeviceAddress::EMPTY_INT_VALUE,
                                                         DeviceAddress::EMPTY_INT_VALUE,
                                                         DeviceAddress::EMPTY_INT_VALUE, 0, {}));
        }
        const QDomElement commands = item.firstChildElement(S::COMMANDS_TAG);
        for (QDomElement c = commands.firstChildElement(S::COMMAND_TAG); !c.isNull();
             c = c.nextSiblingElement(S::COMMAND_TAG)) {
            const int area = DomTools::childInt(c, S::THERMO_ADDRESS_TAG, 0);
            thermo.addCommand(new ThermoregulationCommandProperties(
                DeviceAddress(area, DeviceAddress::EMPTY_INT_VALUE, DeviceAddress::EMPTY_INT_VALUE,
                              DeviceAddress::EMPTY_INT_VALUE, 0, {}),
                DomTools::childText(c, S::DESCRIPTION_TAG),
                DomTools::childInt(c, S::ID_TAG, ThermoregulationCommandProperties::EMPTY_ID)));
        }
    }
}

std::unique_ptr<BaseDeviceProperties> readEnergy(const QDomElement& item, int id, Type type,
                                                 const DeviceAddress& address,
                                                 const QString& description)
{
    using Enums = Velmar::Utilities::Devices::DeviceEnums;
    int number = 0;
    childEnum(item, S::ENERGY_MEASUREMENT_UNIT_TAG, Enums::MeasurementUnitGALUK, &number);
    auto energy = std::make_unique<EnergyDeviceProperties>(id, type, Enums::MeasurementUnit(number),
                                                           address, description);
    if (childEnum(item, S::ENERGY_TYPE_TAG, Enums::EnergyDeviceTypeProduction, &number))
        energy->setEnergyDeviceType(Enums::EnergyDeviceType(number));
    bool flag = false;
    if (DomTools::childBool(item, S::HAS_ECONOMIC_EVAL_TAG, &flag))
        energy->setIsEconomicEvaluationEnabled(flag);
    if (childEnum(item, S::ENERGY_MEASUREMENT_UNIT_TAG, Enums::MeasurementUnitGALUK, &number))
        energy->setMeasurementUnit(Enums::MeasurementUnit(number));
    double tariff = 0;
    if (DomTools::childDouble(item, S::TARIFF_TAG, &tariff))
        energy->setTariff(tariff);
    if (childEnum(item, S::CURRENCY_TAG, Enums::CurrencyCHF, &number))
        energy->setCurrency(Enums::Currency(number));
    return energy;
}

std::unique_ptr<BaseDeviceProperties> readLoad(const QDomElement& item, int id, Type type,
                                               const DeviceAddress& address,
                                               const QString& description)
{
    using Enums = Velmar::Utilities::Devices::DeviceEnums;
    auto load = std::make_unique<LoadDeviceProperties>(id, type, address, true, description);
    bool flag = false;
    if (DomTools::childBool(item, S::LOAD_HAS_CENTRAL_UNIT_TAG, &flag))
        load->setHasCentralUnit(flag);
    if (DomTools::childBool(item, S::HAS_ECONOMIC_EVAL_TAG, &flag))
        load->setIsEconomicEvaluationEnabled(flag);
    double tariff = 0;
    if (DomTools::childDouble(item, S::TARIFF_TAG, &tariff))
        load->setTariff(tariff);
    int number = 0;
    if (childEnum(item, S::CURRENCY_TAG, Enums::CurrencyCHF, &number))
        load->setCurrency(Enums::Currency(number));
    return load;
}

std::unique_ptr<WebServerDeviceProperties> readWebServer(const QDomElement& item, int id,
                                                         const QString& description)
{
    QString ip = DomTools::childText(item, S::IP_ADDRESS_TAG);
    if (ip.isEmpty())
        ip = DeviceNetworkAddress::IP_DEFAULT_VALUE;
    int mode = DeviceNetworkAddress::FixedIP;
    childEnum(item, S::IP_MODE_TAG, DeviceNetworkAddress::DHCP, &mode);
    const DeviceNetworkAddress network(
        DeviceNetworkAddress::IPAddressType(mode), ip, DomTools::childText(item, S::PASSWORD_TAG),
        DomTools::childInt(item, S::PORT_TAG, Velmar::Utilities::InitSettings::defaultOpenPort()),
        DomTools::childInt(item, S::FC_TAG, DeviceNetworkAddress::FC_DEFAULT_VALUE),
        DomTools::childInt(item, S::UC_TAG, DeviceNetworkAddress::UC_DEFAULT_VALUE));
    bool viewer = false;
    DomTools::childBool(item, S::VIEWER_ENABLED_TAG, &viewer);
    auto server = std::make_unique<WebServerDeviceProperties>(id, network, viewer, description);
    int sound = Monochannel;
    childEnum(item, S::SOUND_SYSTEM_TYPE_TAG, Multichannel, &sound);
    server->setSoundSystemType(SoundSystemType(sound));
    return server;
}

bool isReadableType(int typeId)
{
    switch (typeId) {
    case Type::TypeScenario:
    case Type::TypeScenarioPlus:
    case Type::TypeScheduledScenario:
    case Type::TypeDimmer100:
    case Type::TypeDimmer10:
    case Type::TypeOnOff:
    case Type::TypeUpDown:
    case Type::TypeOpenClose:
    case Type::TypeAirConditioningBasic:
    case Type::TypeAirConditioningAdvanced:
    case Type::TypeExternalProbe:
    case Type::TypeNotControlledProbe:
    case Type::TypeZone99:
    case Type::TypeZone4:
    case Type::TypeElectricity:
    case Type::TypeWater:
    case Type::TypeGas:
    case Type::TypeDomesticHotWater:
    case Type::TypeHeatingCooling:
    case Type::TypeLoadBasic:
    case Type::TypeLoadAdvanced:
    case Type::TypeLightSensor:
    case Type::TypeMovementSensor:
    case Type::TypeLightMovementSensor:
    case Type::TypeWebServer:
    case Type::TypeRadio:
    case Type::TypeAux:
    case Type::TypeMultimedia:
    case Type::TypeAmplifier:
        return true;
    default:
        return false;
    }
}

// The item's object, or null for an element that is no item or of a type the file can't hold.
std::unique_ptr<BaseDeviceProperties> readItem(const QDomElement& item, const FileVersion& version)
{
    if (item.tagName() != S::ITEM_TAG)
        return nullptr;
    int typeId = Type::TypeNone;
    if (!DomTools::childInt(item, S::TYPE_ID_TAG, &typeId))
        return nullptr;
    if (version.major == 1 && typeId == Type::TypeNotControlledProbe)
        typeId = Type::TypeZone99;

    // The int is turned into a DeviceType only once it is known to be one.
    switch (typeId) {
    case Type::TypeDimmer100Multi:
        typeId = Type::TypeDimmer100;
        break;
    case Type::TypeDimmer10Multi:
        typeId = Type::TypeDimmer10;
        break;
    case Type::TypeOnOffMulti:
        typeId = Type::TypeOnOff;
        break;
    case Type::TypeUpDownMulti:
        typeId = Type::TypeUpDown;
        break;
    case Type::TypeOpenCloseMulti:
        typeId = Type::TypeOpenClose;
        break;
    default:
        break;
    }
    if (!isReadableType(typeId))
        return nullptr;
    const Type type = Type(typeId);

    const int id = DomTools::childInt(item, S::ID_TAG, 0);
    const int cid = DomTools::childInt(item, S::CID_TAG, 0);
    const QString description = DomTools::childText(item, S::DESCRIPTION_TAG);
    const auto address = [&item, type] { return readAddress(item, type); };

    std::unique_ptr<BaseDeviceProperties> device;
    switch (type) {
    case Type::TypeScenario:
    case Type::TypeScenarioPlus: {
        auto scenario
            = std::make_unique<ScenarioDeviceProperties>(id, type, address(), description);
        scenario->setScenarioNumber(DomTools::childInt(item, S::SCENARIO_NUMBER_TAG, -1));
        scenario->setLevel(DomTools::childInt(item, S::SCENARIO_LEVEL_TAG, -1));
        device = std::move(scenario);
        break;
    }
    case Type::TypeScheduledScenario: {
        auto scenario = std::make_unique<ScenarioDeviceProperties>(id, type, DeviceAddress::empty(),
                                                                   description);
        scenario->setItems(
            readTrigger(item, S::SCENARIO_ENABLE_TAG), readTrigger(item, S::SCENARIO_DISABLE_TAG),
            readTrigger(item, S::SCENARIO_START_TAG), readTrigger(item, S::SCENARIO_STOP_TAG));
        device = std::move(scenario);
        break;
    }
    case Type::TypeDimmer100:
    case Type::TypeDimmer10:
    case Type::TypeOnOff:
        device = std::make_unique<ActuatorDeviceProperties>(id, type, address(), description);
        break;
    case Type::TypeUpDown:
    case Type::TypeOpenClose: {
        auto shutter = std::make_unique<ShutterDeviceProperties>(id, type, address(), description);
        shutter->setMode(DomTools::childInt(item, S::MODE_TAG, 0));
        device = std::move(shutter);
        break;
    }
    case Type::TypeAirConditioningBasic:
    case Type::TypeAirConditioningAdvanced:
    case Type::TypeExternalProbe:
    case Type::TypeNotControlledProbe:
    case Type::TypeZone99:
    case Type::TypeZone4: {
        auto thermo
            = std::make_unique<ThermoregulationDeviceProperties>(id, type, address(), description);
        readThermoregulation(item, *thermo);
        device = std::move(thermo);
        break;
    }
    case Type::TypeElectricity:
    case Type::TypeWater:
    case Type::TypeGas:
    case Type::TypeDomesticHotWater:
    case Type::TypeHeatingCooling:
        device = readEnergy(item, id, type, address(), description);
        break;
    case Type::TypeLoadBasic:
    case Type::TypeLoadAdvanced:
        device = readLoad(item, id, type, address(), description);
        break;
    case Type::TypeLightSensor:
    case Type::TypeMovementSensor:
    case Type::TypeLightMovementSensor: {
        DeviceAddress sensorAddress = address();
        if (sensorAddress.level() == DeviceAddress::EMPTY_INT_VALUE)
            sensorAddress = sensorAddress.cloneWithLevel(DeviceAddress::LEVEL_PRIVATE_RISER);
        device = std::make_unique<SensorDeviceProperties>(id, type, sensorAddress, description);
        break;
    }
    case Type::TypeWebServer:
        device = readWebServer(item, id, description);
        break;
    case Type::TypeRadio:
    case Type::TypeAux:
    case Type::TypeMultimedia:
        device = std::make_unique<SoundSourceDeviceProperties>(id, type, address(), description);
        break;
    case Type::TypeAmplifier:
        device = std::make_unique<AmplifierDeviceProperties>(id, address(), description);
        break;
    default:
        return nullptr;
    }
    device->setCid(cid);
    return device;
}

FileVersion readVersion(const QDomElement& configurator)
{
    const QDomElement element = configurator.firstChildElement(S::VERSION_TAG);
    if (element.isNull())
        return S::CURRENT_VERSION;
    const QStringList parts = element.text().split(QLatin1Char('.'));
    const auto part = [&parts](int index) {
        int value = 0;
        if (index < parts.size())
            DomTools::toInt(parts.at(index), &value);
        return value;
    };
    return FileVersion{part(0), part(1), part(2)};
}

// Every "id" anywhere in the document, so that ids generated later never collide with one.
QSet<int> collectIds(const QDomElement& root)
{
    QSet<int> ids;
    QDomNode node = root;
    while (!node.isNull()) {
        if (node.isElement() && node.nodeName() == S::ID_TAG) {
            int id = 0;
            if (DomTools::toInt(node.toElement().text(), &id))
                ids.insert(id);
            // An "id" holds no further elements worth visiting.
        } else {
            const QDomNode child = node.firstChildElement();
            if (!child.isNull()) {
                node = child;
                continue;
            }
        }
        while (!node.isNull() && node != root && node.nextSiblingElement().isNull())
            node = node.parentNode();
        if (node.isNull() || node == root)
            break;
        node = node.nextSiblingElement();
    }
    return ids;
}

} // namespace

QString XmlSerializer::projectFilePath(const QString& path)
{
    // Only the file name's extension is replaced: a dot in a folder name is no extension.
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return path.left(path.size() - name.size()) + (dot < 0 ? name : name.left(dot))
           + PathProvider::CONFIG_PROJECT_EXTENSION;
}

int XmlSerializer::storedTypeId(const BaseDeviceProperties* device)
{
    const int area = device->address().areaId();
    const bool special = area == DeviceAddress::ADDRESS_GR || area == DeviceAddress::ADDRESS_GEN
                         || area == DeviceAddress::ADDRESS_AMB;
    if (!special)
        return device->deviceType();
    switch (device->deviceType()) {
    case Type::TypeDimmer100:
        return Type::TypeDimmer100Multi;
    case Type::TypeDimmer10:
        return Type::TypeDimmer10Multi;
    case Type::TypeOnOff:
        return Type::TypeOnOffMulti;
    case Type::TypeUpDown:
        return Type::TypeUpDownMulti;
    case Type::TypeOpenClose:
        return Type::TypeOpenCloseMulti;
    default:
        return device->deviceType();
    }
}

void XmlSerializer::writeBaseDevice(const BaseDeviceProperties* device, int linkServerId,
                                    int typeId, QDomElement& item)
{
    DomTools::appendInt(item, TYPE_ID_TAG, typeId);
    DomTools::appendInt(item, CID_TAG, device->cid());
    DomTools::appendInt(item, ID_TAG, device->id());
    DomTools::appendInt(item, LINK_SERVER_ID_TAG, linkServerId);
    DomTools::appendText(item, DESCRIPTION_TAG, device->description());
}

QDomElement XmlSerializer::writeWebServers(const Configuration* configuration,
                                           QDomDocument& document)
{
    QDomElement gwlist = document.createElement(WEBSERVER_LIST_TAG);
    for (const BaseDeviceProperties* server : configuration->webServers())
        writeWebServerItem(gwlist, static_cast<const WebServerDeviceProperties*>(server));
    return gwlist;
}

void XmlSerializer::writePages(const Configuration* configuration, QDomElement& pages)
{
    // One pass files every device under its page type, in configuration order.
    QHash<int, QList<const BaseDeviceProperties*>> filed;
    for (const BaseDeviceProperties* device : configuration->devices()) {
        if (device->deviceType() != Type::TypeWebServer)
            filed[ConfigPage::pageTypeFor(*device)].append(device);
    }
    for (const ConfigPage& page : configuration->pages()) {
        QDomElement element = DomTools::appendElement(pages, PAGE_TAG);
        DomTools::appendInt(element, ID_TAG, page.id());
        DomTools::appendInt(element, TYPE_ID_TAG, page.pageType());
        DomTools::appendInt(element, CID_TAG, page.cid());
        DomTools::appendText(element, DESCRIPTION_TAG, page.description());
        if (page.pageType() == WEB_SERVER_PAGE) {
            for (const BaseDeviceProperties* server : configuration->webServers()) {
                if (!static_cast<const WebServerDeviceProperties*>(server)->viewerEnabled())
                    continue;
                QDomElement item = DomTools::appendElement(element, ITEM_TAG);
                DomTools::appendInt(item, LINK_SERVER_ID_TAG, server->id());
            }
            continue;
        }
        for (const BaseDeviceProperties* device : filed.value(page.pageType()))
            writeDeviceItem(element, *configuration, device);
    }
}

QDomDocument XmlSerializer::buildDocument(const Configuration& configuration)
{
    QDomDocument document(DOCUMENT_TYPE);
    QDomElement root = document.createElement(CONFIGURATOR_TAG);
    document.appendChild(root);
    DomTools::appendText(root, VERSION_TAG,
                         QStringLiteral("%1.%2.%3")
                             .arg(CURRENT_VERSION.major)
                             .arg(CURRENT_VERSION.minor)
                             .arg(CURRENT_VERSION.revision));
    DomTools::appendText(root, PROJECT_ID_TAG, configuration.id().toString());
    DomTools::appendInt(root, PROJECT_VERSION_TAG, configuration.version());
    GuiXmlSerializer::writeTo(root, configuration.guiProperties());
    QDomElement pages = DomTools::appendElement(root, PAGES_TAG);
    writePages(&configuration, pages);
    root.appendChild(writeWebServers(&configuration, document));
    return document;
}

QByteArray XmlSerializer::documentText(const Configuration& configuration)
{
    return buildDocument(configuration).toByteArray(4);
}

bool XmlSerializer::write(const Configuration& configuration, const QString& path)
{
    const QString archivePath = projectFilePath(path);
    const QByteArray text = documentText(configuration);
    const QString folder = QFileInfo(archivePath).absolutePath();
    const auto failed = [&archivePath](const QString& reason) {
        Logger(Logger::Error) << Q_FUNC_INFO << ": could not write to file" << archivePath
                              << reason;
        return false;
    };
    if (!QDir().mkpath(folder))
        return failed(QStringLiteral("(the folder can not be created)"));

    // QSaveFile writes beside the target and renames over it only on commit.
    QSaveFile file(archivePath);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    const int zipped = Zipper::zip(PathProvider::CONFIG_FILE_NAME, text, &file, -1, true);
    if (zipped != 0) {
        file.cancelWriting();
        return failed(QStringLiteral("(archive error %1)").arg(zipped));
    }
    if (!file.commit())
        return failed(file.errorString());
    return true;
}

bool XmlSerializer::loadDocument(const QString& path, QDomDocument& document, QString* error,
                                 const char* caller)
{
    Unzipper unzipper;
    QByteArray bytes;
    if (!unzipper.loadBytes(path, PathProvider::CONFIG_FILE_NAME, bytes)) {
        Logger(Logger::Error) << caller << ": could not open the project file" << path
                              << unzipper.errorString();
        if (error)
            *error = tr("The project file could not be opened: %1").arg(unzipper.errorString());
        return false;
    }
    QString reason;
    if (!BoundedDomParser::parse(bytes, document, &reason)) {
        Logger(Logger::Error) << caller << ": contents of file can not be parsed to xml" << path
                              << reason;
        if (error)
            *error = tr("Contents of the file could not be parsed to a valid xml file!");
        return false;
    }
    if (document.firstChildElement(CONFIGURATOR_TAG).isNull()) {
        Logger(Logger::Error) << caller << (": no " + CONFIGURATOR_TAG + " was found in file")
                              << path;
        if (error)
            *error = tr("The file holds no project.");
        return false;
    }
    return true;
}

Configuration* XmlSerializer::read(const QString& path, QString* error)
{
    return read(path, error, ProgressHandler());
}

Configuration* XmlSerializer::read(const QString& path, QString* error,
                                   const ProgressHandler& progress)
{
    QDomDocument document;
    if (!loadDocument(path, document, error, Q_FUNC_INFO))
        return nullptr;
    const QDomElement configurator = document.firstChildElement(CONFIGURATOR_TAG);

    std::unique_ptr<Configuration> configuration(
        new Configuration(false, collectIds(configurator)));
    const FileVersion version = readVersion(configurator);
    if (version.major > MAX_MAJOR_VERSION) {
        if (error)
            *error = tr("Selected project has been created by newer version of this software. It "
                        "is necessary to update software to open this project.");
        return nullptr;
    }
    const QUuid id(DomTools::childText(configurator, PROJECT_ID_TAG));
    if (!id.isNull())
        configuration->setId(id);
    configuration->setVersion(DomTools::childInt(configurator, PROJECT_VERSION_TAG, 0));
    GuiXmlSerializer::read(configurator, configuration->guiProperties());

    const QDomElement gwlist = configurator.firstChildElement(WEBSERVER_LIST_TAG);
    if (gwlist.isNull()) {
        Logger(Logger::Warning) << Q_FUNC_INFO << ": no webservers were found"
                                << "in file" << path;
        if (error)
            *error = tr("No valid webserver was found in the selected project!");
        return nullptr;
    }
    loadWebServers(gwlist, configuration.get(), version);
    loadDevices(configurator, configuration.get(), version, progress);
    loadPages(configurator, configuration.get(), version);
    configuration->clearChanges();
    return configuration.release();
}

bool XmlSerializer::readIdVersion(const QString& path, QUuid& id, int& version)
{
    QDomDocument document;
    if (!loadDocument(path, document, nullptr, Q_FUNC_INFO))
        return false;
    const QDomElement configurator = document.firstChildElement(CONFIGURATOR_TAG);
    const QUuid fileId(DomTools::childText(configurator, PROJECT_ID_TAG));
    if (!fileId.isNull())
        id = fileId;
    version = DomTools::childInt(configurator, PROJECT_VERSION_TAG, 0);
    return true;
}

void XmlSerializer::loadWebServers(const QDomElement& gwlist, Configuration* configuration,
                                   const FileVersion& version)
{
    for (QDomElement item = gwlist.firstChildElement(ITEM_TAG); !item.isNull();
         item = item.nextSiblingElement(ITEM_TAG)) {
        const std::unique_ptr<BaseDeviceProperties> device = readItem(item, version);
        if (device && device->objectType() == BaseDeviceProperties::ObjectTypeWebServer)
            configuration->addDevice(*static_cast<const WebServerDeviceProperties*>(device.get()));
    }
}

void XmlSerializer::loadDevices(const QDomElement& configurator, Configuration* configuration,
                                const FileVersion& version)
{
    loadDevices(configurator, configuration, version, ProgressHandler());
}

void XmlSerializer::loadDevices(const QDomElement& configurator, Configuration* configuration,
                                const FileVersion& version, const ProgressHandler& progress)
{
    const QDomElement pages = configurator.firstChildElement(PAGES_TAG);
    QList<QDomElement> devicePages;
    int total = 0;
    for (QDomElement page = pages.firstChildElement(PAGE_TAG); !page.isNull();
         page = page.nextSiblingElement(PAGE_TAG)) {
        if (DomTools::childInt(page, TYPE_ID_TAG, 0) == WEB_SERVER_PAGE)
            continue;
        devicePages.append(page);
        if (progress)
            total += page.elementsByTagName(ITEM_TAG).size();
    }
    int done = 0;
    for (const QDomElement& page : devicePages) {
        for (QDomElement item = page.firstChildElement(ITEM_TAG); !item.isNull();
             item = item.nextSiblingElement(ITEM_TAG)) {
            if (progress && ++done % PROGRESS_STEP == 0)
                progress(done, total);
            std::unique_ptr<BaseDeviceProperties> device = readItem(item, version);
            int serverId = 0;
            if (!device || !DomTools::childInt(item, LINK_SERVER_ID_TAG, &serverId))
                continue;
            // A web server among the devices is copied by addDevice; the object stays ours.
            const bool copied = device->deviceType() == Type::TypeWebServer;
            if (configuration->addDevice(serverId, device.get()) && !copied)
                device.release();
        }
    }
    if (progress)
        progress(total, total);
}

void XmlSerializer::loadPages(const QDomElement& configurator, Configuration* configuration,
                              const FileVersion&)
{
    const QDomElement pages = configurator.firstChildElement(PAGES_TAG);
    for (QDomElement page = pages.firstChildElement(PAGE_TAG); !page.isNull();
         page = page.nextSiblingElement(PAGE_TAG)) {
        const int id = DomTools::childInt(page, ID_TAG, 0);
        configuration->utilities().registerId(id);
        int type = DomTools::childInt(page, TYPE_ID_TAG, ConfigPage::PageTypeNone);
        // Unknown page types are kept, as far as the page type can hold them.
        if (type < 0 || type > MAX_PAGE_TYPE)
            type = ConfigPage::PageTypeNone;
        configuration->pages().append(
            ConfigPage(id, ConfigPage::PageType(type), DomTools::childInt(page, CID_TAG, 0)));
    }
    configuration->initializePages();
}

} // namespace Serialization
} // namespace Devices
} // namespace Velmar
