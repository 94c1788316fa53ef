// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AbstractUserMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

/** Push buttons on the WHO 25 bus. */
class KELVODRIVER_EXPORT CenPlusMessage : public AbstractUserMessage
{
public:
    static const int MAX_BUTTON = 31;

    CenPlusMessage() = default;
    explicit CenPlusMessage(const Message& message);

    /** Reads a press or release frame of a button 0 to 31; anything else is not valid. */
    void parseMessage(const Message& message);

    /** "2" followed by the area number. */
    QString getAddressString(const Address& address, Address::Direction direction) const override;

    /** Empty for a button outside 0 to 31 or an unknown action. */
    static Message createMessage(const QString& where, int button, Message::CenPlusAction action);

    /** A Message::CenPlusAction value. */
    int action = 0;
    int button = 0;
};

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
