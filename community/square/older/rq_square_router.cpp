#include "community/square/older/rq_square_router.hpp"

#include "api/session/member_session.hpp"
#include "community/square/discover/qj_dis_jump_manager.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"

namespace nw::square {
namespace {

constexpr const char* kReadingMark = "appread";
constexpr std::size_t kShortestLink = 4;

std::string textOf(const Json& record, const char* key)
{
    const Json* value = objectForKey(record, key);
    return value && !value->is_null() ? description(value) : std::string();
}

bool startsWithHttp(const std::string& text) { return text.rfind("http", 0) == 0; }

Json parsedObject(const std::string& text)
{
    Json parsed = Json::parse(text, nullptr, false);
    return parsed.is_object() ? parsed : Json();
}

SquareTarget plain(const char* className, bool hidden = true)
{
    return SquareTarget{className, Json::object(), hidden};
}

// A draw opened from an ad: the prize overview while it has not started or is over, else the
// shake screen for a member with a phone, the phone binding without one, the login for a guest.
SquareTarget drawTarget(const Json& record)
{
    const auto state = integerValue(objectForKey(record, "state"));
    const Json prize = integerValue(objectForKey(record, "id"));
    if (state == 2 || state == 0)
        return SquareTarget{"PrizeBrowseViewController", {{"stateType", state}, {"prizeID", prize}}, false};
    auto& defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults.boolForKey("isLogin")) return plain("LoginViewController", false);
    Json member = defaults.objectForKey(api::kMemberRecordKey);
    if (!member.is_object()) member = Json::object();
    if (!textOf(member, "usermobile").empty())
        return SquareTarget{"ShakeViewController",
                            {{"prizeID", prize}, {"prizeGone", integerValue(objectForKey(record, "isnoaward"))}},
                            false};
    return SquareTarget{"BindPhoneViewController", {{"dicBind", member}}, false};
}

}  // namespace

std::optional<SquareTarget> pushTyep(const std::string& jumpText)
{
    const Json record = parsedObject(jumpText);
    if (record.is_null() || !objectForKey(record, "type")) return std::nullopt;
    const std::string type = textOf(record, "type");
    const std::string id = textOf(record, "id");
    if (type == "newsdetail") return SquareTarget{"NVRNewsDetailViewController", {{"dataDictionary", record}}};
    if (type == "goodsdetail") return SquareTarget{"GoodsDetailViewController", {{"dataDic", record}}};
    if (type == "surveydetail")
        return startsWithHttp(id) ? SquareTarget{"NewSurveyDetailViewController", {{"jumpUrl", id}}}
                                  : SquareTarget{"SurveyViewController", {{"str", id}}};
    if (type == "drawdetail") return drawTarget(record);
    if (type == "baoliaodetail") return SquareTarget{"HHReportDetailVC", {{"str", id}}};
    if (type == "votedetail")
        return startsWithHttp(id) ? SquareTarget{"NewCastVoteDetailViewController", {{"jumpUrl", id}}}
                                  : SquareTarget{"VoteDetailsViewController", {{"str", id}}};
    if (type == "enrolldetail") return SquareTarget{"SignUpDetailViewController", {{"str", id}}};
    if (type == "livedetail") return SquareTarget{"ZhiBoDetailVC", {{"pushLiveID", id}, {"isSquare", "1"}}};
    if (type == "goodslist") return SquareTarget{"GoodsListViewController", {{"dataDic", record}}};
    if (type == "surveylist" || type == "votelist") return plain("CastVoteViewController");
    if (type == "drawlist") return plain("ShakeTableViewController");
    if (type == "baoliao") return plain("RQRebellionViewController");
    if (type == "enrolllist") return plain("SignUpViewController");
    if (type == "livelist") return plain("RQLiveViewController");
    if (type == "showlist") return SquareTarget{"InteractionVC", {{"str", "1"}}};
    if (type == "newslist") return plain("NewsViewController");
    return SquareTarget{"WebViewController", {{"URL", id}}};
}

