// SPDX-License-Identifier: BSD-3-Clause
#include "AddressVerifier.h"

#include "ActuatorAddressVerifier.h"
#include "MonochannelAmpAddrVerifier.h"
#include "MonochannelSoundSourceAddrVerifier.h"
#include "MoveLightSensorAddressVerifier.h"
#include "MultichannelAmpAddrVerifier.h"
#include "MultichannelSoundSourceAddrVerifier.h"
#include "ScenarioCENAddrVerifier.h"
#include "ScenarioCENPlusAddrVerifier.h"
#include "ScenarioVerifier.h"
#include "TempSensorNormalVerifier.h"
#include "ThermoregACAdvancedAddrVerifier.h"
#include "ThermoregACBasicAddrVerifier.h"
#include "ThermoregCommandAddrVerifier.h"
#include "ThermoregNotControlledAddrVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

// The order of registration is the lookup order: find returns the first verifier whose addressType
// matches, so if two reported the same type the earlier one would win. The unique_ptrs own the
// verifiers for the whole life of the library.
static std::vector<std::unique_ptr<const BaseAddressVerifier>> createVerifiers()
{
    std::vector<std::unique_ptr<const BaseAddressVerifier>> verifiers;
    verifiers.emplace_back(new ActuatorAddressVerifier);
    verifiers.emplace_back(new ScenarioCENAddrVerifier);
    verifiers.emplace_back(new ScenarioVerifier);
    verifiers.emplace_back(new ScenarioCENPlusAddrVerifier);
    verifiers.emplace_back(new MoveLightSensorAddressVerifier);
    verifiers.emplace_back(new MonochannelAmpAddrVerifier);
    verifiers.emplace_back(new MultichannelAmpAddrVerifier);
    verifiers.emplace_back(new MonochannelSoundSourceAddrVerifier);
    verifiers.emplace_back(new MultichannelSoundSourceAddrVerifier);
    verifiers.emplace_back(new TempSensorNormalVerifier);
    verifiers.emplace_back(new ThermoregCommandAddrVerifier);
    verifiers.emplace_back(new ThermoregACBasicAddrVerifier);
    verifiers.emplace_back(new ThermoregACAdvancedAddrVerifier);
    verifiers.emplace_back(new ThermoregNotControlledAddrVerifier);
    return verifiers;
}

// This is a namespace-scope static, so it is built during static initialisation; code run from
// another translation unit's static initialiser is not guaranteed to see it built.
const std::vector<std::unique_ptr<const BaseAddressVerifier>> AddressVerifier::s_validators
    = createVerifiers();

const BaseAddressVerifier* AddressVerifier::find(AddressType type)
{
    // A linear scan over the fourteen registered verifiers on every call; nothing is cached per
    // type.
    for (const auto& verifier : s_validators) {
        if (verifier->addressType() == type)
            return verifier.get();
    }
    return nullptr;
}

DeviceAddress AddressVerifier::validate(const DeviceAddress& address, AddressType type)
{
    const BaseAddressVerifier* verifier = find(type);
    // With no verifier the address is returned as it came, not emptied or corrected.
    return verifier ? verifier->validate(address) : address;
}

void AddressVerifier::areaIdValues(AddressType type, QList<int>& values)
{
    // With no verifier the list is left untouched, so a caller that passed an empty list gets an
    // empty list back.
    if (const BaseAddressVerifier* verifier = find(type))
        verifier->areaIdValues(values);
}

void AddressVerifier::pointIdValues(AddressType type, QList<int>& values, int areaId)
{
    // The area is passed through as given; the verifier decides which points belong to it.
    if (const BaseAddressVerifier* verifier = find(type))
        verifier->pointIdValues(values, areaId);
}

void AddressVerifier::levelValues(AddressType type, QList<int>& values, int areaId)
{
    // Levels can depend on the area too, as they do for actuators.
    if (const BaseAddressVerifier* verifier = find(type))
        verifier->levelValues(values, areaId);
}

void AddressVerifier::interfaceValues(AddressType type, QList<int>& values)
{
    if (const BaseAddressVerifier* verifier = find(type))
        verifier->interfaceValues(values);
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
