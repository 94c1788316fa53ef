// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/BaseAddressValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/**
 * A duplicate search that only warns: devices of the same kind share an address. The first
 * device of a pair must have a valid address, and the two must have equal keys; the key is
 * the full address unless a subclass narrows or widens it.
 */
class DEVICES_EXPORT BaseWarningAddrValidator : public BaseAddressValidator
{
public:
    ValidationItemType itemType() const override;
    /** @p a has a valid address and both have the same key (by default the full address). */
    bool haveSameAddress(const BaseDeviceProperties* a,
                         const BaseDeviceProperties* b) const override;

protected:
    AddressKey addressKey(const BaseDeviceProperties* device) const override;
    void findInBucket(const QList<BaseDeviceProperties*>& devices, const QVector<int>& members,
                      QList<QVector<int>>& groups) const override;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
