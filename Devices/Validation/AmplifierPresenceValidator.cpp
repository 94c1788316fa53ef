// SPDX-License-Identifier: BSD-3-Clause
#include "AmplifierPresenceValidator.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType AmplifierPresenceValidator::errorType() const
{
    return ErrorAmplifierPresence;
}

// For each plant, collects its sound sources and amplifiers into reused lists. A plant with
// sources but no amplifier gives one item listing all its sources. A plant without sources gives
// nothing, even when it has no amplifier.
void AmplifierPresenceValidator::validate(QList<ValidationItem>& items)
{
    QList<BaseDeviceProperties*> sources;
    QList<BaseDeviceProperties*> amplifiers;
    for (const BaseDeviceProperties* plant : plants()) {
        // The lists are reused across plants and collectGroup() appends, so clearing keeps one
        // plant's devices out of the next plant's test.
        sources.clear();
        amplifiers.clear();
        collectGroup(BaseDeviceProperties::GroupSoundSources, plant->id(), sources);
        collectGroup(BaseDeviceProperties::GroupAmplifiers, plant->id(), amplifiers);
        if (!sources.isEmpty() && amplifiers.isEmpty())
            appendItem(sources, items);
    }
}

void AmplifierPresenceValidator::setItemMessage(ValidationItem& item) const
{
    // The plant is taken from the item's first source. Every listed source comes from that same
    // plant.
    item.setItemString(tr("In \"%1\" plant there are sound sources configured, but no amplifier")
                           .arg(plantName(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
