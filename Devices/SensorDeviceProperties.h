// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDeviceProperties.h"
#include "DevicesGlobal.h"

namespace Velmar {
namespace Devices {

/** Light or movement sensor. */
class DEVICES_EXPORT SensorDeviceProperties : public BaseDeviceProperties
{
public:
    /** A type this class does not allow becomes TypeLightSensor. */
    SensorDeviceProperties(int id, DeviceType type, const DeviceAddress& address,
                           const QString& description);

    int objectType() const override;
    AddressType addressType() const override;
    void getAllowedTypes(QList<DeviceType>& types) const override;
};

} // namespace Devices
} // namespace Velmar
