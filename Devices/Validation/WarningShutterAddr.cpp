// SPDX-License-Identifier: BSD-3-Clause
#include "WarningShutterAddr.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

// Identifies the kind of error reported for the items this validator produces.
ValidationErrorType WarningShutterAddr::errorType() const
{
    return WarningShutterAddress;
}

void WarningShutterAddr::collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const
{
    // Only devices of the automation group on the given server are compared with each other.
    collectGroup(BaseDeviceProperties::GroupAutomation, serverId, devices);
}

BaseAddressValidator::AddressKey
WarningShutterAddr::addressKey(const BaseDeviceProperties* device) const
{
    // The key is built from the device's whole address rather than from some of its parts.
    return fullAddressKey(device->address());
}

void WarningShutterAddr::setItemMessage(ValidationItem& item) const
{
    // %1 receives the plant name and %2 the address text of the item.
    item.setItemString(
        tr("In Automation system of \"%1\" plant, there are items of the same type with same "
           "address \"%2\"")
            .arg(plantName(item), addressText(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
