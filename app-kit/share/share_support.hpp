#pragma once
// What the share panels have in common: the picture they hand over, the aggregator's options and
// editor, the failure alert, the share report and the gold a delegate shows, and the share
// picture a page downloads.
//
// The share report ("set.member.collection") goes out on a background queue with the panel's
// report parameters (an empty set when there are none); its reply is read on the main queue:
//   - a reply that fails the envelope check (TQTool::checkData): nothing;
//   - no record, or a first record whose "gift" is null or empty: "分享成功";
//   - otherwise the gold is the delegate's business, also when the record has no "gift" at all
//     (the delegate then shows nothing).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/vendor/share_kit.hpp"

class UIImage;
class UIView;

namespace nw::share {

inline constexpr const char* kShareSucceeded = "分享成功";
inline constexpr const char* kDefaultPicture = "icon_share";
inline constexpr const char* kMemberCollectionCall = "set.member.collection";
// The follow-account name of the authorisation options (no visible effect on sharing).
inline constexpr const char* kFollowAccount = "塔恩威克晚报";

// The picture as the aggregator takes it: PNG, or JPEG at quality 1.0 when it has no PNG form;
// none without a picture.
std::optional<ShareImage> wrapPicture(const std::shared_ptr<UIImage>& image);
// The picture, or the app's "icon_share" when there is none.
std::shared_ptr<UIImage> pictureOrDefault(const std::shared_ptr<UIImage>& image);

Json authOptions();
Json shareOptions(const std::vector<ShareType>& oneKeyList);

// Opens the aggregator's editor of one platform with the panels' options; the result block runs
// on the main queue (and keeps what it captures until then).
void openEditor(ShareType platform, const ShareContent& content, const std::vector<ShareType>& oneKeyList,
                ShareKit::ShareResult result);
// "温馨提示" with the aggregator's error description and "知道了".
void showShareFailure(const std::optional<ShareError>& error);

struct ShareReport {
    enum class Outcome { Refused, NoGold, Gold };
    Outcome outcome = Outcome::Refused;
    // The first record's "gift" as text; none when the record has no "gift" key.
    std::optional<std::string> gift;
};
// A record's "gift" as text (numbers in decimal, null and other kinds as ""); none when the record
// has no "gift".
std::optional<std::string> giftOf(const Json& record);
// Reads a report reply.
ShareReport readShareReport(const Json& reply);
// Sends the report; `done` runs on the main queue with what the reply said.
void sendShareReport(const Json& parameters, std::function<void(const ShareReport& report)> done);
// What a panel does with a report: "分享成功" for no gold, `gold` for gold, nothing otherwise.
void handleShareReport(const ShareReport& report, const std::function<void()>& gold);

// The delegates' gold toast: nothing for a missing or empty gift, else the older gold toast with
// the text, black, in `view` at the given height fraction.
void showShareGold(const std::optional<std::string>& gift, const std::shared_ptr<UIView>& view, double vertical);

// Downloads a share picture on a background queue and hands it to `set` on the main queue; a
// picture that does not download (or an empty address) gives nothing.
void downloadSharePicture(const std::string& address, std::function<void(std::shared_ptr<UIImage>)> set);

}  // namespace nw::share
