/*
 * Holds the decisions behind the older news lists as free functions: picking a channel list,
 * merging pages, filing live records, formatting a row's date and turning a jump text into a
 * screen to open. The list functions work on JSON passed in and keep nothing between calls. The
 * no-picture test and the prize branch of the jump router also read the device's current state,
 * namely user defaults, network and login, so the same arguments can give another answer later.
 */
#include "news/legacy/legacy_lists.hpp"

#include <map>

#include "api/session/member_session.hpp"
#include "foundation/models/network_probes.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"

namespace nw::news::legacy {
namespace {

bool legacyIsWebLink(const std::string& text) { return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0; }

// Anything but an array counts as 0, so a default that was never stored behaves like an empty
// list.
std::size_t legacyCount(const Json& list) { return list.is_array() ? list.size() : 0; }

}  // namespace

ChannelKind kindOfChannel(std::int64_t channelId)
{
    switch (channelId) {
    case kHeadlineChannel: return ChannelKind::Headline;
    case kGalleryChannel: return ChannelKind::Gallery;
    case kAlbumChannel: return ChannelKind::Album;
    case kLiveChannel: return ChannelKind::Live;
    case kMediaChannel: return ChannelKind::Media;
    // An id without a list of its own is a plain news channel, whatever its value.
    default: return ChannelKind::News;
    }
}

Json chooseChannels(const Json& serverList, const Json& saved, const Json& lastServer)
{
    const std::size_t lastCount = legacyCount(lastServer);
    // Only the counts are compared. With 12 channels last time and 12 now, a saved list of 9 is
    // shown; with 13 now, the server list replaces it. Without an earlier server list the saved
    // one is not used either.
    if (lastCount >= 1 && lastCount == legacyCount(serverList) && legacyCount(saved) >= 1) return saved;
    return serverList.is_array() ? serverList : Json::array();
}

Json appendUnseen(const Json& rows, const Json& page)
{
    Json joined = rows.is_array() ? rows : Json::array();
    if (!page.is_array()) return joined;
    for (const auto& record : page) {
        const Json* id = objectForKey(record, "newsid");
        bool seen = false;
        // Searches joined, which grows as records are added, so a record repeated within the page
        // is dropped as well. Rows 1, 2 joined with page 2, 3, 3 give 1, 2, 3. A record without
        // "newsid" matches nothing and is added.
        for (const auto& row : joined) {
            const Json* known = objectForKey(row, "newsid");
            if (id && known && *id == *known) {
                seen = true;
                break;
            }
        }
        if (!seen) joined.push_back(record);
    }
    return joined;
}

void fileLive(LiveFiling& filing, const Json& records)
{
    // Adds to what filing already holds, so a reload has to start from a fresh LiveFiling or the
    // records appear twice.
    if (!records.is_array()) return;
    for (const auto& record : records) {
        switch (integerValue(objectForKey(record, "LiveState"))) {
        case 2: filing.now.push_back(record); break;
        case 0: filing.will.push_back(record); break;
        case 4: filing.once.push_back(record); break;
        default: break;
        }
    }
}

bool isNoPictureMode()
{
    // Despite its name, the setting holds pictures back when it is on. Status 1 is Wi-Fi, where
    // pictures are shown whatever the setting.
    return NSUserDefaults::standardUserDefaults().boolForKey("isHavePicture") &&
           CheckNetwork::checkCurrentNetWorkStatus() != 1;
}

std::string shortTime(const std::string& text)
{
    NSDateFormatter reader;
    reader.dateFormat = "yyyy-MM-dd HH:mm:ss";
    auto date = reader.dateFromString(text);
    if (!date) return {};
    NSDateFormatter writer;
    // Single M and d drop the leading zeros, and the blank at the end belongs to the result.
    writer.dateFormat = "M-d ";
    return writer.stringFromDate(*date);
}

std::vector<std::string> splitAtComma(const std::string& text) { return nw::componentsSeparatedByString(text, ","); }

std::optional<JumpTarget> legacyJumpTarget(const std::string& jumpText)
{
    // An unreadable text becomes a null value and leaves at the object test below.
    Json jump = NSJSONSerialization::JSONObjectWithData(jumpText).value_or(Json());
    if (!jump.is_object()) return std::nullopt;
    const Json* type = objectForKey(jump, "type");
    if (!type || !type->is_string()) return std::nullopt;
    const std::string word = type->get<std::string>();
    const Json* idValue = objectForKey(jump, "id");
    // A missing or null id becomes an empty text, which the branches below pass on as it is and
    // the web fallback turns down.
    const std::string id = idValue && !idValue->is_null() ? description(idValue) : std::string();
    // For targets without arguments; the bottom bar hides by default.
    auto plain = [](const char* name) { return JumpTarget{name}; };

    if (word == "newsdetail") return JumpTarget{"NVRNewsDetailViewController", {{"dataDictionary", jump}}};
    if (word == "goodsdetail") return JumpTarget{"GoodsDetailViewController", {{"dataDic", jump}}};
    // The id doubles as an address: one that starts with "http" opens the web form of the survey,
    // any other the native page. Votes below work the same way.
    if (word == "surveydetail")
        return id.rfind("http", 0) == 0 ? JumpTarget{"NewSurveyDetailViewController", {{"jumpUrl", id}}}
                   : JumpTarget{"SurveyViewController", {{"str", id}}};
    if (word == "drawdetail") {
        const std::int64_t state = integerValue(objectForKey(jump, "state"));
        const double prizeID = doubleValue(idValue);
        // These two states open the browse page without a login. Any other state needs a login
        // first, then a bound phone number, and each missing step opens its own screen instead of
        // the prize.
        if (state == 2 || state == 0)
            return JumpTarget{"PrizeBrowseViewController", {{"stateType", state}, {"prizeID", prizeID}}, false};
        if (!TQUser::isLogin()) return JumpTarget{"LoginViewController", Json::object(), false};
        // Without stored login details the record is empty, so the phone test fails and the
        // binding page opens.
        Json record = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
        const Json* mobile = objectForKey(record, "usermobile");
        if (mobile && !mobile->is_null() && !description(mobile).empty())
            return JumpTarget{"ShakeViewController",
                              {{"prizeID", prizeID}, {"prizeGone", integerValue(objectForKey(jump, "isnoaward"))}},
                              false};
        return JumpTarget{"BindPhoneViewController", {{"dicBind", record}}, false};
    }
    if (word == "baoliaodetail") return JumpTarget{"HHReportDetailVC", {{"str", id}}};
    if (word == "votedetail")
        return id.rfind("http", 0) == 0 ? JumpTarget{"NewCastVoteDetailViewController", {{"jumpUrl", id}}}
                                        : JumpTarget{"VoteDetailsViewController", {{"str", id}}};
    if (word == "enrolldetail") return JumpTarget{"SignUpDetailViewController", {{"str", id}}};
    if (word == "livedetail") return JumpTarget{"ZhiBoDetailVC", {{"pushLiveID", id}, {"isSquare", "1"}}};
    if (word == "goodslist") return JumpTarget{"GoodsListViewController", {{"dataDic", jump}}};
    if (word == "surveylist" || word == "votelist") return plain("CastVoteViewController");
    if (word == "drawlist") return plain("ShakeTableViewController");
    if (word == "baoliao") return plain("RQRebellionViewController");
    if (word == "enrolllist") return plain("SignUpViewController");
    if (word == "livelist") return plain("RQLiveViewController");
    if (word == "showlist") return JumpTarget{"InteractionVC", {{"str", "1"}}};
    if (word == "newslist") return plain("NewsViewController");
    // Reached by words that matched no branch above; the id then has to be a web address.
    if (!legacyIsWebLink(id)) return std::nullopt;
    return JumpTarget{"WebViewController", {{"URL", id}}};
}

}  // namespace nw::news::legacy
