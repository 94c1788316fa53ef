// SPDX-License-Identifier: BSD-3-Clause
#include "GatewayDevices.h"

#include <Devices/ConfigPage.h>
#include <Devices/WebServerDeviceProperties.h>

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace Velmar {
namespace Commissioning {

using Devices::BaseDeviceProperties;
using Devices::ConfigPage;
using Devices::Configuration;
using Devices::WebServerDeviceProperties;

// Any negative requestedId means "take the only gateway", not just -1. Each failure path writes
// *error without checking it first, so callers must pass a non-null error.
const WebServerDeviceProperties* GatewayDevices::select(const Configuration& configuration,
                                                        int requestedId, QString* error)
{
    const QList<BaseDeviceProperties*> servers = configuration.webServers();
    if (requestedId >= 0) {
        for (const BaseDeviceProperties* server : servers) {
            // The cast relies on every entry of webServers() being a WebServerDeviceProperties.
            if (server->id() == requestedId)
                return static_cast<const WebServerDeviceProperties*>(server);
        }
        *error = tr("the project has no gateway %1 (gateways: %2)")
                     .arg(requestedId)
                     .arg(gatewayIds(configuration));
        return nullptr;
    }
    if (servers.isEmpty()) {
        *error = tr("the project has no gateway");
        return nullptr;
    }
    if (servers.size() > 1) {
        *error = tr("the project has several gateways; choose one with --gateway (gateways: %1)")
                     .arg(gatewayIds(configuration));
        return nullptr;
    }
    return static_cast<const WebServerDeviceProperties*>(servers.first());
}

QString GatewayDevices::gatewayIds(const Configuration& configuration)
{
    QStringList ids;
    for (const BaseDeviceProperties* server : configuration.webServers())
        ids << QString::number(server->id());
    return ids.join(QLatin1String(", "));
}

QList<const BaseDeviceProperties*> GatewayDevices::inPageOrder(const Configuration& configuration,
                                                               int gatewayId)
{
    QList<BaseDeviceProperties*> linked;
    configuration.getServerDevices(linked, gatewayId);
    // Ranks each page type by the first page of that type: pages of types 5, 2, 5, 7 give 5→0,
    // 2→1, 7→2, and next ends at 3.
    QHash<int, int> rank;
    int next = 0;
    for (const ConfigPage& page : configuration.pages()) {
        if (!rank.contains(page.pageType()))
            rank.insert(page.pageType(), next++);
    }
    QList<const BaseDeviceProperties*> ordered;
    ordered.reserve(linked.size());
    // Copied into a list of const pointers because the sort and the return type take those.
    for (const BaseDeviceProperties* device : qAsConst(linked))
        ordered << device;
    // Stable: project order within a page is kept.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&rank, next](const BaseDeviceProperties* a, const BaseDeviceProperties* b) {
                         // A device whose page type appears on no page gets rank next, one past
                         // every real rank, so it sorts after all paged devices.
                         return rank.value(ConfigPage::pageTypeFor(*a), next)
                                < rank.value(ConfigPage::pageTypeFor(*b), next);
                     });
    return ordered;
}

} // namespace Commissioning
} // namespace Velmar
