// SPDX-License-Identifier: BSD-3-Clause
#include "CenMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

// An out-of-class definition of the static constant, needed whenever MAX_BUTTON is odr-used, for
// example bound to a const reference.
const int CenMessage::MAX_BUTTON;

namespace {

const int BUTTON_MIN_WIDTH = 2;

} // namespace

CenMessage::CenMessage(const Message& message) : AbstractUserMessage(message)
{
    // The qualified call runs CenMessage's own reader even though parseMessage is virtual.
    CenMessage::parseMessage(message);
}

void CenMessage::parseMessage(const Message& message)
{
    if (message.systemType != KelvoEnums::SystemCen
        || message.messageType != KelvoEnums::MessageStandard) {
        valid = false;
        return;
    }
    where = message.where;
    // Stripping the CEN system offset turns CommandCenPushButton0 + n back into button n, the
    // inverse of what createMessage writes.
    button = frameCode(message.commandType, KelvoEnums::SystemCen);
    if (button < 0 || button > MAX_BUTTON || parameterCount(message) > 1) {
        valid = false;
        return;
    }
    // With no parameter, action keeps its default of 0.
    if (parameterCount(message) == 1)
        action = parameterValue(message, 0);
}

Message CenMessage::createMessage(const QString& where, int button, Message::CenAction action)
{
    if (button < 0 || button > MAX_BUTTON || action < Message::CenActionPress
        || action > Message::CenActionExtendedPress)
        return Message();
    QList<int> parameters;
    // A plain press travels without a parameter, so a press frame has none and every other action
    // has exactly one.
    if (action != Message::CenActionPress)
        parameters.append(int(action));
    Message message = build(KelvoEnums::MessageStandard, KelvoEnums::SystemCen, where,
                            KelvoEnums::CommandType(KelvoEnums::CommandCenPushButton0 + button),
                            KelvoEnums::DimensionNone, parameters);
    // build() may return an empty message for an unusable WHERE, so the width is set only on a
    // built frame; button 5 is then written "05".
    if (message.valid)
        message.setCommandMinWidth(BUTTON_MIN_WIDTH);
    return message;
}

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
