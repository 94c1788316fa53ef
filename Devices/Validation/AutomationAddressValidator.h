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
     * Scenarios with different numbers never share an address, nor do devices of different
     * systems at a group, general or room address; otherwise the full addresses must be equal.
     * The search reports such devices only where the plant holds devices of different systems
     * at the address.
     */
    bool haveSameAddress(const BaseDeviceProperties* a,
                         const BaseDeviceProperties* b) const override;

protected:
    void findInBucket(const QList<BaseDeviceProperties*>& devices, const QVector<int>& members,
                      QList<QVector<int>>& groups) const override;
    void collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const override;
    AddressKey addressKey(const BaseDeviceProperties* device) const override;
    void setItemMessage(ValidationItem& item) const override;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
