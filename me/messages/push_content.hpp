#pragma once
// A push message's content: one text whose fields are separated by "|": the target's id, its type
// (0 article, 5 live, 11 special topic), the title, and last the picture address. Fewer than four
// fields carry no title, picture or target.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::me {

struct PushContent {
    bool complete = false;  // four fields or more
    std::string title;      // "暂无标题内容" when incomplete
    std::string picture;    // the last field; "" when incomplete
    // The screen the row opens and its arguments; none for an incomplete content, a type outside
    // 0, 5 and 11, or an id or type that is not a whole number.
    std::optional<std::pair<std::string, Json>> target;
};

PushContent readPushContent(const std::string& content);

// The older push lists. `PushMessageViewController`: a first field under 7 characters (UTF-16
// units) is the full form (title field 2, picture field 3; fewer than three fields read
// "暂无标题内容"), a longer first field is itself the title with field 1 as the picture; a target
// needs the full form and four fields. `RQPushInfoVC`: four fields or more are the full form (title
// field 2, picture the last field), fewer read "暂无标题内容". Targets by field 1: 0 the older
// article ({"newsid"}), 11 the older special topic ({"connectid"}), 5 the live, any other none.
PushContent readPushMessageContent(const std::string& content);
PushContent readPushInfoContent(const std::string& content);

}  // namespace nw::me
