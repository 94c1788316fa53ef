// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"

#include <QString>

namespace Velmar {
namespace KelvoDriver {

/**
 * The numeric password method: the answer to a gateway's decimal nonce,
 * computed from a numeric password.
 */
class KELVODRIVER_EXPORT Encrypter
{
public:
    /**
     * Returns the answer to @p nonce for @p password as an unsigned decimal
     * number. A password that is not a decimal number counts as 0; nonce
     * characters that are not decimal digits count as 0.
     */
    static QString Encrypt(const QString& nonce, const QString& password);

    /**
     * 32-bit rotations and shifts of the low 32 bits of @p value. A count whose
     * remainder modulo 32 is 0 or negative returns @p value unchanged. The result
     * is sign-extended from its low 32 bits.
     */
    static qint64 rotateLeft(qint64 value, qint64 bits);
    static qint64 rotateRight(qint64 value, qint64 bits);
    static qint64 shiftLeft(qint64 value, qint64 bits);
    static qint64 shiftRight(qint64 value, qint64 bits);

    /**
     * Byte permutations of the low 32 bits (byte 1 the most significant). Byte 1'
     * is byte 1 with its top bit cleared when @p value is greater than 0 and set
     * otherwise. The result is sign-extended from its low 32 bits.
     */
    static qint64 swap_1234_3421(qint64 value); ///< bytes 3, 4, 2, 1'
    static qint64 swap_1234_4132(qint64 value); ///< bytes 4, 1', 3, 2

    /** @p value in decimal. */
    static QString extractCrypt(qint64 value);
};

} // namespace KelvoDriver
} // namespace Velmar
