#pragma once

#include <QString>

namespace Velmar {
namespace Cli {

/** Text from a gateway or a script made safe for a terminal, a log or an XML report. */
class PrintableText
{
public:
    /**
     * Replaces every control character (C0, DEL and C1) with "\xNN", so that one
     * frame stays one line and cannot drive the terminal.
     */
    static QString escaped(const QString& text)
    {
        QString out;
        out.reserve(text.size());
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (u < 0x20 || (u >= 0x7f && u < 0xa0))
                out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
        return out;
    }
};

} // namespace Cli
} // namespace Velmar
