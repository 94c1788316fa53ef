// SPDX-License-Identifier: BSD-3-Clause
#include "WarningAirConditioningBasicAddr.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType WarningAirConditioningBasicAddr::errorType() const
{
    // Value 23 tags each item of this check.
    return WarningAirConditioningBasicAddress;
}

void WarningAirConditioningBasicAddr::collectDevices(int serverId,
                                                     QList<BaseDeviceProperties*>& devices) const
{
    // Only TypeAirConditioningBasic devices of the plant are gathered, so basic units are never
    // compared with other types here.
    configuration()->getDevicesByType(devices, BaseDeviceProperties::TypeAirConditioningBasic,
                                      serverId);
}

BaseAddressValidator::AddressKey
WarningAirConditioningBasicAddr::addressKey(const BaseDeviceProperties* device) const
{
    // The key comes from fullAddressKey over the device's whole address object, not from chosen
    // fields as in the amplifier check.
    return fullAddressKey(device->address());
}

void WarningAirConditioningBasicAddr::setItemMessage(ValidationItem& item) const
{
    // %1 is the plant and %2 the shared address text.
    item.setItemString(
        tr("In Thermoregulation system of \"%1\" plant, there are Air conditioning Basic units "
           "with the same address \"%2\"")
            .arg(plantName(item), addressText(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
