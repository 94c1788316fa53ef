// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/AddressVerification/BaseAddressVerifier.h"
#include "Devices/DevicesGlobal.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

/** An advanced air conditioner: zone and sensor numbers and its interface. */
class DEVICES_EXPORT ThermoregACAdvancedAddrVerifier : public BaseAddressVerifier
{
public:
    AddressType addressType() const override;
    void areaIdValues(QList<int>& values) const override;
    void pointIdValues(QList<int>& values, int areaId) const override;
    void interfaceValues(QList<int>& values) const override;
};

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
