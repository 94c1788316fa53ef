// SPDX-License-Identifier: BSD-3-Clause
#include "InvalidAddressValidator.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType InvalidAddressValidator::errorType() const
{
    return ErrorInvalidAddress;
}

// Each plant is checked separately, and the two lists are cleared and reused for every plant.
void InvalidAddressValidator::validate(QList<ValidationItem>& items)
{
    QList<BaseDeviceProperties*> devices;
    QList<BaseDeviceProperties*> invalid;
    for (const BaseDeviceProperties* plant : plants()) {
        devices.clear();
        invalid.clear();
        collectDevices(plant->id(), devices);
        for (BaseDeviceProperties* device : devices) {
            if (!device->hasValidAddress())
                invalid.append(device);
        }
        // A plant with no invalid devices adds nothing; otherwise it adds one item listing all of
        // them.
        if (!invalid.isEmpty())
            appendItem(invalid, items);
    }
}

void InvalidAddressValidator::setItemMessage(ValidationItem& item) const
{
    item.setItemString(tr("In %1 system(s) of \"%2\" plant, there are items with invalid address")
                           .arg(systemNames(item), plantName(item)));
}

void InvalidAddressValidator::collectDevices(int serverId,
                                             QList<BaseDeviceProperties*>& devices) const
{
    // The plant's own web server is included so a gateway without an address is reported too; if
    // no device has this id, only the plant's devices are collected.
    if (BaseDeviceProperties* plant = configuration()->getDeviceById(serverId))
        devices.append(plant);
    collectPlant(serverId, devices);
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
