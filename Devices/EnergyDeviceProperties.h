// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDeviceProperties.h"
#include "DevicesGlobal.h"

#include <Utilities/Devices/DeviceEnums.h>

namespace Velmar {
namespace Devices {

/**
 * Energy or water meter: whether it counts consumption or production, the unit its values are
 * shown in (tied to the meter type), and the tariff for the economic evaluation.
 */
class DEVICES_EXPORT EnergyDeviceProperties : public BaseDeviceProperties
{
public:
    using MeasurementUnit = Velmar::Utilities::Devices::DeviceEnums::MeasurementUnit;
    using EnergyDeviceType = Velmar::Utilities::Devices::DeviceEnums::EnergyDeviceType;
    using Currency = Velmar::Utilities::Devices::DeviceEnums::Currency;

    /** The type and unit are stored as given. */
    EnergyDeviceProperties(int id, DeviceType type, MeasurementUnit unit,
                           const DeviceAddress& address, const QString& description);

    int objectType() const override;
    /** An area other than 0. */
    bool hasValidAddress() const override;
    AddressType addressType() const override;
    void getAllowedTypes(QList<DeviceType>& types) const override;
    /** Also resets the unit to the new type's default when the type family changes. */
    void setDeviceType(DeviceType type) override;

    EnergyDeviceType energyDeviceType() const { return m_energyDeviceType; }
    /** Only consumption and production are accepted. */
    void setEnergyDeviceType(EnergyDeviceType type);
    bool isEconomicEvaluationEnabled() const { return m_isEconomicEvaluationEnabled; }
    void setIsEconomicEvaluationEnabled(bool enabled);
    MeasurementUnit measurementUnit() const { return m_measurementUnit; }
    /** A unit the type does not allow is replaced by the type's default unit. */
    void setMeasurementUnit(MeasurementUnit unit);
    double tariff() const { return m_tariff; }
    /** Negative (and non-finite) tariffs are ignored; a change below MathTools::EPS is none. */
    void setTariff(double tariff);
    Currency currency() const { return m_currency; }
    /** Values outside the Currency enumeration are ignored. */
    void setCurrency(Currency currency);

    /** 1 electricity, 2 gas, 3 heat, 4 water or hot water, 0 for anything else. */
    int energyType() const;

    /** A tariff of 0 or more. */
    static bool isTariffValid(double tariff);
    static bool isValidDeviceType(DeviceType type);
    static MeasurementUnit defaultUnitForDeviceType(DeviceType type);
    static const QList<MeasurementUnit>& allowedUnitsForDeviceType(DeviceType type);
    static bool isUnitValidForDeviceType(DeviceType type, MeasurementUnit unit);
    /**
     * Whether going from @p oldType to @p newType must reset @p unit: not within the
     * electrical family (electricity, heating/cooling) nor within water and hot water;
     * otherwise when @p unit is not the new type's default.
     */
    static bool deviceTypeChangeMandatesUnitChange(DeviceType newType, DeviceType oldType,
                                                   MeasurementUnit unit);

private:
    EnergyDeviceType m_energyDeviceType;
    bool m_isEconomicEvaluationEnabled = false;
    MeasurementUnit m_measurementUnit;
    double m_tariff = 0.0;
    Currency m_currency;
};

} // namespace Devices
} // namespace Velmar
