// SPDX-License-Identifier: BSD-3-Clause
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
    // The room is taken as given; a point or level without allowed values is one the address lacks,
    // and the interface is not the amplifier's to check.
    return correct(address, false, false, DeviceAddress::NONE_INT_VALUE);
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
