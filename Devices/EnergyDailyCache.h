// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "DevicesGlobal.h"
#include "LastUpdatedTracker.h"

#include <QList>

namespace Velmar {
namespace Devices {

/** The values of one day, one per hour. */
class DEVICES_EXPORT EnergyDailyCache
{
public:
    static const int HOURS_PER_DAY = 24;

    EnergyDailyCache();

    LastUpdatedTracker lastUpdate;
    QList<int> hourlyValues;
    /** Requests sent for this day and not answered yet. */
    int pendingRequests = 0;
};

} // namespace Devices
} // namespace Velmar
