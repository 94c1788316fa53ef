// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/ThermoCentralUnitValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/** A plant with both basic and advanced air conditioners. */
class DEVICES_EXPORT ThermoBasicAdvancedValidator : public ThermoCentralUnitValidator
{
public:
    ThermoBasicAdvancedValidator();
    ValidationErrorType errorType() const override;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
