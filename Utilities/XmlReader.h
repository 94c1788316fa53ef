// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QString>

class QDomDocument;
class QDomElement;

namespace Velmar {
namespace Utilities {

/** Small readers for XML settings files whose integers are element text. */
class UTILITIES_EXPORT XmlReader
{
public:
    static const int UNSPECIFIED_INTEGER_VALUE;

    /** Parses @p fileName into @p document; false when the file cannot be opened or parsed. */
    static bool loadDocument(QDomDocument& document, const QString& fileName);
    /** Returns the decimal text of the first child @p tagName of @p parent, or -1. */
    static int loadIntValue(const QDomElement& parent, const QString& tagName);
    /**
     * As above; a value outside [@p minimum, @p maximum] (other than -1) is replaced by
     * @p minimum when @p useMinimumWhenOutside is true, else by @p maximum.
     */
    static int loadIntValue(const QDomElement& parent, const QString& tagName, int minimum,
                            int maximum, bool useMinimumWhenOutside);

private:
    XmlReader() = delete;
};

} // namespace Utilities
} // namespace Velmar
