// SPDX-License-Identifier: BSD-3-Clause
#include "JsonOutput.h"

#include <Log/Logger.h>

#include <QJsonDocument>
#include <QString>

#include <algorithm>

namespace Velmar {
namespace Cli {

QByteArray JsonOutput::compact(const QJsonDocument& document)
{
    return escaped(document.toJson(QJsonDocument::Compact));
}

QByteArray JsonOutput::escaped(const QByteArray& json)
{
    const QString text = QString::fromUtf8(json);
    // Characters below 0x20 are left out of the test because QJsonDocument already writes them as
    // escapes inside strings.
    const auto unsafe = [](QChar c) { return c.unicode() >= 0x20 && Log::Logger::isUnsafe(c); };
    // When nothing needs escaping, the input bytes come back unchanged, with no decode and
    // re-encode.
    if (std::none_of(text.cbegin(), text.cend(), unsafe))
        return json;
    static const char HEX[] = "0123456789abcdef";
    QString result;
    result.reserve(text.size() + 32);
    for (const QChar c : text) {
        if (!unsafe(c)) {
            result += c;
            continue;
        }
        const ushort u = c.unicode();
        const char escape[]
            = {'\\', 'u', HEX[u >> 12], HEX[(u >> 8) & 0xf], HEX[(u >> 4) & 0xf], HEX[u & 0xf]};
        result += QLatin1String(escape, 6);
    }
    return result.toUtf8();
}

} // namespace Cli
} // namespace Velmar
