// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/AddressVerification/BaseAddressVerifier.h"
#include "Devices/DevicesGlobal.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

/** A source of a multichannel sound system: only its number. */
class DEVICES_EXPORT MultichannelSoundSourceAddrVerifier : public BaseAddressVerifier
{
public:
    AddressType addressType() const override;
    void areaIdValues(QList<int>& values) const override;
};

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
