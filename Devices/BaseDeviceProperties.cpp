// SPDX-License-Identifier: BSD-3-Clause
#include "BaseDeviceProperties.h"

namespace Velmar {
namespace Devices {

BaseDeviceProperties::BaseDeviceProperties(int id, DeviceType type, const DeviceAddress& address,
                                           const QString& description)
    : m_id(id), m_cid(type), m_description(description), m_deviceType(type), m_address(address)
{
}

BaseDeviceProperties::~BaseDeviceProperties() = default;

int BaseDeviceProperties::objectType() const
{
    return ObjectTypeBase;
}

bool BaseDeviceProperties::hasValidAddress() const
{
    // Valid means only that the address is neither default nor empty, not that it passes an
    // address verifier.
    return !m_address.isDefaultOrEmpty();
}

AddressType BaseDeviceProperties::addressType() const
{
    return AddressTypeNone;
}

void BaseDeviceProperties::getAllowedTypes(QList<DeviceType>& types) const
{
    // Appends, so subclasses that override this must do the same; a plain base object allows only
    // TypeNone.
    types.append(TypeNone);
}

void BaseDeviceProperties::setDeviceType(DeviceType type)
{
    // The equality test comes first, so setting the current type sends no report even though it is
    // allowed.
    if (type == m_deviceType || !isAllowedType(type))
        return;
    m_deviceType = type;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void BaseDeviceProperties::setCid(int cid)
{
    if (cid == m_cid)
        return;
    m_cid = cid;
    // Only an effective change is reported to the observer.
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void BaseDeviceProperties::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void BaseDeviceProperties::setDescription(const QString& description)
{
    if (description == m_description)
        return;
    m_description = description;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void BaseDeviceProperties::setAddress(const DeviceAddress& address)
{
    // No equality test here: every call reports a change, even with the address already held.
    m_address = address;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

bool BaseDeviceProperties::setItemId(int id)
{
    // Only an object still holding -1 takes the id; the id set, whether by the constructor or
    // here, can never be replaced.
    if (m_id != -1)
        return false;
    m_id = id;
    return true;
}

bool BaseDeviceProperties::isAllowedType(DeviceType type) const
{
    // Builds a fresh list on each call, so the virtual getAllowedTypes of the subclass decides.
    QList<DeviceType> allowed;
    getAllowedTypes(allowed);
    return allowed.contains(type);
}

BaseDeviceProperties::DeviceGroup BaseDeviceProperties::deviceGroup(DeviceType type)
{
    // Maps each type to its bus system. TypeNone, and any number that matches no enumerator, ends
    // after the switch as GroupNone.
    switch (type) {
    case TypeDimmer100:
    case TypeDimmer10:
    case TypeOnOff:
    case TypeOnOffMulti:
    case TypeDimmer100Multi:
    case TypeDimmer10Multi:
        return GroupLighting;
    case TypeUpDown:
    case TypeOpenClose:
    case TypeUpDownMulti:
    case TypeOpenCloseMulti:
        return GroupAutomation;
    case TypeScenario:
    case TypeScenarioPlus:
    case TypeScheduledScenario:
        return GroupScenarios;
    case TypeAirConditioningBasic:
    case TypeAirConditioningAdvanced:
    case TypeExternalProbe:
    case TypeNotControlledProbe:
    case TypeZone99:
    case TypeZone4:
        return GroupThermoregulation;
    case TypeLightSensor:
    case TypeMovementSensor:
    case TypeLightMovementSensor:
        return GroupSensors;
    case TypeWebServer:
        return GroupWebServers;
    case TypeRadio:
    case TypeAux:
    case TypeMultimedia:
        return GroupSoundSources;
    case TypeAmplifier:
        return GroupAmplifiers;
    case TypeElectricity:
    case TypeWater:
    case TypeGas:
    case TypeDomesticHotWater:
    case TypeHeatingCooling:
        return GroupEnergyData;
    case TypeLoadBasic:
    case TypeLoadAdvanced:
        return GroupLoadManagement;
    case TypeNone:
        break;
    }
    return GroupNone;
}

void BaseDeviceProperties::applyTypeFallback(DeviceType fallback)
{
    // Called from a subclass constructor, getAllowedTypes already dispatches to that subclass.
    // setDeviceType in turn ignores a fallback that is not allowed either, and no observer has
    // been set yet, so nothing is reported.
    if (!isAllowedType(m_deviceType))
        setDeviceType(fallback);
}

} // namespace Devices
} // namespace Velmar
