// SPDX-License-Identifier: BSD-3-Clause
#include "IpAddressValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType IpAddressValidator::errorType() const
{
    return ErrorIpAddress;
}

void IpAddressValidator::collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const
{
    // The id is ignored: IP clashes are looked for among fixed-IP gateways of every plant, which
    // validate() asks for with -1.
    Q_UNUSED(serverId)
    collectWebServers(DeviceNetworkAddress::FixedIP, devices);
}

void IpAddressValidator::setItemMessage(ValidationItem& item) const
{
    item.setItemString(tr("%1 plants have the same IP address").arg(plantNames(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
