// SPDX-License-Identifier: BSD-3-Clause
#include "WarningLightingAddr.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType WarningLightingAddr::errorType() const
{
    return WarningLightingAddress;
}

void WarningLightingAddr::collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const
{
    // Every device of the GroupLighting group of the plant is compared.
    collectGroup(BaseDeviceProperties::GroupLighting, serverId, devices);
}

BaseAddressValidator::AddressKey
WarningLightingAddr::addressKey(const BaseDeviceProperties* device) const
{
    // The extra value is 1 for TypeOnOff and 0 otherwise. An on/off device and another lighting
    // device at one address get different keys. Two on/off devices, or two devices of other types,
    // at that address share one key.
    return fullAddressKey(device->address(),
                          device->deviceType() == BaseDeviceProperties::TypeOnOff ? 1 : 0);
}

void WarningLightingAddr::setItemMessage(ValidationItem& item) const
{
    // %1 is the plant and %2 the shared address text.
    item.setItemString(
        tr("In Lighting system of \"%1\" plant, there are items of the same type with same "
           "address \"%2\"")
            .arg(plantName(item), addressText(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
