// SPDX-License-Identifier: BSD-3-Clause
#include "BaseDevice.h"

namespace Velmar {
namespace Devices {

BaseDevice::BaseDevice(int context) : m_context(context) {}

BaseDevice::~BaseDevice() = default;

bool BaseDevice::supportsStatus() const
{
    return true;
}

bool BaseDevice::supportsRefresh() const
{
    return true;
}

bool BaseDevice::supportsValue() const
{
    return false;
}

bool BaseDevice::supportsValueChange() const
{
    // Subclasses that only override supportsValue, as AmplifierDevice does, thereby also become
    // changeable.
    return supportsValue();
}

double BaseDevice::value() const
{
    return 0.0;
}

double BaseDevice::minValue() const
{
    return 0.0;
}

double BaseDevice::maxValue() const
{
    return 100.0;
}

double BaseDevice::valueStep() const
{
    return 1.0;
}

QString BaseDevice::getName(int subId) const
{
    // Parts are not told apart here: every subId gets the device's whole name.
    Q_UNUSED(subId)
    return name();
}

QString BaseDevice::name() const
{
    // Setting an empty custom name brings the description of the properties back.
    return m_customName.isEmpty() ? baseProperties()->description() : m_customName;
}

void BaseDevice::setCustomName(const QString& name)
{
    m_customName = name;
}

DeviceAddress BaseDevice::address() const
{
    // Returns a copy of the address kept in the embedded properties, so changes to the result do
    // not reach the device.
    return baseProperties()->address();
}

BaseDeviceProperties::DeviceType BaseDevice::deviceType() const
{
    return baseProperties()->deviceType();
}

} // namespace Devices
} // namespace Velmar
