// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/BaseConfigurationValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/** A plant with amplifiers but no sound source: one item naming the plant's web server. */
class DEVICES_EXPORT SoundNoSourceValidator : public BaseConfigurationValidator
{
public:
    ValidationErrorType errorType() const override;

protected:
    void validate(QList<ValidationItem>& items) override;
    void setItemMessage(ValidationItem& item) const override;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
