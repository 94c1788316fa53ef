// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/ScenarioScheduledCENCommand.h"

namespace Velmar {
namespace Devices {
namespace Validation {

/** Scheduled scenarios that give one CEN PLUS button two of their functions. */
class DEVICES_EXPORT ScenarioScheduledCENPlusCommand : public ScenarioScheduledCENCommand
{
public:
    ValidationErrorType errorType() const override;
    /** Both present, the first a CEN PLUS command, equal types, push buttons and areas. */
    bool conflict(const ScheduledScenarioItem& a, const ScheduledScenarioItem& b) const override;

protected:
    void setItemMessage(ValidationItem& item) const override;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
