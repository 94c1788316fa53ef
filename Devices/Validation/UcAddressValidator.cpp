// SPDX-License-Identifier: BSD-3-Clause
#include "UcAddressValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType UcAddressValidator::errorType() const
{
    return ErrorUcAddress;
}

void UcAddressValidator::collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const
{
    // The plant id is ignored. Each call passes DeviceNetworkAddress::DHCP to collectWebServers,
    // and the message compares plants with each other.
    Q_UNUSED(serverId)
    collectWebServers(DeviceNetworkAddress::DHCP, devices);
}

void UcAddressValidator::setItemMessage(ValidationItem& item) const
{
    // plantNames(item) fills %1 with the names of the plants the item holds.
    item.setItemString(tr("%1 plants have the same Univocal code").arg(plantNames(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
