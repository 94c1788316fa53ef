// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/AddressVerification/BaseAddressVerifier.h"
#include "Devices/DevicesGlobal.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

/** An amplifier of a multichannel sound system: rooms 1 to 8, the room-wide and the general
 * address; the general address has no point. */
class DEVICES_EXPORT MultichannelAmpAddrVerifier : public BaseAddressVerifier
{
public:
    AddressType addressType() const override;
    void areaIdValues(QList<int>& values) const override;
    void pointIdValues(QList<int>& values, int areaId) const override;
    DeviceAddress validate(const DeviceAddress& address) const override;
};

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
