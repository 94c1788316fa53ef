// SPDX-License-Identifier: BSD-3-Clause
#include "LastUpdatedTracker.h"

namespace Velmar {
namespace Devices {

void LastUpdatedTracker::markUpdatedNow()
{
    m_lastUpdated = QDateTime::currentDateTime();
}

} // namespace Devices
} // namespace Velmar
