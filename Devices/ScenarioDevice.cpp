// SPDX-License-Identifier: BSD-3-Clause
#include "ScenarioDevice.h"

namespace Velmar {
namespace Devices {

ScenarioDevice::ScenarioDevice(const ScenarioDeviceProperties& properties, int context)
    : BaseDevice(context), m_properties(properties)
{
}

bool ScenarioDevice::supportsStatus() const
{
    return true;
}

bool ScenarioDevice::supportsRefresh() const
{
    // Refresh is reported unsupported for every scenario type, while status is supported for all.
    return false;
}

bool ScenarioDevice::supportsValue() const
{
    // Only scenario PLUS offers a value; value() still reads the level from the properties for any
    // type.
    return deviceType() == BaseDeviceProperties::TypeScenarioPlus;
}

double ScenarioDevice::value() const
{
    return m_properties.level();
}

} // namespace Devices
} // namespace Velmar
