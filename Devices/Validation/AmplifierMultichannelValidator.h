// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/BaseConfigurationValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/**
 * Amplifiers of a multichannel plant whose address a multichannel system cannot reach: one
 * item for each.
 */
class DEVICES_EXPORT AmplifierMultichannelValidator : public BaseConfigurationValidator
{
public:
    ValidationErrorType errorType() const override;

protected:
    void validate(QList<ValidationItem>& items) override;
    void setItemMessage(ValidationItem& item) const override;
    void collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const override;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
