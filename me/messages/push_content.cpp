/*
 * Turns the "|"-separated text of a push message into a title, a picture address and the screen a
 * tap opens. Three readers share the field splitter and the whole-number check: readPushContent
 * serves the newer detail screens, the other two share olderPushTarget. A content with too few
 * fields still gives a usable row, with the placeholder title and no target.
 */
#include "me/messages/push_content.hpp"

#include <charconv>

#include "platform/core/text.hpp"

namespace nw::me {

namespace {

// Never returns an empty list: "" gives one empty field, so callers may read fields[0] unchecked.
// Empty fields are kept, so "12||T" gives "12", "" and "T".
std::vector<std::string> splitFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const auto bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return fields;
        start = bar + 1;
    }
}

// The field as a whole number (an optional minus and digits only).
std::optional<long long> wholeNumber(const std::string& field)
{
    long long value = 0;
    const char* end = field.data() + field.size();
    const auto [at, error] = std::from_chars(field.data(), end, value);
    // from_chars stops at the first character that is no digit, so "12a" fails on the end check; a
    // number too large for long long fails on the error.
    if (field.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

// The title and picture of a push of four fields or more (its last field the picture); fewer
// fields leave it incomplete under the placeholder title. Says whether the push is complete.
bool takeFourFields(PushContent& push, const std::vector<std::string>& fields)
{
    // The count guards fields[2] below. With five fields the picture is fields[4], not fields[3].
    if (fields.size() < 4) {
        push.title = "暂无标题内容";
        return false;
    }
    push.complete = true;
    push.title = fields[2];
    push.picture = fields.back();
    return true;
}

}  // namespace

PushContent readPushContent(const std::string& content)
{
    PushContent push;
    const auto fields = splitFields(content);
    if (!takeFourFields(push, fields)) return push;
    const auto id = wholeNumber(fields[0]);
    const auto type = wholeNumber(fields[1]);
    // Title and picture are already set, so a bad id or type costs the row only its target.
    if (!id || !type) return push;
    switch (*type) {
    case 0: push.target = {{"DOVuzaDetailViewController", Json{{"newsId", *id}}}}; break;
    case 11: push.target = {{"DOVuzaSpecialTopicViewController", Json{{"connectId", *id}}}}; break;
    case 5: push.target = {{"ZhiBoDetailVC", Json{{"pushLiveID", fields[0]}}}}; break;
    default: break;
    }
    return push;
}

namespace {

// Needs at least two fields; both callers make sure of four. The type must be a number, but the id
// is passed on as text and only has to be non-empty.
std::optional<std::pair<std::string, Json>> olderPushTarget(const std::vector<std::string>& fields)
{
    const auto type = wholeNumber(fields[1]);
    if (!type || fields[0].empty()) return std::nullopt;
    switch (*type) {
    case 0: return std::pair<std::string, Json>{"NVRNewsDetailViewController", {{"dataDictionary", {{"newsid", fields[0]}}}}};
    case 11:
        return std::pair<std::string, Json>{"TQNewsSpecialTopicViewController1",
                                            {{"dataDictionary", {{"connectid", fields[0]}}}}};
    case 5: return std::pair<std::string, Json>{"ZhiBoDetailVC", {{"pushLiveID", fields[0]}}};
    default: return std::nullopt;
    }
}

}  // namespace

PushContent readPushMessageContent(const std::string& content)
{
    PushContent push;
    const auto fields = splitFields(content);
    if (utf16(fields[0]).size() >= 7) {
        push.title = fields[0];
        if (fields.size() >= 2) push.picture = fields[1];
        return push;
    }
    push.complete = fields.size() >= 4;
    // Three fields, as in "12|0|T", give the title "T" but leave the push incomplete, without
    // picture or target.
    push.title = fields.size() >= 3 ? fields[2] : std::string("暂无标题内容");
    if (push.complete) {
        push.picture = fields[3];
        push.target = olderPushTarget(fields);
    }
    return push;
}

PushContent readPushInfoContent(const std::string& content)
{
    PushContent push;
    const auto fields = splitFields(content);
    if (takeFourFields(push, fields)) push.target = olderPushTarget(fields);
    return push;
}

}  // namespace nw::me
