// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/BaseWebServerValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/** Gateways with the same fixed IP address and port. */
class DEVICES_EXPORT IpAddressValidator : public BaseWebServerValidator
{
public:
    ValidationErrorType errorType() const override;

protected:
    void collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const override;
    const std::type_info* keyedClass() const override { return &typeid(IpAddressValidator); }
    void setItemMessage(ValidationItem& item) const override;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
