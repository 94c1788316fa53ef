// SPDX-License-Identifier: BSD-3-Clause
#include "XmlReader.h"

#include "BoundedDomParser.h"

#include <QDomDocument>
#include <QDomElement>

namespace Velmar {
namespace Utilities {

const int XmlReader::UNSPECIFIED_INTEGER_VALUE = -1;

bool XmlReader::loadDocument(QDomDocument& document, const QString& fileName)
{
    return BoundedDomParser::parseFile(fileName, document);
}

int XmlReader::loadIntValue(const QDomElement& parent, const QString& tagName)
{
    // Only the first matching child counts; later elements with the same tag are ignored.
    const QDomElement element = parent.firstChildElement(tagName);
    if (element.isNull())
        return UNSPECIFIED_INTEGER_VALUE;
    bool ok = false;
    const int value = element.text().toInt(&ok, 10);
    // A missing element and non-decimal text both give UNSPECIFIED_INTEGER_VALUE, so a stored -1
    // reads the same as an absent one.
    return ok ? value : UNSPECIFIED_INTEGER_VALUE;
}

int XmlReader::loadIntValue(const QDomElement& parent, const QString& tagName, int minimum,
                            int maximum, bool useMinimumWhenOutside)
{
    const int value = loadIntValue(parent, tagName);
    // The unspecified value passes through unclamped; with range 0..10, text "15" gives 10, or 0
    // when useMinimumWhenOutside is set.
    if (value == UNSPECIFIED_INTEGER_VALUE || (minimum <= value && value <= maximum))
        return value;
    return useMinimumWhenOutside ? minimum : maximum;
}

} // namespace Utilities
} // namespace Velmar
