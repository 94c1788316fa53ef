// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

namespace Velmar {
namespace Utilities {

/** Margins in floating point; compared with MathTools::EPS tolerance. */
class UTILITIES_EXPORT MarginsF
{
public:
    MarginsF() = default;
    MarginsF(double left, double top, double right, double bottom);

    double left() const { return m_left; }
    double top() const { return m_top; }
    double right() const { return m_right; }
    double bottom() const { return m_bottom; }
    void setLeft(double left) { m_left = left; }
    void setTop(double top) { m_top = top; }
    void setRight(double right) { m_right = right; }
    void setBottom(double bottom) { m_bottom = bottom; }

    /** Whether all four margins are within MathTools::EPS of zero. */
    bool isNull() const;
    bool operator==(const MarginsF& other) const;
    bool operator!=(const MarginsF& other) const { return !(*this == other); }

private:
    double m_left = 0.0;
    double m_top = 0.0;
    double m_right = 0.0;
    double m_bottom = 0.0;
};

} // namespace Utilities
} // namespace Velmar
