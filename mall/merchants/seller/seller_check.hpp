#pragma once
// Who is a seller, and the parameters of every back-office call.
//
// A member is a seller only on the server's word: "get.member.appshop" {"userid"} asked under the
// HUD "正在加载数据", passing when the reply is a dictionary whose "data" is an array and whose first
// record carries a non-empty "merchantid". The answer is kept in memory for the member it was asked
// for and dropped on "login" (posted at every sign-in and sign-out); it is also written to
// "sellerInfo" / "sellerLogin" for the me centre's readers, but those stored keys, the member
// record's "type" and "appshopstate" never open a seller screen or fill a call.
//
// Back-office calls take "merchantid" from the kept answer as decimal text and the member's
// "userid" (when the call names none), so the server can check the shop is the member's. Without
// a kept answer there is no call.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/tools/background_call.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/core/json.hpp"

class UIView;

namespace nw::seller {

// The text shown when the check fails (guest, offline, refused, no record).
inline constexpr const char* kSellerCheckFailed = "获取商家信息失败";

// The merchant record of a reply to "get.member.appshop" when it makes the member a seller.
std::optional<Json> sellerRecordOfReply(const Json& reply);

// Asks the server whether the signed-in member is a seller, with the HUD over `hudView` (may be
// null) while it runs; `done` gets the merchant record or none on the main queue. A guest gets
// none at once, nothing sent. A pass keeps the answer and writes the stored keys.
void checkSeller(const std::shared_ptr<UIView>& hudView, std::function<void(std::optional<Json> record)> done);

// The answer kept for the signed-in member; none for a guest, another member or after "login".
std::optional<Json> keptSellerRecord();
// The kept merchant id as decimal text ("" without an answer).
std::string keptMerchantId();
// Drops the kept answer.
void forgetSellerRecord();

// The parameters of a back-office call: `parameters` plus "merchantid" from the kept answer and
// the member's "userid" when it has none. None without a kept answer: no call then.
std::optional<Json> backOfficeParameters(Json parameters = Json::object());

// How a back-office reply ends an action.
enum class ReplyOutcome {
    failed,   // no reply, or "data" is no array
    empty,    // "data" is an empty array
    refused,  // the first record's "state" is there and is not 1
    done,
};
ReplyOutcome judgeReply(const Json& reply);
// A record's value as text (a number as written); "" when missing or null.
using nw::mall::fieldText;
// The refusal's "msg" of the first record, else `fallback`.
std::string refusalMessage(const Json& reply, const std::string& fallback);
// The reply's outcome, once the member is told of a failed one (`failure`) or a refused one (its
// "msg", else `failure`).
ReplyOutcome judgeAndTell(const Json& reply, const std::string& failure);

// Runs the blocking call on a background queue and hands its reply to `done` on the main queue.
using nw::callInBackground;
// The same for a back-office call: `call` gets `parameters` with the seller's ids added
// (backOfficeParameters). False, and nothing sent, without a kept answer.
bool callBackOffice(Json parameters, Json (*call)(const Json&), std::function<void(const Json& reply)> done);

// The icon of an offer category 0 to 7: "pic_01" to "pic_08" (a missing or odd value counts as 0).
std::string offerIconName(const Json& type);

// A picture written as PNG into the caches folder "TQCaches/image" under a name of the current
// time and a counter, so two pictures of one second never share a file. None when it cannot be
// written.
std::optional<std::string> writeSellerPicture(const std::string& pngBytes);
// The bytes of a picture file ("" when it cannot be read).
std::string readSellerPicture(const std::string& path);

}  // namespace nw::seller
