// SPDX-License-Identifier: BSD-3-Clause
#include "ScenarioPlusMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

// Namespace-scope definition of the class constant, which any use that needs its address requires.
const int ScenarioPlusMessage::MAX_START_VALUE;

ScenarioPlusMessage::ScenarioPlusMessage(const Message& message) : AbstractUserMessage(message)
{
    parseMessage(message);
}

void ScenarioPlusMessage::parseMessage(const Message& message)
{
    // Only standard frames of the CEN-plus system get past this point, so dimension and request
    // frames are rejected.
    if (message.systemType != KelvoEnums::SystemCenPlus
        || message.messageType != KelvoEnums::MessageStandard) {
        valid = false;
        return;
    }
    where = message.where;
    // A stop frame stays as the base left it, with hasStartValue false and startValue 0. Callers
    // tell a stop from a start by hasStartValue.
    if (message.commandType == KelvoEnums::CommandCenPlusStop)
        return;
    const Utilities::Value<int> value = parameter(message, 0);
    // The parameterCount test means exactly one value. For example, a start with 75 gives
    // startValue 75, while 101, or two values, falls through to invalid.
    if (message.commandType == KelvoEnums::CommandCenPlusStart && parameterCount(message) == 1
        && value.hasValue && value.value >= 0 && value.value <= MAX_START_VALUE) {
        startValue = value.value;
        hasStartValue = true;
        return;
    }
    // Reached by any other command, and by a start whose value failed the check.
    valid = false;
}

QString ScenarioPlusMessage::getAddressString(const Address& address,
                                              Address::Direction direction) const
{
    return Address::SCENARIO_PLUS_PREFIX
           + AbstractUserMessage::getAddressString(address, direction);
}

Message ScenarioPlusMessage::createMessage(const QString& where, bool start, int value)
{
    // A stop carries no value, so @p value is ignored and never checked.
    if (!start) {
        return build(KelvoEnums::MessageStandard, KelvoEnums::SystemCenPlus, where,
                     KelvoEnums::CommandCenPlusStop, KelvoEnums::DimensionNone);
    }
    if (value < 0 || value > MAX_START_VALUE)
        return Message();
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemCenPlus, where,
                 KelvoEnums::CommandCenPlusStart, KelvoEnums::DimensionNone, {value});
}

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
