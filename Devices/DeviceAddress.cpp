// SPDX-License-Identifier: BSD-3-Clause
#include "DeviceAddress.h"

namespace Velmar {
namespace Devices {

// The three address kinds are kept apart from one another so the area can carry either a real area
// number or one of these kinds.
const int DeviceAddress::ADDRESS_GR = 100000;
const int DeviceAddress::ADDRESS_GEN = 100001;
const int DeviceAddress::ADDRESS_AMB = 100002;
const QString DeviceAddress::ADDRESS_GR_STRING = QStringLiteral("GR");
const QString DeviceAddress::ADDRESS_GEN_STRING = QStringLiteral("GEN");
const QString DeviceAddress::ADDRESS_AMB_STRING = QStringLiteral("AMB");
const int DeviceAddress::EMPTY_INT_VALUE = -1;
const int DeviceAddress::NONE_INT_VALUE = -2;
const int DeviceAddress::DEFAULT_AREA_VALUE = 0;
const int DeviceAddress::DEFAULT_POINT_VALUE = 0;
const int DeviceAddress::DEFAULT_LEVEL_VALUE = 3;
const int DeviceAddress::DEFAULT_INTERFACE_VALUE = 1;
const int DeviceAddress::LEVEL_PR_AND_LB = 0;
const int DeviceAddress::LEVEL_PRIVATE_RISER = 3;
const int DeviceAddress::LEVEL_LOCAL_BUS = 4;
// Literals rather than EMPTY_INT_VALUE: the order in which statics are built is not defined.
const DeviceAddress DeviceAddress::s_empty(-1, -1, -1, -1, 0, QList<int>());

// Delegates with the same literals as s_empty, so a default-built address is equal to it and
// isEmpty() returns true.
DeviceAddress::DeviceAddress() : DeviceAddress(-1, -1, -1, -1, 0, QList<int>()) {}

DeviceAddress::DeviceAddress(int areaId, int pointId, int level, int interface, int pul,
                             const QList<int>& groups)
    : m_areaId(areaId)
    , m_pointId(pointId)
    , m_level(level)
    , m_interface(interface)
    , m_pul(pul)
    , m_groups(groups)
{
}

// Uses the implicit copy assignment, so the group list is copied along with the five integers.
void DeviceAddress::copy(const DeviceAddress& other)
{
    *this = other;
}

bool DeviceAddress::equals(const DeviceAddress& other) const
{
    // Groups are compared as ordered lists, so {1, 2} and {2, 1} are different addresses, and so
    // are {1} and {1, 1}.
    return m_areaId == other.m_areaId && m_pointId == other.m_pointId && m_groups == other.m_groups
           && m_interface == other.m_interface && m_pul == other.m_pul && m_level == other.m_level;
}

// The clone overloads differ only by argument type: clone(5) replaces the pul, while
// clone(QList<int>{5}) replaces the groups.
DeviceAddress DeviceAddress::clone(int pul) const
{
    DeviceAddress result(*this);
    result.m_pul = pul;
    return result;
}

DeviceAddress DeviceAddress::cloneWithPointId(int pointId) const
{
    DeviceAddress result(*this);
    result.m_pointId = pointId;
    return result;
}

DeviceAddress DeviceAddress::cloneWithAreaId(int areaId) const
{
    DeviceAddress result(*this);
    result.m_areaId = areaId;
    return result;
}

DeviceAddress DeviceAddress::cloneWithLevel(int level) const
{
    DeviceAddress result(*this);
    result.m_level = level;
    return result;
}

DeviceAddress DeviceAddress::cloneWithInterface(int interface) const
{
    DeviceAddress result(*this);
    result.m_interface = interface;
    return result;
}

DeviceAddress DeviceAddress::clone(const QList<int>& groups) const
{
    DeviceAddress result(*this);
    result.m_groups = groups;
    return result;
}

// Both parts are replaced in one copy, so no intermediate address is built.
DeviceAddress DeviceAddress::cloneWithPulAndGroups(int pul, const QList<int>& groups) const
{
    DeviceAddress result(*this);
    result.m_pul = pul;
    result.m_groups = groups;
    return result;
}

DeviceAddress DeviceAddress::empty()
{
    // Returns a copy, so a caller cannot change the shared empty address through it.
    return s_empty;
}

bool DeviceAddress::isEmpty() const
{
    // Every part must match, pul 0 and no groups included, so area -1 and point -1 with pul 3 is
    // not empty.
    return equals(s_empty);
}

// Once area and point are unset, level, interface, pul and groups are ignored: area 0, point -1,
// level 3 and groups {2} still gives true.
bool DeviceAddress::isDefaultOrEmpty() const
{
    if (isEmpty())
        return true;
    // Both 0 and -1 count as no area, so a default-built and a zeroed address are treated alike.
    const bool noArea = m_areaId == DEFAULT_AREA_VALUE || m_areaId == EMPTY_INT_VALUE;
    const bool noPoint = m_pointId == DEFAULT_POINT_VALUE || m_pointId == EMPTY_INT_VALUE;
    return noArea && noPoint;
}

} // namespace Devices
} // namespace Velmar
