// SPDX-License-Identifier: BSD-3-Clause
#include "DeviceNetworkAddress.h"

#include <Utilities/InitSettings.h>

namespace Velmar {
namespace Devices {

const QString DeviceNetworkAddress::IP_DEFAULT_VALUE = QStringLiteral("0.0.0.0");
const QString DeviceNetworkAddress::PASS_DEFAULT_VALUE;
const int DeviceNetworkAddress::FC_DEFAULT_VALUE = 150;
const int DeviceNetworkAddress::UC_DEFAULT_VALUE = 0;
const int DeviceNetworkAddress::EMPTY_INT_VALUE = -1;
// Defined after the texts it copies: statics of one file are built in order.
const DeviceNetworkAddress DeviceNetworkAddress::s_empty;

// The port is read from the settings each time an address is built, not copied from s_empty. A
// default-built address is therefore empty only while that port is unchanged.
DeviceNetworkAddress::DeviceNetworkAddress()
    : m_port(Velmar::Utilities::InitSettings::defaultOpenPort())
    , m_ipAddressType(FixedIP)
    , m_ip(IP_DEFAULT_VALUE)
    , m_password(PASS_DEFAULT_VALUE)
    , m_fc(FC_DEFAULT_VALUE)
    , m_uc(UC_DEFAULT_VALUE)
{
}

// Builds a fixed-IP address; fc and uc take their default values.
DeviceNetworkAddress::DeviceNetworkAddress(const QString& ip, const QString& password, int port)
    : m_port(port)
    , m_ipAddressType(FixedIP)
    , m_ip(ip)
    , m_password(password)
    , m_fc(FC_DEFAULT_VALUE)
    , m_uc(UC_DEFAULT_VALUE)
{
}

// Builds a DHCP address: the gateway is found by uc and fc, so the IP keeps its default text and
// the port comes from the settings.
DeviceNetworkAddress::DeviceNetworkAddress(int uc, int fc, const QString& password)
    : m_port(Velmar::Utilities::InitSettings::defaultOpenPort())
    , m_ipAddressType(DHCP)
    , m_ip(IP_DEFAULT_VALUE)
    , m_password(password)
    , m_fc(fc)
    , m_uc(uc)
{
}

// Takes every field as given and checks none of them, so type, IP and uc can disagree.
DeviceNetworkAddress::DeviceNetworkAddress(IPAddressType type, const QString& ip,
                                           const QString& password, int port, int fc, int uc)
    : m_port(port)
    , m_ipAddressType(type)
    , m_ip(ip)
    , m_password(password)
    , m_fc(fc)
    , m_uc(uc)
{
}

void DeviceNetworkAddress::copy(const DeviceNetworkAddress& other)
{
    *this = other;
}

bool DeviceNetworkAddress::equals(const DeviceNetworkAddress& other) const
{
    // Compares all six fields, including those the type does not use, so two DHCP addresses that
    // differ only in their stored IP are unequal.
    return m_ipAddressType == other.m_ipAddressType && m_ip == other.m_ip
           && m_password == other.m_password && m_port == other.m_port && m_fc == other.m_fc
           && m_uc == other.m_uc;
}

bool DeviceNetworkAddress::isEmpty() const
{
    return equals(s_empty);
}

DeviceNetworkAddress DeviceNetworkAddress::empty()
{
    return s_empty;
}

// Only the type changes. Switching to DHCP keeps the old IP and port, and switching back to fixed
// IP restores them.
DeviceNetworkAddress DeviceNetworkAddress::cloneWithType(const IPAddressType& type) const
{
    DeviceNetworkAddress result(*this);
    result.m_ipAddressType = type;
    return result;
}

DeviceNetworkAddress DeviceNetworkAddress::cloneWithIP(const QString& ip) const
{
    DeviceNetworkAddress result(*this);
    result.m_ip = ip;
    return result;
}

// Changes only the uc; the type stays as it was, so on a fixed-IP address the new uc is stored but
// the address is still fixed IP.
DeviceNetworkAddress DeviceNetworkAddress::cloneWithUC(const int& uc) const
{
    DeviceNetworkAddress result(*this);
    result.m_uc = uc;
    return result;
}

DeviceNetworkAddress DeviceNetworkAddress::cloneWithPass(const QString& password) const
{
    DeviceNetworkAddress result(*this);
    result.m_password = password;
    return result;
}

} // namespace Devices
} // namespace Velmar
