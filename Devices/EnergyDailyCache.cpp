// SPDX-License-Identifier: BSD-3-Clause
#include "EnergyDailyCache.h"

namespace Velmar {
namespace Devices {

EnergyDailyCache::EnergyDailyCache()
{
    hourlyValues.reserve(HOURS_PER_DAY);
}

} // namespace Devices
} // namespace Velmar
