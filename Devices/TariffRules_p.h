// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <Utilities/Devices/DeviceEnums.h>
#include <Utilities/MathTools.h>

#include <cmath>

namespace Velmar {
namespace Devices {
namespace TariffRules {

// The rules shared by the economic settings of energy meters and load actuators.

inline bool isTariffValid(double tariff)
{
    return std::isfinite(tariff) && tariff >= 0;
}

/** Whether @p proposed is a valid tariff that differs from @p current. */
inline bool isTariffChange(double current, double proposed)
{
    using Velmar::Utilities::MathTools;
    return isTariffValid(proposed) && !MathTools::equals(current, proposed, MathTools::EPS);
}

inline bool isCurrencyValid(int currency)
{
    using Velmar::Utilities::Devices::DeviceEnums;
    return currency >= DeviceEnums::CurrencyEUR && currency <= DeviceEnums::CurrencyCHF;
}

} // namespace TariffRules
} // namespace Devices
} // namespace Velmar
