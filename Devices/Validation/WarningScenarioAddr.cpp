// SPDX-License-Identifier: BSD-3-Clause
#include "WarningScenarioAddr.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType WarningScenarioAddr::errorType() const
{
    return WarningScenarioAddress;
}

void WarningScenarioAddr::collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const
{
    // Only TypeScenario devices are gathered; Scenario PLUS items have their own check.
    configuration()->getDevicesByType(devices, BaseDeviceProperties::TypeScenario, serverId);
}

BaseAddressValidator::AddressKey
WarningScenarioAddr::addressKey(const BaseDeviceProperties* device) const
{
    // The key adds scenarioNumber to the whole address, so two scenarios at one address with
    // numbers 1 and 2 do not clash.
    return fullAddressKey(device->address(), scenarioNumber(device));
}

void WarningScenarioAddr::setItemMessage(ValidationItem& item) const
{
    // The first device of the item supplies the scenario number for %3. value(0, -1) gives -1 for
    // an empty list, and when device() returns null the message shows 0.
    const BaseDeviceProperties* first = device(item.deviceIds().value(0, -1));
    item.setItemString(tr("In Scenarios system of \"%1\" plant, there are Scenario items with the "
                          "same address \"%2\" and same scenario number \"%3\"")
                           .arg(plantName(item), addressText(item),
                                QString::number(first ? scenarioNumber(first) : 0)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
