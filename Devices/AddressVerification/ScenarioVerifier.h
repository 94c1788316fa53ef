// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/AddressVerification/BaseAddressVerifier.h"
#include "Devices/DevicesGlobal.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

/** The scenario module a scenario is stored in. */
class DEVICES_EXPORT ScenarioVerifier : public BaseAddressVerifier
{
public:
    AddressType addressType() const override;
    void areaIdValues(QList<int>& values) const override;
    void pointIdValues(QList<int>& values, int areaId) const override;
    void levelValues(QList<int>& values, int areaId) const override;
    void interfaceValues(QList<int>& values) const override;
};

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
