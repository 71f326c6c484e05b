#pragma once
// Reply dictionaries, parameters and stored values. Objects keep their keys sorted, so the text
// written for a dictionary is the same however it was built (signed texts and cache keys rely
// on it); integers, reals and booleans stay apart.
#include <nlohmann/json.hpp>

using Json = nlohmann::json;
