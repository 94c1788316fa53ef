// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/AddressVerification/BaseAddressVerifier.h"
#include "Devices/DevicesGlobal.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

/** The CEN PLUS button that commands a scheduled scenario: a button number and no point. */
class DEVICES_EXPORT ScenarioCENPlusAddrVerifier : public BaseAddressVerifier
{
public:
    AddressType addressType() const override;
    void areaIdValues(QList<int>& values) const override;
    void pointIdValues(QList<int>& values, int areaId) const override;
};

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
