// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDeviceProperties.h"
#include "DevicesGlobal.h"

namespace Velmar {
namespace Devices {

/** Shutter or other up/down, open/close actuator, with its mode. */
class DEVICES_EXPORT ShutterDeviceProperties : public BaseDeviceProperties
{
public:
    /** Up/Down, Open/Close and TypeOnOffMulti are kept; any other type becomes Up/Down. */
    ShutterDeviceProperties(int id, DeviceType type, const DeviceAddress& address,
                            const QString& description);

    int objectType() const override;
    AddressType addressType() const override;
    void getAllowedTypes(QList<DeviceType>& types) const override;

    int mode() const { return m_mode; }
    void setMode(int mode);

private:
    int m_mode = 0;
};

} // namespace Devices
} // namespace Velmar
