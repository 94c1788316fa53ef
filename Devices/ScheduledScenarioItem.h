// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "DeviceAddress.h"
#include "DevicesGlobal.h"

namespace Velmar {
namespace Devices {

/** One of the four CEN buttons that enable, disable, start or stop a scheduled scenario. */
class DEVICES_EXPORT ScheduledScenarioItem
{
public:
    enum CenType { Cen = 0, CenPlus = 1 };

    /** Not present, CEN, push button 0, address (0, 0, 3, 1, 0, no groups). */
    ScheduledScenarioItem();
    ScheduledScenarioItem(bool presence, CenType cenType, int pushButton,
                          const DeviceAddress& address);

    void copy(const ScheduledScenarioItem& other);

    bool presence() const { return m_presence; }
    CenType cenType() const { return m_cenType; }
    int pushButton() const { return m_pushButton; }
    const DeviceAddress& address() const { return m_address; }

    bool operator==(const ScheduledScenarioItem& other) const;
    bool operator!=(const ScheduledScenarioItem& other) const { return !(*this == other); }

private:
    bool m_presence;
    CenType m_cenType;
    int m_pushButton;
    DeviceAddress m_address;
};

} // namespace Devices
} // namespace Velmar
