// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/BaseConfigurationValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/**
 * A plant that mixes two kinds of device that exclude each other, by default 99-zone and
 * 4-zone central units: one item listing all devices of both kinds.
 */
class DEVICES_EXPORT ThermoCentralUnitValidator : public BaseConfigurationValidator
{
public:
    ThermoCentralUnitValidator();
    ValidationErrorType errorType() const override;

protected:
    /** A validator of the two kinds @p first and @p second. */
    ThermoCentralUnitValidator(BaseDeviceProperties::DeviceType first,
                               BaseDeviceProperties::DeviceType second);

    void validate(QList<ValidationItem>& items) override;
    void setItemMessage(ValidationItem& item) const override;
    /** The plant's devices of the first kind, then those of the second. */
    void collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const override;

private:
    BaseDeviceProperties::DeviceType m_first;
    BaseDeviceProperties::DeviceType m_second;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
