/*
 * Turns a tap on the square page into a SquareTarget: a screen's class name, its arguments and
 * whether the bottom bar hides. Nothing is opened here; the caller makes and pushes the screen,
 * and an empty optional means that the tap does nothing. An ad goes through adTarget, which
 * settles web addresses itself and hands other text to pushTyep, while a tile goes from
 * tileItemIndex to its item and then to jump. Columns and plug-ins are routed straight from their
 * own records.
 */
#include "community/square/older/rq_square_router.hpp"

#include "community/square/square_values.hpp"
#include "api/session/member_session.hpp"
#include "community/square/discover/qj_dis_jump_manager.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"

namespace nw::square {
namespace {

// Looked for anywhere in a column's link, and before the length and host tests, so a reading link
// reaches its screen unchanged and without a member token.
constexpr const char* kRouteReadingMark = "appread";
// A link of three characters or fewer, an empty one included, opens nothing; "http" with its four
// would pass.
constexpr std::size_t kRouteShortestLink = 4;

// Tests only the start of the text, so "https" matches too. The test is case-sensitive: "HTTP"
// does not match.
bool routeIsWeb(const std::string& text) { return text.rfind("http", 0) == 0; }

// Gives a null Json both for text that does not parse and for JSON that is no object, such as an
// array. Callers have to test is_null() before reading keys; an empty object "{}" is not null.
Json routeObject(const std::string& text)
{
    auto parsed = NSJSONSerialization::JSONObjectWithData(text);
    return parsed && parsed->is_object() ? std::move(*parsed) : Json();
}

SquareTarget routePlain(const char* className, bool hidden = true)
{
    return SquareTarget{className, Json::object(), hidden};
}

// A draw opened from an ad: the prize overview while it has not started or is over, else the
// shake screen for a member with a phone, the phone binding without one, the login for a guest.
SquareTarget routeDraw(const Json& record)
{
    const auto state = integerValue(objectForKey(record, "state"));
    const Json prize = integerValue(objectForKey(record, "id"));
    // State 1, or any value other than 0 and 2, goes on to the member checks below.
    if (state == 2 || state == 0)
        return SquareTarget{"PrizeBrowseViewController", {{"stateType", state}, {"prizeID", prize}}, false};
    auto& defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults.boolForKey("isLogin")) return routePlain("LoginViewController", false);
    Json member = defaults.objectForKey(api::kMemberRecordKey);
    // The stored value may be missing or of another kind. An empty object then stands in, so the
    // phone reads as empty and the binding screen still receives an object.
    if (!member.is_object()) member = Json::object();
    if (!recordText(member, "usermobile").empty())
        return SquareTarget{"ShakeViewController",
                            {{"prizeID", prize}, {"prizeGone", integerValue(objectForKey(record, "isnoaward"))}},
                            false};
    return SquareTarget{"BindPhoneViewController", {{"dicBind", member}}, false};
}

}  // namespace

// Compares the type word with each known one in turn. Survey and vote details also look at the id:
// "12" opens the native screen with that id, while an id starting with "http" opens the web
// variant with it as the address.
std::optional<SquareTarget> pushTyep(const std::string& jumpText)
{
    const Json record = routeObject(jumpText);
    // Only a missing type stops here. A type that is present but unknown runs through to the last
    // line, which opens the id as a web address.
    if (record.is_null() || !objectForKey(record, "type")) return std::nullopt;
    const std::string type = recordText(record, "type");
    const std::string id = recordText(record, "id");
    if (type == "newsdetail") return SquareTarget{"NVRNewsDetailViewController", {{"dataDictionary", record}}};
    if (type == "goodsdetail") return SquareTarget{"GoodsDetailViewController", {{"dataDic", record}}};
    if (type == "surveydetail")
        return routeIsWeb(id) ? SquareTarget{"NewSurveyDetailViewController", {{"jumpUrl", id}}}
                              : SquareTarget{"SurveyViewController", {{"str", id}}};
    if (type == "drawdetail") return routeDraw(record);
    if (type == "baoliaodetail") return SquareTarget{"HHReportDetailVC", {{"str", id}}};
    if (type == "votedetail")
        return routeIsWeb(id) ? SquareTarget{"NewCastVoteDetailViewController", {{"jumpUrl", id}}}
                              : SquareTarget{"VoteDetailsViewController", {{"str", id}}};
    if (type == "enrolldetail") return SquareTarget{"SignUpDetailViewController", {{"str", id}}};
    if (type == "livedetail") return SquareTarget{"ZhiBoDetailVC", {{"pushLiveID", id}, {"isSquare", "1"}}};
    if (type == "goodslist") return SquareTarget{"GoodsListViewController", {{"dataDic", record}}};
    if (type == "surveylist" || type == "votelist") return routePlain("CastVoteViewController");
    if (type == "drawlist") return routePlain("ShakeTableViewController");
    if (type == "baoliao") return routePlain("RQRebellionViewController");
    if (type == "enrolllist") return routePlain("SignUpViewController");
    if (type == "livelist") return routePlain("RQLiveViewController");
    if (type == "showlist") return SquareTarget{"InteractionVC", {{"str", "1"}}};
    if (type == "newslist") return routePlain("NewsViewController");
    return SquareTarget{"WebViewController", {{"URL", id}}};
}

