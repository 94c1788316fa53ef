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
    Value(bool has, const T& v)
        : hasValue(has)
        , value(v)
    {}

    bool operator==(const Value& other) const
    {
        return hasValue == other.hasValue && value == other.value;
    }
    bool operator!=(const Value& other) const { return !(*this == other); }
};

} // namespace Utilities
} // namespace Velmar
