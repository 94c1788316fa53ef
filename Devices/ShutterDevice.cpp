// SPDX-License-Identifier: BSD-3-Clause
#include "ShutterDevice.h"

namespace Velmar {
namespace Devices {

// ShutterDevice keeps its own copy of the properties, so the pointer that baseProperties() returns
// points into this device and lives as long as it does.
ShutterDevice::ShutterDevice(const ShutterDeviceProperties& properties, int context)
    : BaseDevice(context), m_properties(properties)
{
}

void ShutterDevice::setOpening(bool opening)
{
    // Setting a flag to false never touches the other flag. Only setting one to true clears its
    // opposite, so both flags can be false but these setters never leave both true.
    m_opening = opening;
    if (opening)
        m_closing = false;
}

void ShutterDevice::setClosing(bool closing)
{
    m_closing = closing;
    if (closing)
        m_opening = false;
}

} // namespace Devices
} // namespace Velmar
