// SPDX-License-Identifier: BSD-3-Clause
#include "BaseWarningAddrValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

// Items of this type are warnings, so issues() counts them only in bit 1 and isValid() does not
// reject a configuration for them.
ValidationItemType BaseWarningAddrValidator::itemType() const
{
    return WarningItem;
}

bool BaseWarningAddrValidator::haveSameAddress(const BaseDeviceProperties* a,
                                               const BaseDeviceProperties* b) const
{
    // Only the validity of a is tested: a valid a matches any b with an equal key, while an
    // invalid a never matches, not even an identical invalid b.
    return a->hasValidAddress() && addressKey(a) == addressKey(b);
}

BaseAddressValidator::AddressKey
BaseWarningAddrValidator::addressKey(const BaseDeviceProperties* device) const
{
    return fullAddressKey(device->address());
}

void BaseWarningAddrValidator::findInBucket(const QList<BaseDeviceProperties*>& devices,
                                            const QVector<int>& members,
                                            QList<QVector<int>>& groups) const
{
    // The pair rule is asymmetric in validity, so each bucket is searched starting from a valid
    // member.
    findFromFirstValid(devices, members, groups);
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
