// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDevice.h"
#include "DevicesGlobal.h"
#include "WebServerDeviceProperties.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace Velmar {
namespace Devices {

/**
 * A gateway and what it reported about itself. Its clock and uptime keep running from the
 * last report: each value is stored with the moment it was set and read advanced by the time
 * passed since. The overloads taking @p now read or set the clock at a given moment.
 */
class DEVICES_EXPORT WebServerDevice : public BaseDevice
{
public:
    WebServerDevice(const WebServerDeviceProperties& properties, int context);

    const BaseDeviceProperties* baseProperties() const override { return &m_properties; }
    const WebServerDeviceProperties& properties() const { return m_properties; }

    /** The reported date advanced by the whole days since; invalid until reported. */
    QDate date() const;
    QDate date(const QDateTime& now) const;
    void setDate(const QDate& date);
    void setDate(const QDate& date, const QDateTime& now);
    /** The reported time advanced by the seconds since; invalid until reported. */
    QTime time() const;
    QTime time(const QDateTime& now) const;
    void setTime(const QTime& time);
    void setTime(const QTime& time, const QDateTime& now);
    /** date() and time() in local time. */
    QDateTime dateTime() const;
    /** The reported uptime plus the seconds since; -1 until reported. */
    int uptimeSecs() const;
    int uptimeSecs(const QDateTime& now) const;
    void setUptimeSecs(int seconds);
    void setUptimeSecs(int seconds, const QDateTime& now);

    int timeZone() const { return m_timeZone; }
    void setTimeZone(int timeZone) { m_timeZone = timeZone; }
    QString ip() const { return m_ip; }
    void setIP(const QString& ip) { m_ip = ip; }
    QString netMask() const { return m_netMask; }
    void setNetMask(const QString& netMask) { m_netMask = netMask; }
    QString macAddress() const { return m_macAddress; }
    void setMacAddress(const QString& macAddress) { m_macAddress = macAddress; }
    /** The gateway's own model name as it reported it. */
    QString deviceTypeText() const { return m_deviceType; }
    void setDeviceType(const QString& deviceType) { m_deviceType = deviceType; }
    QString firmwareVersion() const { return m_firmwareVersion; }
    void setFirmwareVersion(const QString& version) { m_firmwareVersion = version; }

private:
    WebServerDeviceProperties m_properties;
    QDate m_date;
    QDateTime m_dateSetAt;
    QTime m_time;
    QDateTime m_timeSetAt;
    int m_timeZone = 0;
    QString m_ip;
    QString m_netMask;
    QString m_macAddress;
    QString m_deviceType;
    QString m_firmwareVersion;
    int m_uptimeSecs = -1;
    QDateTime m_uptimeSetAt;
};

} // namespace Devices
} // namespace Velmar
