// SPDX-License-Identifier: BSD-3-Clause
#include "ThermoBasicAdvancedValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

// Reuses the central-unit check with basic and advanced air conditioners as its two kinds. A plant
// holding both gives one item listing them, and the message names these two types.
ThermoBasicAdvancedValidator::ThermoBasicAdvancedValidator()
    : ThermoCentralUnitValidator(BaseDeviceProperties::TypeAirConditioningBasic,
                                 BaseDeviceProperties::TypeAirConditioningAdvanced)
{
}

ValidationErrorType ThermoBasicAdvancedValidator::errorType() const
{
    // Its own value (5) keeps these items apart from the central-unit check's (4).
    return ErrorThermoBasicAdvanced;
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
