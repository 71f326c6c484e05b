/*
 * Reads one dictionary value as text, without throwing when the dictionary or value has another
 * shape.
 */
#include "comments/models/record_text.hpp"

namespace nw::comments {

std::string textOfValue(const Json& dictionary, const char* key)
{
    if (!dictionary.is_object()) return "";
    auto found = dictionary.find(key);
    if (found == dictionary.end()) return "";
    if (found->is_string()) return found->get<std::string>();
    // A number 12 becomes "12".
    if (found->is_number()) return found->dump();
    return "";
}

}  // namespace nw::comments
