// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QFont>
#include <QString>

namespace Velmar {
namespace Utilities {

/** Font sizes that make a text fill a given height. */
class UTILITIES_EXPORT FontUtilities
{
public:
    /**
     * @p height divided by the height of @p text in @p font, or by the font's line height when
     * the text is empty. 0 when the measured height is not positive.
     */
    static double heightToTextHeightRatio(const QFont& font, double height, const QString& text);
    /** The pixel size that makes @p text @p height high; -1 when @p font has no pixel size. */
    static int heightToPixelSize(const QFont& font, double height, const QString& text);
    /** The point size that makes @p text @p height high; -1 when @p font has no point size. */
    static double heightToPointSizeF(const QFont& font, double height, const QString& text);

private:
    FontUtilities() = delete;
};

} // namespace Utilities
} // namespace Velmar
