// SPDX-License-Identifier: BSD-3-Clause
#include "WarningEnergyAddr.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType WarningEnergyAddr::errorType() const
{
    return WarningEnergyAddress;
}

void WarningEnergyAddr::collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const
{
    // Every device of the GroupEnergyData group of the plant is compared.
    collectGroup(BaseDeviceProperties::GroupEnergyData, serverId, devices);
}

BaseAddressValidator::AddressKey
WarningEnergyAddr::addressKey(const BaseDeviceProperties* device) const
{
    // The key pairs energyFamily(device) with the area. Two devices at area 5 share a key only
    // when energyFamily gives the same value for both, so equal areas in different families do not
    // clash.
    return makeKey(energyFamily(device), device->address().areaId());
}

void WarningEnergyAddr::setItemMessage(ValidationItem& item) const
{
    // %1 is the plant and %2 the shared address text.
    item.setItemString(
        tr("In Energy data system of \"%1\" plant, there are interfaces/lines of the same "
           "family with the same address \"%2\"")
            .arg(plantName(item), addressText(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
