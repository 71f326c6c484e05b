#pragma once
// Counts from the server (likes, comments, sales) as they grow on the member's screen: a sum that
// would pass the ends of its type stays at that end instead of wrapping (a count of
// 9223372036854775807 plus one like is still that many, never negative).
#include <concepts>
#include <limits>

namespace nw {

template <std::integral T> constexpr T saturatingAdd(T count, T more)
{
    T sum{};
    if (__builtin_add_overflow(count, more, &sum))
        return more > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return sum;
}

}  // namespace nw
