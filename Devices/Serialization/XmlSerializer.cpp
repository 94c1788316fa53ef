// SPDX-License-Identifier: BSD-3-Clause
#include "XmlSerializer.h"

#include "DomTools.h"
#include "DomXmlSink.h"
#include "GuiXmlSerializer.h"
#include "StreamXmlSink.h"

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
#include <Utilities/OutputFile.h>
#include <Utilities/Zip/Zipper.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <memory>

namespace Velmar {
namespace Devices {
namespace Serialization {

using Velmar::Log::Logger;
using Velmar::Utilities::BoundedDomParser;
using Velmar::Utilities::PathProvider;
using Velmar::Utilities::Zip::Unzipper;
using Velmar::Utilities::OutputFile;
using Velmar::Utilities::Zip::Zipper;
using Type = BaseDeviceProperties::DeviceType;
using S = XmlSerializer;

// Root element of the project document; loadDocument rejects a file without it.
const QString XmlSerializer::CONFIGURATOR_TAG = QStringLiteral("configurator");
// Holds "major.minor.revision", written by writeConfigurator from CURRENT_VERSION and parsed by
// readVersion.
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
// Same text as ADDRESS_POINT_SCP_TAG, but used only inside the off command and the command
// elements of a basic air conditioner.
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
// The address tags below are picked per device type by areaTag, pointTag and interfaceTag; tags
// with the same text, such as the two "N", belong to types that never share one item.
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

// Written into every file and assumed for a file that has no version element.
const FileVersion XmlSerializer::CURRENT_VERSION = {2, 0, 0};

namespace {

// Doctype name used both by buildDocument and by documentText, so both outputs carry the same
// doctype.
const QString DOCUMENT_TYPE = QStringLiteral("Configuration");
// Pages of this type list links to web servers rather than devices; loadDevices skips them.
const int WEB_SERVER_PAGE = ConfigPage::PageTypeWebServers;
// The largest value the page type enumeration holds (its values need 15 bits).
const int MAX_PAGE_TYPE = 0x7fff;
// Items between two progress reports.
const int PROGRESS_STEP = 256;

// The four zone types whose area and point use the "ZA" and "ZB" tags.
bool isThermoZone(int type)
{
    return type == Type::TypeAirConditioningAdvanced || type == Type::TypeNotControlledProbe
           || type == Type::TypeZone99 || type == Type::TypeZone4;
}

// The element names of the address parts depend on the device type.
const QString& areaTag(int type)
{
    // A TypeZone4 item stores its area under "ZA" and point under "ZB", a TypeScenarioPlus its
    // area under "addr", a plain TypeOnOff under "A" and "PL".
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
    // Only lighting and automation devices store "pul"; for all other groups readAddress uses 0.
    const BaseDeviceProperties::DeviceGroup group = BaseDeviceProperties::deviceGroup(Type(type));
    return group == BaseDeviceProperties::GroupLighting
           || group == BaseDeviceProperties::GroupAutomation;
}

// ---- writing ----

void writeAddress(XmlSink& sink, const DeviceAddress& address, int type)
{
    // Each address part is written only when it is not EMPTY_INT_VALUE, so an absent element on
    // reading stands for an empty part.
    if (address.areaId() != DeviceAddress::EMPTY_INT_VALUE)
        sink.text(areaTag(type), Utilities::areaIdToString(address.areaId()));
    if (address.pointId() != DeviceAddress::EMPTY_INT_VALUE)
        sink.number(pointTag(type), address.pointId());
    if (address.level() != DeviceAddress::EMPTY_INT_VALUE)
        sink.number(S::ADDRESS_BUS_LEVEL_TAG, address.level());
    if (address.interface() != DeviceAddress::EMPTY_INT_VALUE)
        sink.number(interfaceTag(type), address.interface());
    if (hasPul(type) && address.pul() != DeviceAddress::EMPTY_INT_VALUE)
        sink.number(S::ADDRESS_PUL_TAG, address.pul());
    // Groups go into one "grps" element with a "G" child each; an empty list writes no "grps" at
    // all.
    if (!address.groups().isEmpty()) {
        sink.start(S::ADDRESS_GROUPS_TAG);
        for (const int group : address.groups())
            sink.number(S::ADDRESS_GROUP_TAG, group);
        sink.end();
    }
}

// Presence is always written; the other trigger fields only when present, and readTrigger falls
// back to defaults for the missing ones.
void writeTrigger(XmlSink& sink, const QString& tag, const ScheduledScenarioItem& trigger)
{
    sink.start(tag);
    sink.flag(S::PRESENCE_TAG, trigger.presence());
    if (trigger.presence()) {
        sink.number(S::SCENARIO_CENTYPE_TAG, trigger.cenType());
        sink.number(S::SCENARIO_PUSHBUTTON_TAG, trigger.pushButton());
        // The cen type picks the address tags: CenPlus writes the area under the scenario-plus tag
        // "addr", any other value under "A".
        writeAddress(sink, trigger.address(),
                     trigger.cenType() == ScheduledScenarioItem::CenPlus ? Type::TypeScenarioPlus
                                                                         : Type::TypeScenario);
    }
    sink.end();
}

// Each enumeration value becomes one "value" child holding its integer; readThermoregulation
// range-checks these when reading.
template <typename Enum> void writeValues(XmlSink& sink, const QList<Enum>& values)
{
    for (const Enum value : values)
        sink.number(S::VALUE_TAG, int(value));
}

void writeThermoregulation(XmlSink& sink, const ThermoregulationDeviceProperties& thermo)
{
    // Fancoil is written for every thermoregulation type; the extra blocks only for the advanced
    // and basic air conditioner.
    sink.flag(S::THERMO_FANCOIL_TAG, thermo.hasFancoil());
    if (thermo.deviceType() == Type::TypeAirConditioningAdvanced) {
        sink.decimal(S::THERMO_MIN_TEMERATURE_TAG, thermo.minTemperature());
        sink.decimal(S::THERMO_MAX_TEMERATURE_TAG, thermo.maxTemperature());
        sink.decimal(S::THERMO_STEP_TAG, thermo.step());
        sink.start(S::THERMO_MODES_TAG);
        writeValues(sink, thermo.airConditioningModes());
        sink.end();
        sink.start(S::THERMO_FAN_TAG);
        writeValues(sink, thermo.fanSettings());
        sink.end();
        sink.start(S::THERMO_SWING_TAG);
        sink.flag(S::PRESENCE_TAG, thermo.swingPresence());
        writeValues(sink, thermo.airConditionerSwings());
        sink.end();
    } else if (thermo.deviceType() == Type::TypeAirConditioningBasic) {
        sink.start(S::THERMO_OFF_COMMAND_TAG);
        sink.flag(S::PRESENCE_TAG, thermo.showOffCommand());
        // Only the area of the off command's address is stored; readThermoregulation rebuilds an
        // address holding just that area.
        sink.number(S::THERMO_ADDRESS_TAG, thermo.offCommand().address().areaId());
        sink.end();
        sink.start(S::COMMANDS_TAG);
        // Each command is stored with its id, description and the area of its address, nothing
        // more of the address.
        for (const ThermoregulationCommandProperties* command : thermo.commands()) {
            sink.start(S::COMMAND_TAG);
            sink.number(S::ID_TAG, command->id());
            sink.text(S::DESCRIPTION_TAG, command->description());
            sink.number(S::THERMO_ADDRESS_TAG, command->address().areaId());
            sink.end();
        }
        sink.end();
    }
}

void writeKind(XmlSink& sink, const BaseDeviceProperties* device)
{
    // The static casts rely on objectType() matching the concrete class; object types without a
    // case add nothing beyond the base block and address.
    switch (device->objectType()) {
    case BaseDeviceProperties::ObjectTypeShutter:
        sink.number(S::MODE_TAG, static_cast<const ShutterDeviceProperties*>(device)->mode());
        break;
    case BaseDeviceProperties::ObjectTypeScenario: {
        const auto* scenario = static_cast<const ScenarioDeviceProperties*>(device);
        // Only the field belonging to the scenario type is written; readItem reads both, with -1
        // for the one that is absent.
        if (device->deviceType() == Type::TypeScenario) {
            sink.number(S::SCENARIO_NUMBER_TAG, scenario->scenarioNumber());
        } else if (device->deviceType() == Type::TypeScenarioPlus) {
            sink.number(S::SCENARIO_LEVEL_TAG, scenario->level());
        } else if (device->deviceType() == Type::TypeScheduledScenario) {
            writeTrigger(sink, S::SCENARIO_ENABLE_TAG, scenario->enableItem());
            writeTrigger(sink, S::SCENARIO_DISABLE_TAG, scenario->disableItem());
            writeTrigger(sink, S::SCENARIO_START_TAG, scenario->startItem());
            writeTrigger(sink, S::SCENARIO_STOP_TAG, scenario->stopItem());
        }
        break;
    }
    case BaseDeviceProperties::ObjectTypeThermoregulation:
        writeThermoregulation(sink, *static_cast<const ThermoregulationDeviceProperties*>(device));
        break;
    case BaseDeviceProperties::ObjectTypeEnergy: {
        const auto* energy = static_cast<const EnergyDeviceProperties*>(device);
        sink.number(S::ENERGY_TYPE_TAG, energy->energyDeviceType());
        sink.flag(S::HAS_ECONOMIC_EVAL_TAG, energy->isEconomicEvaluationEnabled());
        sink.number(S::ENERGY_MEASUREMENT_UNIT_TAG, energy->measurementUnit());
        sink.decimal(S::TARIFF_TAG, energy->tariff());
        sink.number(S::CURRENCY_TAG, energy->currency());
        break;
    }
    case BaseDeviceProperties::ObjectTypeLoad: {
        const auto* load = static_cast<const LoadDeviceProperties*>(device);
        sink.flag(S::LOAD_HAS_CENTRAL_UNIT_TAG, load->hasCentralUnit());
        sink.flag(S::HAS_ECONOMIC_EVAL_TAG, load->isEconomicEvaluationEnabled());
        sink.decimal(S::TARIFF_TAG, load->tariff());
        sink.number(S::CURRENCY_TAG, load->currency());
        break;
    }
    default:
        break;
    }
}

void writeBaseBlock(XmlSink& sink, const BaseDeviceProperties* device, int linkServerId, int typeId)
{
    // The order here fixes the file text; readers look each child up by name, so they do not
    // depend on it.
    sink.number(S::TYPE_ID_TAG, typeId);
    sink.number(S::CID_TAG, device->cid());
    sink.number(S::ID_TAG, device->id());
    sink.number(S::LINK_SERVER_ID_TAG, linkServerId);
    sink.text(S::DESCRIPTION_TAG, device->description());
}

void writeDeviceItem(XmlSink& sink, const Configuration& configuration,
                     const BaseDeviceProperties* device)
{
    sink.start(S::ITEM_TAG);
    // The type id goes through storedTypeId, so an on/off device on a GEN area is written as
    // TypeOnOffMulti, which readItem maps back.
    writeBaseBlock(sink, device, configuration.getServerForDevice(device->id()),
                   S::storedTypeId(device));
    // Scheduled scenarios have no address of their own; their addresses sit in the four triggers,
    // and readItem gives them DeviceAddress::empty().
    if (device->deviceType() != Type::TypeScheduledScenario)
        writeAddress(sink, device->address(), device->deviceType());
    writeKind(sink, device);
    sink.end();
}

void writeWebServerItem(XmlSink& sink, const WebServerDeviceProperties* server)
{
    const DeviceNetworkAddress& network = server->networkAddress();
    sink.start(S::ITEM_TAG);
    // A web server item carries no "lnk_gw_id", and readWebServer rebuilds the object from these
    // fields alone.
    sink.number(S::TYPE_ID_TAG, server->deviceType());
    sink.number(S::CID_TAG, server->cid());
    sink.number(S::ID_TAG, server->id());
    sink.number(S::SOUND_SYSTEM_TYPE_TAG, server->soundSystemType());
    sink.text(S::DESCRIPTION_TAG, server->description());
    sink.number(S::IP_MODE_TAG, network.ipAddressType());
    // Modes other than FixedIP store UC and FC and no IP; FixedIP stores the IP only, so on
    // reading the other fields fall back to their defaults.
    if (network.ipAddressType() != DeviceNetworkAddress::FixedIP) {
        sink.number(S::UC_TAG, network.uc());
        sink.number(S::FC_TAG, network.fc());
    } else {
        sink.text(S::IP_ADDRESS_TAG, network.ip());
    }
    sink.number(S::PORT_TAG, network.port());
    sink.text(S::PASSWORD_TAG, network.password());
    sink.flag(S::VIEWER_ENABLED_TAG, server->viewerEnabled());
    sink.end();
}

void writeWebServerItems(XmlSink& sink, const Configuration& configuration)
{
    // The full server definitions go into "gwlist"; the web server page only links to them by id.
    for (const BaseDeviceProperties* server : configuration.webServers())
        writeWebServerItem(sink, static_cast<const WebServerDeviceProperties*>(server));
}

void writePageElements(XmlSink& sink, const Configuration& configuration)
{
    // One pass files every device under its page type, in configuration order.
    QHash<int, QList<const BaseDeviceProperties*>> filed;
    // Web servers are not filed under any page; they appear in "gwlist" and, when their viewer is
    // on, as links on the web server page.
    for (const BaseDeviceProperties* device : configuration.devices()) {
        if (device->deviceType() != Type::TypeWebServer)
            filed[ConfigPage::pageTypeFor(*device)].append(device);
    }
    // Every page lists all devices filed under its page type, so two pages of one type list the
    // same devices.
    for (const ConfigPage& page : configuration.pages()) {
        sink.start(S::PAGE_TAG);
        sink.number(S::ID_TAG, page.id());
        sink.number(S::TYPE_ID_TAG, page.pageType());
        sink.number(S::CID_TAG, page.cid());
        sink.text(S::DESCRIPTION_TAG, page.description());
        // Link items carry only "lnk_gw_id" and no type id, so readItem would return null for them
        // even if loadDevices did not skip this page.
        if (page.pageType() == WEB_SERVER_PAGE) {
            for (const BaseDeviceProperties* server : configuration.webServers()) {
                if (!static_cast<const WebServerDeviceProperties*>(server)->viewerEnabled())
                    continue;
                sink.start(S::ITEM_TAG);
                sink.number(S::LINK_SERVER_ID_TAG, server->id());
                sink.end();
            }
        } else {
            // A device whose page type has no page in the configuration is not written under any
            // page.
            for (const BaseDeviceProperties* device : filed.value(page.pageType()))
                writeDeviceItem(sink, configuration, device);
        }
        sink.end();
    }
}

void writeConfigurator(XmlSink& sink, const Configuration& configuration)
{
    // Child order: version, project id, project version, GUI settings, pages, then "gwlist".
    sink.start(S::CONFIGURATOR_TAG);
    // With CURRENT_VERSION {2, 0, 0} the text is "2.0.0".
    sink.text(S::VERSION_TAG, QStringLiteral("%1.%2.%3")
                                  .arg(S::CURRENT_VERSION.major)
                                  .arg(S::CURRENT_VERSION.minor)
                                  .arg(S::CURRENT_VERSION.revision));
    sink.text(S::PROJECT_ID_TAG, configuration.id().toString());
    sink.number(S::PROJECT_VERSION_TAG, configuration.version());
    // GUI settings sit directly under the configurator, where read hands the same element to
    // GuiXmlSerializer::read.
    GuiXmlSerializer::write(sink, configuration.guiProperties());
    sink.start(S::PAGES_TAG);
    writePageElements(sink, configuration);
    sink.end();
    sink.start(S::WEBSERVER_LIST_TAG);
    writeWebServerItems(sink, configuration);
    sink.end();
    sink.end();
}

// ---- reading ----

// The child elements of one element, gathered in one pass: an item is asked for a dozen of them
// and each DOM lookup would walk its children again.
class Fields
{
public:
    // One walk over the direct child elements records each with its tag name, duplicates included,
    // in document order.
    explicit Fields(const QDomElement& element)
    {
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            m_children.append(qMakePair(child.tagName(), child));
    }

