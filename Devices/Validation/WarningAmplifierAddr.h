// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/BaseWarningAddrValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/** Amplifiers at the same room and point. */
class DEVICES_EXPORT WarningAmplifierAddr : public BaseWarningAddrValidator
{
public:
    ValidationErrorType errorType() const override;

protected:
    void collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const override;
    AddressKey addressKey(const BaseDeviceProperties* device) const override;
    const std::type_info* keyedClass() const override { return &typeid(WarningAmplifierAddr); }
    void setItemMessage(ValidationItem& item) const override;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
