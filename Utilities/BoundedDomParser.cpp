#include "BoundedDomParser.h"

#include <QDomDocument>

#include <cstring>

namespace Velmar {
namespace Utilities {

namespace {

// Index just past the first @p end at or after @p from, or @p size when there is none.
int skipPast(const char* data, int size, int from, const char* end)
{
    const int length = int(std::strlen(end));
    for (int i = from; i + length <= size; ++i) {
        if (std::memcmp(data + i, end, size_t(length)) == 0)
            return i + length;
    }
    return size;
}

bool startsWith(const char* data, int size, int at, const char* prefix)
{
    const int length = int(std::strlen(prefix));
    return at + length <= size && std::memcmp(data + at, prefix, size_t(length)) == 0;
}

} // namespace

bool BoundedDomParser::isWithinBounds(const QByteArray& bytes, QString* reason)
{
    const char* data = bytes.constData();
    const int size = bytes.size();
    int depth = 0;
    int i = 0;
    while (i < size) {
        const void* found = std::memchr(data + i, '<', size_t(size - i));
        if (!found)
            break;
        i = int(static_cast<const char*>(found) - data) + 1;
        if (i >= size)
            break;
        const char next = data[i];
        if (next == '/') {
            --depth;
            i = skipPast(data, size, i, ">");
        } else if (next == '?') {
            i = skipPast(data, size, i, "?>");
        } else if (startsWith(data, size, i, "!--")) {
            i = skipPast(data, size, i + 3, "-->");
        } else if (startsWith(data, size, i, "![CDATA[")) {
            i = skipPast(data, size, i + 8, "]]>");
        } else if (next == '!') {
            // A document type declaration: refused when it has an internal subset.
            char quote = 0;
            for (; i < size && (quote || data[i] != '>'); ++i) {
                if (quote) {
                    if (data[i] == quote)
                        quote = 0;
                } else if (data[i] == '"' || data[i] == '\'') {
                    quote = data[i];
                } else if (data[i] == '[') {
                    if (reason)
                        *reason = QStringLiteral("document type declarations with an internal "
                                                 "subset are not accepted");
                    return false;
                }
            }
        } else {
            // A start tag; quoted attribute values may hold '>' and "/>".
            char quote = 0;
            char last = 0;
            for (; i < size; ++i) {
                const char c = data[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
                last = c;
            }
            if (last != '/' && ++depth > MAX_DEPTH) {
                if (reason)
                    *reason
                        = QStringLiteral("elements are nested more than %1 deep").arg(MAX_DEPTH);
                return false;
            }
        }
    }
    return true;
}

bool BoundedDomParser::parse(const QByteArray& data, QDomDocument& document, QString* reason)
{
    if (!isWithinBounds(data, reason))
        return false;
    QString message;
    int line = 0;
    int column = 0;
    if (document.setContent(data, false, &message, &line, &column))
        return true;
    if (reason)
        *reason = QStringLiteral("%1 at line %2, column %3").arg(message).arg(line).arg(column);
    return false;
}

} // namespace Utilities
} // namespace Velmar
