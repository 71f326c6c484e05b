#include "me/messages/push_content.hpp"

#include <charconv>

namespace nw::me {

namespace {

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
    if (field.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace

PushContent readPushContent(const std::string& content)
{
    PushContent push;
    const auto fields = splitFields(content);
    if (fields.size() < 4) {
        push.title = "暂无标题内容";
        return push;
    }
    push.complete = true;
    push.title = fields[2];
    push.picture = fields.back();
    const auto id = wholeNumber(fields[0]);
    const auto type = wholeNumber(fields[1]);
    if (!id || !type) return push;
    switch (*type) {
    case 0: push.target = {{"DOVuzaDetailViewController", Json{{"newsId", *id}}}}; break;
    case 11: push.target = {{"DOVuzaSpecialTopicViewController", Json{{"connectId", *id}}}}; break;
    case 5: push.target = {{"ZhiBoDetailVC", Json{{"pushLiveID", fields[0]}}}}; break;
    default: break;
    }
    return push;
}

}  // namespace nw::me
