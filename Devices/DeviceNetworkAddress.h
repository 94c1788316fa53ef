// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "DevicesGlobal.h"

#include <QString>

namespace Velmar {
namespace Devices {

/**
 * Network address of a gateway (web server): a fixed IP address and port, or, for a gateway
 * that takes its address by DHCP, its univocal code (uc) with the fc number; plus the
 * gateway's password.
 */
class DEVICES_EXPORT DeviceNetworkAddress
{
public:
    enum IPAddressType : int { FixedIP = 0, DHCP = 1 };

    static const QString IP_DEFAULT_VALUE;
    static const QString PASS_DEFAULT_VALUE;
    static const int FC_DEFAULT_VALUE;
    static const int UC_DEFAULT_VALUE;
    static const int EMPTY_INT_VALUE;
    /** All defaults, with the default open port current when the library was loaded. */
    static const DeviceNetworkAddress s_empty;

    /** All defaults; the port is the current default open port of the gateway protocol. */
    DeviceNetworkAddress();
    DeviceNetworkAddress(const QString& ip, const QString& password, int port);
    DeviceNetworkAddress(int uc, int fc, const QString& password);
    /** Every field as given: what a project file stores. */
    DeviceNetworkAddress(IPAddressType type, const QString& ip, const QString& password, int port,
                         int fc, int uc);

    void copy(const DeviceNetworkAddress& other);

    int port() const { return m_port; }
    IPAddressType ipAddressType() const { return m_ipAddressType; }
    QString ip() const { return m_ip; }
    QString password() const { return m_password; }
    int fc() const { return m_fc; }
    int uc() const { return m_uc; }

    bool equals(const DeviceNetworkAddress& other) const;
    bool operator==(const DeviceNetworkAddress& other) const { return equals(other); }
    bool operator!=(const DeviceNetworkAddress& other) const { return !equals(other); }

    /** Equal to s_empty, so a port other than the default open port is not empty. */
    bool isEmpty() const;
    static DeviceNetworkAddress empty();

    DeviceNetworkAddress cloneWithType(const IPAddressType& type) const;
    DeviceNetworkAddress cloneWithIP(const QString& ip) const;
    DeviceNetworkAddress cloneWithUC(const int& uc) const;
    DeviceNetworkAddress cloneWithPass(const QString& password) const;

private:
    int m_port;
    IPAddressType m_ipAddressType;
    QString m_ip;
    QString m_password;
    int m_fc;
    int m_uc;
};

} // namespace Devices
} // namespace Velmar
