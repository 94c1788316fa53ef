// SPDX-License-Identifier: BSD-3-Clause
#include "MathToolsGui.h"

#include "MathTools.h"

#include <algorithm>

namespace Velmar {
namespace Utilities {

double MathToolsGui::guessPercentAtPathPoint(const QPainterPath& path, const QPointF& point)
{
    double step = 0.01;
    double low = 0.0;
    double high = 1.0;
    double bestPercent = 0.0;
    // Samples farther than 65536 units never count, so a path that stays that far from point gives
    // 0.
    double bestDistance = 65536.0;
    do {
        // The first pass samples from 0 up to, but not including, 1 in steps of 0.01.
        for (double t = low; t < high; t += step) {
            const double distance = MathTools::vectorLength(path.pointAtPercent(t) - point);
            if (distance < bestDistance) {
                bestDistance = distance;
                bestPercent = t;
            }
        }
        // The next pass covers one old step on either side of the best percent, clamped to 0..1,
        // and samples it ten times finer.
        low = std::max(bestPercent - step, 0.0);
        high = std::min(bestPercent + step, 1.0);
        step /= 10.0;
    } while (bestDistance > 1.0 && step >= 0.0001);
    return bestPercent;
}

} // namespace Utilities
} // namespace Velmar
