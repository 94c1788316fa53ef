// SPDX-License-Identifier: BSD-3-Clause
#include "WarningScenarioPLUSAddr.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType WarningScenarioPLUSAddr::errorType() const
{
    return WarningScenarioPlusAddress;
}

void WarningScenarioPLUSAddr::collectDevices(int serverId,
                                             QList<BaseDeviceProperties*>& devices) const
{
    // Only TypeScenarioPlus devices are gathered, apart from plain scenarios.
    configuration()->getDevicesByType(devices, BaseDeviceProperties::TypeScenarioPlus, serverId);
}

BaseAddressValidator::AddressKey
WarningScenarioPLUSAddr::addressKey(const BaseDeviceProperties* device) const
{
    // The key is the area alone, with no scenario number, unlike the plain scenario check.
    return makeKey(device->address().areaId());
}

void WarningScenarioPLUSAddr::setItemMessage(ValidationItem& item) const
{
    // %1 is the plant and %2 the shared address text.
    item.setItemString(
        tr("In Scenarios system of \"%1\" plant, there are Scenario PLUS items with the same "
           "address \"%2\"")
            .arg(plantName(item), addressText(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
