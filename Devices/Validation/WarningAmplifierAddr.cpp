// SPDX-License-Identifier: BSD-3-Clause
#include "WarningAmplifierAddr.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType WarningAmplifierAddr::errorType() const
{
    // Value 24 tags each item of this check.
    return WarningAmplifierAddress;
}

void WarningAmplifierAddr::collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const
{
    // Only TypeAmplifier devices of the plant are compared.
    configuration()->getDevicesByType(devices, BaseDeviceProperties::TypeAmplifier, serverId);
}

BaseAddressValidator::AddressKey
WarningAmplifierAddr::addressKey(const BaseDeviceProperties* device) const
{
    // The key is area and point only. Two amplifiers at area 2, point 3 share a key whatever else
    // their addresses hold.
    return makeKey(device->address().areaId(), device->address().pointId());
}

void WarningAmplifierAddr::setItemMessage(ValidationItem& item) const
{
    // %1 is the plant and %2 the shared address text.
    item.setItemString(
        tr("In Sound system of \"%1\" plant, there are amplifiers with the same address \"%2\"")
            .arg(plantName(item), addressText(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
