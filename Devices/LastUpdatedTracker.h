// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "DevicesGlobal.h"

#include <QDateTime>

namespace Velmar {
namespace Devices {

/** When a cached value was last refreshed; invalid until the first refresh. */
class DEVICES_EXPORT LastUpdatedTracker
{
public:
    bool hasEverBeenUpdated() const { return m_lastUpdated.isValid(); }
    QDateTime lastUpdated() const { return m_lastUpdated; }
    void setLastUpdated(const QDateTime& lastUpdated) { m_lastUpdated = lastUpdated; }
    /** Records the current local date and time. */
    void markUpdatedNow();

private:
    QDateTime m_lastUpdated;
};

} // namespace Devices
} // namespace Velmar
