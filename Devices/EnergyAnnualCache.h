// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "DevicesGlobal.h"
#include "LastUpdatedTracker.h"

#include <QDate>
#include <QHash>

namespace Velmar {
namespace Devices {

/** The totals of twelve months, keyed by month number (1 to 12), and the months covered. */
class DEVICES_EXPORT EnergyAnnualCache
{
public:
    static const int MONTHS_PER_YEAR = 12;

    EnergyAnnualCache();

    /** Forgets the months covered, the totals and the pending requests. */
    void clear();

    LastUpdatedTracker lastUpdate;
    QDate firstMonth;
    QDate lastMonth;
    QHash<int, double> monthlyTotals;
    /** Requests sent for this year and not answered yet. */
    int pendingRequests = 0;
};

} // namespace Devices
} // namespace Velmar
