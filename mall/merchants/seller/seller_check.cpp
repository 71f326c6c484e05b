/*
 * Asks the server whether the signed-in member is a seller and keeps the answer in memory for the
 * other seller screens. A good answer is stored with the member's id, and later reads return it
 * only while that same member is signed in. Back-office calls take the merchant id from it, so a
 * check must have succeeded before they can be sent. Replies are then sorted into a few outcomes,
 * with alerts for failures and refusals. Helpers for offer icons and for picture files stand
 * beside this.
 */
#include "mall/merchants/seller/seller_check.hpp"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "api/caches/cache_paths.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/view.hpp"

namespace nw::seller {

namespace {

// The id says whose answer this is, so it cannot be handed to another member.
struct KeptAnswer {
    std::string memberId;
    Json record;
};

// One answer for the whole process, empty until a check succeeds. The static sits inside a
// function, so it is built at first use.
std::optional<KeptAnswer>& kept()
{
    static std::optional<KeptAnswer> answer;
    return answer;
}

// Tests true while a login observer is registered; keep and forgetSellerRecord both rely on that.
NSNotificationCenter::Token& loginWatch()
{
    static NSNotificationCenter::Token token;
    return token;
}

// The signed-in member's id as text; "" for a guest.
std::string signedInMemberId()
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults.boolForKey(nw::api::kIsLoginKey)) return "";
    const Json id = defaults.objectForKey(nw::api::kMemberIdKey);
    if (id.is_null()) return "";
    return nw::description(id);
}

// The old observer is removed before a new one is added, so repeated checks leave one observer and
// not a growing pile. A login notification then drops the kept answer.
void keep(const std::string& memberId, const Json& record)
{
    auto& center = NSNotificationCenter::defaultCenter();
    if (loginWatch()) center.removeObserver(loginWatch());
    kept() = KeptAnswer{memberId, record};
    loginWatch() = center.addObserverForName(nw::api::kLoginNotification, nullptr,
                                             [](const NSNotification&) { forgetSellerRecord(); });
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // The record also goes to the user defaults, but keptSellerRecord reads only the copy in
    // memory.
    defaults.setObject(record, nw::api::kSellerInfoKey);
    defaults.setBool(true, nw::api::kSellerLoginKey);
}

}  // namespace

std::optional<Json> sellerRecordOfReply(const Json& reply)
{
    // Comes first, because the lines below read "data" without testing that it is there.
    if (!TQTool::checkData(reply)) return std::nullopt;
    const Json* first = nw::objectAtIndex(reply["data"], 0);
    if (!first || !first->is_object()) return std::nullopt;
    const Json* merchant = nw::objectForKey(*first, "merchantid");
    // The id must be a single value. A number or a non-empty string passes; null, a list, an
    // object or "" means the member is not taken as a seller.
    if (!merchant || merchant->is_null() || merchant->is_array() || merchant->is_object()) return std::nullopt;
    if (nw::description(*merchant).empty()) return std::nullopt;
    return *first;
}

// For a guest, done runs at once, before this function returns, and no request is sent. Otherwise
// it runs after the reply, so callers must cope with both timings.
void checkSeller(const std::shared_ptr<UIView>& hudView, std::function<void(std::optional<Json> record)> done)
{
    const std::string memberId = signedInMemberId();
    if (memberId.empty()) {
        done(std::nullopt);
        return;
    }
    if (hudView) TQTool::showHud(hudView, "正在加载数据", true);
    // The view may disappear during the call, and the progress display is then simply not touched.
    std::weak_ptr<UIView> weakHud = hudView;
    const bool hadHud = static_cast<bool>(hudView);
    callInBackground(
        [memberId] {
            return TQHTTPRequset::getMemberAppshop({{"userid", memberId}});
        },
        [memberId, weakHud, hadHud, done](const Json& reply) {
            if (auto hud = weakHud.lock(); hud && hadHud) TQTool::hideHud(hud, true);
            std::optional<Json> record = sellerRecordOfReply(reply);
            // A member who signed out or changed while the call ran gets nothing of it.
            if (record && signedInMemberId() != memberId) record.reset();
            // Kept before done is called, so the continuation can already read keptSellerRecord
            // and keptMerchantId.
            if (record) keep(memberId, *record);
            done(record);
        });
}

