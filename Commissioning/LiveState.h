// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "CommissioningGlobal.h"
#include "StateQuery.h"

#include <Devices/BaseDevice.h>
#include <Devices/BaseDeviceProperties.h>

#include <QStringList>
#include <QVariantMap>

namespace Velmar {
namespace Commissioning {

/**
 * A device's live state as plain values, for whatever shows or publishes it:
 * {"on":true,"level":60}, {"position":"up"},
 * {"temperature":21.5,"setpoint":22.0,"mode":"automatic"}, {"power":1530,"unit":"W"}.
 * With the known keys (PlantSession::state()), a key whose reading has not
 * arrived is left out, so an empty map means that nothing is known yet. Keys and
 * values are the same words DeviceCommand takes.
 *
 * The keys by kind:
 * - light: "on" (bool); dimmers also "level" (int, 0 to 100 percent; 0 when
 *   off, left out while on at a level not reported yet);
 * - shutter: "position": "up" (going up), "down" (going down) or "stop";
 * - zone: "temperature", "setpoint" (double, °C), "mode": "off", "protection",
 *   "manual" or "automatic", "locked" (bool);
 * - air conditioner: "temperature", "setpoint", "mode": "off", "heating",
 *   "cooling", "fan", "dry" or "automatic";
 * - probes: "temperature";
 * - energy meter: "power" (double, the instant reading) and "unit": "W" for a
 *   meter counted in kW (its instant reading is in watts), else the project's
 *   unit of the meter ("m3", "l", "dal", "hl", "ft3", "yd3", "gal_us", "gal_uk");
 * - load: "on" (bool, the load is enabled);
 * - light sensor: "lux" (int); movement sensors: "presence" (bool);
 * - amplifier: "on" (bool), "volume" (int, 0 to 31);
 * - sound source: "station" (int, the station or track playing).
 */
class COMMISSIONING_EXPORT LiveState
{
public:
    /** One reading of a device, as DeviceState::apply() reports what a frame carried. */
    enum Key {
        KeyOn = 0x1,
        KeyLevel = 0x2,
        KeyPosition = 0x4,
        KeyTemperature = 0x8,
        KeySetpoint = 0x10,
        KeyMode = 0x20,
        KeyLocked = 0x40,
        KeyPower = 0x80,
        KeyLux = 0x100,
        KeyPresence = 0x200,
        KeyVolume = 0x400,
        KeyStation = 0x800,
        KeysAll = 0xfff
    };

    /**
     * The state of @p device, a device of @p kind built by DeviceState::create()
     * for @p properties (which give the unit of a meter, and the like): every key
     * the kind has, with the values the typed device holds.
     */
    static QVariantMap of(StateQuery::Kind kind, const Devices::BaseDevice& device,
                          const Devices::BaseDeviceProperties& properties);
    /**
     * As above, with only the keys among @p known (Key flags): those whose reading
     * has arrived, as DeviceState::apply() reported them.
     */
    static QVariantMap of(StateQuery::Kind kind, const Devices::BaseDevice& device,
                          const Devices::BaseDeviceProperties& properties, int known);

    /** "off", "protection", "manual", "automatic" by the zone's mode number; empty for others. */
    static QString zoneModeName(int mode);
    /** The zone mode of @p name; -1 for a word that is none. */
    static int zoneMode(const QString& name);
    /** "off", "heating", "cooling", "fan", "dry", "automatic"; empty for others. */
    static QString airConditionerModeName(int mode);
    /** The air-conditioner mode of @p name; -1 for a word that is none. */
    static int airConditionerMode(const QString& name);
    /** The unit word of a meter's instant reading. */
    static QString unitName(const Devices::BaseDeviceProperties& properties);
};

} // namespace Commissioning
} // namespace Velmar
