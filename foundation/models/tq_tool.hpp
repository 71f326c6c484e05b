#pragma once
// The reply check every caller of the API makes before it reads a reply's records.
#include "platform/core/json.hpp"

class TQTool {
public:
    // True exactly when `reply` is a dictionary whose "data" is an array (empty or not). Looks at
    // nothing else ("state", "verification" and "msg" are the caller's business).
    static bool checkData(const Json& reply);
};
