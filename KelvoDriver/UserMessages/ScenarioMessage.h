// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AbstractUserMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

/** Scenario units (WHO 0): start or stop one of their 32 scenarios. */
class KELVODRIVER_EXPORT ScenarioMessage : public AbstractUserMessage
{
public:
    static const int MIN_SCENARIO = 1;
    static const int MAX_SCENARIO = 32;

    ScenarioMessage() = default;
    explicit ScenarioMessage(const Message& message);

    /** Reads a scenario frame; valid only for the scenarios 1 to 32. */
    void parseMessage(const Message& message);

    /** Empty for a scenario outside 1 to 32. */
    static Message createMessage(const QString& where, int scenario);

    int scenario = 0;
};

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
