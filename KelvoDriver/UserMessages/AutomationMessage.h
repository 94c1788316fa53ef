// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AbstractUserMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

/** Shutters of the automation system. */
class KELVODRIVER_EXPORT AutomationMessage : public AbstractUserMessage
{
public:
    AutomationMessage() = default;
    explicit AutomationMessage(const Message& message);

    /** Reads a stop, up or down frame of the automation system; anything else is not valid. */
    void parseMessage(const Message& message);

    /** Up for Message::ShutterCommandUp, down for ShutterCommandDown, else stop. */
    static Message createShutterMessage(const QString& where, Message::ShutterCommandType type);
    static Message createShutterStatusMessage(const QString& where);

    /** CommandAutomationStop, Up or Down; CommandNone when the frame was not understood. */
    KelvoEnums::CommandType command = KelvoEnums::CommandNone;
};

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
