#pragma once
// One reply record of an action call ({"state": 1, "msg": ..., "gift": ...}), and the URL
// decoding of texts that come back from the server or a scanned code.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/models/qj_model.hpp"

// The envelope fields (total, error, data) come from QJModel, and so does archiving as the
// dictionary of the record's own fields.
class QJResponse : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string userid;
    std::int64_t state = 0;  // 1: success
    std::string msg;
    std::int64_t recode = 0;
    std::string gift;

    // A record filled from a reply dictionary: keys naming a field set it (numbers and numeric texts
    // convert either way), other keys are ignored.
    static std::shared_ptr<QJResponse> modelOfDictionary(const Json& dictionary)
    {
        return nw::modelOfDictionary<QJResponse>(dictionary);
    }
};

namespace nw {

// `-[NSString URLDecodedString]`: "+" reads as a space, every percent escape is decoded as UTF-8;
// none when an escape is malformed or the bytes are not UTF-8.
std::optional<std::string> URLDecodedString(std::string_view text);

}  // namespace nw
