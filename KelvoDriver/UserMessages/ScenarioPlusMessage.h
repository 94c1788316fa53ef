// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AbstractUserMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

/** Scenario control on the WHO 25 bus: start with a value, or stop. */
class KELVODRIVER_EXPORT ScenarioPlusMessage : public AbstractUserMessage
{
public:
    static const int MAX_START_VALUE = 100;

    ScenarioPlusMessage() = default;
    explicit ScenarioPlusMessage(const Message& message);

    /** Reads a start frame with one value of 0 to 100, or a stop frame; anything else is not valid.
     */
    void parseMessage(const Message& message);

    /** "1" followed by the common WHERE text. */
    QString getAddressString(const Address& address, Address::Direction direction) const override;

    /** Empty when @p start and @p value is outside 0 to 100. */
    static Message createMessage(const QString& where, bool start, int value);

    int startValue = 0;
    bool hasStartValue = false;
};

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
