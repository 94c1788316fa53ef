// SPDX-License-Identifier: BSD-3-Clause
#include "ThermoAddressValidator.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType ThermoAddressValidator::errorType() const
{
    return ErrorThermoAddress;
}

// The devices compared are those collectZoneDevices gathers for the plant.
void ThermoAddressValidator::collectDevices(int serverId,
                                            QList<BaseDeviceProperties*>& devices) const
{
    collectZoneDevices(serverId, devices);
}

// The key holds area and point only, so devices of every type at one zone and sensor fall into one
// bucket. haveSameAddress and findInBucket then tell the types apart.
BaseAddressValidator::AddressKey
ThermoAddressValidator::addressKey(const BaseDeviceProperties* device) const
{
    return makeKey(device->address().areaId(), device->address().pointId());
}

bool ThermoAddressValidator::haveSameAddress(const BaseDeviceProperties* a,
                                             const BaseDeviceProperties* b) const
{
    // Equal addresses count only across different device types. Two devices of one type at area 1,
    // point 2 do not clash here. Two devices of different types at area 1, point 2 do.
    return a->deviceType() != b->deviceType() && a->address().areaId() == b->address().areaId()
           && a->address().pointId() == b->address().pointId();
}

// kinds runs parallel to members: kinds[i] is the device type of devices[members[i]].
// findAmongOtherKinds receives the positions and their types side by side.
void ThermoAddressValidator::findInBucket(const QList<BaseDeviceProperties*>& devices,
                                          const QVector<int>& members,
                                          QList<QVector<int>>& groups) const
{
    QVector<int> kinds;
    // Exactly one type is appended per member, so reserving members.size() sizes the vector once.
    kinds.reserve(members.size());
    for (int position : members)
        kinds.append(int(devices.at(position)->deviceType()));
    findAmongOtherKinds(members, kinds, groups);
}

void ThermoAddressValidator::setItemMessage(ValidationItem& item) const
{
    // %1 is the thermoregulation system name, %2 the plant, and %3 the address text of the item.
    item.setItemString(tr("In %1 system of \"%2\" plant, there are items of different types with "
                          "the same thermoregulation address \"%3\"")
                           .arg(systemName(BaseDeviceProperties::GroupThermoregulation),
                                plantName(item), addressText(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
