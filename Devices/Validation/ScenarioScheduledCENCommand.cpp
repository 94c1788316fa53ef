// SPDX-License-Identifier: BSD-3-Clause
#include "ScenarioScheduledCENCommand.h"

#include "Devices/Configuration.h"
#include "Devices/ScenarioDeviceProperties.h"
#include "Devices/Validation/BaseAddressValidator.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType ScenarioScheduledCENCommand::errorType() const
{
    return ErrorScenarioScheduledCENCommand;
}

bool ScenarioScheduledCENCommand::conflict(const ScheduledScenarioItem& a,
                                           const ScheduledScenarioItem& b) const
{
    // Both commands must be present and of CEN type, with the same push button and full address.
    // For example, enable and start both set as CEN on button 2 at one address conflict, while a
    // pair where either is not of CEN type never does.
    return a.presence() && b.presence() && a.cenType() == ScheduledScenarioItem::Cen
           && b.cenType() == ScheduledScenarioItem::Cen && a.pushButton() == b.pushButton()
           && BaseAddressValidator::haveSameFullAddress(a.address(), b.address());
}

void ScenarioScheduledCENCommand::validate(QList<ValidationItem>& items)
{
    QList<BaseDeviceProperties*> devices;
    for (const BaseDeviceProperties* plant : plants()) {
        devices.clear();
        collectDevices(plant->id(), devices);
        for (BaseDeviceProperties* device : devices) {
            const auto* scenario = dynamic_cast<const ScenarioDeviceProperties*>(device);
            // Devices that are not scenarios are skipped.
            if (!scenario)
                continue;
            // These are the four scheduled functions of one scenario; commands are compared only
            // within a scenario, never across scenarios.
            const ScheduledScenarioItem* commands[]
                = {&scenario->enableItem(), &scenario->disableItem(), &scenario->startItem(),
                   &scenario->stopItem()};
            bool found = false;
            // Each of the 6 unordered pairs is tested at most once, since j starts after i. Both
            // loops stop at the first conflict, because one is enough to report the scenario.
            for (int i = 0; i < 4 && !found; ++i) {
                for (int j = i + 1; j < 4 && !found; ++j)
                    found = conflict(*commands[i], *commands[j]);
            }
            if (found)
                appendItem({device}, items);
        }
    }
}

void ScenarioScheduledCENCommand::setItemMessage(ValidationItem& item) const
{
    item.setItemString(scenarioMessage(item, tr("In %1 system of \"%2\" plant, \"%3\" item is "
                                                "configured with same CEN command for different "
                                                "functions")));
}

QString ScenarioScheduledCENCommand::scenarioMessage(const ValidationItem& item,
                                                     const QString& text) const
{
    // value(0, -1) gives -1 for an item without devices; when no scenario is found, the
    // description falls back to an empty string.
    const BaseDeviceProperties* scenario = device(item.deviceIds().value(0, -1));
    return text.arg(systemName(BaseDeviceProperties::GroupScenarios), plantName(item),
                    scenario ? scenario->description() : QString());
}

void ScenarioScheduledCENCommand::collectDevices(int serverId,
                                                 QList<BaseDeviceProperties*>& devices) const
{
    // Only scheduled-scenario devices of the plant serverId are collected.
    configuration()->getDevicesByType(devices, BaseDeviceProperties::TypeScheduledScenario,
                                      serverId);
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
