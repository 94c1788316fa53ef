// SPDX-License-Identifier: BSD-3-Clause
#include "BaseAddressVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

BaseAddressVerifier::~BaseAddressVerifier() = default;

// No points by default, so correct() turns the point into its missing value.
void BaseAddressVerifier::pointIdValues(QList<int>& values, int areaId) const
{
    Q_UNUSED(values)
    Q_UNUSED(areaId)
}

void BaseAddressVerifier::levelValues(QList<int>& values, int areaId) const
{
    Q_UNUSED(values)
    Q_UNUSED(areaId)
}

void BaseAddressVerifier::interfaceValues(QList<int>& values) const
{
    Q_UNUSED(values)
}

DeviceAddress BaseAddressVerifier::validate(const DeviceAddress& address) const
{
    // The base rules check every part, and any part that allows nothing becomes EMPTY_INT_VALUE.
    return correct(address, true, true, DeviceAddress::EMPTY_INT_VALUE);
}

DeviceAddress BaseAddressVerifier::correct(const DeviceAddress& address, bool checkArea,
                                           bool checkInterface, int missing) const
{
    const int empty = DeviceAddress::EMPTY_INT_VALUE;
    QList<int> allowed;
    int areaId = address.areaId();
    // With checkArea false the area is kept exactly as given, even when invalid.
    if (checkArea) {
        areaIdValues(allowed);
        areaId = nearestAllowed(areaId, allowed, empty);
    }

    // The virtual value functions append, so the list must be emptied before each part.
    allowed.clear();
    // Points come from the address's own area, while levels below use the corrected one; e.g. for
    // an actuator area 20 becomes 0, its points still come from the 0–15 branch, and its levels
    // are those of area 0.
    pointIdValues(allowed, address.areaId());
    const int pointId = nearestAllowed(address.pointId(), allowed, missing);

    allowed.clear();
    levelValues(allowed, areaId);
    const int level = nearestAllowed(address.level(), allowed, missing);

    int interface = address.interface();
    if (checkInterface) {
        allowed.clear();
        interfaceValues(allowed);
        interface = nearestAllowed(interface, allowed, empty);
    }
    // Pul and groups are copied unchanged; only the four numeric parts are corrected.
    return DeviceAddress(areaId, pointId, level, interface, address.pul(), address.groups());
}

QList<int> BaseAddressVerifier::generateNumericValuesList(int from, int to)
{
    QList<int> values;
    // A reversed range gives an empty list.
    if (to < from)
        return values;
    values.reserve(to - from + 1);
    for (int value = from;; ++value) {
        values.append(value);
        // Stopping before the increment keeps a list that ends at the int limit finite.
        if (value == to)
            break;
    }
    return values;
}

int BaseAddressVerifier::nearestAllowed(int value, const QList<int>& allowed, int whenNone)
{
    // contains() is a linear search, so each check costs the length of the allowed list.
    if (allowed.contains(value))
        return value;
    // The first allowed value is taken, not the numerically closest; e.g. an actuator area of 11
    // becomes 0, not 10.
    return allowed.isEmpty() ? whenNone : allowed.first();
}

void BaseAddressVerifier::addActuatorLevels(QList<int>& values, int areaId)
{
    // Only group and general areas may address the private riser and local buses together.
    if (areaId == DeviceAddress::ADDRESS_GEN || areaId == DeviceAddress::ADDRESS_GR)
        values << DeviceAddress::LEVEL_PR_AND_LB << DeviceAddress::LEVEL_LOCAL_BUS;
    else
        values << DeviceAddress::LEVEL_PRIVATE_RISER << DeviceAddress::LEVEL_LOCAL_BUS;
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