// Has no early exit, unlike pushTyep: text that is no JSON object leaves type and id empty,
// matches no word and reaches the last return. The optional is therefore always filled.
std::optional<SquareTarget> jump(const std::string& jumpText)
{
    const Json record = routeObject(jumpText);
    const std::string type = record.is_null() ? std::string() : recordText(record, "type");
    const std::string id = record.is_null() ? std::string() : recordText(record, "id");
    if (type == "goodsdetail") return SquareTarget{"GoodsDetailViewController", {{"dataDic", record}}, false};
    if (type == "goodslist") return SquareTarget{"GoodsListViewController", {{"place", id}, {"strType", "1"}}, false};
    if (type == "showlist") return SquareTarget{"InteractionVC", {{"str", "1"}}};
    if (type == "livelist") return routePlain("RQLiveListController");
    if (type == "enrolllist") return routePlain("SignUpViewController");
    if (type == "baoliao") return routePlain("RQRebellionViewController");
    if (type == "drawlist") return routePlain("ShakeTableViewController");
    if (type == "newslist") return SquareTarget{"NewsViewController", {{"str", id}}};
    if (type == "livedetail") return SquareTarget{"RQLiveListDetailController", {{"liveID", id}, {"isSquare", "1"}}};
    if (type == "enrolldetail") return SquareTarget{"SignUpDetailViewController", {{"str", id}}};
    if (type == "votedetail") return SquareTarget{"VoteDetailsViewController", {{"str", id}}};
    if (type == "baoliaodetail") return SquareTarget{"HHReportDetailVC", {{"str", id}}};
    // The state is fixed at 3 and no member data is read, so a tile opens the prize overview
    // whatever the record's own "state" says; an ad goes through routeDraw instead.
    if (type == "drawdetail")
        return SquareTarget{"PrizeBrowseViewController",
                            {{"stateType", 3}, {"prizeID", integerValue(objectForKey(record, "id"))}}};
    if (type == "surveydetail") return SquareTarget{"SurveyViewController", {{"str", id}}};
    if (type == "votelist" || type == "surveylist") return routePlain("CastVoteViewController");
    // This route passes a small dictionary holding just the id under "newsDictionary", where
    // pushTyep passes the whole record under "dataDictionary". The key tells the two forms apart.
    if (type == "newsdetail")
        return SquareTarget{"NVRNewsDetailViewController", {{"newsDictionary", {{"newsid", id}}}}};
    return SquareTarget{"NewCastVoteDetailViewController", {{"jumpUrl", jumpText}}};
}

std::optional<SquareTarget> adTarget(const Json& ad)
{
    const Json* url = objectForKey(ad, "url");
    if (!url || url->is_null()) return std::nullopt;
    const std::string address = description(url);
    if (address.empty()) return std::nullopt;
    // Web addresses have to be taken out first: a bare address is no JSON, so pushTyep would
    // return nothing for it. A text such as {"type":"newslist"} goes on to pushTyep and opens the
    // news list.
    if (routeIsWeb(address)) {
        if (integerValue(objectForKey(ad, "isshowhead")) != 0)
            return SquareTarget{"RQWebView", {{"type", true}, {"OutUrl", address}}};
        return SquareTarget{"KWAdViewController", {{"URL", address}}};
    }
    return pushTyep(address);
}

// Any "isoutlink" other than 1 opens the column page with the whole record. For a link the order
// counts: the reading mark first, then the length, then the token.
std::optional<SquareTarget> columnTargetOf(const Json& column)
{
    if (integerValue(objectForKey(column, "isoutlink")) != 1)
        return SquareTarget{
            "TQChannelDetailController", {{"dataDic", column}, {"typeStr", recordText(column, "modeltype")}}, false};
    const std::string link = recordText(column, "outlink");
    if (link.find(kRouteReadingMark) != std::string::npos)
        return SquareTarget{"HHBookViewController", {{"strUrl", link}}};
    if (length(link) < kRouteShortestLink) return std::nullopt;
    // The host is checked before the token is added, so that a link to a foreign host does not
    // carry it.
    const std::string address = api::isOwnHost(link) ? addressWithMemberToken(link) : link;
    const bool vegetables = integerValue(objectForKey(column, "isshowhead")) != 0;
    return SquareTarget{vegetables ? "RQVegetablesViewController" : "WebViewController", {{"URL", address}}};
}

std::optional<SquareTarget> pluginTarget(const Json& plugin)
{
    const Json* head = objectForKey(plugin, "isshowhead");
    // A plug-in without "isshowhead" is treated like one with 1 and gets the screen that takes a
    // title; any other number opens the plain web screen.
    if (head && integerValue(head) != 1)
        return SquareTarget{"WebViewController", {{"URL", recordText(plugin, "Plugaddress")}}};
    return SquareTarget{"ConvenienceWebViewController",
                        {{"strTitle", recordText(plugin, "Plugname")}, {"strUrl", recordText(plugin, "Plugaddress")}}};
}

// Mirrors the tags and first-item offsets that the page's cellForRowAtIndexPath gives its tiles,
// so the two must change together. With 5 items, row 0 shows items 0 to 2 and row 1 the rest: row
// 1 with tag 102 gives index 4.
std::optional<std::size_t> tileItemIndex(std::size_t itemCount, long row, long tag)
{
    struct Slot {
        long tag;
        std::size_t index;
    };
    auto find = [tag](std::initializer_list<Slot> slots) -> std::optional<std::size_t> {
        for (const auto& slot : slots)
            if (slot.tag == tag) return slot.index;
        return std::nullopt;
    };
    if (row == 0 && (itemCount == 3 || itemCount == 5)) return find({{101, 0}, {102, 1}, {103, 2}});
    // The four-tile layout has no tag 103; its third and fourth tiles carry 104 and 105.
    if (row == 0 && (itemCount == 4 || itemCount == 6)) return find({{101, 0}, {102, 1}, {104, 2}, {105, 3}});
    if (row == 1 && itemCount == 5) return find({{101, 3}, {102, 4}});
    if (row == 1 && itemCount == 6) return find({{101, 4}, {102, 5}});
    return std::nullopt;
}

}  // namespace nw::square
