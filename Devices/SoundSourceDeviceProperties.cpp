// SPDX-License-Identifier: BSD-3-Clause
#include "SoundSourceDeviceProperties.h"

namespace Velmar {
namespace Devices {

SoundSourceDeviceProperties::SoundSourceDeviceProperties(int id, DeviceType type,
                                                         const DeviceAddress& address,
                                                         const QString& description)
    : BaseDeviceProperties(id, type, address, description)
{
    // Every type passed in goes through applyTypeFallback, with Radio as the type to fall back to.
    // getAllowedTypes lists Radio, Aux and Multimedia.
    applyTypeFallback(TypeRadio);
}

int SoundSourceDeviceProperties::objectType() const
{
    return ObjectTypeSoundSource;
}

AddressType SoundSourceDeviceProperties::addressType() const
{
    return AddressTypeMonochannelSoundSource;
}

void SoundSourceDeviceProperties::getAllowedTypes(QList<DeviceType>& types) const
{
    // Appends to the list it is given without clearing it first, so any items already in the list
    // stay ahead of these three.
    types << TypeRadio << TypeAux << TypeMultimedia;
}

} // namespace Devices
} // namespace Velmar
