// SPDX-License-Identifier: BSD-3-Clause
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
 * The one reader of every XML file the system reads: it decodes the bytes, refuses what could
 * blow up, and builds a QDomDocument.
 *
 * The bytes are decoded first, from their byte order mark, from the zero bytes of a UTF-16 or
 * UTF-32 text without one, or from the encoding the declaration names (UTF-8 when it names
 * none), so that no later check looks at undecoded bytes. A document type declaration may have
 * an internal subset only when it declares nothing (whitespace, comments and processing
 * instructions): entities could expand a few kilobytes into gigabytes. Qt's DOM builds, copies
 * and frees trees recursively, so elements nested deeper than MAX_DEPTH are refused too.
 *
 * Whitespace-only text is kept where it is all an element holds (a password of three spaces
 * stays one) and dropped where it only indents child elements. The XML declaration does not
 * become a node: the text is decoded, and whoever writes the document writes its own.
 */
class UTILITIES_EXPORT BoundedDomParser
{
public:
    /** Deepest element nesting accepted; the product's files stay far below it. */
    static constexpr int MAX_DEPTH = 256;
    /** Largest file parseFile() reads; settings files stay far below it. */
    static constexpr qint64 MAX_FILE_SIZE = 64 * 1024 * 1024;

    /**
     * Decodes @p data and parses it into @p document. Returns false, leaving @p document as it
     * was, for data that cannot be decoded, is nested deeper than MAX_DEPTH, has an internal DTD
     * subset that declares anything, refers to an entity it does not define, or is not
     * well-formed; then puts a short reason (with line and column where the parser gives them)
     * into @p reason when it is not null.
     */
    static bool parse(const QByteArray& data, QDomDocument& document, QString* reason = nullptr);
    /** As parse() for text that is already decoded; its declaration's encoding is not looked at. */
    static bool parseText(const QString& text, QDomDocument& document, QString* reason = nullptr);
    /** Reads the file @p path (at most MAX_FILE_SIZE bytes) and parses it as parse() does. */
    static bool parseFile(const QString& path, QDomDocument& document, QString* reason = nullptr);

    /**
     * Decodes @p data into @p text as described above. Returns false for an encoding that is not
     * supported or does not match the bytes, and for bytes that are not valid in it.
     */
    static bool decode(const QByteArray& data, QString& text, QString* reason = nullptr);

private:
    BoundedDomParser() = delete;
};

} // namespace Utilities
} // namespace Velmar
