#pragma once

#include <initializer_list>

namespace platform {

// True when `value` equals one of `set`: the program's one "is this value one
// of these" test (kinds, partner types, movement types, setting values).
template <typename T, typename U>
constexpr bool oneOf(const T& value, std::initializer_list<U> set)
{
    for (const U& x : set)
        if (value == x) return true;
    return false;
}

} // namespace platform
