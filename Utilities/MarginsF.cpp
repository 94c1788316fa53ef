// SPDX-License-Identifier: BSD-3-Clause
#include "MarginsF.h"

#include "MathTools.h"

namespace Velmar {
namespace Utilities {

MarginsF::MarginsF(double left, double top, double right, double bottom)
    : m_left(left), m_top(top), m_right(right), m_bottom(bottom)
{
}

bool MarginsF::isNull() const
{
    // Each side must lie strictly within EPS of zero: 0.0000005 counts as null, 0.000001 does not.
    return *this == MarginsF();
}

bool MarginsF::operator==(const MarginsF& other) const
{
    // With a tolerance, equality is not transitive: 0 equals 0.0000006, which equals 0.0000012,
    // yet 0 does not equal 0.0000012.
    return MathTools::equals(m_left, other.m_left, MathTools::EPS)
           && MathTools::equals(m_top, other.m_top, MathTools::EPS)
           && MathTools::equals(m_right, other.m_right, MathTools::EPS)
           && MathTools::equals(m_bottom, other.m_bottom, MathTools::EPS);
}

} // namespace Utilities
} // namespace Velmar
