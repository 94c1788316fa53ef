// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDeviceProperties.h"
#include "DeviceNetworkAddress.h"
#include "DevicesGlobal.h"
#include "SoundSystemType.h"

namespace Velmar {
namespace Devices {

/** A gateway (web server): its network address, viewer flag and sound system type. */
class DEVICES_EXPORT WebServerDeviceProperties : public BaseDeviceProperties
{
public:
    /** Type TypeWebServer, with the empty bus address. */
    WebServerDeviceProperties(int id, const DeviceNetworkAddress& networkAddress,
                              bool viewerEnabled, const QString& description);

    int objectType() const override;
    /** Fixed IP: a valid address other than 0.0.0.0; DHCP: a univocal code other than 0. */
    bool hasValidAddress() const override;
    AddressType addressType() const override;
    void getAllowedTypes(QList<DeviceType>& types) const override;

    const DeviceNetworkAddress& networkAddress() const { return m_networkAddress; }
    /** Stores the address and reports a change even when it is equal. */
    void setNetAddress(const DeviceNetworkAddress& networkAddress);
    bool viewerEnabled() const { return m_viewerEnabled; }
    void setViewerEnabled(bool enabled);
    SoundSystemType soundSystemType() const { return m_soundSystemType; }
    void setSoundSystemType(SoundSystemType type);

private:
    bool m_viewerEnabled;
    DeviceNetworkAddress m_networkAddress;
    SoundSystemType m_soundSystemType = Monochannel;
};

} // namespace Devices
} // namespace Velmar
