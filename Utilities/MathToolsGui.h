// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QPainterPath>
#include <QPointF>

namespace Velmar {
namespace Utilities {

/** Geometric helpers that need Qt Gui types. */
class UTILITIES_EXPORT MathToolsGui
{
public:
    /**
     * The percent (0 to 1) of @p path at which the path passes nearest to @p point, found by a
     * coarse-to-fine search down to steps of 0.0001 or a distance of one unit.
     */
    static double guessPercentAtPathPoint(const QPainterPath& path, const QPointF& point);

private:
    MathToolsGui() = delete;
};

} // namespace Utilities
} // namespace Velmar
