// SPDX-License-Identifier: BSD-3-Clause
#pragma once

namespace Velmar {
namespace Utilities {

/** A quantity a frame may or may not carry: a default-constructed one has no value and a zero value. */
template<typename T>
struct Value
{
    bool hasValue = false;
    T value = T();

    Value() = default;
    /** A present value. */
    explicit Value(const T& v)
        : hasValue(true)
        , value(v)
    {}
    Value(bool has, const T& v)
        : hasValue(has)
        , value(v)
    {}

    bool operator==(const Value& other) const
    {
        return hasValue == other.hasValue && value == other.value;
    }
    bool operator!=(const Value& other) const { return !(*this == other); }

    /** The value when present, else @p fallback. */
    T valueOr(const T& fallback) const { return hasValue ? value : fallback; }
};

} // namespace Utilities
} // namespace Velmar
