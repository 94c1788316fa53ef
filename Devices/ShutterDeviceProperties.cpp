// SPDX-License-Identifier: BSD-3-Clause
#include "ShutterDeviceProperties.h"

namespace Velmar {
namespace Devices {

ShutterDeviceProperties::ShutterDeviceProperties(int id, DeviceType type,
                                                 const DeviceAddress& address,
                                                 const QString& description)
    : BaseDeviceProperties(id, type, address, description)
{
    // TypeOnOffMulti skips the fallback because getAllowedTypes does not list it. Every other type
    // is passed to applyTypeFallback, with Up/Down as the type to fall back to.
    if (type != TypeOnOffMulti)
        applyTypeFallback(TypeUpDown);
}

int ShutterDeviceProperties::objectType() const
{
    return ObjectTypeShutter;
}

AddressType ShutterDeviceProperties::addressType() const
{
    return AddressTypeActuator;
}

void ShutterDeviceProperties::getAllowedTypes(QList<DeviceType>& types) const
{
    types << TypeUpDown << TypeOpenClose;
}

void ShutterDeviceProperties::setMode(int mode)
{
    // Setting the mode it already has returns here, so listeners get a property change report only
    // when the mode really changes.
    if (mode == m_mode)
        return;
    m_mode = mode;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

} // namespace Devices
} // namespace Velmar
