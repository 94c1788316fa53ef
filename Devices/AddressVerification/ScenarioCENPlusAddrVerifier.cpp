// SPDX-License-Identifier: BSD-3-Clause
#include "ScenarioCENPlusAddrVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

AddressType ScenarioCENPlusAddrVerifier::addressType() const
{
    return AddressTypeScenarioCenPlus;
}

void ScenarioCENPlusAddrVerifier::areaIdValues(QList<int>& values) const
{
    // Button numbers 0 to 2047, appended to the caller's list.
    values << generateNumericValuesList(0, 2047);
}

void ScenarioCENPlusAddrVerifier::pointIdValues(QList<int>& values, int areaId) const
{
    // DeviceAddress::EMPTY_INT_VALUE is the only point offered for any button, so an address
    // carries a button number and no point.
    Q_UNUSED(areaId)
    values << DeviceAddress::EMPTY_INT_VALUE;
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
