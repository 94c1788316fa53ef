// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/BaseAddressValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/** Meters of different families (electricity, gas, heat, water) at the same address. */
class DEVICES_EXPORT EnergyAddressValidator : public BaseAddressValidator
{
public:
    ValidationErrorType errorType() const override;
    /** Different energy families with the same area. */
    bool haveSameAddress(const BaseDeviceProperties* a,
                         const BaseDeviceProperties* b) const override;

protected:
    void findInBucket(const QList<BaseDeviceProperties*>& devices, const QVector<int>& members,
                      QList<QVector<int>>& groups) const override;
    void collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const override;
    AddressKey addressKey(const BaseDeviceProperties* device) const override;
    const std::type_info* keyedClass() const override { return &typeid(EnergyAddressValidator); }
    void setItemMessage(ValidationItem& item) const override;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
