// SPDX-License-Identifier: BSD-3-Clause
#include "HexStringConverter.h"

#include <QVector>

namespace Velmar {
namespace KelvoDriver {

namespace {

// Digest lengths in bytes. Every converter accepts only these two sizes.
const int SHA1_SIZE = 20;
const int SHA256_SIZE = 32;

bool isDigestSize(int bytes)
{
    return bytes == SHA1_SIZE || bytes == SHA256_SIZE;
}

// Maps one hex digit of either case to 0 to 15, and anything else to -1. Callers treat -1 as a
// reason to return an empty result.
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The nibble written as the decimal pair at @p i, or -1.
int pairValue(const QString& digits, int i)
{
    // Reads the characters at i and i + 1, so the caller must keep i + 1 inside the text; "12"
    // gives 12, while "16" and "1a" give -1.
    const ushort hi = digits.at(i).unicode();
    const ushort lo = digits.at(i + 1).unicode();
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9')
        return -1;
    const int value = (hi - '0') * 10 + (lo - '0');
    return value <= 15 ? value : -1;
}

void appendPair(QString& out, int nibble)
{
    // Writes a nibble of 0 to 15 as exactly two decimal digits: 7 becomes "07" and 11 becomes
    // "11".
    out += QLatin1Char(char('0' + nibble / 10));
    out += QLatin1Char(char('0' + nibble % 10));
}

// The nibbles written by decimal pairs, or an empty list when any pair is wrong.
QVector<int> nibbles(const QString& digits)
{
    QVector<int> result;
    // Four characters per byte: 80 gives 20 and 128 gives 32. A size of 81 passes the first test
    // through integer division but fails the remainder test, and an even size keeps pairValue
    // inside the text.
    if (!isDigestSize(digits.size() / 4) || digits.size() % 4 != 0)
        return result;
    result.reserve(digits.size() / 2);
    for (int i = 0; i < digits.size(); i += 2) {
        const int value = pairValue(digits, i);
        if (value < 0)
            return QVector<int>();
        result.append(value);
    }
    return result;
}

} // namespace

QString HexStringConverter::HexToIntString(const QString& hex)
{
    // Two hex characters per byte, so only 40 or 64 characters pass.
    if (hex.size() % 2 != 0 || !isDigestSize(hex.size() / 2))
        return QString();
    QString out;
    out.reserve(hex.size() * 2);
    for (const QChar c : hex) {
        const int value = hexValue(c);
        // One bad character drops everything written so far.
        if (value < 0)
            return QString();
        appendPair(out, value);
    }
    return out;
}

QString HexStringConverter::HexToIntString(const QByteArray& bytes)
{
    if (!isDigestSize(bytes.size()))
        return QString();
    QString out;
    out.reserve(bytes.size() * 4);
    for (const char byte : bytes) {
        const auto value = uchar(byte);
        // High nibble first: the byte 0xa7 gives "1007".
        appendPair(out, value >> 4);
        appendPair(out, value & 0x0f);
    }
    return out;
}

QString HexStringConverter::IntStringToHex(const QString& digits)
{
    const QVector<int> values = nibbles(digits);
    if (values.isEmpty())
        return QString();
    static const char HEX[] = "0123456789abcdef";
    QString out;
    out.reserve(values.size());
    // One lower-case hex character per nibble: the pairs "1007" give "a7".
    for (const int value : values)
        out += QLatin1Char(HEX[value]);
    return out;
}

QByteArray HexStringConverter::IntStringToQByteArray(const QString& digits)
{
    const QVector<int> values = nibbles(digits);
    if (values.isEmpty())
        return QByteArray();
    QByteArray out;
    out.reserve(values.size() / 2);
    // values holds 40 or 64 nibbles, so i + 1 is always in range; 10 and 7 give the byte 0xa7.
    for (int i = 0; i < values.size(); i += 2)
        out += char((values.at(i) << 4) | values.at(i + 1));
    return out;
}

QString HexStringConverter::HexToHexString(const QByteArray& bytes)
{
    if (!isDigestSize(bytes.size()))
        return QString();
    // toHex writes two lower-case characters per byte.
    return QString::fromLatin1(bytes.toHex());
}

} // namespace KelvoDriver
} // namespace Velmar
