// SPDX-License-Identifier: BSD-3-Clause
#include "ThermoregACAdvancedAddrVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

AddressType ThermoregACAdvancedAddrVerifier::addressType() const
{
    return AddressTypeThermoregACAdvanced;
}

void ThermoregACAdvancedAddrVerifier::areaIdValues(QList<int>& values) const
{
    // Zones 0 to 9, appended after what the caller's list already holds.
    values << generateNumericValuesList(0, 9);
}

void ThermoregACAdvancedAddrVerifier::pointIdValues(QList<int>& values, int areaId) const
{
    // Sensor numbers 0 to 9 for every zone.
    Q_UNUSED(areaId)
    values << generateNumericValuesList(0, 9);
}

void ThermoregACAdvancedAddrVerifier::interfaceValues(QList<int>& values) const
{
    // Interfaces 0 to 15; unlike ScenarioVerifier's 1 to 15, interface 0 is offered.
    values << generateNumericValuesList(0, 15);
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
