// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDevice.h"
#include "DevicesGlobal.h"
#include "SensorDeviceProperties.h"

namespace Velmar {
namespace Devices {

/** A light sensor and the light intensity it last reported. */
class DEVICES_EXPORT LightSensorDevice : public BaseDevice
{
public:
    LightSensorDevice(const SensorDeviceProperties& properties, int context);

    const BaseDeviceProperties* baseProperties() const override { return &m_properties; }
    const SensorDeviceProperties& properties() const { return m_properties; }

    int intensity() const { return m_intensity; }
    void setIntensity(int intensity) { m_intensity = intensity; }

private:
    SensorDeviceProperties m_properties;
    int m_intensity = 0;
};

} // namespace Devices
} // namespace Velmar
