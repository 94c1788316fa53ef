// SPDX-License-Identifier: BSD-3-Clause
#include "HandshakeMask.h"

namespace Velmar {
namespace KelvoDriver {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool HandshakeMask::isSecretShape(const QString& frame)
{
    const int size = frame.size();
    if (size < 5 || !frame.startsWith(QLatin1String("*#")) || !frame.endsWith(QLatin1String("##")))
        return false;
    int separators = 0;
    for (int i = 2; i < size - 2; ++i) {
        const QChar c = frame.at(i);
        if (isDigit(c))
            continue;
        // At most one separator, between two digit runs. A status request ("*#1*21##")
        // has the same shape: only the connection knows which step it is in.
        if (c != QLatin1Char('*') || ++separators > 1 || i == 2 || i == size - 3)
            return false;
    }
    return true;
}

QString HandshakeMask::masked(const QString& frame)
{
    if (!isSecretShape(frame))
        return frame;
    QString result = frame;
    for (QChar& c : result) {
        if (isDigit(c))
            c = QLatin1Char('*');
    }
    return result;
}

} // namespace KelvoDriver
} // namespace Velmar
