// SPDX-License-Identifier: BSD-3-Clause
#include "ConfigPage.h"

#include "WebServerDeviceProperties.h"

namespace Velmar {
namespace Devices {

ConfigPage::ConfigPage(int id, PageType pageType, int cid)
    : m_id(id), m_cid(cid), m_pageType(pageType)
{
}

QString ConfigPage::description() const
{
    // Gives the translated heading of the page type; PageTypeNone and any number outside the enum
    // get "Unknown".
    switch (m_pageType) {
    case PageTypeScenarios:
        return tr("Scenarios");
    case PageTypeLighting:
        return tr("Lighting");
    case PageTypeAutomation:
        return tr("Automation");
    case PageTypeEnergyData:
        return tr("Energy data");
    case PageTypeThermoregulation:
        return tr("Thermoregulation");
    case PageTypeLoadManagement:
        return tr("Load management");
    case PageTypeLightingSensors:
        return tr("Lighting Sensors");
    case PageTypeMovementSensors:
        return tr("Movement Sensors");
    case PageTypeWebServers:
        return tr("WebServers");
    case PageTypeSoundSystem:
        return tr("Sound system");
    case PageTypeNone:
        break;
    }
    return tr("Unknown");
}

ConfigPage::PageType ConfigPage::pageTypeFor(const BaseDeviceProperties& device)
{
    using Type = BaseDeviceProperties::DeviceType;
    switch (device.deviceType()) {
    case Type::TypeScenario:
    case Type::TypeScenarioPlus:
    case Type::TypeScheduledScenario:
        return PageTypeScenarios;
    case Type::TypeDimmer100:
    case Type::TypeDimmer10:
    case Type::TypeOnOff:
    case Type::TypeOnOffMulti:
    case Type::TypeDimmer100Multi:
    case Type::TypeDimmer10Multi:
        return PageTypeLighting;
    case Type::TypeUpDown:
    case Type::TypeOpenClose:
        // Only the single shutter types go to the automation page; TypeUpDownMulti and
        // TypeOpenCloseMulti, found in GroupAutomation, get no page.
        return PageTypeAutomation;
    case Type::TypeElectricity:
    case Type::TypeWater:
    case Type::TypeGas:
    case Type::TypeDomesticHotWater:
    case Type::TypeHeatingCooling:
        return PageTypeEnergyData;
    case Type::TypeAirConditioningBasic:
    case Type::TypeAirConditioningAdvanced:
    case Type::TypeExternalProbe:
    case Type::TypeNotControlledProbe:
    case Type::TypeZone99:
    case Type::TypeZone4:
        return PageTypeThermoregulation;
    case Type::TypeLoadBasic:
    case Type::TypeLoadAdvanced:
        return PageTypeLoadManagement;
    case Type::TypeLightSensor:
        return PageTypeLightingSensors;
    case Type::TypeMovementSensor:
    case Type::TypeLightMovementSensor:
        return PageTypeMovementSensors;
    case Type::TypeWebServer: {
        // A web server gets a page only when it is really a WebServerDeviceProperties with its
        // viewer enabled. A TypeWebServer held in a plain BaseDeviceProperties makes the cast give
        // null and ends up with PageTypeNone.
        const auto* server = dynamic_cast<const WebServerDeviceProperties*>(&device);
        return server && server->viewerEnabled() ? PageTypeWebServers : PageTypeNone;
    }
    case Type::TypeRadio:
    case Type::TypeAux:
    case Type::TypeAmplifier:
    case Type::TypeMultimedia:
        return PageTypeSoundSystem;
    case Type::TypeUpDownMulti:
    case Type::TypeOpenCloseMulti:
    case Type::TypeNone:
        break;
    }
    return PageTypeNone;
}

bool ConfigPage::operator==(const ConfigPage& other) const
{
    // The description follows from the page type, so these three fields decide equality; two pages
    // differing only in cid are not equal.
    return m_id == other.m_id && m_cid == other.m_cid && m_pageType == other.m_pageType;
}

} // namespace Devices
} // namespace Velmar
