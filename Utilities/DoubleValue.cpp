// SPDX-License-Identifier: BSD-3-Clause
#include "DoubleValue.h"

namespace Velmar {
namespace Utilities {

DoubleValue::DoubleValue(double value, QObject* parent) : QObject(parent), m_value(value) {}

void DoubleValue::setValue(double value)
{
    m_value = value;
    // Emits without comparing with the old value, so listeners hear every assignment, repeats
    // included.
    emit valueChanged(m_value);
}

} // namespace Utilities
} // namespace Velmar
