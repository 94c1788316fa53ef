// SPDX-License-Identifier: BSD-3-Clause
#include "DeviceFactory.h"

#include <Devices/ActuatorDeviceProperties.h>
#include <Devices/AmplifierDeviceProperties.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/LoadDeviceProperties.h>
#include <Devices/ScenarioDeviceProperties.h>
#include <Devices/SensorDeviceProperties.h>
#include <Devices/ShutterDeviceProperties.h>
#include <Devices/SoundSourceDeviceProperties.h>
#include <Devices/ThermoregulationDeviceProperties.h>

namespace Velmar {
namespace Commissioning {

using namespace Devices;
using T = BaseDeviceProperties;

// Switches on the raw code and builds the properties class that holds that kind of device, giving
// each the same id, address and description. Any code not listed, including 0 and the gateway,
// falls to the default and yields null, so callers must check the result before use.
std::unique_ptr<BaseDeviceProperties>
DeviceFactory::create(int typeCode, const DeviceAddress& address, const QString& description)
{
    // Every device made here gets id -1, the "without an id" the header speaks of.
    const int id = -1;
    // The cast is taken once, before the switch, so plain codes pass through as they are. The
    // Multi cases ignore it and pass their plain type instead: TypeDimmer100Multi yields an
    // ActuatorDeviceProperties whose deviceType() is TypeDimmer100.
    const auto type = T::DeviceType(typeCode);
    switch (typeCode) {
    case T::TypeScenario:
    case T::TypeScenarioPlus:
    case T::TypeScheduledScenario:
        return std::make_unique<ScenarioDeviceProperties>(id, type, address, description);
    case T::TypeDimmer100:
    case T::TypeDimmer10:
    case T::TypeOnOff:
        return std::make_unique<ActuatorDeviceProperties>(id, type, address, description);
    case T::TypeOnOffMulti:
        return std::make_unique<ActuatorDeviceProperties>(id, T::TypeOnOff, address, description);
    case T::TypeDimmer100Multi:
        return std::make_unique<ActuatorDeviceProperties>(id, T::TypeDimmer100, address,
                                                          description);
    case T::TypeDimmer10Multi:
        return std::make_unique<ActuatorDeviceProperties>(id, T::TypeDimmer10, address,
                                                          description);
    case T::TypeUpDown:
    case T::TypeOpenClose:
        return std::make_unique<ShutterDeviceProperties>(id, type, address, description);
    case T::TypeUpDownMulti:
        return std::make_unique<ShutterDeviceProperties>(id, T::TypeUpDown, address, description);
    case T::TypeOpenCloseMulti:
        return std::make_unique<ShutterDeviceProperties>(id, T::TypeOpenClose, address,
                                                         description);
    case T::TypeAirConditioningBasic:
    case T::TypeAirConditioningAdvanced:
    case T::TypeExternalProbe:
    case T::TypeNotControlledProbe:
    case T::TypeZone99:
    case T::TypeZone4:
        return std::make_unique<ThermoregulationDeviceProperties>(id, type, address, description);
    case T::TypeElectricity:
    case T::TypeWater:
    case T::TypeGas:
    case T::TypeDomesticHotWater:
    case T::TypeHeatingCooling:
        // A meter counts in its kind's own unit: water in cubic metres, not in kW.
        return std::make_unique<EnergyDeviceProperties>(
            id, type, EnergyDeviceProperties::defaultUnitForDeviceType(type), address,
            description);
    case T::TypeLoadBasic:
    case T::TypeLoadAdvanced:
        // The load class takes a flag for the basic variant, worked out from the code: true for
        // TypeLoadBasic, false for TypeLoadAdvanced.
        return std::make_unique<LoadDeviceProperties>(id, type, address,
                                                      typeCode == T::TypeLoadBasic, description);
    case T::TypeLightSensor:
    case T::TypeMovementSensor:
    case T::TypeLightMovementSensor:
        return std::make_unique<SensorDeviceProperties>(id, type, address, description);
    case T::TypeRadio:
    case T::TypeAux:
    case T::TypeMultimedia:
        return std::make_unique<SoundSourceDeviceProperties>(id, type, address, description);
    case T::TypeAmplifier:
        // The amplifier constructor takes no type argument, so the code is not passed on.
        return std::make_unique<AmplifierDeviceProperties>(id, address, description);
    default:
        return nullptr;
    }
}

} // namespace Commissioning
} // namespace Velmar
