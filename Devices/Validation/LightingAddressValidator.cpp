// SPDX-License-Identifier: BSD-3-Clause
#include "LightingAddressValidator.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType LightingAddressValidator::errorType() const
{
    return ErrorLightingAddress;
}

void LightingAddressValidator::collectDevices(int serverId,
                                              QList<BaseDeviceProperties*>& devices) const
{
    collectGroup(BaseDeviceProperties::GroupLighting, serverId, devices);
}

BaseAddressValidator::AddressKey
LightingAddressValidator::addressKey(const BaseDeviceProperties* device) const
{
    // The key is the full address without the device type, so an On/Off device and a dimmer at one
    // address share a bucket.
    return fullAddressKey(device->address());
}

bool LightingAddressValidator::haveSameAddress(const BaseDeviceProperties* a,
                                               const BaseDeviceProperties* b) const
{
    // The != between the two bools acts as an exclusive or, so two On/Off devices, or two devices
    // that are not On/Off, never collide at the same address.
    return (a->deviceType() == BaseDeviceProperties::TypeOnOff)
               != (b->deviceType() == BaseDeviceProperties::TypeOnOff)
           && haveSameFullAddress(a->address(), b->address());
}

void LightingAddressValidator::findInBucket(const QList<BaseDeviceProperties*>& devices,
                                            const QVector<int>& members,
                                            QList<QVector<int>>& groups) const
{
    QVector<int> kinds;
    kinds.reserve(members.size());
    for (int position : members)
        kinds.append(devices.at(position)->deviceType() == BaseDeviceProperties::TypeOnOff ? 1 : 0);
    findAmongOtherKinds(members, kinds, groups);
}

void LightingAddressValidator::setItemMessage(ValidationItem& item) const
{
    item.setItemString(tr("In %1 system of \"%2\" plant, there are items of different types with "
                          "the same automation address \"%3\"")
                           .arg(systemName(BaseDeviceProperties::GroupLighting), plantName(item),
                                addressText(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