    // A linear scan that returns the first child of that name, as firstChildElement would, and a
    // null element when there is none; text() of a null element is an empty QString.
    QDomElement element(const QString& tag) const
    {
        for (const auto& child : m_children) {
            if (child.first == tag)
                return child.second;
        }
        return QDomElement();
    }
    QString childText(const QString& tag) const { return element(tag).text(); }
    bool childInt(const QString& tag, int* value) const
    {
        const QDomElement child = element(tag);
        return !child.isNull() && DomTools::toInt(child.text(), value);
    }
    // Returns fallback when the child is missing or not an integer, for example childInt(ID_TAG,
    // 0) on an item without "id".
    int childInt(const QString& tag, int fallback) const
    {
        int value = fallback;
        childInt(tag, &value);
        return value;
    }
    bool childDouble(const QString& tag, double* value) const
    {
        const QDomElement child = element(tag);
        return !child.isNull() && DomTools::toDouble(child.text(), value);
    }
    // Any nonzero integer counts as true: "2" gives true, "0" false, and "abc" returns false with
    // value untouched.
    bool childBool(const QString& tag, bool* value) const
    {
        int number = 0;
        if (!childInt(tag, &number))
            return false;
        *value = number != 0;
        return true;
    }

private:
    // The inline capacity of 16 keeps an item's usual number of children off the heap.
    QVarLengthArray<QPair<QString, QDomElement>, 16> m_children;
};

// An enumeration value from the file: only values the enumeration declares are turned into it.
bool childEnum(const Fields& parent, const QString& tag, int last, int* value)
{
    int number = 0;
    // Accepts 0 to last inclusive: with last 3, "3" is stored and "4" or "-1" return false,
    // leaving value unchanged so callers keep their default.
    if (!parent.childInt(tag, &number) || number < 0 || number > last)
        return false;
    *value = number;
    return true;
}

int areaFromText(const QString& text)
{
    // The three named special areas are matched first, the inverse of areaIdToString in
    // writeAddress; any other text is read as a number, starting from EMPTY_INT_VALUE.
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
int presentNumber(const Fields& item, const QString& tag)
{
    const QDomElement element = item.element(tag);
    if (element.isNull())
        return DeviceAddress::EMPTY_INT_VALUE;
    int value = 0;
    DomTools::toInt(element.text(), &value);
    return value;
}

DeviceAddress readAddress(const Fields& item, int type)
{
    const int area = areaFromText(item.childText(areaTag(type)));
    // Starts at EMPTY_INT_VALUE, the value writeAddress leaves out, for an item without a point.
    int point = DeviceAddress::EMPTY_INT_VALUE;
    item.childInt(pointTag(type), &point);
    const int level = presentNumber(item, S::ADDRESS_BUS_LEVEL_TAG);
    const int interface = presentNumber(item, interfaceTag(type));
    // pul is 0 for types without one as well as for a missing element, not EMPTY_INT_VALUE.
    const int pul = hasPul(type) ? item.childInt(S::ADDRESS_PUL_TAG, 0) : 0;
    QList<int> groups;
    const QDomElement grps = item.element(S::ADDRESS_GROUPS_TAG);
    // Group entries that are not integers are skipped; the rest keep file order.
    for (QDomElement g = grps.firstChildElement(S::ADDRESS_GROUP_TAG); !g.isNull();
         g = g.nextSiblingElement(S::ADDRESS_GROUP_TAG)) {
        int group = 0;
        if (DomTools::toInt(g.text(), &group))
            groups.append(group);
    }
    return DeviceAddress(area, point, level, interface, pul, groups);
}

ScheduledScenarioItem readTrigger(const Fields& item, const QString& tag)
{
    // A missing trigger gives a Fields with no children, and the trigger is read as not present,
    // Cen, push button -1 and an address of empty parts.
    const Fields element(item.element(tag));
    bool presence = false;
    element.childBool(S::PRESENCE_TAG, &presence);
    const int cenType = element.childInt(S::SCENARIO_CENTYPE_TAG, 0);
    // Any cen type other than CenPlus, including a missing or unknown one, is read as Cen.
    const bool plus = cenType == ScheduledScenarioItem::CenPlus;
    return ScheduledScenarioItem(
        presence, plus ? ScheduledScenarioItem::CenPlus : ScheduledScenarioItem::Cen,
        element.childInt(S::SCENARIO_PUSHBUTTON_TAG, -1),
        readAddress(element, plus ? Type::TypeScenarioPlus : Type::TypeScenario));
}

void readThermoregulation(const Fields& item, ThermoregulationDeviceProperties& thermo)
{
    using Mode = ThermoregulationDeviceProperties::AirConditionerMode;
    using Speed = ThermoregulationDeviceProperties::AirConditionerSpeed;
    bool flag = false;
    // Each property is set only when its child parses, so missing values keep what the constructor
    // gave the object.
    if (item.childBool(S::THERMO_FANCOIL_TAG, &flag))
        thermo.setHasFancoil(flag);
    if (thermo.deviceType() == Type::TypeAirConditioningAdvanced) {
        double value = 0;
        if (item.childDouble(S::THERMO_MIN_TEMERATURE_TAG, &value))
            thermo.setMinTemperature(value);
        if (item.childDouble(S::THERMO_MAX_TEMERATURE_TAG, &value))
            thermo.setMaxTemperature(value);
        if (item.childDouble(S::THERMO_STEP_TAG, &value))
            thermo.setStep(value);
        const QDomElement modes = item.element(S::THERMO_MODES_TAG);
        for (QDomElement v = modes.firstChildElement(S::VALUE_TAG); !v.isNull();
             v = v.nextSiblingElement(S::VALUE_TAG)) {
            int mode = 0;
            // Values outside 0 to AirConditionerModeAutomatic are dropped; accepted ones are
            // switched on and none is switched off, so modes enabled by the constructor stay on.
            if (DomTools::toInt(v.text(), &mode) && mode >= 0
                && mode <= Velmar::Utilities::Devices::DeviceEnums::AirConditionerModeAutomatic)
                thermo.setAirConditioningMode(Mode(mode), true);
        }
        const QDomElement fan = item.element(S::THERMO_FAN_TAG);
        for (QDomElement v = fan.firstChildElement(S::VALUE_TAG); !v.isNull();
             v = v.nextSiblingElement(S::VALUE_TAG)) {
            int speed = 0;
            // Same range rule for fan speeds, up to AirConditionerSpeedHigh.
            if (DomTools::toInt(v.text(), &speed) && speed >= 0
                && speed <= Velmar::Utilities::Devices::DeviceEnums::AirConditionerSpeedHigh)
                thermo.setFanSetting(Speed(speed), true);
        }
        if (DomTools::childBool(item.element(S::THERMO_SWING_TAG), S::PRESENCE_TAG, &flag))
            thermo.setSwingPresence(flag);
    } else if (thermo.deviceType() == Type::TypeAirConditioningBasic) {
        const QDomElement offElement = item.element(S::THERMO_OFF_COMMAND_TAG);
        // Without an off command element the object's off command is left as constructed.
        if (!offElement.isNull()) {
            const Fields off(offElement);
            if (off.childBool(S::PRESENCE_TAG, &flag))
                thermo.setShowOffCommand(flag);
            const int area = off.childInt(S::THERMO_ADDRESS_TAG, 0);
            // Only the area comes from the file; point, level and interface are EMPTY_INT_VALUE,
            // pul 0 and no groups, the same shape commands get below.
            thermo.offCommand().setAddress(DeviceAddress(area, DeviceAddress::EMPTY_INT_VALUE,
                                                         DeviceAddress::EMPTY_INT_VALUE,
                                                         DeviceAddress::EMPTY_INT_VALUE, 0, {}));
        }
        const QDomElement commands = item.element(S::COMMANDS_TAG);
        for (QDomElement c = commands.firstChildElement(S::COMMAND_TAG); !c.isNull();
             c = c.nextSiblingElement(S::COMMAND_TAG)) {
            const Fields command(c);
            const int area = command.childInt(S::THERMO_ADDRESS_TAG, 0);
            thermo.addCommand(new ThermoregulationCommandProperties(
                DeviceAddress(area, DeviceAddress::EMPTY_INT_VALUE, DeviceAddress::EMPTY_INT_VALUE,
                              DeviceAddress::EMPTY_INT_VALUE, 0, {}),
                command.childText(S::DESCRIPTION_TAG),
                command.childInt(S::ID_TAG, ThermoregulationCommandProperties::EMPTY_ID)));
        }
    }
}

std::unique_ptr<BaseDeviceProperties> readEnergy(const Fields& item, int id, Type type,
                                                 const DeviceAddress& address,
                                                 const QString& description)
{
    using Enums = Velmar::Utilities::Devices::DeviceEnums;
    int number = 0;
    // The constructor needs a unit: it is the stored one when it lies in range, else 0, because
    // childEnum writes only on success.
    childEnum(item, S::ENERGY_MEASUREMENT_UNIT_TAG, Enums::MeasurementUnitGALUK, &number);
    auto energy = std::make_unique<EnergyDeviceProperties>(id, type, Enums::MeasurementUnit(number),
                                                           address, description);
    // number may still hold the unit here, but it is only used when this lookup succeeds and
    // overwrites it.
    if (childEnum(item, S::ENERGY_TYPE_TAG, Enums::EnergyDeviceTypeProduction, &number))
        energy->setEnergyDeviceType(Enums::EnergyDeviceType(number));
    bool flag = false;
    if (item.childBool(S::HAS_ECONOMIC_EVAL_TAG, &flag))
        energy->setIsEconomicEvaluationEnabled(flag);
    if (childEnum(item, S::ENERGY_MEASUREMENT_UNIT_TAG, Enums::MeasurementUnitGALUK, &number))
        energy->setMeasurementUnit(Enums::MeasurementUnit(number));
    double tariff = 0;
    // Tariff, flag and currency override the constructed values only when present and valid.
    if (item.childDouble(S::TARIFF_TAG, &tariff))
        energy->setTariff(tariff);
    if (childEnum(item, S::CURRENCY_TAG, Enums::CurrencyCHF, &number))
        energy->setCurrency(Enums::Currency(number));
    return energy;
}

std::unique_ptr<BaseDeviceProperties> readLoad(const Fields& item, int id, Type type,
                                               const DeviceAddress& address,
                                               const QString& description)
{
    using Enums = Velmar::Utilities::Devices::DeviceEnums;
    // Every field read below overrides the constructed value only when present and valid.
    auto load = std::make_unique<LoadDeviceProperties>(id, type, address, true, description);
    bool flag = false;
    if (item.childBool(S::LOAD_HAS_CENTRAL_UNIT_TAG, &flag))
        load->setHasCentralUnit(flag);
    if (item.childBool(S::HAS_ECONOMIC_EVAL_TAG, &flag))
        load->setIsEconomicEvaluationEnabled(flag);
    double tariff = 0;
    if (item.childDouble(S::TARIFF_TAG, &tariff))
        load->setTariff(tariff);
    int number = 0;
    if (childEnum(item, S::CURRENCY_TAG, Enums::CurrencyCHF, &number))
        load->setCurrency(Enums::Currency(number));
    return load;
}

std::unique_ptr<WebServerDeviceProperties> readWebServer(const Fields& item, int id,
                                                         const QString& description)
{
    QString ip = item.childText(S::IP_ADDRESS_TAG);
    // A missing or empty IP becomes IP_DEFAULT_VALUE, as for a server in a non-fixed mode, whose
    // IP writeWebServerItem leaves out.
    if (ip.isEmpty())
        ip = DeviceNetworkAddress::IP_DEFAULT_VALUE;
    int mode = DeviceNetworkAddress::FixedIP;
    // The mode stays FixedIP unless the stored value lies between 0 and DHCP.
    childEnum(item, S::IP_MODE_TAG, DeviceNetworkAddress::DHCP, &mode);
    const DeviceNetworkAddress network(
        DeviceNetworkAddress::IPAddressType(mode), ip, item.childText(S::PASSWORD_TAG),
        item.childInt(S::PORT_TAG, Velmar::Utilities::InitSettings::defaultOpenPort()),
        item.childInt(S::FC_TAG, DeviceNetworkAddress::FC_DEFAULT_VALUE),
        item.childInt(S::UC_TAG, DeviceNetworkAddress::UC_DEFAULT_VALUE));
    bool viewer = false;
    item.childBool(S::VIEWER_ENABLED_TAG, &viewer);
    auto server = std::make_unique<WebServerDeviceProperties>(id, network, viewer, description);
    int sound = Monochannel;
    // The sound system type stays Monochannel unless the stored value lies between 0 and
    // Multichannel.
    childEnum(item, S::SOUND_SYSTEM_TYPE_TAG, Multichannel, &sound);
    server->setSoundSystemType(SoundSystemType(sound));
    return server;
}

bool isReadableType(int typeId)
{
    // The types readItem can build; an int is cast to DeviceType only after passing this check,
    // and the Multi ids are absent because readItem maps them away first.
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
std::unique_ptr<BaseDeviceProperties> readItem(const QDomElement& element,
                                               const FileVersion& version)
{
    // Elements of any other name yield no device.
    if (element.tagName() != S::ITEM_TAG)
        return nullptr;
    const Fields item(element);
    int typeId = Type::TypeNone;
    // An item without an integer type id yields no device, which also covers the link items of the
    // web server page.
    if (!item.childInt(S::TYPE_ID_TAG, &typeId))
        return nullptr;
    // Only major version 1 files have their TypeNotControlledProbe read as TypeZone99.
    if (version.major == 1 && typeId == Type::TypeNotControlledProbe)
        typeId = Type::TypeZone99;

    // The int is turned into a DeviceType only once it is known to be one.
    switch (typeId) {
    // The inverse of storedTypeId: a TypeOnOffMulti item becomes TypeOnOff, and its GEN area comes
    // back through areaFromText, so storedTypeId would write it as TypeOnOffMulti again.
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

    // Missing id and cid are read as 0.
    const int id = item.childInt(S::ID_TAG, 0);
    const int cid = item.childInt(S::CID_TAG, 0);
    const QString description = item.childText(S::DESCRIPTION_TAG);
    // The address is parsed only by the cases that call this, so scheduled scenarios and web
    // servers never parse one.
    const auto address = [&item, type] { return readAddress(item, type); };

    std::unique_ptr<BaseDeviceProperties> device;
    switch (type) {
    case Type::TypeScenario:
    case Type::TypeScenarioPlus: {
        auto scenario
            = std::make_unique<ScenarioDeviceProperties>(id, type, address(), description);
        // Both fields are read for either scenario type; the one writeKind did not write is set to
        // -1.
        scenario->setScenarioNumber(item.childInt(S::SCENARIO_NUMBER_TAG, -1));
        scenario->setLevel(item.childInt(S::SCENARIO_LEVEL_TAG, -1));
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
        shutter->setMode(item.childInt(S::MODE_TAG, 0));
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
        // A sensor with no stored level is given LEVEL_PRIVATE_RISER.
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
    // isReadableType already ruled out other types; returning here keeps device non-null for the
    // line below.
    default:
        return nullptr;
    }
    // The cid is set the same way for every type, after construction.
    device->setCid(cid);
    return device;
}

FileVersion readVersion(const QDomElement& configurator)
{
    const QDomElement element = configurator.firstChildElement(S::VERSION_TAG);
    // A file without a version element is treated as CURRENT_VERSION.
    if (element.isNull())
        return S::CURRENT_VERSION;
    const QStringList parts = element.text().split(QLatin1Char('.'));
    const auto part = [&parts](int index) {
        int value = 0;
        if (index < parts.size())
            DomTools::toInt(parts.at(index), &value);
        return value;
    };
    // Missing parts read as 0: "1.5" gives {1, 5, 0}.
    return FileVersion{part(0), part(1), part(2)};
}

// Every "id" anywhere in the document, so that ids generated later never collide with one.
QSet<int> collectIds(const QDomDocument& document)
{
    // The DOM gathers the list walking its own nodes, far cheaper than a walk through handles.
    const QDomNodeList elements = document.elementsByTagName(S::ID_TAG);
    const int count = elements.size();
    QSet<int> ids;
    ids.reserve(count);
    for (int i = 0; i < count; ++i) {
        int id = 0;
        // Texts that are not integers add nothing.
        if (DomTools::toInt(elements.item(i).toElement().text(), &id))
            ids.insert(id);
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
    // Only the GR, GEN and AMB areas change the stored id, and only for the five actuator and
    // shutter types below; all other devices keep their own type id.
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
    // The base block is written by the same helper as the full document, so this element matches
    // the items writeDeviceItem produces.
    DomXmlSink sink(item);
    writeBaseBlock(sink, device, linkServerId, typeId);
}

QDomElement XmlSerializer::writeWebServers(const Configuration* configuration,
                                           QDomDocument& document)
{
    // The element belongs to document but is not inserted anywhere; the caller places the returned
    // "gwlist".
    QDomElement gwlist = document.createElement(WEBSERVER_LIST_TAG);
    DomXmlSink sink(gwlist);
    writeWebServerItems(sink, *configuration);
    return gwlist;
}

void XmlSerializer::writePages(const Configuration* configuration, QDomElement& pages)
{
    DomXmlSink sink(pages);
    writePageElements(sink, *configuration);
}

QDomDocument XmlSerializer::buildDocument(const Configuration& configuration)
{
    // The DOM counterpart of documentText: both are filled by writeConfigurator and so hold the
    // same structure; write itself uses documentText.
    QDomDocument document(DOCUMENT_TYPE);
    DomXmlSink sink(document);
    writeConfigurator(sink, configuration);
    return document;
}

QByteArray XmlSerializer::documentText(const Configuration& configuration)
{
    QByteArray text;
    StreamXmlSink sink(&text, 4);
    // The doctype comes before the root, as in the document buildDocument makes.
    sink.writer().writeDTD(QStringLiteral("<!DOCTYPE ") + DOCUMENT_TYPE + QLatin1Char('>'));
    writeConfigurator(sink, configuration);
    // Closes every element still open and ends the document.
    sink.writer().writeEndDocument();
    // The writer puts a line break before the declaration; the document starts with it.
    if (text.startsWith('\n'))
        text.remove(0, 1);
    return text;
}

bool XmlSerializer::write(const Configuration& configuration, const QString& path)
{
    // The given path's extension is replaced, so write(config, "a/b.xml") writes "a/b" plus
    // CONFIG_PROJECT_EXTENSION.
    const QString archivePath = projectFilePath(path);
    const QByteArray text = documentText(configuration);
    const QString folder = QFileInfo(archivePath).absolutePath();
    // Taken outside the lambda so the log names this function rather than the lambda.
    const char* const signature = Q_FUNC_INFO;
    // Logs the reason and returns false, so every failure below is one return statement.
    const auto failed = [&archivePath, signature](const QString& reason) {
        Logger(Logger::Error) << signature << ": could not write to file" << archivePath << reason;
        return false;
    };
    if (!QDir().mkpath(folder))
        return failed(QStringLiteral("(the folder can not be created)"));

    // Written beside the target and renamed over it only on commit; never through a
    // link, and a new project (it holds the gateway's password) is the user's alone.
    OutputFile file(archivePath);
    if (!file.open(OutputFile::MayReplace))
        return failed(file.errorString());
    // The archive holds one entry named CONFIG_FILE_NAME with the document text; any nonzero
    // result is an error code and is logged.
    const int zipped = Zipper::zip(PathProvider::CONFIG_FILE_NAME, text, file.device(), -1, true);
    if (zipped != 0) {
        // Cancelling discards the partly written output, so the existing file stays as it was.
        file.cancel();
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
            *error = tr("Contents of the file could not be parsed to a valid xml file!")
                     + QStringLiteral(" (%1)").arg(reason);
        return false;
    }
    // Only a top-level configurator element counts.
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
    // Reads without progress reports.
    return read(path, error, ProgressHandler());
}

Configuration* XmlSerializer::read(const QString& path, QString* error,
                                   const ProgressHandler& progress)
{
    QDomDocument document;
    if (!loadDocument(path, document, error, Q_FUNC_INFO))
        return nullptr;
    const QDomElement configurator = document.firstChildElement(CONFIGURATOR_TAG);

    // Created before the version check with every id of the document; the unique_ptr frees it on
    // each early return.
    std::unique_ptr<Configuration> configuration(new Configuration(false, collectIds(document)));
    const FileVersion version = readVersion(configurator);
    // Only the major part is compared: a newer minor or revision with a known major is read.
    if (version.major > MAX_MAJOR_VERSION) {
        if (error)
            *error = tr("Selected project has been created by newer version of this software. It "
                        "is necessary to update software to open this project.");
        return nullptr;
    }
    // A missing or unparsable project id keeps the id the configuration was created with.
    const QUuid id(DomTools::childText(configurator, PROJECT_ID_TAG));
    if (!id.isNull())
        configuration->setId(id);
    configuration->setVersion(DomTools::childInt(configurator, PROJECT_VERSION_TAG, 0));
    GuiXmlSerializer::read(configurator, configuration->guiProperties());

    const QDomElement gwlist = configurator.firstChildElement(WEBSERVER_LIST_TAG);
    // A file without "gwlist" fails the whole read even though it parsed.
    if (gwlist.isNull()) {
        Logger(Logger::Warning) << Q_FUNC_INFO << ": no webservers were found"
                                << "in file" << path;
        if (error)
            *error = tr("No valid webserver was found in the selected project!");
        return nullptr;
    }
    // Web servers are added before the devices, each of which is added with the server id read
    // from its item, and pages come last.
    loadWebServers(gwlist, configuration.get(), version);
    loadDevices(configurator, configuration.get(), version, progress);
    loadPages(configurator, configuration.get(), version);
    // Called after all additions, once the configuration is complete.
    configuration->clearChanges();
    // The caller takes ownership of the returned configuration.
    return configuration.release();
}

bool XmlSerializer::readIdVersion(const QString& path, QUuid& id, int& version)
{
    QDomDocument document;
    if (!loadDocument(path, document, nullptr, Q_FUNC_INFO))
        return false;
    const QDomElement configurator = document.firstChildElement(CONFIGURATOR_TAG);
    // The id is changed only when the file holds a valid one; version is 0 when missing, and
    // neither the version nor "gwlist" is checked.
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
        // The pointer is never released here, so the object is freed after each iteration; items
        // of other types are skipped.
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
    // First pass: collects the pages that hold devices and, only with a handler, counts their
    // items for the total.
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
            // Every item counts, including those skipped below, so done ends at the total counted
            // above.
            if (progress && ++done % PROGRESS_STEP == 0)
                progress(done, total);
            std::unique_ptr<BaseDeviceProperties> device = readItem(item, version);
            int serverId = 0;
            // An item without an integer "lnk_gw_id" is skipped and its object freed.
            if (!device || !DomTools::childInt(item, LINK_SERVER_ID_TAG, &serverId))
                continue;
            // A web server among the devices is copied by addDevice; the object stays ours.
            const bool copied = device->deviceType() == Type::TypeWebServer;
            // When addDevice succeeds the configuration keeps the pointer; when it fails the
            // unique_ptr frees the object.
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
        // Page ids are registered too, besides the ids collected at the start of read.
        configuration->utilities().registerId(id);
        int type = DomTools::childInt(page, TYPE_ID_TAG, ConfigPage::PageTypeNone);
        // Unknown page types are kept, as far as the page type can hold them.
        if (type < 0 || type > MAX_PAGE_TYPE)
            type = ConfigPage::PageTypeNone;
        configuration->pages().append(
            ConfigPage(id, ConfigPage::PageType(type), DomTools::childInt(page, CID_TAG, 0)));
    }
    // Called once, after all pages are appended.
    configuration->initializePages();
}

} // namespace Serialization
} // namespace Devices
} // namespace Velmar
