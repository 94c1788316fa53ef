// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDevice.h"
#include "DevicesGlobal.h"
#include "EnergyDeviceProperties.h"
#include "LastUpdatedTracker.h"

namespace Velmar {
namespace Devices {

class EnergyDeviceCache;

/**
 * An energy or water meter: its instant value, the user's own tariff (when set it replaces
 * the configured one) and the history cache the display program keeps for it (not owned).
 */
class DEVICES_EXPORT EnergyDevice : public BaseDevice
{
public:
    EnergyDevice(const EnergyDeviceProperties& properties, int context);

    bool supportsValue() const override;
    bool supportsValueChange() const override;
    /** The instant value. */
    double value() const override;
    const BaseDeviceProperties* baseProperties() const override { return &m_properties; }
    const EnergyDeviceProperties& properties() const { return m_properties; }

    double userTariff() const { return m_userTariff; }
    bool hasUserTariff() const;
    /** Refuses (false) a negative tariff and keeps the previous one. */
    bool setUserTariff(double tariff);
    /** The user's tariff when set, else the configured one. */
    double tariff() const;

    double instantEnergyData() const { return m_instantEnergy; }
    /** Stores the instant value and marks the time of the update. */
    void setInstantEnergyData(double value);
    const LastUpdatedTracker& lastUpdate() const { return m_lastUpdate; }
    bool isNewInterfaceInUse() const { return m_isNewInterfaceInUse; }
    void setIsNewInterfaceInUse(bool inUse) { m_isNewInterfaceInUse = inUse; }
    EnergyDeviceCache* cache() const { return m_cache; }
    /** Attaches a cache the caller keeps owning; null detaches it. */
    void setCache(EnergyDeviceCache* cache) { m_cache = cache; }

private:
    EnergyDeviceProperties m_properties;
    double m_userTariff = -1.0;
    double m_instantEnergy = 0.0;
    bool m_isNewInterfaceInUse = false;
    LastUpdatedTracker m_lastUpdate;
    EnergyDeviceCache* m_cache = nullptr;
};

} // namespace Devices
} // namespace Velmar
