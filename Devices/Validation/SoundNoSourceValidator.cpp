#include "SoundNoSourceValidator.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

ValidationErrorType SoundNoSourceValidator::errorType() const
{
    return ErrorSoundNoSource;
}

void SoundNoSourceValidator::validate(QList<ValidationItem>& items)
{
    QList<BaseDeviceProperties*> sources;
    QList<BaseDeviceProperties*> amplifiers;
    for (BaseDeviceProperties* plant : configuration()->webServers()) {
        sources.clear();
        amplifiers.clear();
        configuration()->getDevicesByGroup(sources, BaseDeviceProperties::GroupSoundSources,
                                           plant->id(), true);
        configuration()->getDevicesByGroup(amplifiers, BaseDeviceProperties::GroupAmplifiers,
                                           plant->id(), true);
        if (sources.isEmpty() && !amplifiers.isEmpty())
            appendItem({plant}, items);
    }
}

void SoundNoSourceValidator::setItemMessage(ValidationItem& item) const
{
    item.setItemString(tr("In \"%1\" plant there are amplifiers configured, but no sound source")
                           .arg(plantName(item)));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
