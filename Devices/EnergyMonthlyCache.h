// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "DevicesGlobal.h"
#include "EnergyMonthlyCachePerTimePeriod.h"

#include <QHash>

namespace Velmar {
namespace Devices {

/** The values of one month, by time period (for example the tariff bands of a meter). */
class DEVICES_EXPORT EnergyMonthlyCache
{
public:
    EnergyMonthlyCache();

    QHash<int, EnergyMonthlyCachePerTimePeriod> periods;
    /** Requests sent for this month and not answered yet. */
    int pendingRequests = 0;
};

} // namespace Devices
} // namespace Velmar
