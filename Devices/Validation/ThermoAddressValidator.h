// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/BaseAddressValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/** Thermoregulation zones, probes and advanced air conditioners of different types at the
 * same zone and sensor. */
class DEVICES_EXPORT ThermoAddressValidator : public BaseAddressValidator
{
public:
    ValidationErrorType errorType() const override;
    /** Different device types with the same area and point. */
    bool haveSameAddress(const BaseDeviceProperties* a,
                         const BaseDeviceProperties* b) const override;

protected:
    void findInBucket(const QList<BaseDeviceProperties*>& devices, const QVector<int>& members,
                      QList<QVector<int>>& groups) const override;
    void collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const override;
    AddressKey addressKey(const BaseDeviceProperties* device) const override;
    const std::type_info* keyedClass() const override { return &typeid(ThermoAddressValidator); }
    void setItemMessage(ValidationItem& item) const override;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
