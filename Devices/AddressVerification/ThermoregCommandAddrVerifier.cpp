// SPDX-License-Identifier: BSD-3-Clause
#include "ThermoregCommandAddrVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

AddressType ThermoregCommandAddrVerifier::addressType() const
{
    return AddressTypeThermoregCommand;
}

void ThermoregCommandAddrVerifier::areaIdValues(QList<int>& values) const
{
    // Command numbers 1 to 20, appended to the caller's list; the area is the only part this file
    // gives values for.
    values << generateNumericValuesList(1, 20);
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
