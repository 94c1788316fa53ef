// SPDX-License-Identifier: BSD-3-Clause
#include "ThermoregACBasicAddrVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

AddressType ThermoregACBasicAddrVerifier::addressType() const
{
    return AddressTypeThermoregACBasic;
}

void ThermoregACBasicAddrVerifier::areaIdValues(QList<int>& values) const
{
    // Zones 0 to 10, appended to the caller's list.
    values << generateNumericValuesList(0, 10);
}

void ThermoregACBasicAddrVerifier::pointIdValues(QList<int>& values, int areaId) const
{
    // Points 0 to 15 for every zone; the area does not narrow them.
    Q_UNUSED(areaId)
    values << generateNumericValuesList(0, 15);
}

void ThermoregACBasicAddrVerifier::levelValues(QList<int>& values, int areaId) const
{
    Q_UNUSED(areaId)
    values << DeviceAddress::LEVEL_PRIVATE_RISER << DeviceAddress::LEVEL_LOCAL_BUS;
}

void ThermoregACBasicAddrVerifier::interfaceValues(QList<int>& values) const
{
    // Interfaces 1 to 15.
    values << generateNumericValuesList(1, 15);
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
