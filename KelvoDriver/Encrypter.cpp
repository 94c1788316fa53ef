// SPDX-License-Identifier: BSD-3-Clause
#include "Encrypter.h"

namespace Velmar {
namespace KelvoDriver {

namespace {

// Reinterprets the 32 bits as signed, so 0xFFFFFFFF becomes -1 and 0x7FFFFFFF stays positive;
// every operation below returns its result in this form.
qint64 signExtended(quint32 value)
{
    return qint64(qint32(value));
}

quint32 low32(qint64 value)
{
    // Going through quint64 keeps the two's-complement bits, so -1 gives 0xFFFFFFFF, and any bits
    // above the low 32 are dropped.
    return quint32(quint64(value));
}

// The count that takes effect, or 0 when the value stays as it is.
int effectiveCount(qint64 bits)
{
    // The remainder keeps the sign of the dividend in C++, so -1 gives -1 and counts as 0, like 32
    // and 64 do; 33 gives 1.
    const qint64 count = bits % 32;
    return count > 0 ? int(count) : 0;
}

quint32 rotl(quint32 value, int count)
{
    // A count of 0 is handled apart because value >> 32 would be undefined; counts 1 to 31 rotate,
    // e.g. rotl(0x80000001, 1) is 0x00000003.
    return count == 0 ? value : (value << count) | (value >> (32 - count));
}

quint32 rotr(quint32 value, int count)
{
    return count == 0 ? value : (value >> count) | (value << (32 - count));
}

quint32 byteAt(quint32 value, int byte)
{
    // Byte 1 shifts by 24 and byte 4 by 0, so only 1 to 4 pick a byte of the word.
    return (value >> (8 * (4 - byte))) & 0xffu;
}

// Byte 1 with its top bit cleared for a positive value and set otherwise.
quint32 byteOnePrime(qint64 value)
{
    const quint32 b1 = byteAt(low32(value), 1);
    // The sign test looks at the full 64-bit value, not at bit 31 of the low word.
    return value > 0 ? (b1 & 0x7fu) : (b1 | 0x80u);
}

} // namespace

QString Encrypter::Encrypt(const QString& nonce, const QString& password)
{
    bool ok = false;
    // A password that does not parse leaves v at 0 before the nonce is applied.
    qint64 v = password.toLongLong(&ok, 10);
    if (!ok)
        v = 0;
    // Each nonce character transforms v in turn, so the same digits in another order give another
    // answer; 0 and non-digits leave v as it is.
    for (const QChar c : nonce) {
        const int digit = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                              ? c.unicode() - '0'
                              : 0;
        switch (digit) {
        case 1:
            v = signExtended(rotr(low32(v), 7));
            break;
        case 2:
            v = signExtended(rotr(low32(v), 4));
            break;
        case 3:
            v = signExtended(rotr(low32(v), 3));
            break;
        case 4:
            v = signExtended(rotl(low32(v), 1));
            break;
        case 5:
            v = signExtended(rotl(low32(v), 5));
            break;
        case 6:
            v = signExtended(rotl(low32(v), 12));
            break;
        case 7:
            v = swap_1234_4132(v);
            break;
        case 8:
            v = swap_1234_3421(v);
            break;
        case 9:
            // Inverts all 64 bits; only the low 32 reach the answer, and a sign-extended value
            // stays sign-extended.
            v = ~v;
            break;
        default:
            break;
        }
    }
    // Printed unsigned, so a final value of -1 gives "4294967295".
    return QString::number(low32(v));
}

qint64 Encrypter::rotateLeft(qint64 value, qint64 bits)
{
    const int count = effectiveCount(bits);
    // rotateLeft(1, 33) equals rotateLeft(1, 1), i.e. 2, while a count of -3 returns value as
    // passed, not even cut to 32 bits.
    return count == 0 ? value : signExtended(rotl(low32(value), count));
}

qint64 Encrypter::rotateRight(qint64 value, qint64 bits)
{
    const int count = effectiveCount(bits);
    return count == 0 ? value : signExtended(rotr(low32(value), count));
}

qint64 Encrypter::shiftLeft(qint64 value, qint64 bits)
{
    const int count = effectiveCount(bits);
    // Bits shifted past bit 31 are lost: shiftLeft(0x40000000, 1) gives 0x80000000, sign-extended
    // to -2147483648.
    return count == 0 ? value : signExtended(low32(value) << count);
}

qint64 Encrypter::shiftRight(qint64 value, qint64 bits)
{
    const int count = effectiveCount(bits);
    // The shift is logical on the unsigned low word, so shiftRight(-1, 1) gives 0x7FFFFFFF, a
    // positive result.
    return count == 0 ? value : signExtended(low32(value) >> count);
}

qint64 Encrypter::swap_1234_3421(qint64 value)
{
    const quint32 v = low32(value);
    // A positive value with low word 0x11223344 gives 0x33442211.
    return signExtended((byteAt(v, 3) << 24) | (byteAt(v, 4) << 16) | (byteAt(v, 2) << 8)
                        | byteOnePrime(value));
}

qint64 Encrypter::swap_1234_4132(qint64 value)
{
    const quint32 v = low32(value);
    // A positive value with low word 0x11223344 gives 0x44113322.
    return signExtended((byteAt(v, 4) << 24) | (byteOnePrime(value) << 16) | (byteAt(v, 3) << 8)
                        | byteAt(v, 2));
}

QString Encrypter::extractCrypt(qint64 value)
{
    return QString::number(value);
}

} // namespace KelvoDriver
} // namespace Velmar
