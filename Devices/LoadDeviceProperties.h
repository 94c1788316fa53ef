// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDeviceProperties.h"
#include "DevicesGlobal.h"

#include <Utilities/Devices/DeviceEnums.h>

namespace Velmar {
namespace Devices {

/**
 * Load-management actuator: whether the plant has a load central unit (only then may the
 * actuator be of the basic type) and the tariff for the economic evaluation.
 */
class DEVICES_EXPORT LoadDeviceProperties : public BaseDeviceProperties
{
public:
    using Currency = Velmar::Utilities::Devices::DeviceEnums::Currency;

    /** The type is stored as given. */
    LoadDeviceProperties(int id, DeviceType type, const DeviceAddress& address, bool hasCentralUnit,
                         const QString& description);

    int objectType() const override;
    /** Always true: a load actuator's address is never missing. */
    bool hasValidAddress() const override;
    AddressType addressType() const override;
    /** The basic type only while there is a central unit, then the advanced type. */
    void getAllowedTypes(QList<DeviceType>& types) const override;

    bool hasCentralUnit() const { return m_hasCentralUnit; }
    /** Changes the flag; a type no longer allowed becomes the first allowed one. */
    void setHasCentralUnit(bool hasCentralUnit);
    bool isEconomicEvaluationEnabled() const { return m_isEconomicEvaluationEnabled; }
    void setIsEconomicEvaluationEnabled(bool enabled);
    double tariff() const { return m_tariff; }
    /** Negative (and non-finite) tariffs are ignored; a change below MathTools::EPS is none. */
    void setTariff(double tariff);
    Currency currency() const { return m_currency; }
    /** Values outside the Currency enumeration are ignored. */
    void setCurrency(Currency currency);

private:
    bool m_hasCentralUnit;
    bool m_isEconomicEvaluationEnabled = false;
    double m_tariff = 0.0;
    Currency m_currency;
};

} // namespace Devices
} // namespace Velmar
