// SPDX-License-Identifier: BSD-3-Clause
#include "ScenarioScheduledCENPlusCommand.h"

namespace Velmar {
namespace Devices {
namespace Validation {

// The value returned here, ErrorScenarioScheduledCENPlusCommand (14), tags each item of this
// check, so its items stay apart from those of the CEN check (13) it derives from.
ValidationErrorType ScenarioScheduledCENPlusCommand::errorType() const
{
    return ErrorScenarioScheduledCENPlusCommand;
}

// Only the first item's type is tested against CenPlus, and the equality of types then makes the
// second one CEN PLUS too. Of the addresses only the area is compared: two present CEN PLUS items
// with the same push button and area conflict whatever the rest of their addresses hold.
bool ScenarioScheduledCENPlusCommand::conflict(const ScheduledScenarioItem& a,
                                               const ScheduledScenarioItem& b) const
{
    return a.presence() && b.presence() && a.cenType() == ScheduledScenarioItem::CenPlus
           && a.cenType() == b.cenType() && a.pushButton() == b.pushButton()
           && a.address().areaId() == b.address().areaId();
}

// scenarioMessage, inherited from the CEN check, fills the system, plant and scenario into %1, %2
// and %3.
void ScenarioScheduledCENPlusCommand::setItemMessage(ValidationItem& item) const
{
    item.setItemString(scenarioMessage(item, tr("In %1 system of \"%2\" plant, \"%3\" item is "
                                                "configured with same CEN PLUS command for "
                                                "different functions")));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
