// SPDX-License-Identifier: BSD-3-Clause
#include "ScenarioDeviceProperties.h"

namespace Velmar {
namespace Devices {

ScenarioDeviceProperties::ScenarioDeviceProperties(int id, DeviceType type,
                                                   const DeviceAddress& address,
                                                   const QString& description)
    : BaseDeviceProperties(id, type, address, description)
{
    // TypeScenario is the first of the three types that getAllowedTypes lists, so a rejected type
    // falls back to the plain scenario.
    applyTypeFallback(TypeScenario);
}

int ScenarioDeviceProperties::objectType() const
{
    return ObjectTypeScenario;
}

bool ScenarioDeviceProperties::hasValidAddress() const
{
    // The rule follows the current type. A plain scenario, and any type not listed here, is judged
    // by the base class's address check.
    switch (deviceType()) {
    case TypeScenarioPlus:
        // A level of 0 is the initial value of m_level. A new scenario PLUS therefore stays
        // invalid until setLevel gives it another level.
        return m_level != 0;
    case TypeScheduledScenario:
        // Only presence is checked; the items' addresses are not. For example, a present
        // m_stopItem alone is enough.
        return m_enableItem.presence() || m_disableItem.presence() || m_startItem.presence()
               || m_stopItem.presence();
    default:
        return BaseDeviceProperties::hasValidAddress();
    }
}

AddressType ScenarioDeviceProperties::addressType() const
{
    switch (deviceType()) {
    case TypeScenarioPlus:
        return AddressTypeScenarioPlus;
    case TypeScenario:
        return AddressTypeScenario;
    // A scheduled scenario gets no address type of its own; each of its four items carries its own
    // DeviceAddress.
    default:
        return AddressTypeNone;
    }
}

void ScenarioDeviceProperties::getAllowedTypes(QList<DeviceType>& types) const
{
    // Appends without clearing, so a caller's non-empty list gets these three types after its own
    // entries.
    types << TypeScenario << TypeScenarioPlus << TypeScheduledScenario;
}

void ScenarioDeviceProperties::setScenarioNumber(int scenarioNumber)
{
    // Setting the same number again returns before reportChanged, so a no-op reports no change.
    if (scenarioNumber == m_scenarioNumber)
        return;
    m_scenarioNumber = scenarioNumber;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void ScenarioDeviceProperties::setLevel(int level)
{
    // Same early return as setScenarioNumber: an equal level reports nothing.
    if (level == m_level)
        return;
    m_level = level;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void ScenarioDeviceProperties::setItems(const ScheduledScenarioItem& enable,
                                        const ScheduledScenarioItem& disable,
                                        const ScheduledScenarioItem& start,
                                        const ScheduledScenarioItem& stop)
{
    // Unlike the two setters above, nothing is compared here: assigning four identical items still
    // reports one change.
    m_enableItem = enable;
    m_disableItem = disable;
    m_startItem = start;
    m_stopItem = stop;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

} // namespace Devices
} // namespace Velmar
