// SPDX-License-Identifier: BSD-3-Clause
#include "AutomationAddressValidator.h"

#include "Devices/Configuration.h"
#include "Devices/ScenarioDeviceProperties.h"

#include <QHash>

#include <algorithm>

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType AutomationAddressValidator::errorType() const
{
    return ErrorAutomationAddress;
}

void AutomationAddressValidator::collectDevices(int serverId,
                                                QList<BaseDeviceProperties*>& devices) const
{
    collectGroup(BaseDeviceProperties::GroupLighting, serverId, devices);
    collectGroup(BaseDeviceProperties::GroupSensors, serverId, devices);
    collectGroup(BaseDeviceProperties::GroupAutomation, serverId, devices);
    configuration()->getDevicesByType(devices, BaseDeviceProperties::TypeScenario, serverId);
    configuration()->getDevicesByType(devices, BaseDeviceProperties::TypeAirConditioningBasic,
                                      serverId);
}

BaseAddressValidator::AddressKey
AutomationAddressValidator::addressKey(const BaseDeviceProperties* device) const
{
    return fullAddressKey(device->address());
}

namespace {

bool isSpecialArea(int areaId)
{
    return areaId == DeviceAddress::ADDRESS_GR || areaId == DeviceAddress::ADDRESS_GEN
           || areaId == DeviceAddress::ADDRESS_AMB;
}

/** The scenario of type 1002, or null for any other device. */
const ScenarioDeviceProperties* numberedScenario(const BaseDeviceProperties* device)
{
    if (device->deviceType() != BaseDeviceProperties::TypeScenario)
        return nullptr;
    return dynamic_cast<const ScenarioDeviceProperties*>(device);
}

} // namespace

bool AutomationAddressValidator::sameAutomationAddress(const BaseDeviceProperties* a,
                                                       const BaseDeviceProperties* b)
{
    const ScenarioDeviceProperties* scenarioA = numberedScenario(a);
    const ScenarioDeviceProperties* scenarioB = numberedScenario(b);
    if (scenarioA && scenarioB && scenarioA->scenarioNumber() != scenarioB->scenarioNumber())
        return false;
    if (isSpecialArea(a->address().areaId()) && a->deviceGroup() != b->deviceGroup())
        return false;
    return haveSameFullAddress(a->address(), b->address());
}

bool AutomationAddressValidator::haveSameAddress(const BaseDeviceProperties* a,
                                                 const BaseDeviceProperties* b) const
{
    if (!sameAutomationAddress(a, b))
        return false;
    if (a->deviceGroup() != b->deviceGroup())
        return true;
    // Two devices of one system collide only where the plant also has another system at the
    // address; the plant is known only while a check runs.
    if (!configuration())
        return false;
    QList<BaseDeviceProperties*> plant;
    collectDevices(configuration()->getServerForDevice(a->id()), plant);
    return std::any_of(plant.cbegin(), plant.cend(), [a](const BaseDeviceProperties* other) {
        return other->deviceGroup() != a->deviceGroup() && sameAutomationAddress(a, other);
    });
}

void AutomationAddressValidator::findInBucket(const QList<BaseDeviceProperties*>& devices,
                                              const QVector<int>& members,
                                              QList<QVector<int>>& groups) const
{
    // A pair is reported when the plant has devices of different systems at its address. At a
    // group, general or room address only devices of one system can share it, and elsewhere
    // those of different systems always do: so the bucket needs an ordinary area and more
    // than one system, and then any two members collide unless both are scenarios with
    // different numbers.
    if (isSpecialArea(devices.at(members.first())->address().areaId()))
        return;
    const BaseDeviceProperties::DeviceGroup firstGroup = devices.at(members.first())->deviceGroup();
    const bool mixed = std::any_of(members.cbegin(), members.cend(), [&](int position) {
        return devices.at(position)->deviceGroup() != firstGroup;
    });
    if (!mixed)
        return;

    // Indices into members, ascending: the devices that are not numbered scenarios, and the
    // numbered scenarios by number.
    QVector<int> others;
    QHash<int, QVector<int>> scenariosByNumber;
    QVector<const ScenarioDeviceProperties*> scenarios(members.size(), nullptr);
    for (int i = 0; i < members.size(); ++i) {
        scenarios[i] = numberedScenario(devices.at(members.at(i)));
        if (scenarios.at(i))
            scenariosByNumber[scenarios.at(i)->scenarioNumber()].append(i);
        else
            others.append(i);
    }

    QVector<bool> reported(members.size(), false);
    for (int i = 0; i + 1 < members.size(); ++i) {
        if (reported.at(i))
            continue;
        QVector<int> partners;
        if (scenarios.at(i)) {
            const QVector<int>& sameNumber = scenariosByNumber[scenarios.at(i)->scenarioNumber()];
            std::merge(std::upper_bound(others.cbegin(), others.cend(), i), others.cend(),
                       std::upper_bound(sameNumber.cbegin(), sameNumber.cend(), i),
                       sameNumber.cend(), std::back_inserter(partners));
        } else {
            for (int j = i + 1; j < members.size(); ++j)
                partners.append(j);
        }
        if (partners.isEmpty())
            continue;
        QVector<int> group{members.at(i)};
        reported[i] = true;
        for (int partner : partners) {
            group.append(members.at(partner));
            reported[partner] = true;
        }
        groups.append(group);
    }
}

void AutomationAddressValidator::setItemMessage(ValidationItem& item) const
{
    item.setItemString(tr("In %1 systems of \"%2\" plant, there are items of different systems "
                          "with the same automation address \"%3\"")
                           .arg(systemNames(item), plantName(item), addressText(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
