// SPDX-License-Identifier: BSD-3-Clause
#include "EnergyMonthlyCachePerTimePeriod.h"

namespace Velmar {
namespace Devices {

// The flag is raised even for an empty list, so a stored empty result differs from none received.
void EnergyMonthlyCachePerTimePeriod::setValues(const QList<int>& values)
{
    m_values = values;
    m_valuesSet = true;
}

// Likewise flagged, so an average of 0 still counts as set.
void EnergyMonthlyCachePerTimePeriod::setAverage(double average)
{
    m_average = average;
    m_averageSet = true;
}

} // namespace Devices
} // namespace Velmar
