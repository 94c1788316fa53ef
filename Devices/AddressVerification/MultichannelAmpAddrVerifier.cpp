// SPDX-License-Identifier: BSD-3-Clause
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
    // a point or level without allowed values is one the address lacks,
    // and the interface is not the amplifier's to check.
    return correct(address, true, false, DeviceAddress::NONE_INT_VALUE);
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
