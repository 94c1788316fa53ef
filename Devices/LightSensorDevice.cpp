// SPDX-License-Identifier: BSD-3-Clause
#include "LightSensorDevice.h"

namespace Velmar {
namespace Devices {

LightSensorDevice::LightSensorDevice(const SensorDeviceProperties& properties, int context)
    : BaseDevice(context), m_properties(properties)
{
}

} // namespace Devices
} // namespace Velmar
