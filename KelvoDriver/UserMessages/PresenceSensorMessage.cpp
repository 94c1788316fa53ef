// SPDX-License-Identifier: BSD-3-Clause
#include "PresenceSensorMessage.h"

#include <limits>

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

PresenceSensorMessage::PresenceSensorMessage(const Message& message) : AbstractUserMessage(message)
{
    parseMessage(message);
}

void PresenceSensorMessage::parseMessage(const Message& message)
{
    if (message.systemType != KelvoEnums::SystemLighting) {
        valid = false;
        return;
    }
    where = message.where;
    // The granularity answer gives hours, minutes and seconds as three parameters; 1, 30, 15 gives
    // 3600 + 1800 + 15 = 5415 seconds.
    if (message.dimensionType == KelvoEnums::DimensionLightingGranularityValue
        && parameterCount(message) == 3) {
        // A hostile answer must not overflow the sum.
        const qint64 seconds = qint64(parameterValue(message, 0)) * 3600
                               + qint64(parameterValue(message, 1)) * 60
                               + parameterValue(message, 2);
        // A negative total or one beyond int range makes the frame invalid instead of being
        // truncated, and granularity keeps its previous value.
        if (seconds < 0 || seconds > std::numeric_limits<int>::max()) {
            valid = false;
            return;
        }
        granularity = int(seconds);
    } else if (message.commandType == KelvoEnums::CommandLightingPresenceDetected) {
        presence = PresenceDetected;
    } else if (message.commandType == KelvoEnums::CommandLightingNoPresenceDetected) {
        presence = PresenceNone;
    } else {
        // Any other lighting frame, including a granularity answer without exactly three
        // parameters, is not valid.
        valid = false;
    }
}

Message PresenceSensorMessage::createGranularityMessage(const QString& where)
{
    // A dimension request with no command asks the sensor for its granularity.
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemLighting, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionLightingGranularityValue);
}

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
