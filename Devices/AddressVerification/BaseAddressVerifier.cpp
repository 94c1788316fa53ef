#include "BaseAddressVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

BaseAddressVerifier::~BaseAddressVerifier() = default;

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
    const int none = DeviceAddress::EMPTY_INT_VALUE;
    QList<int> allowed;
    areaIdValues(allowed);
    const int areaId = nearestAllowed(address.areaId(), allowed, none);

    allowed.clear();
    // The points depend on the area as it was given, the levels on the corrected one.
    pointIdValues(allowed, address.areaId());
    const int pointId = nearestAllowed(address.pointId(), allowed, none);

    allowed.clear();
    levelValues(allowed, areaId);
    const int level = nearestAllowed(address.level(), allowed, none);

    allowed.clear();
    interfaceValues(allowed);
    const int interface = nearestAllowed(address.interface(), allowed, none);

    return DeviceAddress(areaId, pointId, level, interface, address.pul(), address.groups());
}

QList<int> BaseAddressVerifier::generateNumericValuesList(int from, int to)
{
    QList<int> values;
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
    if (allowed.contains(value))
        return value;
    return allowed.isEmpty() ? whenNone : allowed.first();
}

void BaseAddressVerifier::addActuatorLevels(QList<int>& values, int areaId)
{
    if (areaId == DeviceAddress::ADDRESS_GEN || areaId == DeviceAddress::ADDRESS_GR)
        values << DeviceAddress::LEVEL_PR_AND_LB << DeviceAddress::LEVEL_LOCAL_BUS;
    else
        values << DeviceAddress::LEVEL_PRIVATE_RISER << DeviceAddress::LEVEL_LOCAL_BUS;
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
