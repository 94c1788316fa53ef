// SPDX-License-Identifier: BSD-3-Clause
#include "EnergyDevice.h"

namespace Velmar {
namespace Devices {

EnergyDevice::EnergyDevice(const EnergyDeviceProperties& properties, int context)
    : BaseDevice(context), m_properties(properties)
{
}

bool EnergyDevice::supportsValue() const
{
    // The meter has a value that can be read but not set, as supportsValueChange() returns false.
    return true;
}

bool EnergyDevice::supportsValueChange() const
{
    return false;
}

double EnergyDevice::value() const
{
    return m_instantEnergy;
}

bool EnergyDevice::hasUserTariff() const
{
    // m_userTariff starts at -1 and setUserTariff() only stores valid tariffs, so this tells
    // whether the user has set one.
    return EnergyDeviceProperties::isTariffValid(m_userTariff);
}

bool EnergyDevice::setUserTariff(double tariff)
{
    if (!EnergyDeviceProperties::isTariffValid(tariff))
        return false;
    m_userTariff = tariff;
    return true;
}

double EnergyDevice::tariff() const
{
    // A user tariff that has been set always takes precedence over the configured tariff.
    return hasUserTariff() ? m_userTariff : m_properties.tariff();
}

void EnergyDevice::setInstantEnergyData(double value)
{
    m_instantEnergy = value;
    // The update time is marked even when the value is unchanged.
    m_lastUpdate.markUpdatedNow();
}

} // namespace Devices
} // namespace Velmar
