// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoEnums.h"

#include <QString>

namespace Velmar {
namespace KelvoDriver {

/**
 * Sees every frame a driver's connections hand to their link or get from it,
 * handshake frames included, in the order they travel. It is how a program
 * keeps a record of a session; the listeners only see the received frames
 * that reach the application.
 *
 * Set with Driver::setTrafficObserver(); never owned. Calls are synchronous,
 * from inside the connection's own work: an observer records what it is told
 * and must not call back into the driver, nor delete it.
 */
class TrafficObserver
{
public:
    enum Direction { Sent, Received };

    /**
     * @p connection is the type of the connection that carried @p frame.
     * @p isSecret marks the numeric password answer and the HMAC randoms and
     * proofs: with them a password can be tried offline, so a record keeps
     * them masked (HandshakeMask::masked()).
     */
    virtual void frameTravelled(KelvoEnums::ConnectionType connection, Direction direction,
                                const QString& frame, bool isSecret)
        = 0;

protected:
    // Observers are never deleted through this interface.
    ~TrafficObserver() = default;
};

} // namespace KelvoDriver
} // namespace Velmar
