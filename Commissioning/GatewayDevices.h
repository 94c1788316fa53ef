// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "CommissioningGlobal.h"

#include <Devices/Configuration.h>

#include <QCoreApplication>
#include <QList>
#include <QString>

namespace Velmar {
namespace Commissioning {

/**
 * Which gateway of a project a command works with, and the devices linked to
 * it in the order the project's pages list them.
 */
class COMMISSIONING_EXPORT GatewayDevices
{
    Q_DECLARE_TR_FUNCTIONS(GatewayDevices)

public:
    /**
     * The gateway @p requestedId, or the project's only gateway when it is -1.
     * Returns null with a message for an unknown id, a project without gateways,
     * or a project with several when none was chosen (the message lists the ids).
     */
    static const Devices::WebServerDeviceProperties*
    select(const Devices::Configuration& configuration, int requestedId, QString* error);
    /** The ids of the project's gateways, in project order, separated by ", ". */
    static QString gatewayIds(const Devices::Configuration& configuration);
    /**
     * The devices of @p gatewayId: page by page in the project's page order, and
     * in project order within a page; devices of no page come last.
     */
    static QList<const Devices::BaseDeviceProperties*>
    inPageOrder(const Devices::Configuration& configuration, int gatewayId);
};

} // namespace Commissioning
} // namespace Velmar
