// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"

#include <QString>

namespace Velmar {
namespace KelvoDriver {

/**
 * What a record of the traffic (the traffic log, a capture) shows of the secret
 * frames of a handshake: the numeric password answer, the HMAC randoms and both
 * HMAC proofs. Their digits become "*", so that whoever reads the record cannot
 * try passwords against them offline; the frame keeps its length and its frame
 * marks. Which frames are secret only the connection knows: it asks masked()
 * for the frames it carries during those steps.
 */
class KELVODRIVER_EXPORT HandshakeMask
{
public:
    /**
     * Whether @p frame has the shape of a secret handshake frame: "*#", digits and
     * "##", or "*#", digits, "*", digits and "##".
     */
    static bool isSecretShape(const QString& frame);
    /** @p frame with every digit replaced by "*" when it has that shape; otherwise @p frame. */
    static QString masked(const QString& frame);
};

} // namespace KelvoDriver
} // namespace Velmar
