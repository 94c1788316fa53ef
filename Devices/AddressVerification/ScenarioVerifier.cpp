// SPDX-License-Identifier: BSD-3-Clause
#include "ScenarioVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

AddressType ScenarioVerifier::addressType() const
{
    return AddressTypeScenario;
}

void ScenarioVerifier::areaIdValues(QList<int>& values) const
{
    // The area, point, level and interface lists match ScenarioCENAddrVerifier's value for value.
    values << generateNumericValuesList(0, 10);
}

void ScenarioVerifier::pointIdValues(QList<int>& values, int areaId) const
{
    // Points 0 to 15 for every module; the area does not narrow them.
    Q_UNUSED(areaId)
    values << generateNumericValuesList(0, 15);
}

void ScenarioVerifier::levelValues(QList<int>& values, int areaId) const
{
    addActuatorLevels(values, areaId);
}

void ScenarioVerifier::interfaceValues(QList<int>& values) const
{
    // Interfaces 1 to 15, appended to the caller's list.
    values << generateNumericValuesList(1, 15);
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
