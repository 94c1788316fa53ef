// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDevice.h"
#include "DevicesGlobal.h"
#include "SensorDeviceProperties.h"

namespace Velmar {
namespace Devices {

/** A movement sensor: whether presence is detected, and the detection granularity. */
class DEVICES_EXPORT PresenceSensorDevice : public BaseDevice
{
public:
    PresenceSensorDevice(const SensorDeviceProperties& properties, int context);

    // Returns the address of this device's own copy of the properties, valid as long as the
    // device.
    const BaseDeviceProperties* baseProperties() const override { return &m_properties; }
    const SensorDeviceProperties& properties() const { return m_properties; }

    bool presenceDetected() const { return m_presenceDetected; }
    // Plain stores: no check is made and no change is reported here, for either value.
    void setPresenceDetected(bool detected) { m_presenceDetected = detected; }
    int granularity() const { return m_granularity; }
    void setGranularity(int granularity) { m_granularity = granularity; }

private:
    SensorDeviceProperties m_properties;
    bool m_presenceDetected = false;
    // Starts with no presence detected and a granularity of 0 until the first update.
    int m_granularity = 0;
};

} // namespace Devices
} // namespace Velmar