std::optional<SquareTarget> jump(const std::string& jumpText)
{
    const Json record = parsedObject(jumpText);
    const std::string type = record.is_null() ? std::string() : textOf(record, "type");
    const std::string id = record.is_null() ? std::string() : textOf(record, "id");
    if (type == "goodsdetail") return SquareTarget{"GoodsDetailViewController", {{"dataDic", record}}, false};
    if (type == "goodslist") return SquareTarget{"GoodsListViewController", {{"place", id}, {"strType", "1"}}, false};
    if (type == "showlist") return SquareTarget{"InteractionVC", {{"str", "1"}}};
    if (type == "livelist") return plain("RQLiveListController");
    if (type == "enrolllist") return plain("SignUpViewController");
    if (type == "baoliao") return plain("RQRebellionViewController");
    if (type == "drawlist") return plain("ShakeTableViewController");
    if (type == "newslist") return SquareTarget{"NewsViewController", {{"str", id}}};
    if (type == "livedetail") return SquareTarget{"RQLiveListDetailController", {{"liveID", id}, {"isSquare", "1"}}};
    if (type == "enrolldetail") return SquareTarget{"SignUpDetailViewController", {{"str", id}}};
    if (type == "votedetail") return SquareTarget{"VoteDetailsViewController", {{"str", id}}};
    if (type == "baoliaodetail") return SquareTarget{"HHReportDetailVC", {{"str", id}}};
    if (type == "drawdetail")
        return SquareTarget{"PrizeBrowseViewController",
                            {{"stateType", 3}, {"prizeID", integerValue(objectForKey(record, "id"))}}};
    if (type == "surveydetail") return SquareTarget{"SurveyViewController", {{"str", id}}};
    if (type == "votelist" || type == "surveylist") return plain("CastVoteViewController");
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
    if (startsWithHttp(address)) {
        if (integerValue(objectForKey(ad, "isshowhead")) != 0)
            return SquareTarget{"RQWebView", {{"type", true}, {"OutUrl", address}}};
        return SquareTarget{"KWAdViewController", {{"URL", address}}};
    }
    return pushTyep(address);
}

std::optional<SquareTarget> columnTargetOf(const Json& column)
{
    if (integerValue(objectForKey(column, "isoutlink")) != 1)
        return SquareTarget{
            "TQChannelDetailController", {{"dataDic", column}, {"typeStr", textOf(column, "modeltype")}}, false};
    const std::string link = textOf(column, "outlink");
    if (link.find(kReadingMark) != std::string::npos) return SquareTarget{"HHBookViewController", {{"strUrl", link}}};
    if (length(link) < kShortestLink) return std::nullopt;
    const std::string address = api::isOwnHost(link) ? addressWithMemberToken(link) : link;
    const bool vegetables = integerValue(objectForKey(column, "isshowhead")) != 0;
    return SquareTarget{vegetables ? "RQVegetablesViewController" : "WebViewController", {{"URL", address}}};
}

std::optional<SquareTarget> pluginTarget(const Json& plugin)
{
    const Json* head = objectForKey(plugin, "isshowhead");
    if (head && integerValue(head) != 1)
        return SquareTarget{"WebViewController", {{"URL", textOf(plugin, "Plugaddress")}}};
    return SquareTarget{"ConvenienceWebViewController",
                        {{"strTitle", textOf(plugin, "Plugname")}, {"strUrl", textOf(plugin, "Plugaddress")}}};
}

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
    if (row == 0 && (itemCount == 4 || itemCount == 6)) return find({{101, 0}, {102, 1}, {104, 2}, {105, 3}});
    if (row == 1 && itemCount == 5) return find({{101, 3}, {102, 4}});
    if (row == 1 && itemCount == 6) return find({{101, 4}, {102, 5}});
    return std::nullopt;
}

}  // namespace nw::square