std::optional<Json> keptSellerRecord()
{
    if (!kept()) return std::nullopt;
    const std::string memberId = signedInMemberId();
    // Compared at each read, so an answer for a former member is withheld even if no login
    // notification has cleared it.
    if (memberId.empty() || memberId != kept()->memberId) return std::nullopt;
    return kept()->record;
}

std::string keptMerchantId()
{
    auto record = keptSellerRecord();
    return record ? nw::description(nw::objectForKey(*record, "merchantid")) : "";
}

// Does no harm when nothing is kept. The token is reset so that the next keep does not remove the
// observer a second time.
void forgetSellerRecord()
{
    kept().reset();
    if (loginWatch()) NSNotificationCenter::defaultCenter().removeObserver(loginWatch());
    loginWatch() = {};
}

// Gives nothing unless a seller record is kept for the current member. "merchantid" is overwritten
// with the kept one, while a "userid" set by the caller stays. So {"pageIndex": 2} gains both, and
// a value that is not an object is replaced by an empty one first.
std::optional<Json> backOfficeParameters(Json parameters)
{
    auto record = keptSellerRecord();
    if (!record) return std::nullopt;
    if (!parameters.is_object()) parameters = Json::object();
    parameters["merchantid"] = nw::description(nw::objectForKey(*record, "merchantid"));
    // kept() is known to hold a value here, since keptSellerRecord has just returned a record from
    // it.
    if (!parameters.contains("userid")) parameters["userid"] = kept()->memberId;
    return parameters;
}

// Only the first entry of "data" is judged. A "state" other than 1 is a refusal; an entry with no
// state, or a null one, counts as done, so plain lists pass.
ReplyOutcome judgeReply(const Json& reply)
{
    if (!TQTool::checkData(reply)) return ReplyOutcome::failed;
    const Json& data = reply["data"];
    if (data.empty()) return ReplyOutcome::empty;
    if (data[0].is_object())
        if (const Json* state = nw::objectForKey(data[0], "state"); state && !state->is_null())
            if (nw::integerValue(*state) != 1) return ReplyOutcome::refused;
    return ReplyOutcome::done;
}

// The server's own "msg" wins when it is a non-empty string; otherwise the caller's text is used.
std::string refusalMessage(const Json& reply, const std::string& fallback)
{
    if (TQTool::checkData(reply) && !reply["data"].empty() && reply["data"][0].is_object())
        if (const Json* msg = nw::objectForKey(reply["data"][0], "msg");
            msg && msg->is_string() && !msg->get<std::string>().empty())
            return msg->get<std::string>();
    return fallback;
}

// An empty reply raises no alert, so the caller must deal with that outcome itself.
ReplyOutcome judgeAndTell(const Json& reply, const std::string& failure)
{
    const ReplyOutcome outcome = judgeReply(reply);
    if (outcome == ReplyOutcome::failed) TQTool::showAlert(failure);
    if (outcome == ReplyOutcome::refused) TQTool::showAlert(refusalMessage(reply, failure));
    return outcome;
}

// False means that no seller record was at hand: nothing was sent and done will not be called.
// True means only that the call was started; its result reaches done.
bool callBackOffice(Json parameters, Json (*call)(const Json&), std::function<void(const Json& reply)> done)
{
    auto sent = backOfficeParameters(std::move(parameters));
    if (!sent) return false;
    // The parameters are moved into the closure, so the background call does not depend on this
    // function's locals.
    callInBackground([call, sent = std::move(*sent)] { return call(sent); }, std::move(done));
    return true;
}

std::string offerIconName(const Json& type)
{
    std::int64_t category = type.is_null() ? 0 : nw::integerValue(type);
    // Unknown categories fall back to the first icon. Type 0 gives pic_01, 7 gives pic_08, and 9
    // gives pic_01 again.
    if (category < 0 || category > 7) category = 0;
    return nw::format("pic_%02ld", static_cast<long>(category + 1));
}

std::optional<std::string> writeSellerPicture(const std::string& pngBytes)
{
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = nw::api::cachesSubfolder("TQCaches/image");
    // The counter keeps names apart when two pictures are written at the same time stamp, and
    // being atomic it also does so across threads.
    const std::filesystem::path file = folder / (RQTool::creatTimeData() + "-" + std::to_string(++counter) + ".png");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return std::nullopt;
    out.write(pngBytes.data(), static_cast<std::streamsize>(pngBytes.size()));
    if (!out) return std::nullopt;
    return file.string();
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readSellerPicture(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace nw::seller
