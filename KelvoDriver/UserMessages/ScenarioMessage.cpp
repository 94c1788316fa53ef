// SPDX-License-Identifier: BSD-3-Clause
#include "ScenarioMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

// These out-of-class definitions give the static constants storage, so they can be used where an
// address or reference is needed.
const int ScenarioMessage::MIN_SCENARIO;
const int ScenarioMessage::MAX_SCENARIO;

ScenarioMessage::ScenarioMessage(const Message& message) : AbstractUserMessage(message)
{
    parseMessage(message);
}

void ScenarioMessage::parseMessage(const Message& message)
{
    if (message.systemType != KelvoEnums::SystemScenarios) {
        valid = false;
        return;
    }
    where = message.where;
    // The scenario number travels as the command type.
    scenario = message.commandType;
    // valid is overwritten here, so a scenarios frame is valid exactly when its number is in
    // range.
    valid = scenario >= MIN_SCENARIO && scenario <= MAX_SCENARIO;
}

Message ScenarioMessage::createMessage(const QString& where, int scenario)
{
    // An out-of-range number gives a default-constructed Message instead of a frame.
    if (scenario < MIN_SCENARIO || scenario > MAX_SCENARIO)
        return Message();
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemScenarios, where,
                 KelvoEnums::CommandType(scenario), KelvoEnums::DimensionNone);
}

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
