/*
 * Holds the text and address rules that the vote and survey screens call, as plain functions that
 * keep no state here. The page address rules also depend on who is signed in and on the request
 * key, so the same input can give another result later.
 */
#include "activities/votes/vote_rules.hpp"

#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "platform/core/values.hpp"
#include "platform/net/url.hpp"

namespace nw::votes {

namespace {
constexpr const char* kVoteRulesUidName = "uid=";
constexpr const char* kVoteRulesAnswerOpening = "{'id':'10093','value':'";
constexpr const char* kVoteRulesAnswerClosing = "'}";
constexpr double kVoteRulesShortPageSlack = 20;
constexpr double kVoteRulesBarHeight = 64;
}  // namespace

std::string textOf(const Json& record, const std::string& key)
{
    const Json* value = record.is_object() ? objectForKey(record, key) : nullptr;
    return value && !value->is_null() ? description(value) : std::string();
}

std::string memberPageAddress(const std::string& jumpUrl)
{
    if (!TQUser::isLogin()) return jumpUrl;
    return TQUser::webURl(jumpUrl).value_or(jumpUrl);
}

std::string olderPageAddress(const std::string& url)
{
    if (!api::isOwnHost(url)) return url;
    const std::size_t first = url.find(kVoteRulesUidName);
    if (first == std::string::npos) return memberPageAddress(url);
    const std::size_t last = url.rfind(kVoteRulesUidName);
    // Everything after the last "uid=" counts as the id, so the id has to end the address. An
    // address ending in uid=12 comes back ending in uid= and the token of 12.
    const std::string plainId = url.substr(last + std::string(kVoteRulesUidName).size());
    return url.substr(0, first) + kVoteRulesUidName + TQ3DESEncrypt::encrypt(plainId, api::requestKey());
}

std::string withoutMemberId(const std::string& address) { return nw::withoutQueryItems(address, {"uid"}); }

std::string surveyShareText(const std::string& text) { return text + share::downloadSuffix(); }

std::string dateLine(const Json& record, const std::string& dateKey)
{
    const std::string date = nw::votes::textOf(record, dateKey);
    const Json* organisers = objectForKey(record, "organisers");
    if (organisers && organisers->is_string()) return organisers->get<std::string>() + "  " + date;
    return date;
}

double olderContentHeight(double pageBottom, double screenHeight)
{
    // The 64 has to match the offset of the pages' scroll view. On a 568-point-high screen 504
    // points are visible: a page ending at 300 gets 524, one ending at 504 or lower down keeps its
    // own bottom.
    if (pageBottom < screenHeight - kVoteRulesBarHeight) return screenHeight - kVoteRulesBarHeight + kVoteRulesShortPageSlack;
    return pageBottom;
}

std::string surveyAnswer(const std::vector<std::string>& chosenTexts)
{
    std::string value;
    // The comma depends on what has been gathered so far, so none leads the list: A and B give
    // A,B.
    for (const auto& text : chosenTexts) value += (value.empty() ? "" : ",") + text;
    return kVoteRulesAnswerOpening + value + kVoteRulesAnswerClosing;
}

}  // namespace nw::votes
