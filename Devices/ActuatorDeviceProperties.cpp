// SPDX-License-Identifier: BSD-3-Clause
#include "ActuatorDeviceProperties.h"

namespace Velmar {
namespace Devices {

ActuatorDeviceProperties::ActuatorDeviceProperties(int id, DeviceType type,
                                                   const DeviceAddress& address,
                                                   const QString& description)
    : BaseDeviceProperties(id, type, address, description)
{
    // Called in this class's constructor, where the object is already an ActuatorDeviceProperties,
    // so virtual calls reach this class's overrides such as getAllowedTypes rather than the
    // base's.
    applyTypeFallback(TypeOnOff);
}

int ActuatorDeviceProperties::objectType() const
{
    return ObjectTypeActuator;
}

AddressType ActuatorDeviceProperties::addressType() const
{
    return AddressTypeActuator;
}

void ActuatorDeviceProperties::getAllowedTypes(QList<DeviceType>& types) const
{
    // Appends to the caller's list; these three types are the ones the constructor keeps.
    types << TypeOnOff << TypeDimmer10 << TypeDimmer100;
}

} // namespace Devices
} // namespace Velmar
