// SPDX-License-Identifier: BSD-3-Clause
#include "WarningThermoAddr.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType WarningThermoAddr::errorType() const
{
    return WarningThermoAddress;
}

void WarningThermoAddr::collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const
{
    // Only the zone devices of the given server are compared with each other.
    collectZoneDevices(serverId, devices);
}

BaseAddressValidator::AddressKey
WarningThermoAddr::addressKey(const BaseDeviceProperties* device) const
{
    // The device type is part of the key, so devices of different types at the same area and point
    // do not clash. Address fields other than area and point have no effect on the key.
    return makeKey(device->deviceType(), device->address().areaId(), device->address().pointId());
}

void WarningThermoAddr::setItemMessage(ValidationItem& item) const
{
    // %1 receives the plant name and %2 the address text of the item.
    item.setItemString(
        tr("In Thermoregulation system of \"%1\" plant, there are items of the same type with "
           "the same address \"%2\"")
            .arg(plantName(item), addressText(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
