// SPDX-License-Identifier: BSD-3-Clause
#include "AutomationMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

AutomationMessage::AutomationMessage(const Message& message) : AbstractUserMessage(message)
{
    parseMessage(message);
}

void AutomationMessage::parseMessage(const Message& message)
{
    // Frames of another system are refused before where is copied, so a refused message keeps an
    // empty where.
    if (message.systemType != KelvoEnums::SystemAutomation) {
        valid = false;
        return;
    }
    where = message.where;
    // Only the three movement commands are accepted; any other command, such as a status frame's
    // CommandNone, leaves command as CommandNone and the message not valid.
    switch (message.commandType) {
    case KelvoEnums::CommandAutomationStop:
    case KelvoEnums::CommandAutomationUp:
    case KelvoEnums::CommandAutomationDown:
        command = message.commandType;
        break;
    default:
        command = KelvoEnums::CommandNone;
        valid = false;
        break;
    }
}

Message AutomationMessage::createShutterMessage(const QString& where,
                                                Message::ShutterCommandType type)
{
    // Stop is the default, so any ShutterCommandType other than up or down produces a stop frame.
    KelvoEnums::CommandType command = KelvoEnums::CommandAutomationStop;
    if (type == Message::ShutterCommandUp)
        command = KelvoEnums::CommandAutomationUp;
    else if (type == Message::ShutterCommandDown)
        command = KelvoEnums::CommandAutomationDown;
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemAutomation, where, command,
                 KelvoEnums::DimensionNone);
}

Message AutomationMessage::createShutterStatusMessage(const QString& where)
{
    // A status request carries no command and no dimension, only the WHERE of the shutter to
    // report on.
    return build(KelvoEnums::MessageStatusRequest, KelvoEnums::SystemAutomation, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionNone);
}

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
