// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AbstractUserMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

/** Presence detectors of the lighting system. */
class KELVODRIVER_EXPORT PresenceSensorMessage : public AbstractUserMessage
{
public:
    enum Presence : int { PresenceNotReported = 0, PresenceDetected = 1, PresenceNone = 2 };

    PresenceSensorMessage() = default;
    explicit PresenceSensorMessage(const Message& message);

    /** Reads a presence event or a granularity answer; anything else is not valid. */
    void parseMessage(const Message& message);

    static Message createGranularityMessage(const QString& where);

    /** Seconds. */
    int granularity = 0;
    Presence presence = PresenceNotReported;
};

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
