// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "DevicesGlobal.h"
#include "LastUpdatedTracker.h"

#include <QList>

namespace Velmar {
namespace Devices {

/** The values of one time period of a month, and their average, each remembered as set. */
class DEVICES_EXPORT EnergyMonthlyCachePerTimePeriod
{
public:
    LastUpdatedTracker lastUpdate;

    const QList<int>& values() const { return m_values; }
    void setValues(const QList<int>& values);
    bool haveValuesBeenSet() const { return m_valuesSet; }
    double average() const { return m_average; }
    void setAverage(double average);
    bool hasAverageBeenSet() const { return m_averageSet; }

private:
    QList<int> m_values;
    bool m_valuesSet = false;
    double m_average = 0.0;
    bool m_averageSet = false;
};

} // namespace Devices
} // namespace Velmar
