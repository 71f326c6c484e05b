#pragma once
// A dictionary value as shown text, as the comment records and the screens around them read it.
#include <string>

#include "platform/core/json.hpp"

namespace nw::comments {
// Texts as they are, numbers written out, anything else (or no such key, or no dictionary) "".
std::string textOfValue(const Json& dictionary, const char* key);
}  // namespace nw::comments
