#pragma once
// Comparing stored values kind by kind: Json's own == takes 1, 1.0 and true-as-number alike, and a
// store that turned an integer into a real would pass it.
#include "platform/core/json.hpp"

namespace nw::test {

inline bool sameKindAndValue(const Json& a, const Json& b)
{
    auto kind = [](const Json& v) {
        if (v.is_number_integer()) return Json::value_t::number_integer;  // signed or unsigned alike
        return v.type();
    };
    if (kind(a) != kind(b)) return false;
    if (a.is_binary()) return a.get_binary() == b.get_binary();  // the subtype counts too
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameKindAndValue(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (const auto& [key, value] : a.items())
            if (!b.contains(key) || !sameKindAndValue(value, b[key])) return false;
        return true;
    }
    return a == b;
}

}  // namespace nw::test
