// SPDX-License-Identifier: BSD-3-Clause
#include "ActuatorDevice.h"

namespace Velmar {
namespace Devices {

ActuatorDevice::ActuatorDevice(const ActuatorDeviceProperties& properties, int context)
    : BaseDevice(context), m_properties(properties)
{
}

bool ActuatorDevice::supportsValue() const
{
    // Only a plain on/off actuator lacks a value; both ten-step types, TypeDimmer100 and any other
    // type report one.
    return deviceType() != BaseDeviceProperties::TypeOnOff;
}

double ActuatorDevice::value() const
{
    // m_level is not cleared when the actuator goes off, so the level returns when it is switched
    // on again; e.g. level 60 reads 0 while off and 60 after setIsOn(true).
    return m_isOn ? m_level : 0.0;
}

double ActuatorDevice::minValue() const
{
    return 0.0;
}

double ActuatorDevice::maxValue() const
{
    return 100.0;
}

double ActuatorDevice::valueStep() const
{
    // Ten-step dimmers move in tens, which is also why invalidValueSteps rejects a step of 1 for
    // them.
    return isTenStepDimmer() ? 10.0 : 1.0;
}

bool ActuatorDevice::hasError() const
{
    // ErrorTypeNone is the only value that does not count as an error.
    return m_errorType == ErrorTypeOverload || m_errorType == ErrorTypeFault;
}

QSet<int> ActuatorDevice::invalidValueSteps() const
{
    return isTenStepDimmer() ? QSet<int>{1} : QSet<int>();
}

bool ActuatorDevice::isTenStepDimmer() const
{
    const BaseDeviceProperties::DeviceType type = deviceType();
    return type == BaseDeviceProperties::TypeDimmer10
           || type == BaseDeviceProperties::TypeDimmer10Multi;
}

} // namespace Devices
} // namespace Velmar
