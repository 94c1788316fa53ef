// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"

#include <QByteArray>
#include <QString>

namespace Velmar {
namespace KelvoDriver {

/**
 * The digit encodings of the HMAC method. On the wire every hexadecimal digit is
 * written as two decimal digits, "00" to "15". Only SHA-1 and SHA-256 sizes are
 * accepted: 20 or 32 bytes, 40 or 64 hex digits, 80 or 128 decimal digits. Every
 * function returns an empty result for any other length or for a character
 * outside the expected alphabet. Hex output is lower case.
 */
class KELVODRIVER_EXPORT HexStringConverter
{
public:
    /** Hex text (40 or 64 characters, either case) to digit pairs. */
    static QString HexToIntString(const QString& hex);
    /** Raw bytes (20 or 32) to digit pairs, high nibble first. */
    static QString HexToIntString(const QByteArray& bytes);
    /** Digit pairs (80 or 128 characters, each pair 00 to 15) to hex text. */
    static QString IntStringToHex(const QString& digits);
    /** Digit pairs (80 or 128 characters, each pair 00 to 15) to raw bytes. */
    static QByteArray IntStringToQByteArray(const QString& digits);
    /** Raw bytes (20 or 32) to hex text. */
    static QString HexToHexString(const QByteArray& bytes);
};

} // namespace KelvoDriver
} // namespace Velmar
