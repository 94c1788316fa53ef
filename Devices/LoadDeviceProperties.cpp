// SPDX-License-Identifier: BSD-3-Clause
#include "LoadDeviceProperties.h"

#include "TariffRules_p.h"

namespace Velmar {
namespace Devices {

LoadDeviceProperties::LoadDeviceProperties(int id, DeviceType type, const DeviceAddress& address,
                                           bool hasCentralUnit, const QString& description)
    : BaseDeviceProperties(id, type, address, description)
    , m_hasCentralUnit(hasCentralUnit)
    , m_currency(Velmar::Utilities::Devices::DeviceEnums::CurrencyEUR)
{
}

int LoadDeviceProperties::objectType() const
{
    return ObjectTypeLoad;
}

bool LoadDeviceProperties::hasValidAddress() const
{
    return true;
}

AddressType LoadDeviceProperties::addressType() const
{
    return AddressTypeLoad;
}

void LoadDeviceProperties::getAllowedTypes(QList<DeviceType>& types) const
{
    // With a central unit the list is basic then advanced, without it only advanced; the advanced
    // type is always appended, so first() in setHasCentralUnit has an entry.
    if (m_hasCentralUnit)
        types << TypeLoadBasic;
    types << TypeLoadAdvanced;
}

void LoadDeviceProperties::setHasCentralUnit(bool hasCentralUnit)
{
    if (hasCentralUnit == m_hasCentralUnit)
        return;
    m_hasCentralUnit = hasCentralUnit;
    QList<DeviceType> allowed;
    getAllowedTypes(allowed);
    // Dropping the central unit while the type is basic switches it to advanced; setDeviceType
    // runs before this method's own report, which is sent for the flag in any case.
    if (!allowed.contains(deviceType()))
        setDeviceType(allowed.first());
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void LoadDeviceProperties::setIsEconomicEvaluationEnabled(bool enabled)
{
    if (enabled == m_isEconomicEvaluationEnabled)
        return;
    m_isEconomicEvaluationEnabled = enabled;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void LoadDeviceProperties::setTariff(double tariff)
{
    // TariffRules decides whether the new value is a real change; an ignored value leaves the
    // tariff and sends no report.
    if (!TariffRules::isTariffChange(m_tariff, tariff))
        return;
    m_tariff = tariff;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void LoadDeviceProperties::setCurrency(Currency currency)
{
    // An unknown currency and the current one both return here without a report.
    if (!TariffRules::isCurrencyValid(currency) || currency == m_currency)
        return;
    m_currency = currency;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

} // namespace Devices
} // namespace Velmar
