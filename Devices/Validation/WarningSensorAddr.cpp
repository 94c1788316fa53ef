// SPDX-License-Identifier: BSD-3-Clause
#include "WarningSensorAddr.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType WarningSensorAddr::errorType() const
{
    return WarningSensorAddress;
}

void WarningSensorAddr::collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const
{
    // Every device of the GroupSensors group of the plant goes into one comparison.
    collectGroup(BaseDeviceProperties::GroupSensors, serverId, devices);
}

BaseAddressValidator::AddressKey
WarningSensorAddr::addressKey(const BaseDeviceProperties* device) const
{
    // The key comes from fullAddressKey over the device's whole address object, with no extra
    // value such as a type.
    return fullAddressKey(device->address());
}

void WarningSensorAddr::setItemMessage(ValidationItem& item) const
{
    // %1 is the plant and %2 the shared address text.
    item.setItemString(
        tr("In Sensors system of \"%1\" plant, there are items of the same type with same "
           "address \"%2\"")
            .arg(plantName(item), addressText(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
