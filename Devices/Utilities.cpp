// SPDX-License-Identifier: BSD-3-Clause
#include "Utilities.h"

#include "DeviceAddress.h"

#include <limits>

namespace Velmar {
namespace Devices {

Utilities::Utilities(const QSet<int>& usedIds) : m_usedIds(usedIds), m_nextCandidate(1) {}

int Utilities::emtpyDeviceId()
{
    return -1;
}

QString Utilities::areaIdToString(int areaId)
{
    if (areaId == DeviceAddress::ADDRESS_AMB)
        return DeviceAddress::ADDRESS_AMB_STRING;
    if (areaId == DeviceAddress::ADDRESS_GEN)
        return DeviceAddress::ADDRESS_GEN_STRING;
    if (areaId == DeviceAddress::ADDRESS_GR)
        return DeviceAddress::ADDRESS_GR_STRING;
    return QString::number(areaId);
}

QString Utilities::pointIdToString(int pointId)
{
    if (pointId == DeviceAddress::NONE_INT_VALUE)
        return QStringLiteral("None");
    return QString::number(pointId);
}

QString Utilities::interfaceToString(int interface)
{
    return QString::number(interface);
}

bool Utilities::registerId(int id)
{
    if (m_registeredIds.contains(id))
        return false;
    m_registeredIds.insert(id);
    return true;
}

int Utilities::availableId(int from) const
{
    int id = from;
    while (m_usedIds.contains(id) || m_registeredIds.contains(id)) {
        // Every int taken is out of reach in practice; stop rather than overflow.
        if (id == std::numeric_limits<int>::max())
            return emtpyDeviceId();
        ++id;
    }
    return id;
}

int Utilities::generateId()
{
    const int id = availableId(m_nextCandidate);
    if (id == emtpyDeviceId())
        return id;
    m_registeredIds.insert(id);
    // An id at the int limit leaves no next candidate; availableId() then reports none.
    m_nextCandidate = id < std::numeric_limits<int>::max() ? id + 1 : id;
    return id;
}

} // namespace Devices
} // namespace Velmar
