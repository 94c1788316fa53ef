// SPDX-License-Identifier: BSD-3-Clause
#include "Listener.h"

namespace Velmar {
namespace KelvoDriver {

// Nothing happens by default; the Q_UNUSED lines only keep unused-parameter warnings quiet.
void Listener::connected(const Driver* driver, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(monitor)
}

void Listener::authenticated(const Driver* driver, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(monitor)
}

void Listener::disconnected(const Driver* driver, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(monitor)
}

// Ignored by default; message and source come as const references, so an override must copy
// whatever it keeps.
void Listener::messageReceived(const Driver* driver, const Message& message,
                               const Message& source, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(message)
    Q_UNUSED(source)
    Q_UNUSED(monitor)
}

// Errors are dropped unless an override handles them.
void Listener::communicationError(const Driver* driver, bool monitor, const Error& error)
{
    Q_UNUSED(driver)
    Q_UNUSED(monitor)
    Q_UNUSED(error)
}

// Same empty default for connection errors.
void Listener::connectionError(const Driver* driver, bool monitor, const Error& error)
{
    Q_UNUSED(driver)
    Q_UNUSED(monitor)
    Q_UNUSED(error)
}

} // namespace KelvoDriver
} // namespace Velmar
