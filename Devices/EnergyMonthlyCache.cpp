// SPDX-License-Identifier: BSD-3-Clause
#include "EnergyMonthlyCache.h"

namespace Velmar {
namespace Devices {

EnergyMonthlyCache::EnergyMonthlyCache()
{
    periods.reserve(2);
}

} // namespace Devices
} // namespace Velmar
