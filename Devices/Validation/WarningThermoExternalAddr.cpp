// SPDX-License-Identifier: BSD-3-Clause
#include "WarningThermoExternalAddr.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType WarningThermoExternalAddr::errorType() const
{
    return WarningThermoExternalAddress;
}

void WarningThermoExternalAddr::collectDevices(int serverId,
                                               QList<BaseDeviceProperties*>& devices) const
{
    // Only devices of type TypeExternalProbe on the given server are fetched from the
    // configuration and compared.
    configuration()->getDevicesByType(devices, BaseDeviceProperties::TypeExternalProbe, serverId);
}

BaseAddressValidator::AddressKey
WarningThermoExternalAddr::addressKey(const BaseDeviceProperties* device) const
{
    // The key holds the area alone, so two external probes in the same area clash whatever their
    // point ids are.
    return makeKey(device->address().areaId());
}

void WarningThermoExternalAddr::setItemMessage(ValidationItem& item) const
{
    // %1 receives the plant name and %2 the address text of the item.
    item.setItemString(
        tr("In Thermoregulation system of \"%1\" plant, there are External probes with the same "
           "address \"%2\"")
            .arg(plantName(item), addressText(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
