// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/BaseConfigurationValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/** Devices whose address has not been entered: one item per plant listing them all. */
class DEVICES_EXPORT InvalidAddressValidator : public BaseConfigurationValidator
{
public:
    ValidationErrorType errorType() const override;

protected:
    void validate(QList<ValidationItem>& items) override;
    void setItemMessage(ValidationItem& item) const override;
    /** The plant's web server and every device of the plant. */
    void collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const override;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
