// SPDX-License-Identifier: BSD-3-Clause
#include "DeviceDirectory.h"

#include "StateQuery.h"

#include <QStringList>

namespace Velmar {
namespace Commissioning {

namespace {

QString key(int who, const QString& where)
{
    return QString::number(who) + QLatin1Char(':') + where;
}

} // namespace

DeviceDirectory::DeviceDirectory(const Devices::Configuration& configuration)
{
    for (const Devices::BaseDeviceProperties* device : configuration.devices()) {
        const QString where = StateQuery::where(*device);
        if (where.isEmpty())
            continue;
        m_devices[key(StateQuery::entry(device->deviceType()).who, where)].append(
            {StateQuery::kindOf(*device), where,
             QStringLiteral("%1, %2").arg(device->description()).arg(device->id())});
    }
}

QString DeviceDirectory::label(const KelvoDriver::Message& frame) const
{
    int who = int(frame.systemType);
    // Lighting diagnostics speak of the lights.
    if (who == 1001)
        who = 1;
    const auto found = m_devices.constFind(key(who, frame.where));
    if (found == m_devices.constEnd())
        return QString();
    // Devices that share a WHERE (a zone and a probe, a light and its sensor) are told
    // apart by the frames their kinds report; a frame none of them reports names them all.
    QStringList all;
    QStringList reporting;
    for (const Named& named : *found) {
        all << named.label;
        if (StateQuery::isState(StateQuery::Kind(named.kind), named.where, frame))
            reporting << named.label;
    }
    return (reporting.isEmpty() ? all : reporting).join(QStringLiteral("; "));
}

} // namespace Commissioning
} // namespace Velmar
