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
 *
 * The commands by kind (lights, dimmers and shutters also at a group, area or
 * general address; amplifiers also of an area or all):
 * - light: "on" (true or false);
 * - dimmer: "on", "level" (whole number 0 to 100; 0 switches off); "on": true
 *   with a level above 0 is the level alone; a ten-step dimmer takes the nearest
 *   step of 20 to 100 % (the level it reports back);
 * - shutter: "position": "up", "down" or "stop";
 * - zone: "setpoint" (number, within the zone's limits, sent to a tenth of a
 *   degree; sets manual mode),
 *   "mode": "automatic", "off" or "protection" ("manual" only with a setpoint);
 * - air conditioner: "setpoint", "mode": "off" or one of the modes the project
 *   gives it ("heating", "cooling", "fan", "dry", "automatic"); both go in one frame;
 * - amplifier: "on", "volume" (whole number 0 to 31), "source" (whole number from
 *   1 to the sources the sound system has; switches the amplifier on, and is the
 *   source "on": true uses, 1 when not given);
 * - scenario: "scenario" (the device's own scenario number; for a scenario of
 *   the WHO 25 bus, its level).
 *
 * Values must have their JSON type: true/false for "on" (not "yes" or 1), a
 * whole number where one is asked for (40.0 is 40, 40.5 is refused), a finite
 * number for "setpoint". "on": false with any other key is a contradiction.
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
    /**
     * As above, for a device of a gateway whose sound system has @p maxSources
     * sources (Configuration::maxSoundSourcesCount()); the other overload allows
     * the most any sound system has.
     */
    static QList<KelvoDriver::Message> frames(const Devices::BaseDeviceProperties& device,
                                              const QVariantMap& command, QString* error,
                                              int maxSources);
    /** The WHERE commands for @p device go to; empty when it has none. */
    static QString where(const Devices::BaseDeviceProperties& device);
};

} // namespace Commissioning
} // namespace Velmar
