// SPDX-License-Identifier: BSD-3-Clause
#include "DeviceState.h"

#include "LiveState.h"

#include <Devices/ActuatorDevice.h>
#include <Devices/ActuatorDeviceProperties.h>
#include <Devices/AmplifierDevice.h>
#include <Devices/AmplifierDeviceProperties.h>
#include <Devices/EnergyDevice.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/LightSensorDevice.h>
#include <Devices/LoadDevice.h>
#include <Devices/LoadDeviceProperties.h>
#include <Devices/PresenceSensorDevice.h>
#include <Devices/ScenarioDevice.h>
#include <Devices/ScenarioDeviceProperties.h>
#include <Devices/SensorDeviceProperties.h>
#include <Devices/ShutterDevice.h>
#include <Devices/ShutterDeviceProperties.h>
#include <Devices/SoundSourceDevice.h>
#include <Devices/SoundSourceDeviceProperties.h>
#include <Devices/ThermoregulationDevice.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <KelvoDriver/UserMessages/AutomationMessage.h>
#include <KelvoDriver/UserMessages/LightSensorMessage.h>
#include <KelvoDriver/UserMessages/LightsMessage.h>
#include <KelvoDriver/UserMessages/LoadManagementMessage.h>
#include <KelvoDriver/UserMessages/LoadManagementPartialMessage.h>
#include <KelvoDriver/UserMessages/PresenceSensorMessage.h>
#include <KelvoDriver/UserMessages/SoundMessage.h>
#include <KelvoDriver/UserMessages/TemperatureMessage.h>

