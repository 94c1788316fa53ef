#include "MonochannelAmpAddrVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

AddressType MonochannelAmpAddrVerifier::addressType() const
{
    return AddressTypeMonochannelAmp;
}

void MonochannelAmpAddrVerifier::areaIdValues(QList<int>& values) const
{
    values << generateNumericValuesList(0, 9);
    values << DeviceAddress::ADDRESS_AMB << DeviceAddress::ADDRESS_GEN;
}

void MonochannelAmpAddrVerifier::pointIdValues(QList<int>& values, int areaId) const
{
    if (areaId != DeviceAddress::ADDRESS_GEN)
        values << generateNumericValuesList(0, 9);
}

DeviceAddress MonochannelAmpAddrVerifier::validate(const DeviceAddress& address) const
{
    // The room is taken as given; a part without allowed values is one the address lacks.
    const int none = DeviceAddress::NONE_INT_VALUE;
    QList<int> allowed;
    pointIdValues(allowed, address.areaId());
    const int pointId = nearestAllowed(address.pointId(), allowed, none);

    allowed.clear();
    levelValues(allowed, address.areaId());
    const int level = nearestAllowed(address.level(), allowed, none);

    return DeviceAddress(address.areaId(), pointId, level, address.interface(), address.pul(),
                         address.groups());
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
