#pragma once

#include "Devices/DeviceNetworkAddress.h"
#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/BaseConfigurationValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/**
 * Looks for gateways that answer to the same network address, over the whole configuration:
 * each group of such gateways becomes one item, in the order the gateways are listed.
 */
class DEVICES_EXPORT BaseWebServerValidator : public BaseConfigurationValidator
{
public:
    /**
     * Addresses of different types differ; fixed addresses are the same with equal IP texts
     * and ports, DHCP ones with equal univocal codes; any other type is always the same.
     */
    virtual bool haveSameAddress(const DeviceNetworkAddress& a,
                                 const DeviceNetworkAddress& b) const;

protected:
    void validate(QList<ValidationItem>& items) override;

    /** Appends the web servers whose address has @p type. */
    void collectWebServers(DeviceNetworkAddress::IPAddressType type,
                           QList<BaseDeviceProperties*>& devices) const;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
