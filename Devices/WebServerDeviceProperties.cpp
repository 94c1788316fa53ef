// SPDX-License-Identifier: BSD-3-Clause
#include "WebServerDeviceProperties.h"

#include <Utilities/GeneralUtilities.h>

namespace Velmar {
namespace Devices {

// The gateway is located through m_networkAddress, not a bus address. m_soundSystemType keeps its
// in-class default.
WebServerDeviceProperties::WebServerDeviceProperties(int id,
                                                     const DeviceNetworkAddress& networkAddress,
                                                     bool viewerEnabled, const QString& description)
    : BaseDeviceProperties(id, TypeWebServer, DeviceAddress::empty(), description)
    , m_viewerEnabled(viewerEnabled)
    , m_networkAddress(networkAddress)
{
}

int WebServerDeviceProperties::objectType() const
{
    return ObjectTypeWebServer;
}

bool WebServerDeviceProperties::hasValidAddress() const
{
    // Only the fixed IP and DHCP cases are checked. Any other address type falls through to true.
    switch (m_networkAddress.ipAddressType()) {
    case DeviceNetworkAddress::FixedIP: {
        QString ip = m_networkAddress.ip();
        // Besides the validity check, an IP equal to the placeholder IP_DEFAULT_VALUE is rejected.
        return Velmar::Utilities::GeneralUtilities::isIPAddressValid(ip, QChar(0), true)
               && ip != DeviceNetworkAddress::IP_DEFAULT_VALUE;
    }
    case DeviceNetworkAddress::DHCP:
        // Under DHCP only a univocal code other than 0 counts as an address.
        return m_networkAddress.uc() != 0;
    }
    return true;
}

AddressType WebServerDeviceProperties::addressType() const
{
    // This matches the empty bus address given to the base class.
    return AddressTypeNone;
}

void WebServerDeviceProperties::getAllowedTypes(QList<DeviceType>& types) const
{
    // Appends without clearing, so entries already in @p types are kept.
    types << TypeWebServer;
}

void WebServerDeviceProperties::setNetAddress(const DeviceNetworkAddress& networkAddress)
{
    m_networkAddress = networkAddress;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void WebServerDeviceProperties::setViewerEnabled(bool enabled)
{
    // An unchanged value reports no change.
    if (enabled == m_viewerEnabled)
        return;
    m_viewerEnabled = enabled;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void WebServerDeviceProperties::setSoundSystemType(SoundSystemType type)
{
    // Values other than Monochannel and Multichannel are ignored, so the member only ever holds
    // one of these two.
    if (type == m_soundSystemType || (type != Monochannel && type != Multichannel))
        return;
    m_soundSystemType = type;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

} // namespace Devices
} // namespace Velmar
