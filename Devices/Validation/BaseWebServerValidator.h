// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DeviceNetworkAddress.h"
#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/BaseConfigurationValidator.h"

#include <typeinfo>

namespace Velmar {
namespace Devices {
namespace Validation {

/**
 * Looks for gateways that answer to the same network address, over the whole configuration:
 * each group of such gateways becomes one item, in the order the gateways are listed. A
 * validator that keeps the rule of this class names itself in keyedClass() and is searched by
 * a key; any other is searched pair by pair through its own haveSameAddress().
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
    /**
     * The class whose haveSameAddress() is the rule of this class, or null (the default): the
     * search by key is used only for an object of exactly that class.
     */
    virtual const std::type_info* keyedClass() const;

    /** Appends the web servers whose address has @p type. */
    void collectWebServers(DeviceNetworkAddress::IPAddressType type,
                           QList<BaseDeviceProperties*>& devices) const;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
