// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDeviceProperties.h"
#include "DevicesGlobal.h"

namespace Velmar {
namespace Devices {

/** Lighting actuator: on/off or dimmer. */
class DEVICES_EXPORT ActuatorDeviceProperties : public BaseDeviceProperties
{
public:
    /** A type this class does not allow becomes TypeOnOff. */
    ActuatorDeviceProperties(int id, DeviceType type, const DeviceAddress& address,
                             const QString& description);

    int objectType() const override;
    AddressType addressType() const override;
    void getAllowedTypes(QList<DeviceType>& types) const override;
};

} // namespace Devices
} // namespace Velmar
