// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDeviceProperties.h"
#include "DevicesGlobal.h"

namespace Velmar {
namespace Devices {

/** Sound amplifier; its type is always TypeAmplifier. */
class DEVICES_EXPORT AmplifierDeviceProperties : public BaseDeviceProperties
{
public:
    AmplifierDeviceProperties(int id, const DeviceAddress& address, const QString& description);

    int objectType() const override;
    AddressType addressType() const override;
    void getAllowedTypes(QList<DeviceType>& types) const override;
};

} // namespace Devices
} // namespace Velmar
