// SPDX-License-Identifier: BSD-3-Clause
#include "ScenarioCENAddrVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

AddressType ScenarioCENAddrVerifier::addressType() const
{
    return AddressTypeScenarioCen;
}

void ScenarioCENAddrVerifier::areaIdValues(QList<int>& values) const
{
    // Scenario modules 0 to 10, appended to the caller's list.
    values << generateNumericValuesList(0, 10);
}

void ScenarioCENAddrVerifier::pointIdValues(QList<int>& values, int areaId) const
{
    // Points 0 to 15 are offered for every area, so the area is not looked at.
    Q_UNUSED(areaId)
    values << generateNumericValuesList(0, 15);
}

void ScenarioCENAddrVerifier::levelValues(QList<int>& values, int areaId) const
{
    // Unlike the point range, the levels depend on the area; addActuatorLevels picks them.
    addActuatorLevels(values, areaId);
}

void ScenarioCENAddrVerifier::interfaceValues(QList<int>& values) const
{
    // Interfaces start at 1, while the area and point ranges start at 0.
    values << generateNumericValuesList(1, 15);
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
