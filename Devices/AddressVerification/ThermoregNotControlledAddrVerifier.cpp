// SPDX-License-Identifier: BSD-3-Clause
#include "ThermoregNotControlledAddrVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

AddressType ThermoregNotControlledAddrVerifier::addressType() const
{
    return AddressTypeThermoregNotControlled;
}

void ThermoregNotControlledAddrVerifier::areaIdValues(QList<int>& values) const
{
    // Zones 0 to 9, appended to the caller's list.
    values << generateNumericValuesList(0, 9);
}

void ThermoregNotControlledAddrVerifier::pointIdValues(QList<int>& values, int areaId) const
{
    // Probe numbers 0 to 9 for every zone.
    Q_UNUSED(areaId)
    values << generateNumericValuesList(0, 9);
}

void ThermoregNotControlledAddrVerifier::interfaceValues(QList<int>& values) const
{
    // Interfaces 0 to 8, a narrower range than the 0 to 15 of ThermoregACAdvancedAddrVerifier.
    values << generateNumericValuesList(0, 8);
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
