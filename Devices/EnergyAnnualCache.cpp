// SPDX-License-Identifier: BSD-3-Clause
#include "EnergyAnnualCache.h"

namespace Velmar {
namespace Devices {

EnergyAnnualCache::EnergyAnnualCache()
{
    // Reserves one slot for each month of the year before any total arrives.
    monthlyTotals.reserve(MONTHS_PER_YEAR);
}

void EnergyAnnualCache::clear()
{
    // lastUpdate is not reset, so a cleared year still keeps its last update time.
    firstMonth = QDate();
    lastMonth = QDate();
    monthlyTotals.clear();
    pendingRequests = 0;
}

} // namespace Devices
} // namespace Velmar
