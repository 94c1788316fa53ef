// SPDX-License-Identifier: BSD-3-Clause
#include "AmplifierMultichannelValidator.h"

#include "Devices/AddressVerification/AddressVerifier.h"
#include "Devices/Configuration.h"
#include "Devices/Utilities.h"
#include "Devices/WebServerDeviceProperties.h"

namespace Velmar {
namespace Devices {
namespace Validation {

using AddressVerification::AddressVerifier;

// Every item this validator appends is reported under this type.
ValidationErrorType AmplifierMultichannelValidator::errorType() const
{
    return ErrorAmplifierMultichannel;
}

void AmplifierMultichannelValidator::validate(QList<ValidationItem>& items)
{
    QList<int> areas;
    // The valid areas for a multichannel amplifier are fetched once, since they do not depend on
    // the plant.
    AddressVerifier::areaIdValues(AddressTypeMultichannelAmp, areas);
    QList<BaseDeviceProperties*> amplifiers;
    QList<int> points;
    for (const BaseDeviceProperties* plant : plants()) {
        const auto* server = dynamic_cast<const WebServerDeviceProperties*>(plant);
        // Only web servers with a multichannel sound system are checked. Any other plant is
        // skipped.
        if (!server || server->soundSystemType() != Multichannel)
            continue;
        // Both lists are reused for each server and each amplifier, so each is cleared before it
        // is filled.
        amplifiers.clear();
        collectDevices(plant->id(), amplifiers);
        for (BaseDeviceProperties* amplifier : amplifiers) {
            const DeviceAddress& address = amplifier->address();
            points.clear();
            AddressVerifier::pointIdValues(AddressTypeMultichannelAmp, points, address.areaId());
            // An empty point list means the area puts no limit on the point. For example, a valid
            // area with points {1, 2} and point 3 gives one item for that amplifier. An area not
            // in areas gives an item whatever the point.
            if (!areas.contains(address.areaId())
                || (!points.isEmpty() && !points.contains(address.pointId())))
                appendItem({amplifier}, items);
        }
    }
}

void AmplifierMultichannelValidator::setItemMessage(ValidationItem& item) const
{
    // An item without ids gives -1. If no device is found, the message uses a default address and
    // an empty description.
    const BaseDeviceProperties* amplifier = device(item.deviceIds().value(0, -1));
    const DeviceAddress address = amplifier ? amplifier->address() : DeviceAddress();
    item.setItemString(tr("In multichannel %1 system of \"%2\" plant, \"%3\" amplifier address is "
                          "not consistent with multichannel system (A:%4, PF:%5)")
                           .arg(systemName(BaseDeviceProperties::GroupSoundSources),
                                plantName(item), amplifier ? amplifier->description() : QString(),
                                Utilities::areaIdToString(address.areaId()),
                                Utilities::pointIdToString(address.pointId())));
}

// Gathers the amplifier group that belongs to the given server id.
void AmplifierMultichannelValidator::collectDevices(int serverId,
                                                    QList<BaseDeviceProperties*>& devices) const
{
    collectGroup(BaseDeviceProperties::GroupAmplifiers, serverId, devices);
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
