// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AbstractUserMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

/** Push buttons of CEN units (WHO 15). */
class KELVODRIVER_EXPORT CenMessage : public AbstractUserMessage
{
public:
    static const int MAX_BUTTON = 255;

    CenMessage() = default;
    explicit CenMessage(const Message& message);

    /** Reads a button frame (buttons 0 to 255, at most one action parameter); anything else is not
     * valid. */
    virtual void parseMessage(const Message& message);

    /**
     * The button number is written with at least two digits; the action travels
     * as a parameter unless it is a plain press. Empty for a button outside 0 to
     * 255 or an unknown action.
     */
    static Message createMessage(const QString& where, int button, Message::CenAction action);

    int button = 0;
    /** A Message::CenAction value. */
    int action = 0;
};

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
