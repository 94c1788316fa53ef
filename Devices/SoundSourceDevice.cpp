// SPDX-License-Identifier: BSD-3-Clause
#include "SoundSourceDevice.h"

namespace Velmar {
namespace Devices {

// Whether the source is auxiliary is fixed here from the device type in the properties, and no
// member changes it afterwards.
SoundSourceDevice::SoundSourceDevice(const SoundSourceDeviceProperties& properties, int context)
    : BaseDevice(context)
    , m_properties(properties)
    , m_isAux(properties.deviceType() == BaseDeviceProperties::TypeAux)
{
}

} // namespace Devices
} // namespace Velmar
