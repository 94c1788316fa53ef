// SPDX-License-Identifier: BSD-3-Clause
#include "AmplifierDeviceProperties.h"

namespace Velmar {
namespace Devices {

AmplifierDeviceProperties::AmplifierDeviceProperties(int id, const DeviceAddress& address,
                                                     const QString& description)
    : BaseDeviceProperties(id, TypeAmplifier, address, description)
{
}

int AmplifierDeviceProperties::objectType() const
{
    return ObjectTypeAmplifier;
}

AddressType AmplifierDeviceProperties::addressType() const
{
    // Amplifier addresses are checked by no address rules of their own, as in the base class.
    return AddressTypeNone;
}

void AmplifierDeviceProperties::getAllowedTypes(QList<DeviceType>& types) const
{
    // With TypeAmplifier as the only allowed type, setDeviceType ignores every other type.
    types << TypeAmplifier;
}

} // namespace Devices
} // namespace Velmar
