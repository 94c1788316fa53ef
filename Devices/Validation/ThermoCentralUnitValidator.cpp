// SPDX-License-Identifier: BSD-3-Clause
#include "ThermoCentralUnitValidator.h"

#include "Devices/Configuration.h"
#include "Devices/StringConsts.h"

namespace Velmar {
namespace Devices {
namespace Validation {

// With no arguments the two kinds are TypeZone99 and TypeZone4.
ThermoCentralUnitValidator::ThermoCentralUnitValidator()
    : ThermoCentralUnitValidator(BaseDeviceProperties::TypeZone99, BaseDeviceProperties::TypeZone4)
{
}

// m_first and m_second decide both which devices collectDevices gathers and the two type names the
// message shows.
ThermoCentralUnitValidator::ThermoCentralUnitValidator(BaseDeviceProperties::DeviceType first,
                                                       BaseDeviceProperties::DeviceType second)
    : m_first(first), m_second(second)
{
}

ValidationErrorType ThermoCentralUnitValidator::errorType() const
{
    return ErrorThermoCentralUnit;
}

void ThermoCentralUnitValidator::validate(QList<ValidationItem>& items)
{
    // Reused across plants. It is cleared before each collectDevices call, because collectDevices
    // only appends.
    QList<BaseDeviceProperties*> devices;
    for (const BaseDeviceProperties* plant : plants()) {
        devices.clear();
        collectDevices(plant->id(), devices);
        // A plant with fewer than two devices of either kind cannot mix them and is skipped.
        if (devices.size() < 2)
            continue;
        // The first device serves as the reference type. Because the first kind is collected
        // first, it is of m_first whenever the plant has any device of that kind.
        const BaseDeviceProperties::DeviceType type = devices.first()->deviceType();
        for (const BaseDeviceProperties* device : devices) {
            // The first device of another type adds one item holding the whole list, both kinds,
            // and stops the scan, so a plant gives at most one item. Example: [A of m_first, B of
            // m_first, C of m_second] differs at C, and the item lists A, B and C.
            if (device->deviceType() != type) {
                appendItem(devices, items);
                break;
            }
        }
    }
}

void ThermoCentralUnitValidator::setItemMessage(ValidationItem& item) const
{
    // Both kinds are named through StringConsts from the stored types, not from the devices found.
    item.setItemString(
        tr("In %1 system of \"%2\" plant, there are both \"%3\" items and \"%4\" items")
            .arg(systemName(BaseDeviceProperties::GroupThermoregulation), plantName(item),
                 StringConsts::getDeviceTypeString(m_first),
                 StringConsts::getDeviceTypeString(m_second)));
}

void ThermoCentralUnitValidator::collectDevices(int serverId,
                                                QList<BaseDeviceProperties*>& devices) const
{
    // Both calls fill the same list, so the first kind's devices precede the second's.
    configuration()->getDevicesByType(devices, m_first, serverId);
    configuration()->getDevicesByType(devices, m_second, serverId);
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
