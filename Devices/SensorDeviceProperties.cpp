// SPDX-License-Identifier: BSD-3-Clause
#include "SensorDeviceProperties.h"

namespace Velmar {
namespace Devices {

SensorDeviceProperties::SensorDeviceProperties(int id, DeviceType type,
                                               const DeviceAddress& address,
                                               const QString& description)
    : BaseDeviceProperties(id, type, address, description)
{
    // TypeLightSensor is the first type getAllowedTypes lists, so a rejected type falls back to
    // the light sensor.
    applyTypeFallback(TypeLightSensor);
}

int SensorDeviceProperties::objectType() const
{
    return ObjectTypeSensor;
}

AddressType SensorDeviceProperties::addressType() const
{
    // All three sensor types share one address type; ScenarioDeviceProperties instead switches on
    // the type.
    return AddressTypeMoveLightSensor;
}

void SensorDeviceProperties::getAllowedTypes(QList<DeviceType>& types) const
{
    // Appends without clearing the caller's list.
    types << TypeLightSensor << TypeMovementSensor << TypeLightMovementSensor;
}

} // namespace Devices
} // namespace Velmar
