// SPDX-License-Identifier: BSD-3-Clause
#include "DomTools.h"

#include <Utilities/BoundedDomParser.h>

#include <QFile>

#include <cmath>

namespace Velmar {
namespace Devices {
namespace Serialization {

QDomDocument DomTools::documentOf(const QDomNode& node)
{
    // Lets callers pass either a document or a node inside one, for example to append a root
    // element straight under a QDomDocument.
    return node.isDocument() ? node.toDocument() : node.ownerDocument();
}

QDomElement DomTools::appendElement(QDomNode& parent, const QString& tag)
{
    // The element is created by the parent's own document, so it can be appended there;
    // appendChild puts it after any existing children.
    QDomElement element = documentOf(parent).createElement(tag);
    parent.appendChild(element);
    return element;
}

namespace {

// Tests the UTF-16 code unit at index i. A surrogate is judged by its neighbour, so both halves of
// a proper pair pass.
bool isXmlCharacter(const QString& text, int i)
{
    const ushort c = text.at(i).unicode();
    // Below 0x20 only tab, line feed and carriage return are allowed.
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    if (c == 0xfffe || c == 0xffff)
        return false;
    // A high surrogate passes only when a low one follows it; a high surrogate at the end of the
    // string fails.
    if (QChar::isHighSurrogate(c))
        return i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    if (QChar::isLowSurrogate(c))
        return i > 0 && text.at(i - 1).isHighSurrogate();
    return true;
}

} // namespace

QString DomTools::xmlText(const QString& text)
{
    int i = 0;
    // Scans for the first bad character. Fully valid text is returned as is, without building a
    // copy.
    while (i < text.size() && isXmlCharacter(text, i))
        ++i;
    if (i == text.size())
        return text;
    // Copies the valid prefix once, then appends only the valid characters after it. Neighbours
    // are checked in the original text, so dropping one character never changes the verdict on the
    // next.
    QString kept = text.left(i);
    for (; i < text.size(); ++i) {
        if (isXmlCharacter(text, i))
            kept += text.at(i);
    }
    return kept;
}

QDomElement DomTools::appendText(QDomNode& parent, const QString& tag, const QString& text)
{
    QDomDocument document = documentOf(parent);
    QDomElement element = document.createElement(tag);
    // Empty text adds no text node, which gives an empty element.
    if (!text.isEmpty())
        element.appendChild(document.createTextNode(xmlText(text)));
    parent.appendChild(element);
    return element;
}

QDomElement DomTools::appendInt(QDomNode& parent, const QString& tag, int value)
{
    return appendText(parent, tag, QString::number(value));
}

QDomElement DomTools::appendDouble(QDomNode& parent, const QString& tag, double value)
{
    // For example, 0.1234567 is written as 0.123457, and 1e7 as 1e+07.
    return appendText(parent, tag, QString::number(value, 'g', 6));
}

QDomElement DomTools::appendBool(QDomNode& parent, const QString& tag, bool value)
{
    return appendText(parent, tag, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString DomTools::childText(const QDomElement& parent, const QString& tag)
{
    return parent.firstChildElement(tag).text();
}

bool DomTools::toInt(const QString& text, int* value)
{
    bool ok = false;
    // Base 10 is given explicitly, so 010 reads as 10 and text such as 0x10 is refused.
    const int parsed = text.toInt(&ok, 10);
    if (ok)
        *value = parsed;
    return ok;
}

bool DomTools::toDouble(const QString& text, double* value)
{
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    // The finite check keeps out a parsed infinity or NaN even when ok is true.
    if (!ok || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

bool DomTools::childInt(const QDomElement& parent, const QString& tag, int* value)
{
    const QDomElement element = parent.firstChildElement(tag);
    // A missing child returns false without parsing; text that toInt rejects leaves value as it
    // was.
    return !element.isNull() && toInt(element.text(), value);
}

int DomTools::childInt(const QDomElement& parent, const QString& tag, int fallback)
{
    int value = fallback;
    // The bool result is ignored on purpose: toInt writes only on success, so value still holds
    // fallback after any failure.
    childInt(parent, tag, &value);
    return value;
}

bool DomTools::childDouble(const QDomElement& parent, const QString& tag, double* value)
{
    const QDomElement element = parent.firstChildElement(tag);
    return !element.isNull() && toDouble(element.text(), value);
}

bool DomTools::childBool(const QDomElement& parent, const QString& tag, bool* value)
{
    int number = 0;
    if (!childInt(parent, tag, &number))
        return false;
    *value = number != 0;
    return true;
}

bool DomTools::loadFile(const QString& path, QDomDocument& document)
{
    // The existence check runs first, so a missing path fails before the parser is reached.
    return QFile::exists(path) && Velmar::Utilities::BoundedDomParser::parseFile(path, document);
}

QDomElement DomTools::findFirst(const QDomNode& root, const QString& tag)
{
    // Iterative: the depth of a parsed document is bounded, but recursion buys nothing here.
    QDomNode node = root;
    // Pre-order walk: descend to the first child when there is one, otherwise climb to the nearest
    // node with a next sibling.
    while (!node.isNull()) {
        if (node.isElement() && node.nodeName() == tag)
            return node.toElement();
        const QDomNode child = node.firstChild();
        if (!child.isNull()) {
            node = child;
            continue;
        }
        // Climbing stops at root, so root's own siblings are never visited. Reaching root or a
        // null parent ends the walk with a null element.
        while (!node.isNull() && node != root && node.nextSibling().isNull())
            node = node.parentNode();
        if (node.isNull() || node == root)
            break;
        node = node.nextSibling();
    }
    return QDomElement();
}

} // namespace Serialization
} // namespace Devices
} // namespace Velmar
