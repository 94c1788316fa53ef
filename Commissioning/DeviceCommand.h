// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "CommissioningGlobal.h"

#include <Devices/BaseDeviceProperties.h>
#include <KelvoDriver/Message.h>

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace Velmar {
namespace Commissioning {

/**
 * The operations a project device offers, as plain key/value commands:
 * {"on":false}, {"level":40}, {"position":"stop"}, {"setpoint":21.5},
 * {"mode":"heating"}, {"volume":12}, {"source":2}, {"scenario":3}. The frames
 * are built by the typed message builders. A command that is malformed, out of
 * range or not one the device's kind has is refused with a message and gives no
 * frame, so nothing half-checked ever reaches the bus.
 */
class COMMISSIONING_EXPORT DeviceCommand
{
    Q_DECLARE_TR_FUNCTIONS(DeviceCommand)

public:
    /** The command keys @p device accepts, in a stable order; empty when it has none. */
    static QStringList keys(const Devices::BaseDeviceProperties& device);
    /**
     * The frames that carry out @p command on @p device, in sending order. Empty,
     * with @p error saying why, when the command is refused.
     */
    static QList<KelvoDriver::Message> frames(const Devices::BaseDeviceProperties& device,
                                              const QVariantMap& command, QString* error);
};

} // namespace Commissioning
} // namespace Velmar
