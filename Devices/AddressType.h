// SPDX-License-Identifier: BSD-3-Clause
#pragma once

namespace Velmar {
namespace Devices {

/** The kind of bus address a device has: it selects the rules its address is checked by. */
enum AddressType : int {
    AddressTypeNone = 0,
    AddressTypeActuator = 1,
    AddressTypeScenario = 2,
    AddressTypeScenarioPlus = 3,
    AddressTypeScenarioCen = 4,
    AddressTypeScenarioCenPlus = 5,
    AddressTypeMoveLightSensor = 6,
    AddressTypeExternalProbe = 7,
    AddressTypeTempSensorNormal = 8,
    AddressTypeThermoregNotControlled = 9,
    AddressTypeThermoregCommand = 10,
    AddressTypeThermoregACBasic = 11,
    AddressTypeThermoregACAdvanced = 12,
    AddressTypeMonochannelSoundSource = 13,
    AddressTypeMultichannelSoundSource = 14,
    AddressTypeMonochannelAmp = 15,
    AddressTypeMultichannelAmp = 16,
    AddressTypeEnergy = 17,
    AddressTypeLoad = 18
};

} // namespace Devices
} // namespace Velmar
