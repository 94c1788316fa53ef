// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>
#include <QStringRef>

#include <limits>

namespace Velmar {
namespace KelvoDriver {

/**
 * Reads decimal integers out of frame text the way QString::toInt and
 * QString::toLongLong read them in base 10 (white space around and a sign
 * allowed, nothing else), and agrees with them on every input.
 *
 * Plain digit runs, by far the most common case in frames, are read here without
 * Qt's locale machinery; so are texts that plainly are no number. Anything else
 * (white space, signs, other scripts) is left to Qt. A fuzz target and a table
 * test compare the two.
 */
class IntegerReader
{
public:
    /** Reads @p text into @p value; false (and @p value untouched) when it is no Integer. */
    template <typename Integer> static bool read(const QStringRef& text, Integer* value)
    {
        constexpr qint64 limit = std::numeric_limits<Integer>::max() / 10;
        constexpr int lastDigit = std::numeric_limits<Integer>::max() % 10;
        const QChar* chars = text.unicode();
        const int size = text.size();
        if (size == 0)
            return false;
        qint64 result = 0;
        int i = 0;
        for (; i < size; ++i) {
            const ushort c = chars[i].unicode();
            if (c < '0' || c > '9')
                break;
            const int digit = c - '0';
            if (result > limit || (result == limit && digit > lastDigit))
                return false;
            result = result * 10 + digit;
        }
        if (i == size) {
            *value = Integer(result);
            return true;
        }
        const QChar stop = chars[i];
        const bool sign = i == 0 && (stop == QLatin1Char('+') || stop == QLatin1Char('-'));
        if (stop.unicode() < 0x80 && !stop.isSpace() && !sign)
            return false;

        bool ok = false;
        const qint64 parsed = text.toLongLong(&ok, 10);
        if (!ok || parsed > std::numeric_limits<Integer>::max()
            || parsed < std::numeric_limits<Integer>::min())
            return false;
        *value = Integer(parsed);
        return true;
    }
};

} // namespace KelvoDriver
} // namespace Velmar
