#include "MultichannelAmpAddrVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

AddressType MultichannelAmpAddrVerifier::addressType() const
{
    return AddressTypeMultichannelAmp;
}

void MultichannelAmpAddrVerifier::areaIdValues(QList<int>& values) const
{
    values << generateNumericValuesList(1, 8);
    values << DeviceAddress::ADDRESS_AMB << DeviceAddress::ADDRESS_GEN;
}

void MultichannelAmpAddrVerifier::pointIdValues(QList<int>& values, int areaId) const
{
    if (areaId == DeviceAddress::ADDRESS_AMB)
        values << generateNumericValuesList(1, 8);
    else if (areaId != DeviceAddress::ADDRESS_GEN)
        values << generateNumericValuesList(0, 9);
}

DeviceAddress MultichannelAmpAddrVerifier::validate(const DeviceAddress& address) const
{
    QList<int> allowed;
    areaIdValues(allowed);
    const int areaId = nearestAllowed(address.areaId(), allowed, DeviceAddress::EMPTY_INT_VALUE);

    // A part without allowed values is one the address lacks.
    const int none = DeviceAddress::NONE_INT_VALUE;
    allowed.clear();
    pointIdValues(allowed, address.areaId());
    const int pointId = nearestAllowed(address.pointId(), allowed, none);

    allowed.clear();
    levelValues(allowed, areaId);
    const int level = nearestAllowed(address.level(), allowed, none);

    return DeviceAddress(areaId, pointId, level, address.interface(), address.pul(),
                         address.groups());
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
