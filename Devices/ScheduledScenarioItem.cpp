// SPDX-License-Identifier: BSD-3-Clause
#include "ScheduledScenarioItem.h"

namespace Velmar {
namespace Devices {

// Delegates to the four-argument constructor, so every member is initialised through one
// initialiser list.
ScheduledScenarioItem::ScheduledScenarioItem()
    : ScheduledScenarioItem(false, Cen, 0,
                            DeviceAddress(DeviceAddress::DEFAULT_AREA_VALUE,
                                          DeviceAddress::DEFAULT_POINT_VALUE,
                                          DeviceAddress::DEFAULT_LEVEL_VALUE,
                                          DeviceAddress::DEFAULT_INTERFACE_VALUE, 0, QList<int>()))
{
}

ScheduledScenarioItem::ScheduledScenarioItem(bool presence, CenType cenType, int pushButton,
                                             const DeviceAddress& address)
    : m_presence(presence), m_cenType(cenType), m_pushButton(pushButton), m_address(address)
{
}

// Gives the same result as operator=, which it calls directly.
void ScheduledScenarioItem::copy(const ScheduledScenarioItem& other)
{
    *this = other;
}

bool ScheduledScenarioItem::operator==(const ScheduledScenarioItem& other) const
{
    // All four members must match, the address included. Two absent items that differ only in push
    // button number still compare unequal.
    return m_presence == other.m_presence && m_cenType == other.m_cenType
           && m_pushButton == other.m_pushButton && m_address == other.m_address;
}

} // namespace Devices
} // namespace Velmar
