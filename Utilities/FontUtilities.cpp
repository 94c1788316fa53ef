// SPDX-License-Identifier: BSD-3-Clause
#include "FontUtilities.h"

#include <QFontMetricsF>

#include <cmath>
#include <limits>

namespace Velmar {
namespace Utilities {

double FontUtilities::heightToTextHeightRatio(const QFont& font, double height, const QString& text)
{
    const QFontMetricsF metrics(font);
    // Empty text is measured by the font's line height rather than a glyph box, so an empty label
    // still gets a size.
    const double textHeight
        = text.isEmpty() ? metrics.height() : metrics.boundingRect(text).height();
    // A font without metrics (no glyphs for the text) must not give an infinite size.
    if (!(textHeight > 0.0))
        return 0.0;
    // Example: a height of 30 with text measuring 15 gives a ratio of 2.
    return height / textHeight;
}

int FontUtilities::heightToPixelSize(const QFont& font, double height, const QString& text)
{
    // A pixel size of -1 means the font's size was set in points, so there is no pixel size to
    // scale.
    if (font.pixelSize() == -1)
        return -1;
    // Example: a ratio of 2 on a 12-pixel font gives 24; a ratio of 0 gives 0.
    const double size = heightToTextHeightRatio(font, height, text) * font.pixelSize();
    // NaN, infinities and values outside int range return -1 instead of going through the cast.
    if (!std::isfinite(size) || std::abs(size) >= double(std::numeric_limits<int>::max()))
        return -1;
    // The cast truncates toward zero: 24.9 becomes 24.
    return static_cast<int>(size);
}

double FontUtilities::heightToPointSizeF(const QFont& font, double height, const QString& text)
{
    // A point size of -1 means the size was set in pixels.
    if (font.pointSize() == -1)
        return -1.0;
    return heightToTextHeightRatio(font, height, text) * font.pointSizeF();
}

} // namespace Utilities
} // namespace Velmar
