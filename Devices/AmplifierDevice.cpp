// SPDX-License-Identifier: BSD-3-Clause
#include "AmplifierDevice.h"

namespace Velmar {
namespace Devices {

AmplifierDevice::AmplifierDevice(const AmplifierDeviceProperties& properties, int context)
    : BaseDevice(context), m_properties(properties)
{
}

bool AmplifierDevice::supportsValue() const
{
    return true;
}

double AmplifierDevice::value() const
{
    // Dividing by double(MAX_VOLUME) keeps the division in floating point: volume 16 gives 16 / 31
    // * 100 = 51.6, where integer division would give 0. setVolume does not limit the volume, so
    // 40 gives about 129.
    return m_volume / double(MAX_VOLUME) * 100.0;
}

bool AmplifierDevice::isGeneral() const
{
    // Only the area is compared; the point plays no part.
    return address().areaId() == DeviceAddress::ADDRESS_GEN;
}

} // namespace Devices
} // namespace Velmar
