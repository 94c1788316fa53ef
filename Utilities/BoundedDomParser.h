#pragma once

#include "UtilitiesGlobal.h"

#include <QByteArray>
#include <QString>

QT_BEGIN_NAMESPACE
class QDomDocument;
QT_END_NAMESPACE

namespace Velmar {
namespace Utilities {

/**
 * Parses XML from files into a QDomDocument after a cheap structural check. Qt's DOM builds,
 * copies and frees trees recursively, so a hostile file of a few hundred kilobytes nested tens of
 * thousands deep would overflow the stack; and an internal DTD subset could declare entities
 * that expand into more markup. Both are refused before the DOM parser sees the data.
 */
class UTILITIES_EXPORT BoundedDomParser
{
public:
    /** Deepest element nesting accepted; the product's files stay far below it. */
    static constexpr int MAX_DEPTH = 256;

    /**
     * Parses @p data into @p document. Returns false for data nested deeper than MAX_DEPTH, with
     * an internal DTD subset, or that is not well-formed, and then puts a short reason (line and
     * column where the parser gives them) into @p reason when it is not null.
     */
    static bool parse(const QByteArray& data, QDomDocument& document, QString* reason = nullptr);

    /** The structural check alone: true when @p data nests at most MAX_DEPTH deep and has no
     * internal DTD subset. Malformed data may pass; the DOM parser refuses it then. */
    static bool isWithinBounds(const QByteArray& data, QString* reason = nullptr);

private:
    BoundedDomParser() = delete;
};

} // namespace Utilities
} // namespace Velmar