namespace Velmar {
namespace Commissioning {

using namespace Devices;
using KelvoDriver::KelvoEnums;
using KelvoDriver::Message;
using namespace KelvoDriver::UserMessages;

namespace {

// The model's devices keep an int they never read; the commissioning layer has no use for it.
const int CONTEXT = 0;

} // namespace

// Picks the model device class from objectType() and downcasts with static_cast, so the properties
// object must really be of the class its object type names. Any object type not listed yields
// null, and apply() then refuses every frame for it.
std::unique_ptr<BaseDevice> DeviceState::create(const BaseDeviceProperties& p)
{
    switch (p.objectType()) {
    case BaseDeviceProperties::ObjectTypeActuator:
        return std::make_unique<ActuatorDevice>(static_cast<const ActuatorDeviceProperties&>(p),
                                                CONTEXT);
    case BaseDeviceProperties::ObjectTypeScenario:
        return std::make_unique<ScenarioDevice>(static_cast<const ScenarioDeviceProperties&>(p),
                                                CONTEXT);
    case BaseDeviceProperties::ObjectTypeSensor: {
        const auto& sensor = static_cast<const SensorDeviceProperties&>(p);
        // Only TypeLightSensor becomes a LightSensorDevice. Movement and light-movement sensors
        // both become a PresenceSensorDevice, so in apply() their lux frames fall through to the
        // presence reading.
        if (p.deviceType() == BaseDeviceProperties::TypeLightSensor)
            return std::make_unique<LightSensorDevice>(sensor, CONTEXT);
        return std::make_unique<PresenceSensorDevice>(sensor, CONTEXT);
    }
    case BaseDeviceProperties::ObjectTypeShutter:
        return std::make_unique<ShutterDevice>(static_cast<const ShutterDeviceProperties&>(p),
                                               CONTEXT);
    case BaseDeviceProperties::ObjectTypeThermoregulation:
        return std::make_unique<ThermoregulationDevice>(
            static_cast<const ThermoregulationDeviceProperties&>(p), CONTEXT);
    case BaseDeviceProperties::ObjectTypeSoundSource:
        return std::make_unique<SoundSourceDevice>(
            static_cast<const SoundSourceDeviceProperties&>(p), CONTEXT);
    case BaseDeviceProperties::ObjectTypeAmplifier:
        return std::make_unique<AmplifierDevice>(static_cast<const AmplifierDeviceProperties&>(p),
                                                 CONTEXT);
    case BaseDeviceProperties::ObjectTypeEnergy:
        return std::make_unique<EnergyDevice>(static_cast<const EnergyDeviceProperties&>(p),
                                              CONTEXT);
    case BaseDeviceProperties::ObjectTypeLoad:
        return std::make_unique<LoadDevice>(static_cast<const LoadDeviceProperties&>(p), CONTEXT);
    default:
        return nullptr;
    }
}

// Decodes the frame with the message class of the kind, finds the matching model class with
// dynamic_cast and copies over each value the frame carries. The result is true when the frame was
// taken, and *reported gets the LiveState keys that changed. Every false return comes before a key
// is set, so a refused frame always leaves 0. A taken frame may also leave 0, for instance a
// presence granularity or a zone frame with no fields.
bool DeviceState::apply(StateQuery::Kind kind, BaseDevice* device, const Message& frame,
                        int* reported)
{
    // With no reported pointer, keys binds to a local, so the code below can set bits without
    // checking for null.
    int dummy = 0;
    int& keys = reported ? *reported : dummy;
    keys = 0;
    if (!device)
        return false;
    switch (kind) {
    case StateQuery::KindLight:
    case StateQuery::KindDimmer10:
    case StateQuery::KindDimmer100: {
        const LightsMessage reading(frame);
        auto* actuator = dynamic_cast<ActuatorDevice*>(device);
        if (!reading.valid || !actuator)
            return false;
        // A diagnostic or a missing load says nothing of whether the light is on.
        if (reading.diagnostic || reading.errorType() == LightsMessage::ErrorTypeNoLoad)
            return false;
        // A level of -1 or -2 also marks the light on even when reading.on is false. Only 0 to 100
        // is stored as a level, so those values report KeyOn alone.
        actuator->setIsOn(reading.on || reading.level == -1 || reading.level == -2);
        keys |= LiveState::KeyOn;
        if (reading.level >= 0 && reading.level <= 100) {
            actuator->setLevel(reading.level);
            keys |= LiveState::KeyLevel;
        }
        return true;
    }
    case StateQuery::KindShutter: {
        const AutomationMessage reading(frame);
        auto* shutter = dynamic_cast<ShutterDevice*>(device);
        if (!reading.valid || !shutter)
            return false;
        // An Up command sets opening and clears closing, and Down does the reverse. Any other
        // command, such as stop, clears both.
        shutter->setOpening(reading.command == KelvoEnums::CommandAutomationUp);
        shutter->setClosing(reading.command == KelvoEnums::CommandAutomationDown);
        keys |= LiveState::KeyPosition;
        return true;
    }
    case StateQuery::KindZone:
    case StateQuery::KindAirConditioner:
    case StateQuery::KindNotControlledProbe:
    case StateQuery::KindExternalProbe: {
        const TemperatureMessage reading(frame);
        auto* zone = dynamic_cast<ThermoregulationDevice*>(device);
        if (!reading.valid || !zone)
            return false;
        // A thermoregulation frame may carry any subset of fields, so each field is applied on its
        // own, and only when present and finite.
        if (reading.temperature.hasValue && qIsFinite(reading.temperature.value)) {
            zone->setTemperature(reading.temperature.value);
            keys |= LiveState::KeyTemperature;
        }
        if (reading.setpoint.hasValue && qIsFinite(reading.setpoint.value)) {
            zone->setSetpointTemperature(reading.setpoint.value);
            keys |= LiveState::KeySetpoint;
        }
        // A mode counts only when LiveState has a name for it, so unknown codes are dropped. The
        // mode is stored for every thermoregulation kind, but KeyMode is reported only for a zone.
        if (reading.mode.hasValue && !LiveState::zoneModeName(reading.mode.value).isEmpty()) {
            zone->setZoneStatus(ThermoregulationDevice::Enums::ThermoregulationZoneStatus(
                reading.mode.value));
            if (kind == StateQuery::KindZone)
                keys |= LiveState::KeyMode;
        }
        // Fancoil, speed and swing update the device but add no key, so a frame with only these
        // reports 0 while still returning true.
        if (reading.fancoilSetup.hasValue)
            zone->setFancoil(
                ThermoregulationDevice::Enums::FancoilSetup(reading.fancoilSetup.value));
        if (reading.airConditionerMode.hasValue
            && !LiveState::airConditionerModeName(reading.airConditionerMode.value).isEmpty()) {
            // As with the zone mode, the air conditioner mode is stored for any kind but reports
            // KeyMode only for an air conditioner.
            zone->setAirConditionerMode(ThermoregulationDevice::Enums::AirConditionerMode(
                reading.airConditionerMode.value));
            if (kind == StateQuery::KindAirConditioner)
                keys |= LiveState::KeyMode;
        }
        if (reading.airConditionerSpeed.hasValue)
            zone->setAirConditionerSpeed(ThermoregulationDevice::Enums::AirConditionerSpeed(
                reading.airConditionerSpeed.value));
        if (reading.airConditionerSwing.hasValue)
            zone->setAirConditionerSwing(ThermoregulationDevice::Enums::AirConditionerSwing(
                reading.airConditionerSwing.value));
        // The lock state is stored for every kind, but KeyLocked is reported only for a zone.
        if (reading.locked.hasValue) {
            zone->setIsLocked(reading.locked.value);
            if (kind == StateQuery::KindZone)
                keys |= LiveState::KeyLocked;
        }
        return true;
    }
    case StateQuery::KindEnergyMeter: {
        const LoadManagementPartialMessage reading(frame);
        auto* meter = dynamic_cast<EnergyDevice*>(device);
        // Only an instant-value partial frame with at least one value is taken. The first value is
        // the one stored.
        if (!reading.valid || !meter || reading.kind != LoadManagementMessage::KindInstantValue
            || reading.values.isEmpty())
            return false;
        meter->setInstantEnergyData(reading.values.first());
        keys |= LiveState::KeyPower;
        return true;
    }
    case StateQuery::KindLoad: {
        const LoadManagementPartialMessage reading(frame);
        auto* load = dynamic_cast<LoadDevice*>(device);
        if (!reading.valid || !load || reading.kind != LoadManagementMessage::KindActuatorStatus)
            return false;
        // The load is enabled exactly when actuatorState is 1; any other value disables it.
        load->setEnable(reading.actuatorState == 1);
        keys |= LiveState::KeyOn;
        return true;
    }
    case StateQuery::KindLightSensor:
    case StateQuery::KindMovementSensor:
    case StateQuery::KindLightMovementSensor: {
        // The lux reading is tried first. A lux frame whose value did not parse is refused
        // outright, without trying the presence reading. A valid lux frame for a device that is
        // not a LightSensorDevice falls through to the presence parse below.
        const LightSensorMessage lux(frame);
        if (lux.valid && lux.kind == LightSensorMessage::KindLightingLux) {
            // A value that did not read as a number is no reading.
            if (!lux.isLuxValueValid())
                return false;
            if (auto* sensor = dynamic_cast<LightSensorDevice*>(device)) {
                sensor->setIntensity(lux.lux);
                keys |= LiveState::KeyLux;
                return true;
            }
        }
        const PresenceSensorMessage presence(frame);
        auto* sensor = dynamic_cast<PresenceSensorDevice*>(device);
        if (!presence.valid || !sensor)
            return false;
        // When presence is not reported, only the granularity is stored and no key is set.
        if (presence.presence != PresenceSensorMessage::PresenceNotReported) {
            sensor->setPresenceDetected(presence.presence
                                        == PresenceSensorMessage::PresenceDetected);
            keys |= LiveState::KeyPresence;
        } else {
            sensor->setGranularity(presence.granularity);
        }
        return true;
    }
    case StateQuery::KindAmplifier: {
        const SoundMessage reading(frame);
        auto* amplifier = dynamic_cast<AmplifierDevice*>(device);
        if (!reading.valid || !amplifier)
            return false;
        // StateNone leaves the on state untouched, and a volume outside 0 to MAX_VOLUME leaves the
        // volume untouched.
        if (reading.state != SoundMessage::StateNone) {
            amplifier->setIsOn(reading.state == SoundMessage::StateOn);
            keys |= LiveState::KeyOn;
        }
        if (reading.volume >= 0 && reading.volume <= AmplifierDevice::MAX_VOLUME) {
            amplifier->setVolume(reading.volume);
            keys |= LiveState::KeyVolume;
        }
        return true;
    }
    case StateQuery::KindSoundSource: {
        const SoundMessage reading(frame);
        auto* source = dynamic_cast<SoundSourceDevice*>(device);
        if (!reading.valid || !source)
            return false;
        // A negative track or station value means none was carried, so the frame is taken with no
        // key.
        if (reading.trackStation >= 0) {
            source->setStation(reading.trackStation);
            keys |= LiveState::KeyStation;
        }
        return true;
    }
    // Skipped kinds, and any kind not handled above, reach the final false.
    case StateQuery::KindSkipped:
        break;
    }
    return false;
}

} // namespace Commissioning
} // namespace Velmar
