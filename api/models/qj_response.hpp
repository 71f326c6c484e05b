#pragma once
// One reply record of an action call ({"state": 1, "msg": ..., "gift": ...}), and the URL
// decoding of texts that come back from the server or a scanned code.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/json.hpp"

class QJResponse {
public:
    // The envelope fields every reply model has.
    std::int64_t total = 0;
    Json data = Json::array();
    std::string error;

    std::string userid;
    std::int64_t state = 0;  // 1: success
    std::string msg;
    std::int64_t recode = 0;
    std::string gift;

    // Fills the fields whose names are keys of the dictionary (numbers and numeric texts convert
    // either way, null leaves the field empty); other keys are ignored.
    static std::shared_ptr<QJResponse> modelOfDictionary(const Json& dictionary);
    // The non-empty fields declared by this class, keyed by field name.
    Json dictionary() const;
};

namespace nw {

// `-[NSString URLDecodedString]`: "+" reads as a space, every percent escape is decoded as UTF-8;
// none when an escape is malformed or the bytes are not UTF-8.
std::optional<std::string> URLDecodedString(std::string_view text);

}  // namespace nw
