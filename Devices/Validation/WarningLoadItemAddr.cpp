// SPDX-License-Identifier: BSD-3-Clause
#include "WarningLoadItemAddr.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType WarningLoadItemAddr::errorType() const
{
    return WarningLoadItemAddress;
}

void WarningLoadItemAddr::collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const
{
    // Every device of the GroupLoadManagement group of the plant is compared.
    collectGroup(BaseDeviceProperties::GroupLoadManagement, serverId, devices);
}

BaseAddressValidator::AddressKey
WarningLoadItemAddr::addressKey(const BaseDeviceProperties* device) const
{
    // The key is the area alone. Two loads at area 7 share a key however the rest of their
    // addresses differ.
    return makeKey(device->address().areaId());
}

void WarningLoadItemAddr::setItemMessage(ValidationItem& item) const
{
    // %1 is the plant and %2 the shared address text.
    item.setItemString(
        tr("In Load management system of \"%1\" plant, there are loads with the same address "
           "\"%2\"")
            .arg(plantName(item), addressText(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
