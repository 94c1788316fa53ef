// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/BaseAddressValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/** An On/Off device and a dimmer at the same full address. */
class DEVICES_EXPORT LightingAddressValidator : public BaseAddressValidator
{
public:
    ValidationErrorType errorType() const override;
    /** Exactly one of the two is an On/Off device, and the full addresses are equal. */
    bool haveSameAddress(const BaseDeviceProperties* a,
                         const BaseDeviceProperties* b) const override;

protected:
    void findInBucket(const QList<BaseDeviceProperties*>& devices, const QVector<int>& members,
                      QList<QVector<int>>& groups) const override;
    void collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const override;
    AddressKey addressKey(const BaseDeviceProperties* device) const override;
    const std::type_info* keyedClass() const override { return &typeid(LightingAddressValidator); }
    void setItemMessage(ValidationItem& item) const override;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
