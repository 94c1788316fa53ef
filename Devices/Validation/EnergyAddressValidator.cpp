// SPDX-License-Identifier: BSD-3-Clause
#include "EnergyAddressValidator.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType EnergyAddressValidator::errorType() const
{
    return ErrorEnergyAddress;
}

void EnergyAddressValidator::collectDevices(int serverId,
                                            QList<BaseDeviceProperties*>& devices) const
{
    collectGroup(BaseDeviceProperties::GroupEnergyData, serverId, devices);
}

BaseAddressValidator::AddressKey
EnergyAddressValidator::addressKey(const BaseDeviceProperties* device) const
{
    // The key is the area alone, without the family, so meters of different families at one area
    // share a bucket. For example, electricity at area 3 and gas at area 3 get the same key.
    return makeKey(device->address().areaId());
}

bool EnergyAddressValidator::haveSameAddress(const BaseDeviceProperties* a,
                                             const BaseDeviceProperties* b) const
{
    // Two meters of the same family never collide, even at the same area.
    return energyFamily(a) != energyFamily(b) && a->address().areaId() == b->address().areaId();
}

void EnergyAddressValidator::findInBucket(const QList<BaseDeviceProperties*>& devices,
                                          const QVector<int>& members,
                                          QList<QVector<int>>& groups) const
{
    // kinds[i] is the energy family of members[i], so findAmongOtherKinds() receives each member's
    // family alongside its position.
    QVector<int> kinds;
    kinds.reserve(members.size());
    for (int position : members)
        kinds.append(energyFamily(devices.at(position)));
    findAmongOtherKinds(members, kinds, groups);
}

void EnergyAddressValidator::setItemMessage(ValidationItem& item) const
{
    item.setItemString(tr("In %1 system of \"%2\" plant, there are interfaces/lines of different "
                          "families with the same address \"%3\"")
                           .arg(systemName(BaseDeviceProperties::GroupEnergyData), plantName(item),
                                addressText(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
