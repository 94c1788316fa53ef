// SPDX-License-Identifier: BSD-3-Clause
#include "WebServerDevice.h"

#include <limits>

namespace Velmar {
namespace Devices {

// Turns elapsed seconds into whole days for date(), and keeps the advance of time() under one day.
static const qint64 SECONDS_PER_DAY = 24 * 60 * 60;

// Seconds from @p since to @p now; a clock set back never makes time run backwards.
static qint64 elapsedSeconds(const QDateTime& since, const QDateTime& now)
{
    return qMax<qint64>(0, since.secsTo(now));
}

WebServerDevice::WebServerDevice(const WebServerDeviceProperties& properties, int context)
    : BaseDevice(context), m_properties(properties)
{
}

QDate WebServerDevice::date() const
{
    return date(QDateTime::currentDateTime());
}

QDate WebServerDevice::date(const QDateTime& now) const
{
    // Both the date and the moment it was set must be valid; otherwise an invalid QDate is
    // returned.
    if (!m_date.isValid() || !m_dateSetAt.isValid())
        return QDate();
    // The date advances per full 24 hours since the report, not at midnight. For example, a date D
    // set at 23:00 and read at 00:30 gives 5400 s, which is 0 days, so the result is still D.
    return m_date.addDays(elapsedSeconds(m_dateSetAt, now) / SECONDS_PER_DAY);
}

void WebServerDevice::setDate(const QDate& date)
{
    setDate(date, QDateTime::currentDateTime());
}

void WebServerDevice::setDate(const QDate& date, const QDateTime& now)
{
    m_date = date;
    // date(now) measures from this moment, so each setDate restarts the count.
    m_dateSetAt = now;
}

QTime WebServerDevice::time() const
{
    return time(QDateTime::currentDateTime());
}

QTime WebServerDevice::time(const QDateTime& now) const
{
    if (!m_time.isValid() || !m_timeSetAt.isValid())
        return QTime();
    // The modulo keeps the offset under 86400, which fits in an int, and addSecs wraps past
    // midnight. For example, 23:00:00 read two hours later gives 7200 s, so 01:00:00.
    return m_time.addSecs(int(elapsedSeconds(m_timeSetAt, now) % SECONDS_PER_DAY));
}

void WebServerDevice::setTime(const QTime& time)
{
    setTime(time, QDateTime::currentDateTime());
}

void WebServerDevice::setTime(const QTime& time, const QDateTime& now)
{
    m_time = time;
    m_timeSetAt = now;
}

QDateTime WebServerDevice::dateTime() const
{
    const QDateTime now = QDateTime::currentDateTime();
    // A single now is taken so that the date and the time are derived from the same moment.
    return QDateTime(date(now), time(now), Qt::LocalTime);
}

int WebServerDevice::uptimeSecs() const
{
    return uptimeSecs(QDateTime::currentDateTime());
}

int WebServerDevice::uptimeSecs(const QDateTime& now) const
{
    // A negative stored uptime means it was never reported.
    if (m_uptimeSecs < 0 || !m_uptimeSetAt.isValid())
        return -1;
    const qint64 uptime = m_uptimeSecs + elapsedSeconds(m_uptimeSetAt, now);
    // The sum is done in 64 bits and capped at INT_MAX instead of overflowing int.
    return int(qMin<qint64>(uptime, std::numeric_limits<int>::max()));
}

void WebServerDevice::setUptimeSecs(int seconds)
{
    setUptimeSecs(seconds, QDateTime::currentDateTime());
}

void WebServerDevice::setUptimeSecs(int seconds, const QDateTime& now)
{
    // Storing a negative value makes uptimeSecs() report -1 again.
    m_uptimeSecs = seconds;
    m_uptimeSetAt = now;
}

} // namespace Devices
} // namespace Velmar
