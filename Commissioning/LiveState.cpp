// SPDX-License-Identifier: BSD-3-Clause
#include "LiveState.h"

#include <Devices/ActuatorDevice.h>
#include <Devices/AmplifierDevice.h>
#include <Devices/EnergyDevice.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/LightSensorDevice.h>
#include <Devices/LoadDevice.h>
#include <Devices/PresenceSensorDevice.h>
#include <Devices/ShutterDevice.h>
#include <Devices/SoundSourceDevice.h>
#include <Devices/ThermoregulationDevice.h>

namespace Velmar {
namespace Commissioning {

using namespace Devices;
using Enums = Utilities::Devices::DeviceEnums;

namespace {

// A name's position in each table is the number the device model uses: zoneModeName(2) is "manual"
// and zoneMode("manual") is 2.
const char* const ZONE_MODES[] = {"off", "protection", "manual", "automatic"};
const char* const AIR_CONDITIONER_MODES[]
    = {"off", "heating", "cooling", "fan", "dry", "automatic"};
// Indexed by the meter's measurementUnit(), so unit 0 reads "W".
const char* const UNITS[] = {"W", "m3", "l", "dal", "hl", "ft3", "yd3", "gal_us", "gal_uk"};

// An index outside the table, such as -1 or N, gives an empty QString.
template <int N> QString nameAt(const char* const (&names)[N], int index)
{
    return index >= 0 && index < N ? QString::fromLatin1(names[index]) : QString();
}

// A case-sensitive linear search, the inverse of nameAt(): -1 when the word is in no slot.
template <int N> int indexOf(const char* const (&names)[N], const QString& name)
{
    for (int i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i]))
            return i;
    }
    return -1;
}

// Values are stored as plain doubles so that what a bridge publishes reads the same
// whatever float the frame parser used (21.5, not 21.499999).
double rounded(double value)
{
    // Two decimals: 21.499999 * 100 is 2149.9999, qRound64 makes it 2150, and dividing by 100
    // gives 21.5.
    return qRound64(value * 100.0) / 100.0;
}

} // namespace

QVariantMap LiveState::of(StateQuery::Kind kind, const BaseDevice& device,
                          const BaseDeviceProperties& properties)
{
    // KeysAll sets every Key flag, so every key the kind has is put.
    return of(kind, device, properties, KeysAll);
}

QVariantMap LiveState::of(StateQuery::Kind kind, const BaseDevice& device,
                          const BaseDeviceProperties& properties, int known)
{
    QVariantMap state;
    // Drops any key whose flag is not in known. "unit" shares KeyPower, so it shows only once a
    // power reading has arrived.
    auto put = [&](Key key, const char* name, const QVariant& value) {
        if (known & key)
            state.insert(QLatin1String(name), value);
    };
    switch (kind) {
    case StateQuery::KindLight:
    case StateQuery::KindDimmer10:
    case StateQuery::KindDimmer100:
        if (const auto* light = dynamic_cast<const ActuatorDevice*>(&device)) {
            put(KeyOn, "on", light->isOn());
            // A dimmer switched on says no level until it reports one: the 0 it
            // had while off is not it.
            const int level = light->isOn() ? light->level() : 0;
            // Only dimmers get "level", clamped to 0..100. Off gives 0, on at 60 gives 60, and on
            // at 0 leaves the key out.
            if (kind != StateQuery::KindLight && !(light->isOn() && level <= 0))
                put(KeyLevel, "level", qBound(0, level, 100));
        }
        break;
    case StateQuery::KindShutter:
        // When both opening() and closing() are true, "up" wins.
        if (const auto* shutter = dynamic_cast<const ShutterDevice*>(&device)) {
            put(KeyPosition, "position",
                QLatin1String(shutter->opening()   ? "up"
                              : shutter->closing() ? "down"
                                                   : "stop"));
        }
        break;
    case StateQuery::KindZone:
    case StateQuery::KindAirConditioner:
    case StateQuery::KindNotControlledProbe:
    case StateQuery::KindExternalProbe:
        // Each case tests the device's class with dynamic_cast: a device of another class leaves
        // the map empty. Probes reach only the temperature line.
        if (const auto* zone = dynamic_cast<const ThermoregulationDevice*>(&device)) {
            put(KeyTemperature, "temperature", rounded(zone->temperature()));
            if (kind == StateQuery::KindZone) {
                put(KeySetpoint, "setpoint", rounded(zone->setpointTemperature()));
                put(KeyMode, "mode", zoneModeName(zone->zoneStatus()));
                put(KeyLocked, "locked", zone->isLocked());
            } else if (kind == StateQuery::KindAirConditioner) {
                put(KeySetpoint, "setpoint", rounded(zone->setpointTemperature()));
                put(KeyMode, "mode", airConditionerModeName(zone->airConditionerMode()));
            }
        }
        break;
    case StateQuery::KindEnergyMeter:
        if (const auto* meter = dynamic_cast<const EnergyDevice*>(&device)) {
            // "power" is the raw instant reading. Unlike temperatures it is not rounded.
            put(KeyPower, "power", meter->instantEnergyData());
            put(KeyPower, "unit", unitName(properties));
        }
        break;
    case StateQuery::KindLoad:
        if (const auto* load = dynamic_cast<const LoadDevice*>(&device))
            put(KeyOn, "on", load->enable());
        break;
    case StateQuery::KindLightSensor:
    case StateQuery::KindMovementSensor:
    case StateQuery::KindLightMovementSensor:
        // The two casts are independent: a device whose class derives from both sensor types gets
        // "lux" and "presence".
        if (const auto* sensor = dynamic_cast<const LightSensorDevice*>(&device))
            put(KeyLux, "lux", sensor->intensity());
        if (const auto* sensor = dynamic_cast<const PresenceSensorDevice*>(&device))
            put(KeyPresence, "presence", sensor->presenceDetected());
        break;
    case StateQuery::KindAmplifier:
        if (const auto* amplifier = dynamic_cast<const AmplifierDevice*>(&device)) {
            put(KeyOn, "on", amplifier->isOn());
            // The volume is clamped to 0..AmplifierDevice::MAX_VOLUME whatever the device holds.
            put(KeyVolume, "volume", qBound(0, amplifier->volume(), AmplifierDevice::MAX_VOLUME));
        }
        break;
    case StateQuery::KindSoundSource:
        if (const auto* source = dynamic_cast<const SoundSourceDevice*>(&device))
            put(KeyStation, "station", source->station());
        break;
    // Skipped devices always get an empty map.
    case StateQuery::KindSkipped:
        break;
    }
    return state;
}

QString LiveState::zoneModeName(int mode)
{
    return nameAt(ZONE_MODES, mode);
}

int LiveState::zoneMode(const QString& name)
{
    return indexOf(ZONE_MODES, name);
}

QString LiveState::airConditionerModeName(int mode)
{
    return nameAt(AIR_CONDITIONER_MODES, mode);
}

int LiveState::airConditionerMode(const QString& name)
{
    return indexOf(AIR_CONDITIONER_MODES, name);
}

QString LiveState::unitName(const BaseDeviceProperties& properties)
{
    const auto* meter = dynamic_cast<const EnergyDeviceProperties*>(&properties);
    // Properties that are not a meter's, or a unit outside UNITS, give an empty string.
    return meter ? nameAt(UNITS, meter->measurementUnit()) : QString();
}

} // namespace Commissioning
} // namespace Velmar
