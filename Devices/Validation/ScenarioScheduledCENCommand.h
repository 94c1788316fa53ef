// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/ScheduledScenarioItem.h"
#include "Devices/Validation/BaseConfigurationValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/**
 * Scheduled scenarios that give one CEN button two of their functions (enable, disable,
 * start, stop): one item for each such scenario.
 */
class DEVICES_EXPORT ScenarioScheduledCENCommand : public BaseConfigurationValidator
{
public:
    ValidationErrorType errorType() const override;

    /** Both present CEN commands with the same push button and equal full addresses. */
    virtual bool conflict(const ScheduledScenarioItem& a, const ScheduledScenarioItem& b) const;

protected:
    void validate(QList<ValidationItem>& items) override;
    void setItemMessage(ValidationItem& item) const override;
    void collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const override;
    /** @p text with the system, the plant and the scenario of @p item. */
    QString scenarioMessage(const ValidationItem& item, const QString& text) const;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
