// The older detail pages' shared rules: body pictures, links, typing and replies.
#include "news/legacy-article/older_page_rules.hpp"

#include <algorithm>

#include "foundation/tools/html_text.hpp"
#include "news/home/cells/row_look.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"

namespace nw::news::olderpage {

namespace {

constexpr std::size_t kOlderPageFieldLimit = 500;
constexpr const char* kOlderPageNoServer = "服务器无响应，请稍后重试";

using nw::news::recordText;

}  // namespace

// Records and addresses are kept across calls and grow in step, so an address's index is also its
// record's index. A picture already seen in an earlier call is not added again.
std::string BodyPictures::wrap(const std::string& html, bool noPictures)
{
    for (auto& record : NVRHtmlImageFecth::nvr_fetchImageFromHtmlString(html)) {
        const std::string tag = recordText(record, "image");
        const bool known = std::any_of(records_.begin(), records_.end(),
                                       [&](const Json& seen) { return recordText(seen, "image") == tag; });
        if (known) continue;
        addresses_.push_back(recordText(record, "scr"));
        records_.push_back(std::move(record));
    }
    std::string body = html;
    // Runs over every kept record, not just this call's, so a picture known from before is swapped
    // here too.
    for (const auto& record : records_)
        body = replaceIgnoringCase(body, recordText(record, "image"), recordText(record, "hrefImage"));
    // Comes after the swap, which has to find the tags as they were recorded.
    return noPictures ? pictureTagsAsPlaceholder(body) : body;
}

LinkAction linkAction(const std::string& address, const std::vector<std::string>& addresses)
{
    // Searches from the end, so the last of equal addresses wins: for {a, b, a}, "a" gives index
    // 2. The match is exact, while the scheme test below ignores case.
    for (std::size_t i = addresses.size(); i-- > 0;)
        if (addresses[i] == address) return {LinkAction::Kind::Pictures, static_cast<long>(i)};
    const std::string lower = asciiLowercase(address);
    if (hasPrefix(lower, "http://") || hasPrefix(lower, "https://")) return {LinkAction::Kind::Web, 0};
    return {};
}

bool acceptsChange(const std::string& fieldText, const std::string& replacement)
{
    // An empty replacement is a deletion and passes at any length, so an over-long text can still
    // be shortened.
    return replacement.empty() || length(fieldText) <= kOlderPageFieldLimit;
}

// The pointer refers into `reply` and must not outlive it.
const Json* firstRecord(const Json& reply)
{
    const Json* data = objectForKey(reply, "data");
    if (!data || !data->is_array() || data->empty() || !(*data)[0].is_object()) return nullptr;
    return &(*data)[0];
}

std::string replyMessage(const Json& reply)
{
    const Json* record = firstRecord(reply);
    const std::string message = record ? recordText(*record, "msg") : std::string();
    // Covers both a reply without a record and a record whose "msg" is empty.
    return message.empty() ? std::string(kOlderPageNoServer) : message;
}

bool replyAccepted(const Json& reply)
{
    const Json* record = firstRecord(reply);
    return record && integerValue(objectForKey(*record, "state")) == 1;
}

}  // namespace nw::news::olderpage
