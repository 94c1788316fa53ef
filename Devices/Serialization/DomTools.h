// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace Velmar {
namespace Devices {
namespace Serialization {

/**
 * The small DOM steps every file format of the model repeats: elements whose value is their
 * text, and numbers read from such text without trusting it.
 */
class DEVICES_EXPORT DomTools
{
public:
    /** The document @p node belongs to (the node itself when it is a document). */
    static QDomDocument documentOf(const QDomNode& node);

    static QDomElement appendElement(QDomNode& parent, const QString& tag);
    /** Appends <tag>text</tag>; an empty @p text gives an empty element. */
    static QDomElement appendText(QDomNode& parent, const QString& tag, const QString& text);
    static QDomElement appendInt(QDomNode& parent, const QString& tag, int value);
    /** Shortest general form with at most 6 significant digits. */
    static QDomElement appendDouble(QDomNode& parent, const QString& tag, double value);
    /** 0 or 1. */
    static QDomElement appendBool(QDomNode& parent, const QString& tag, bool value);

    /** Text of the first child element @p tag; empty when there is none. */
    static QString childText(const QDomElement& parent, const QString& tag);
    /** Decimal value of the first child @p tag; false, @p value untouched, when it is not one. */
    static bool childInt(const QDomElement& parent, const QString& tag, int* value);
    /** Decimal value of the first child @p tag, or @p fallback. */
    static int childInt(const QDomElement& parent, const QString& tag, int fallback);
    static bool childDouble(const QDomElement& parent, const QString& tag, double* value);
    /** Non-zero decimal text is true; false, @p value untouched, when there is no number. */
    static bool childBool(const QDomElement& parent, const QString& tag, bool* value);

    /**
     * @p text without the characters XML 1.0 can't hold (control characters other than tab and
     * line breaks, and unpaired surrogates), so that a saved file always parses again.
     */
    static QString xmlText(const QString& text);

    static bool toInt(const QString& text, int* value);
    /** A finite number; infinities and NaN are refused. */
    static bool toDouble(const QString& text, double* value);

    /** Parses the XML file @p path; false when it is missing, unreadable or not well-formed. */
    static bool loadFile(const QString& path, QDomDocument& document);

    /** The first element named @p tag at or below @p root, depth first in document order. */
    static QDomElement findFirst(const QDomNode& root, const QString& tag);

private:
    DomTools() = delete;
};

} // namespace Serialization
} // namespace Devices
} // namespace Velmar
