// SPDX-License-Identifier: BSD-3-Clause
#include "StateQuery.h"

#include <Devices/DeviceAddress.h>
#include <KelvoDriver/UserMessages/AbstractUserMessage.h>
#include <KelvoDriver/UserMessages/AutomationMessage.h>
#include <KelvoDriver/UserMessages/LightSensorMessage.h>
#include <KelvoDriver/UserMessages/LightsMessage.h>
#include <KelvoDriver/UserMessages/LoadManagementMessage.h>
#include <KelvoDriver/UserMessages/LoadManagementPartialMessage.h>
#include <KelvoDriver/UserMessages/PresenceSensorMessage.h>
#include <KelvoDriver/UserMessages/SoundMessage.h>
#include <KelvoDriver/UserMessages/TemperatureMessage.h>
#include <Utilities/Devices/DeviceEnums.h>

namespace Velmar {
namespace Commissioning {

using Devices::BaseDeviceProperties;
using Devices::DeviceAddress;
using KelvoDriver::Address;
using KelvoDriver::KelvoEnums;
using KelvoDriver::Message;
using namespace KelvoDriver::UserMessages;
using EnergyType = Utilities::Devices::DeviceEnums::EnergyType;

namespace {

using T = BaseDeviceProperties;
using K = StateQuery;

// Every type code of a project. Lights and shutters stored with a group, area or
// general address (2004-2006, 3014, 3015) have no single state; neither do
// scenarios, the AC basic (commands only) and the gateway itself.
const StateQuery::Entry TABLE[] = {
    {T::TypeNone, K::KindSkipped, Address::DeviceTypeNone, -1},
    {T::TypeScenario, K::KindSkipped, Address::DeviceTypeScenario, 0},
    {T::TypeScenarioPlus, K::KindSkipped, Address::DeviceTypeScenarioPlus, 25},
    {T::TypeDimmer100, K::KindDimmer100, Address::DeviceTypeLight, 1},
    {T::TypeDimmer10, K::KindDimmer10, Address::DeviceTypeLight, 1},
    {T::TypeOnOff, K::KindLight, Address::DeviceTypeLight, 1},
    {T::TypeOnOffMulti, K::KindSkipped, Address::DeviceTypeLight, 1},
    {T::TypeDimmer100Multi, K::KindSkipped, Address::DeviceTypeLight, 1},
    {T::TypeDimmer10Multi, K::KindSkipped, Address::DeviceTypeLight, 1},
    {T::TypeUpDown, K::KindShutter, Address::DeviceTypeAutomation, 2},
    {T::TypeOpenClose, K::KindShutter, Address::DeviceTypeAutomation, 2},
    {T::TypeUpDownMulti, K::KindSkipped, Address::DeviceTypeAutomation, 2},
    {T::TypeOpenCloseMulti, K::KindSkipped, Address::DeviceTypeAutomation, 2},
    {T::TypeAirConditioningBasic, K::KindSkipped, Address::DeviceTypeNone, 4},
    {T::TypeAirConditioningAdvanced, K::KindAirConditioner, Address::DeviceTypeTemperatureZone, 4},
    {T::TypeElectricity, K::KindEnergyMeter, Address::DeviceTypeEnergyMeter, 18},
    {T::TypeWater, K::KindEnergyMeter, Address::DeviceTypeEnergyMeter, 18},
    {T::TypeGas, K::KindEnergyMeter, Address::DeviceTypeEnergyMeter, 18},
    {T::TypeDomesticHotWater, K::KindEnergyMeter, Address::DeviceTypeEnergyMeter, 18},
    {T::TypeHeatingCooling, K::KindEnergyMeter, Address::DeviceTypeEnergyMeter, 18},
    {T::TypeExternalProbe, K::KindExternalProbe, Address::DeviceTypeTemperatureZone, 4},
    {T::TypeNotControlledProbe, K::KindNotControlledProbe,
     Address::DeviceTypeTemperatureInterfaceZone, 4},
    {T::TypeZone99, K::KindZone, Address::DeviceTypeTemperatureZone, 4},
    {T::TypeZone4, K::KindZone, Address::DeviceTypeTemperatureZone, 4},
    {T::TypeScheduledScenario, K::KindSkipped, Address::DeviceTypeNone, -1},
    {T::TypeLoadBasic, K::KindLoad, Address::DeviceTypeLoadActuator, 18},
    {T::TypeLoadAdvanced, K::KindLoad, Address::DeviceTypeLoadActuator, 18},
    {T::TypeLightSensor, K::KindLightSensor, Address::DeviceTypeLightSensor, 1},
    {T::TypeMovementSensor, K::KindMovementSensor, Address::DeviceTypePresenceSensor, 1},
    {T::TypeLightMovementSensor, K::KindLightMovementSensor, Address::DeviceTypeLightSensor, 1},
    {T::TypeWebServer, K::KindSkipped, Address::DeviceTypeInterfaceDevice, 13},
    {T::TypeRadio, K::KindSoundSource, Address::DeviceTypeSoundSource, 22},
    {T::TypeAux, K::KindSoundSource, Address::DeviceTypeSoundSource, 22},
    {T::TypeAmplifier, K::KindAmplifier, Address::DeviceTypeSoundAmplifier, 22},
    {T::TypeMultimedia, K::KindSoundSource, Address::DeviceTypeSoundSource, 22},
};

// A device whose area is one of these three DeviceAddress markers gets KindSkipped from kindOf()
// whatever its type, so it is never asked.
bool isSpecialArea(int area)
{
    return area == DeviceAddress::ADDRESS_GR || area == DeviceAddress::ADDRESS_GEN
           || area == DeviceAddress::ADDRESS_AMB;
}

// The builder's frame is taken by value and given PriorityLow, the same priority ProjectProbe
// gives the requests it sends.
Message withPriority(Message message)
{
    message.priority = Message::PriorityLow;
    return message;
}

} // namespace

// Codes come in table order, skipped types included; a type code not in the table is not listed.
QList<int> StateQuery::typeCodes()
{
    QList<int> codes;
    for (const Entry& row : TABLE)
        codes << row.typeCode;
    return codes;
}

// A linear search over the table that returns the first matching row; for an unknown code it
// returns an Entry holding that code and Entry's defaults for every other field.
StateQuery::Entry StateQuery::entry(int typeCode)
{
    for (const Entry& row : TABLE) {
        if (row.typeCode == typeCode)
            return row;
    }
    Entry unknown;
    unknown.typeCode = typeCode;
    return unknown;
}

// The checks run in order: the table's kind, then the special areas, then the parts of the address
// each kind needs. A TypeZone4 device with area 3 and point -1 gets KindSkipped from the zone
// branch; with point 2 it gets KindZone.
StateQuery::Kind StateQuery::kindOf(const BaseDeviceProperties& device)
{
    const Entry row = entry(device.deviceType());
    // A row the table skips ends here, before the address is looked at, so such types are never
    // asked whatever their address.
    if (row.kind == KindSkipped)
        return KindSkipped;
    const DeviceAddress& address = device.address();
    if (isSpecialArea(address.areaId()))
        return KindSkipped;
    switch (row.kind) {
    case KindEnergyMeter:
    case KindLoad:
    case KindExternalProbe:
    case KindSoundSource:
        // Addressed by the area alone.
        return address.areaId() < 0 ? KindSkipped : row.kind;
    case KindNotControlledProbe:
        // A not-controlled probe also needs an interface of at least 1; interface 0 skips it.
        return address.areaId() < 0 || address.pointId() < 0 || address.interface() < 1
                   ? KindSkipped
                   : row.kind;
    case KindZone:
    case KindAirConditioner:
    case KindAmplifier:
        // Zones, air conditioners and amplifiers need both area and point, but no interface.
        return address.areaId() < 0 || address.pointId() < 0 ? KindSkipped : row.kind;
    default:
        // A lighting-style point address of 0, 0 would read as "area 0" on the bus.
        return address.isDefaultOrEmpty() ? KindSkipped : row.kind;
    }
}

// Builds a point address from the table's device type and the project's area and point, adjusts it
// per kind, then writes it as WHERE text; empty for a skipped device or for text that
// isUsableWhere() rejects.
QString StateQuery::where(const BaseDeviceProperties& device)
{
    // The kind is worked out again from the device, so where() always agrees with kindOf().
    const Kind kind = kindOf(device);
    if (kind == KindSkipped)
        return QString();
    const Entry row = entry(device.deviceType());
    const DeviceAddress& a = device.address();
    Address address(KelvoEnums::AddressTypePoint, row.addressDeviceType, a.areaId(), a.pointId(), 0,
                    0);
    Address::Direction direction = Address::DirectionNone;
    switch (kind) {
    case KindLight:
    case KindDimmer10:
    case KindDimmer100:
    case KindShutter:
    case KindLightSensor:
    case KindMovementSensor:
    case KindLightMovementSensor:
        // Levels are written alike in projects and in frames; 0 (both buses) adds nothing.
        address.level = a.level() > 0 ? a.level() : 0;
        // The interface is copied as the project holds it.
        address.interface = a.interface();
        break;
    case KindNotControlledProbe:
        address.interface = a.interface();
        break;
    case KindExternalProbe:
        // A probe is known by its number alone, which the project keeps as the area.
        address.areaId = 0;
        address.pointId = a.areaId();
        break;
    case KindSoundSource:
        // Sound sources are the only kind written with the out direction; all others pass
        // DirectionNone.
        direction = Address::DirectionOut;
        break;
    default:
        break;
    }
    const QString text = AbstractUserMessage::createAddressString(address, direction);
    // An empty result makes requests() return nothing, which ProjectProbe::start() records as
    // Skipped.
    return AbstractUserMessage::isUsableWhere(text) ? text : QString();
}

QList<Message> StateQuery::requests(const BaseDeviceProperties& device)
{
    const QString at = where(device);
    // An empty WHERE covers both a skipped kind and an unusable address; either way no frame is
    // built.
    if (at.isEmpty())
        return {};
    return requests(kindOf(device), at, device.deviceType());
}

// Takes a kind and a WHERE already worked out, as by kindOf() and where(); typeCode is read only
// for energy meters.
QList<Message> StateQuery::requests(Kind kind, const QString& where, int typeCode)
{
    QList<Message> frames;
    switch (kind) {
    case KindSkipped:
        break;
    case KindLight:
    case KindDimmer10:
        // KindLight and KindDimmer10 share one status request; KindDimmer100 has its own builder.
        frames << LightsMessage::createLightStatusMessage(where);
        break;
    case KindDimmer100:
        frames << LightsMessage::createDimmer100StatusMessage(where);
        break;
    case KindShutter:
        frames << AutomationMessage::createShutterStatusMessage(where);
        break;
    case KindZone:
        frames << TemperatureMessage::createZoneStatusMessage(where);
        break;
    case KindAirConditioner:
        frames << TemperatureMessage::createAirConditionerStatusMessage(where);
        break;
    case KindNotControlledProbe:
        frames << TemperatureMessage::createNotControlledZoneStatusMessage(where);
        break;
    case KindExternalProbe:
        frames << TemperatureMessage::createExternalStatusMessage(where);
        break;
    case KindEnergyMeter:
        // The meter's type picks the reading: TypeDomesticHotWater maps to EnergyTypeWater and
        // gets the water request, while TypeElectricity, and any code energyType() maps to 0,
        // falls to the default energy request.
        switch (energyType(typeCode)) {
        case Utilities::Devices::DeviceEnums::EnergyTypeGas:
            frames << LoadManagementMessage::createInstantGasMessage(where);
            break;
        case Utilities::Devices::DeviceEnums::EnergyTypeHeat:
            frames << LoadManagementMessage::createInstantHeatMessage(where);
            break;
        case Utilities::Devices::DeviceEnums::EnergyTypeWater:
            frames << LoadManagementMessage::createInstantWaterMessage(where);
            break;
        default:
            frames << LoadManagementMessage::createInstantEnergyMessage(where);
            break;
        }
        break;
    case KindLoad:
        frames << LoadManagementMessage::createActuatorStatusMessage(where);
        break;
    case KindLightSensor:
        frames << LightSensorMessage::createStatusMessage(where, false);
        break;
    case KindMovementSensor:
        frames << PresenceSensorMessage::createGranularityMessage(where);
        break;
    case KindLightMovementSensor:
        // Two frames, so ProjectProbe waits for two acknowledges before it ends the device.
        frames << LightSensorMessage::createStatusMessage(where, false)
               << PresenceSensorMessage::createGranularityMessage(where);
        break;
    case KindAmplifier:
        frames << SoundMessage::createAmplifierStatusRequestMessage(where)
               << SoundMessage::createVolumeRequestMessage(where);
        break;
    case KindSoundSource:
        frames << SoundMessage::createTrackStationRequestMessage(where);
        break;
    }
    QList<Message> usable;
    // All or nothing: one frame with empty text empties the whole list, so an amplifier whose
    // volume request could not be built sends no status request either.
    for (const Message& frame : qAsConst(frames)) {
        // A builder refuses what it cannot write; such a device has nothing to ask.
        if (frame.text.isEmpty())
            return {};
        usable << withPriority(frame);
    }
    return usable;
}

bool StateQuery::isState(Kind kind, const QString& where, const Message& frame)
{
    // Matching is by exact WHERE text, so the frame's where must be written as where() wrote the
    // device's; an empty where never matches.
    if (where.isEmpty() || frame.where != where)
        return false;
    switch (kind) {
    case KindSkipped:
        return false;
    case KindLight:
    case KindDimmer10:
    case KindDimmer100:
        // Validity comes from parsing the frame with the kind's own message class; the message
        // type is not checked on its own.
        return LightsMessage(frame).valid;
    case KindShutter:
        return AutomationMessage(frame).valid;
    case KindZone:
    case KindAirConditioner:
    case KindNotControlledProbe:
        // A probe may share its number with a zone; its own frames are not the zone's.
        return frame.dimensionType != KelvoEnums::DimensionHeatingAdjustmentExternalProbe
               && TemperatureMessage(frame).valid;
    case KindExternalProbe:
        return frame.dimensionType == KelvoEnums::DimensionHeatingAdjustmentExternalProbe
               && TemperatureMessage(frame).valid;
    // Only instant readings count for a meter and only actuator status for a load, so other
    // load-management frames at the same WHERE are ignored.
    case KindEnergyMeter: {
        const LoadManagementPartialMessage reading(frame);
        return reading.valid && reading.kind == LoadManagementMessage::KindInstantValue;
    }
    case KindLoad: {
        const LoadManagementPartialMessage reading(frame);
        return reading.valid && reading.kind == LoadManagementMessage::KindActuatorStatus;
    }
    case KindLightSensor:
        return LightSensorMessage(frame).valid;
    case KindMovementSensor:
        return PresenceSensorMessage(frame).valid;
    case KindLightMovementSensor:
        // Either parser may accept the frame, matching the two requests sent for this kind.
        return LightSensorMessage(frame).valid || PresenceSensorMessage(frame).valid;
    case KindAmplifier:
    case KindSoundSource:
        return SoundMessage(frame).valid;
    }
    // Reached only for a value outside the enumeration, since every case returns.
    return false;
}

// Maps meter type codes to DeviceEnums energy types; domestic hot water shares the water type, and
// every other code gives 0.
int StateQuery::energyType(int typeCode)
{
    switch (typeCode) {
    case BaseDeviceProperties::TypeElectricity:
        return Utilities::Devices::DeviceEnums::EnergyTypeElectricity;
    case BaseDeviceProperties::TypeGas:
        return Utilities::Devices::DeviceEnums::EnergyTypeGas;
    case BaseDeviceProperties::TypeWater:
    case BaseDeviceProperties::TypeDomesticHotWater:
        return Utilities::Devices::DeviceEnums::EnergyTypeWater;
    case BaseDeviceProperties::TypeHeatingCooling:
        return Utilities::Devices::DeviceEnums::EnergyTypeHeat;
    default:
        return 0;
    }
}

QString StateQuery::kindName(Kind kind)
{
    // NAMES is indexed by the Kind value, so its order must follow the enumeration's and a new
    // Kind needs a name at the same position; kind must be one of the declared values.
    static const char* const NAMES[] = {"skipped",
                                        "light",
                                        "dimmer 10",
                                        "dimmer 100",
                                        "shutter",
                                        "zone",
                                        "air conditioner",
                                        "not-controlled probe",
                                        "external probe",
                                        "energy meter",
                                        "load",
                                        "light sensor",
                                        "movement sensor",
                                        "light and movement sensor",
                                        "amplifier",
                                        "sound source"};
    return QString::fromLatin1(NAMES[kind]);
}

} // namespace Commissioning
} // namespace Velmar
