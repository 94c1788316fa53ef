// SPDX-License-Identifier: BSD-3-Clause
#include "MathTools.h"

#include <cmath>
#include <limits>

namespace Velmar {
namespace Utilities {

const double MathTools::EPS = 1e-6;

bool MathTools::equals(double a, double b, double eps)
{
    // The comparison is strict, so values exactly eps apart count as different.
    return std::abs(a - b) < eps;
}

double MathTools::sign(double x)
{
    // Zero counts as positive, so sign(0) is 1, never 0.
    return x >= 0 ? 1.0 : -1.0;
}

double MathTools::vectorLength(int dx, int dy)
{
    // In double so that coordinates near the int limits cannot overflow when squared.
    return std::sqrt(double(dx) * dx + double(dy) * dy);
}

double MathTools::vectorLength(const QPoint& p)
{
    return vectorLength(p.x(), p.y());
}

double MathTools::vectorLength(const QPoint& a, const QPoint& b)
{
    // Differences are taken in double, so points at opposite ends of the int range cannot
    // overflow.
    return std::sqrt(std::pow(double(a.x()) - b.x(), 2) + std::pow(double(a.y()) - b.y(), 2));
}

double MathTools::vectorLength(const QPointF& p)
{
    return vectorLength(p.x(), p.y());
}

double MathTools::vectorLength(double x, double y)
{
    const double fx = static_cast<float>(x);
    const double fy = static_cast<float>(y);
    return std::sqrt(fx * fx + fy * fy);
}

// Converting NaN or an out-of-range double to int is undefined, so NaN becomes 0 and larger
// magnitudes clamp to the int limits. Everything else truncates toward zero, so -2.7 gives -2.
static int truncatedToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

QRect MathTools::resizeRect(const QRect& rect, double factor)
{
    // Each of x, y, width and height is truncated on its own: (3, 3, 3, 3) scaled by 0.5 gives (1,
    // 1, 1, 1).
    return QRect(truncatedToInt(rect.x() * factor), truncatedToInt(rect.y() * factor),
                 truncatedToInt(rect.width() * factor), truncatedToInt(rect.height() * factor));
}

QRectF MathTools::resizeRect(const QRectF& rect, double factor)
{
    return QRectF(rect.x() * factor, rect.y() * factor, rect.width() * factor,
                  rect.height() * factor);
}

double MathTools::round(double value, double step)
{
    if (std::abs(value) < EPS)
        return value;
    // Step 1: floor(value + 0.5) sends 2.5 to 3 and -2.5 to -2.
    if (std::abs(step - 1.0) < EPS)
        return std::floor(value + 0.5);
    if (std::abs(step - 0.5) >= EPS)
        return value;

    // Step 0.5 traced: 2.7 has fraction 0.7, moves to 2.5 with 0.2 left and stays at 2.5. 2.8
    // leaves 0.3 and gives 3. 2.25 leaves 0.25, which is not below 0.25, and gives 2.5, while
    // -2.25 gives -2.5.
    const double half = value >= 0 ? 0.5 : -0.5;
    double integerPart = std::trunc(value);
    double fraction = value - integerPart;
    if (std::abs(fraction) > 0.5) {
        integerPart += half;
        fraction -= half;
    }
    return std::abs(fraction) < 0.25 ? integerPart : integerPart + half;
}

int MathTools::digitsCount(int n)
{
    // Counted on the unsigned magnitude: abs() of the smallest int would overflow, and log10
    // can land just below a power of ten.
    unsigned int magnitude
        = n < 0 ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
    // Divides by ten until one digit is left: -1234 becomes 1234, 123, 12, 1, giving 4.
    int digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

} // namespace Utilities
} // namespace Velmar
