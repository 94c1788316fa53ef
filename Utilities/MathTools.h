// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>

namespace Velmar {
namespace Utilities {

/** Numeric and geometric helpers. */
class UTILITIES_EXPORT MathTools
{
public:
    /** Tolerance for comparing stored and entered decimal values. */
    static const double EPS;

    /** Whether @p a and @p b differ by strictly less than @p eps. */
    static bool equals(double a, double b, double eps = EPS);
    /** 1 for zero and positive values, -1 otherwise. */
    static double sign(double x);

    static double vectorLength(int dx, int dy);
    static double vectorLength(const QPoint& p);
    static double vectorLength(const QPoint& a, const QPoint& b);
    /** Length with each coordinate first rounded to single precision. */
    static double vectorLength(const QPointF& p);
    /** Length with each coordinate first rounded to single precision. */
    static double vectorLength(double x, double y);

    /** Position and size each scaled by @p factor and truncated toward zero. */
    static QRect resizeRect(const QRect& rect, double factor);
    static QRectF resizeRect(const QRectF& rect, double factor);

    /**
     * Rounds @p value to a multiple of @p step, halves going up. Only the steps 1 and 0.5 are
     * supported: any other step, and values within EPS of zero, give @p value unchanged.
     */
    static double round(double value, double step);

    /** Number of decimal digits of the magnitude of @p n; 1 for 0. */
    static int digitsCount(int n);

private:
    MathTools() = delete;
};

} // namespace Utilities
} // namespace Velmar
