// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDeviceProperties.h"
#include "DevicesGlobal.h"
#include "ScheduledScenarioItem.h"

namespace Velmar {
namespace Devices {

/**
 * Scenario, scenario PLUS or scheduled scenario: its number, its level (scenario PLUS) and
 * the four CEN buttons of a scheduled scenario.
 */
class DEVICES_EXPORT ScenarioDeviceProperties : public BaseDeviceProperties
{
public:
    /** A type this class does not allow becomes TypeScenario. */
    ScenarioDeviceProperties(int id, DeviceType type, const DeviceAddress& address,
                             const QString& description);

    int objectType() const override;
    /** Scenario PLUS: a level is set; scheduled scenario: one of its buttons is present. */
    bool hasValidAddress() const override;
    AddressType addressType() const override;
    void getAllowedTypes(QList<DeviceType>& types) const override;

    int scenarioNumber() const { return m_scenarioNumber; }
    int level() const { return m_level; }
    void setScenarioNumber(int scenarioNumber);
    void setLevel(int level);

    const ScheduledScenarioItem& enableItem() const { return m_enableItem; }
    const ScheduledScenarioItem& disableItem() const { return m_disableItem; }
    const ScheduledScenarioItem& startItem() const { return m_startItem; }
    const ScheduledScenarioItem& stopItem() const { return m_stopItem; }
    /** Replaces the four buttons and reports one change. */
    void setItems(const ScheduledScenarioItem& enable, const ScheduledScenarioItem& disable,
                  const ScheduledScenarioItem& start, const ScheduledScenarioItem& stop);

private:
    int m_scenarioNumber = 1;
    int m_level = 0;
    ScheduledScenarioItem m_enableItem;
    ScheduledScenarioItem m_disableItem;
    ScheduledScenarioItem m_startItem;
    ScheduledScenarioItem m_stopItem;
};

} // namespace Devices
} // namespace Velmar
