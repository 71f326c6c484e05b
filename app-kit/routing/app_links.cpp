/*
 * Reads what reaches the app from outside. An address only becomes a typed jump, which still has
 * to be looked up in a jump table, while a push payload becomes a screen straight from the
 * registry. The file also holds the single slot, shared by the whole process, for the handler of
 * WeChat responses.
 */
#include "app-kit/routing/app_links.hpp"

#include <cstdint>

#include "foundation/screens/screen_registry.hpp"
#include "platform/vendor/wechat.hpp"
#include "platform/core/values.hpp"

namespace nw::app {
namespace {

// What follows the last "=" of a pair (the whole pair when it has none).
std::string lastPart(const std::string& pair)
{
    auto equals = pair.rfind('=');
    return equals == std::string::npos ? pair : pair.substr(equals + 1);
}

constexpr std::int64_t kInterview = 5;
constexpr std::int64_t kGallery = 10;
constexpr std::int64_t kSpecialTopic = 11;

std::shared_ptr<WXApiDelegate>& weChatHandler()
{
    static std::shared_ptr<WXApiDelegate> handler;
    return handler;
}

}  // namespace

std::optional<Json> jumpFromAppAddress(const std::string& url)
{
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (url.rfind(kAppScheme, 0) != 0) return std::nullopt;
    auto question = url.rfind('?');
    if (question == std::string::npos) return std::nullopt;
    std::string query = url.substr(question + 1);
    auto firstAmp = query.find('&');
    auto lastAmp = query.rfind('&');
    // Without an "&" both positions are npos and both parts are the whole query. For
    // "type=newsdetail&id=123" the parts are "type=newsdetail" and "id=123", which give
    // "newsdetail" and "123".
    std::string first = query.substr(0, firstAmp);
    std::string last = lastAmp == std::string::npos ? query : query.substr(lastAmp + 1);
    return Json{{"type", lastPart(first)}, {"id", lastPart(last)}};
}

std::shared_ptr<UIViewController> screenForPush(const Json& payload)
{
    const Json* type = objectForKey(payload, "type");
    const Json* newsid = objectForKey(payload, "newsid");
    if (!type || type->is_null() || !newsid || newsid->is_null()) return nullptr;
    // The newsid is handed on as it came, number or text, under the argument name that each page
    // expects.
    switch (integerValue(type)) {
    case kInterview:
        return ScreenRegistry::make("TQInterviewViewController", {{"stuioDictionary", {{"LiveID", *newsid}}}});
    case kGallery:
        return ScreenRegistry::make("TQAtlasDetailViewController", {{"dataDictionary", {{"albumId", *newsid}}}});
    case kSpecialTopic:
        return ScreenRegistry::make("TQNewsSpecialTopicViewController1",
                                    {{"dataDictionary", {{"connectid", *newsid}}}});
    default:
        return ScreenRegistry::make("NVRNewsDetailViewController", {{"newsDictionary", {{"newsid", *newsid}}}});
    }
}

void setWeChatResponseHandler(std::shared_ptr<WXApiDelegate> handler) { weChatHandler() = std::move(handler); }

std::shared_ptr<WXApiDelegate> weChatResponseHandler() { return weChatHandler(); }

}  // namespace nw::app
