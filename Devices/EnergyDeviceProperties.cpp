// SPDX-License-Identifier: BSD-3-Clause
#include "EnergyDeviceProperties.h"

#include "TariffRules_p.h"

#include <QHash>

namespace Velmar {
namespace Devices {

using Velmar::Utilities::Devices::DeviceEnums;

// A new meter counts consumption, in EUR. The unit is taken as given, without the check that
// setMeasurementUnit() applies, and no change is reported.
EnergyDeviceProperties::EnergyDeviceProperties(int id, DeviceType type, MeasurementUnit unit,
                                               const DeviceAddress& address,
                                               const QString& description)
    : BaseDeviceProperties(id, type, address, description)
    , m_energyDeviceType(DeviceEnums::EnergyDeviceTypeConsumption)
    , m_measurementUnit(unit)
    , m_currency(DeviceEnums::CurrencyEUR)
{
}

int EnergyDeviceProperties::objectType() const
{
    return ObjectTypeEnergy;
}

bool EnergyDeviceProperties::hasValidAddress() const
{
    // Only the area is checked: any area other than 0 passes, whatever the point.
    return address().areaId() != 0;
}

AddressType EnergyDeviceProperties::addressType() const
{
    return AddressTypeEnergy;
}

void EnergyDeviceProperties::getAllowedTypes(QList<DeviceType>& types) const
{
    // Appends to @p types without clearing it first.
    types << TypeElectricity << TypeWater << TypeGas << TypeDomesticHotWater << TypeHeatingCooling;
}

void EnergyDeviceProperties::setDeviceType(DeviceType type)
{
    const DeviceType oldType = deviceType();
    if (type == oldType)
        return;
    // The base class may refuse the type, so the result is compared with the old type before the
    // unit is touched.
    BaseDeviceProperties::setDeviceType(type);
    // A refused type must not change the unit either.
    if (deviceType() == oldType)
        return;
    // setMeasurementUnit() reports its own change, so a type change can be reported twice.
    if (deviceTypeChangeMandatesUnitChange(type, oldType, m_measurementUnit))
        setMeasurementUnit(defaultUnitForDeviceType(type));
}

void EnergyDeviceProperties::setEnergyDeviceType(EnergyDeviceType type)
{
    // Any other value is ignored without a report.
    if (type != DeviceEnums::EnergyDeviceTypeConsumption
        && type != DeviceEnums::EnergyDeviceTypeProduction)
        return;
    if (type == m_energyDeviceType)
        return;
    m_energyDeviceType = type;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void EnergyDeviceProperties::setIsEconomicEvaluationEnabled(bool enabled)
{
    if (enabled == m_isEconomicEvaluationEnabled)
        return;
    m_isEconomicEvaluationEnabled = enabled;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void EnergyDeviceProperties::setMeasurementUnit(MeasurementUnit unit)
{
    // An invalid unit is replaced by the type's default instead of being refused: a gas meter
    // given litres gets m3.
    if (!isUnitValidForDeviceType(deviceType(), unit))
        unit = defaultUnitForDeviceType(deviceType());
    if (unit == m_measurementUnit)
        return;
    m_measurementUnit = unit;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void EnergyDeviceProperties::setTariff(double tariff)
{
    // TariffRules decides whether the new value counts as a change; when it does not, nothing is
    // stored or reported.
    if (!TariffRules::isTariffChange(m_tariff, tariff))
        return;
    m_tariff = tariff;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void EnergyDeviceProperties::setCurrency(Currency currency)
{
    if (!TariffRules::isCurrencyValid(currency) || currency == m_currency)
        return;
    m_currency = currency;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

int EnergyDeviceProperties::energyType() const
{
    // Water and domestic hot water share one energy type; any type outside the five energy types
    // gives 0.
    switch (deviceType()) {
    case TypeElectricity:
        return DeviceEnums::EnergyTypeElectricity;
    case TypeGas:
        return DeviceEnums::EnergyTypeGas;
    case TypeHeatingCooling:
        return DeviceEnums::EnergyTypeHeat;
    case TypeWater:
    case TypeDomesticHotWater:
        return DeviceEnums::EnergyTypeWater;
    default:
        return 0;
    }
}

bool EnergyDeviceProperties::isTariffValid(double tariff)
{
    return TariffRules::isTariffValid(tariff);
}

bool EnergyDeviceProperties::isValidDeviceType(DeviceType type)
{
    return type == TypeElectricity || type == TypeWater || type == TypeGas
           || type == TypeDomesticHotWater || type == TypeHeatingCooling;
}

EnergyDeviceProperties::MeasurementUnit
EnergyDeviceProperties::defaultUnitForDeviceType(DeviceType type)
{
    // Water, gas and hot water measure volume; every other type, including non-energy types,
    // defaults to kW.
    switch (type) {
    case TypeWater:
    case TypeGas:
    case TypeDomesticHotWater:
        return DeviceEnums::MeasurementUnitM3;
    default:
        return DeviceEnums::MeasurementUnitKW;
    }
}

const QList<EnergyDeviceProperties::MeasurementUnit>&
EnergyDeviceProperties::allowedUnitsForDeviceType(DeviceType type)
{
    // The table is built once on first use; C++ makes that first initialisation thread safe.
    static const QHash<int, QList<MeasurementUnit>> table = [] {
        const QList<MeasurementUnit> power{DeviceEnums::MeasurementUnitKW};
        const QList<MeasurementUnit> volume{
            DeviceEnums::MeasurementUnitM3,    DeviceEnums::MeasurementUnitL,
            DeviceEnums::MeasurementUnitDAL,   DeviceEnums::MeasurementUnitHL,
            DeviceEnums::MeasurementUnitFT3,   DeviceEnums::MeasurementUnitYD3,
            DeviceEnums::MeasurementUnitGALUS, DeviceEnums::MeasurementUnitGALUK};
        QHash<int, QList<MeasurementUnit>> units;
        units.insert(TypeElectricity, power);
        units.insert(TypeHeatingCooling, power);
        units.insert(TypeGas, {DeviceEnums::MeasurementUnitM3});
        units.insert(TypeWater, volume);
        units.insert(TypeDomesticHotWater, volume);
        return units;
    }();
    // Returning a reference to a static empty list keeps the result valid for types not in the
    // table.
    static const QList<MeasurementUnit> none;
    const auto it = table.constFind(type);
    return it == table.constEnd() ? none : it.value();
}

bool EnergyDeviceProperties::isUnitValidForDeviceType(DeviceType type, MeasurementUnit unit)
{
    return allowedUnitsForDeviceType(type).contains(unit);
}

static bool bothIn(BaseDeviceProperties::DeviceType a, BaseDeviceProperties::DeviceType b,
                   BaseDeviceProperties::DeviceType first, BaseDeviceProperties::DeviceType second)
{
    // True only when both types are among the two given, for example Water and DomesticHotWater in
    // either order.
    return (a == first || a == second) && (b == first || b == second);
}

bool EnergyDeviceProperties::deviceTypeChangeMandatesUnitChange(DeviceType newType,
                                                                DeviceType oldType,
                                                                MeasurementUnit unit)
{
    // Moving within a pair keeps the unit, so Water with litres becomes DomesticHotWater with
    // litres. Otherwise the unit changes only when it differs from the new default: Water in m3
    // becomes Gas and keeps m3, while Water in litres becomes Gas and needs m3.
    if (newType == oldType || bothIn(newType, oldType, TypeWater, TypeDomesticHotWater)
        || bothIn(newType, oldType, TypeElectricity, TypeHeatingCooling))
        return false;
    return unit != defaultUnitForDeviceType(newType);
}

} // namespace Devices
} // namespace Velmar
