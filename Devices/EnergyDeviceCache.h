// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "DevicesGlobal.h"
#include "EnergyAnnualCache.h"
#include "EnergyDailyCache.h"
#include "EnergyMonthlyCache.h"

#include <QDate>
#include <QHash>

namespace Velmar {
namespace Devices {

/**
 * The history fetched for one energy meter: days by date, months by their first day and
 * years by number. Filled and read by the display program; an EnergyDevice only points to it.
 */
class DEVICES_EXPORT EnergyDeviceCache
{
public:
    EnergyDeviceCache();

    QHash<QDate, EnergyDailyCache> days;
    QHash<QDate, EnergyMonthlyCache> months;
    QHash<int, EnergyAnnualCache> years;
};

} // namespace Devices
} // namespace Velmar
