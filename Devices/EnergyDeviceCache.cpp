// SPDX-License-Identifier: BSD-3-Clause
#include "EnergyDeviceCache.h"

namespace Velmar {
namespace Devices {

EnergyDeviceCache::EnergyDeviceCache()
{
    // The current month and the one before are what a display asks for.
    months.reserve(2);
}

} // namespace Devices
} // namespace Velmar
