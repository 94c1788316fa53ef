// SPDX-License-Identifier: BSD-3-Clause
#include "ThermoregulationCommandProperties.h"

namespace Velmar {
namespace Devices {

// EMPTY_ID is -1. Because it is negative, ThermoregulationDevice::getName sends it to the base
// name and never treats it as a command id.
const int ThermoregulationCommandProperties::EMPTY_ID = -1;

ThermoregulationCommandProperties::ThermoregulationCommandProperties(const DeviceAddress& address,
                                                                     const QString& description,
                                                                     int id)
    : m_id(id), m_description(description), m_address(address)
{
}

ThermoregulationCommandProperties::~ThermoregulationCommandProperties() = default;

void ThermoregulationCommandProperties::setAddress(const DeviceAddress& address)
{
    // A value equal to the stored one returns before any write, so reportChanged fires only on a
    // real change. setDescription works the same way.
    if (address == m_address)
        return;
    m_address = address;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void ThermoregulationCommandProperties::setDescription(const QString& description)
{
    if (description == m_description)
        return;
    m_description = description;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void ThermoregulationCommandProperties::setId(int id)
{
    // Unlike the two setters above, this one has no equality check and sends no report, so an id
    // change alone never reaches listeners.
    m_id = id;
}

} // namespace Devices
} // namespace Velmar
