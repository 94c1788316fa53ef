// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/BaseAddressValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/** Devices of different systems (lighting, sensors, automation, scenarios, basic air
 * conditioning) at the same automation address. */
class DEVICES_EXPORT AutomationAddressValidator : public BaseAddressValidator
{
public:
    ValidationErrorType errorType() const override;
    /**
     * @p a and @p b share an automation address (sameAutomationAddress()) and either belong to
     * different systems or the plant of @p a, among the devices this validator compares, has a
     * device of another system at the automation address of @p a. Outside a check the plant is
     * unknown and only a pair of different systems collides.
     */
    bool haveSameAddress(const BaseDeviceProperties* a,
                         const BaseDeviceProperties* b) const override;
    /**
     * Scenarios with different numbers never share an address, nor do devices of different
     * systems at a group, general or room address; otherwise the full addresses must be equal.
     */
    static bool sameAutomationAddress(const BaseDeviceProperties* a, const BaseDeviceProperties* b);

protected:
    void findInBucket(const QList<BaseDeviceProperties*>& devices, const QVector<int>& members,
                      QList<QVector<int>>& groups) const override;
    void collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const override;
    AddressKey addressKey(const BaseDeviceProperties* device) const override;
    const std::type_info* keyedClass() const override
    {
        return &typeid(AutomationAddressValidator);
    }
    void setItemMessage(ValidationItem& item) const override;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
