// SPDX-License-Identifier: BSD-3-Clause
#include "ActuatorAddressVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

AddressType ActuatorAddressVerifier::addressType() const
{
    return AddressTypeActuator;
}

void ActuatorAddressVerifier::areaIdValues(QList<int>& values) const
{
    // Rooms 0 to 10 come first, then the special codes, so nearestAllowed corrects any unknown
    // area to 0.
    values << generateNumericValuesList(0, 10);
    values << DeviceAddress::ADDRESS_AMB << DeviceAddress::ADDRESS_GEN << DeviceAddress::ADDRESS_GR;
}

void ActuatorAddressVerifier::pointIdValues(QList<int>& values, int areaId) const
{
    // The point range depends on the area: 0–10 under ADDRESS_AMB, 1–255 under ADDRESS_GR, and
    // 0–15 for ADDRESS_GEN, plain rooms and any unknown area.
    if (areaId == DeviceAddress::ADDRESS_AMB)
        values << generateNumericValuesList(0, 10);
    else if (areaId == DeviceAddress::ADDRESS_GR)
        values << generateNumericValuesList(1, 255);
    else
        values << generateNumericValuesList(0, 15);
}

void ActuatorAddressVerifier::levelValues(QList<int>& values, int areaId) const
{
    // Group and general areas get their own level set through the shared helper.
    addActuatorLevels(values, areaId);
}

void ActuatorAddressVerifier::interfaceValues(QList<int>& values) const
{
    // An interface outside 1–15 is corrected to 1, the first listed.
    values << generateNumericValuesList(1, 15);
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
