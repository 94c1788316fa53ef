// SPDX-License-Identifier: BSD-3-Clause
#include "SoundNoSourceValidator.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType SoundNoSourceValidator::errorType() const
{
    return ErrorSoundNoSource;
}

// Both lists are cleared at each plant, so one plant's devices never count toward the next. A
// plant is reported only when it has at least one amplifier and no sound source. A plant with
// neither, or with sources but no amplifier, gives no item. The item holds the plant alone.
void SoundNoSourceValidator::validate(QList<ValidationItem>& items)
{
    QList<BaseDeviceProperties*> sources;
    QList<BaseDeviceProperties*> amplifiers;
    for (BaseDeviceProperties* plant : plants()) {
        sources.clear();
        amplifiers.clear();
        collectGroup(BaseDeviceProperties::GroupSoundSources, plant->id(), sources);
        collectGroup(BaseDeviceProperties::GroupAmplifiers, plant->id(), amplifiers);
        if (sources.isEmpty() && !amplifiers.isEmpty())
            appendItem({plant}, items);
    }
}

void SoundNoSourceValidator::setItemMessage(ValidationItem& item) const
{
    // plantName(item) fills %1 from the plant the item holds.
    item.setItemString(tr("In \"%1\" plant there are amplifiers configured, but no sound source")
                           .arg(plantName(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
