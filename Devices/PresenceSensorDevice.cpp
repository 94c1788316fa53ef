// SPDX-License-Identifier: BSD-3-Clause
#include "PresenceSensorDevice.h"

namespace Velmar {
namespace Devices {

PresenceSensorDevice::PresenceSensorDevice(const SensorDeviceProperties& properties, int context)
    : BaseDevice(context), m_properties(properties)
{
}

} // namespace Devices
} // namespace Velmar
