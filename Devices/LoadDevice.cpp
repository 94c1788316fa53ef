// SPDX-License-Identifier: BSD-3-Clause
#include "LoadDevice.h"

namespace Velmar {
namespace Devices {

LoadDevice::LoadDevice(const LoadDeviceProperties& properties, int context)
    : BaseDevice(context), m_properties(properties)
{
}

} // namespace Devices
} // namespace Velmar
