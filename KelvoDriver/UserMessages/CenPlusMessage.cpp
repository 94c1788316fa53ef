// SPDX-License-Identifier: BSD-3-Clause
#include "CenPlusMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

const int CenPlusMessage::MAX_BUTTON;

namespace {

// The position in this array is the CenPlusAction value: createMessage indexes it with the action,
// and parseMessage stores the matching position back as action.
const KelvoEnums::CommandType ACTION_COMMANDS[]
    = {KelvoEnums::CommandCenPlusShortPresure, KelvoEnums::CommandCenPlusExtendedPresureStart,
       KelvoEnums::CommandCenPlusExtendedPresure, KelvoEnums::CommandCenPlusExtendedPresureRelease};

} // namespace

CenPlusMessage::CenPlusMessage(const Message& message) : AbstractUserMessage(message)
{
    parseMessage(message);
}

void CenPlusMessage::parseMessage(const Message& message)
{
    // A CEN+ frame must carry exactly one parameter, the button number, because the action travels
    // in the command.
    if (message.systemType != KelvoEnums::SystemCenPlus
        || message.messageType != KelvoEnums::MessageStandard || parameterCount(message) != 1) {
        valid = false;
        return;
    }
    where = message.where;
    int found = -1;
    // The loop bound 4 is the size of ACTION_COMMANDS; a command not found there leaves found at
    // -1.
    for (int i = 0; i < 4; ++i) {
        if (message.commandType == ACTION_COMMANDS[i])
            found = i;
    }
    const Utilities::Value<int> number = parameter(message, 0);
    // The button parameter must be present, numeric and within 0 to MAX_BUTTON; a number too large
    // for an int comes back present with 0 and is therefore accepted as button 0.
    if (found < 0 || !number.hasValue || number.value < 0 || number.value > MAX_BUTTON) {
        valid = false;
        return;
    }
    action = found;
    button = number.value;
}

QString CenPlusMessage::getAddressString(const Address& address, Address::Direction) const
{
    // Only the area id is written after the CEN+ prefix; the point, level and interface of the
    // address do not appear.
    return Address::CEN_PLUS_PREFIX + QString::number(address.areaId);
}

Message CenPlusMessage::createMessage(const QString& where, int button,
                                      Message::CenPlusAction action)
{
    // The range check keeps the action inside ACTION_COMMANDS before it is used as an index below.
    if (button < 0 || button > MAX_BUTTON || action < Message::CenPlusActionShortPress
        || action > Message::CenPlusActionRelease)
        return Message();
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemCenPlus, where,
                 ACTION_COMMANDS[action], KelvoEnums::DimensionNone, {button});
}

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
