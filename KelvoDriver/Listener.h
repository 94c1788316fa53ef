// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"
#include "Error.h"
#include "Message.h"

namespace Velmar {
namespace KelvoDriver {

class Driver;

/**
 * Receives what happens on the connections of a Driver. Every callback has an
 * empty default body: an implementer overrides the ones it needs. @p monitor is
 * true when the event connection reports the event and false for the command
 * connection. Listeners are never owned by the driver: unregister one before
 * destroying it.
 */
class KELVODRIVER_EXPORT Listener
{
public:
    virtual void connected(const Driver* driver, bool monitor);
    virtual void authenticated(const Driver* driver, bool monitor);
    virtual void disconnected(const Driver* driver, bool monitor);
    /**
     * @p message is the received frame; @p source is the frame the connection sent
     * most recently (on the command connection, the frame being answered).
     */
    virtual void messageReceived(const Driver* driver, const Message& message,
                                 const Message& source, bool monitor);
    /**
     * A failure of an established connection, a failed handshake (its error may name
     * the method the gateway asked for), or a command connection closed after
     * disconnected() because an acknowledge never came (Error::ErrorTimeout).
     */
    virtual void communicationError(const Driver* driver, bool monitor, const Error& error);
    virtual void connectionError(const Driver* driver, bool monitor, const Error& error);

protected:
    // Listeners are never deleted through this interface.
    ~Listener() = default;
};

} // namespace KelvoDriver
} // namespace Velmar
