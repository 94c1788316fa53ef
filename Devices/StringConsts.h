// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDeviceProperties.h"
#include "DevicesGlobal.h"

#include <Utilities/Devices/DeviceEnums.h>

#include <QString>

namespace Velmar {
namespace Devices {

/** Translated display texts of device types, systems, units, currencies and meter kinds. */
class DEVICES_EXPORT StringConsts
{
public:
    /** "None" for types without a text of their own and for unknown values. */
    static QString getDeviceTypeString(BaseDeviceProperties::DeviceType type);
    /** Empty for GroupNone and unknown values. */
    static QString getSystemNameString(BaseDeviceProperties::DeviceGroup group);
    /** Empty for types that are not energy meters. */
    static QString getEnergyFamilyString(BaseDeviceProperties::DeviceType type);
    /** Empty for unknown values. */
    static QString
    getMeasurementUnitString(Velmar::Utilities::Devices::DeviceEnums::MeasurementUnit unit);
    /** Empty for unknown values. */
    static QString getCurrencyString(Velmar::Utilities::Devices::DeviceEnums::Currency currency);
    /** "Unknown" for values other than consumption and production. */
    static QString
    getEnergyTypeString(Velmar::Utilities::Devices::DeviceEnums::EnergyDeviceType type);

private:
    StringConsts() = delete;
};

} // namespace Devices
} // namespace Velmar
