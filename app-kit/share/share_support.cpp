/*
 * Carries a share from the picture a panel holds to the gold it may earn. A panel wraps its
 * picture, opens the editor with fixed options and, after a success, sends the report; the reply
 * is reduced to a ShareReport, which handleShareReport turns into an alert, a callback or a log
 * line. The functions keep no state between calls. Network requests block, so they run on a global
 * queue and hand their results to the main queue, where the interface may be touched.
 */
#include "app-kit/share/share_support.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/http.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

namespace nw::share {

// Tries PNG first because it loses no detail. Format and quality are set only for the JPEG
// fallback, so a PNG keeps ShareImage's own defaults. If neither encoding yields bytes, the result
// is the same as for a null image.
std::optional<ShareImage> wrapPicture(const std::shared_ptr<UIImage>& image)
{
    if (!image) return std::nullopt;
    ShareImage wrapped;
    std::string bytes = UIImagePNGRepresentation(image);
    if (bytes.empty()) {
        bytes = UIImageJPEGRepresentation(image, 1.0);
        wrapped.format = "jpeg";
        wrapped.quality = 1.0;
    }
    if (bytes.empty()) return std::nullopt;
    wrapped.data.assign(bytes.begin(), bytes.end());
    return wrapped;
}

std::shared_ptr<UIImage> pictureOrDefault(const std::shared_ptr<UIImage>& image)
{
    return image ? image : UIImage::imageNamed(kDefaultPicture);
}

// The follow accounts are keyed by platform number written as text, not by platform name.
Json authOptions()
{
    return Json{{"autoAuth", true},
                {"allowCallback", true},
                {"authViewStyle", "default"},
                {"followAccounts", {{std::to_string(ShareTypeSinaWeibo), kFollowAccount},
                                    {std::to_string(ShareTypeTencentWeibo), kFollowAccount}}}};
}

Json shareOptions(const std::vector<ShareType>& oneKeyList)
{
    Json list = Json::array();
    for (ShareType type : oneKeyList) list.push_back(static_cast<int>(type));
    return Json{{"title", nullptr},
                {"oneKeyShareList", list},
                {"qqButtonHidden", false},
                {"wxSessionButtonHidden", false},
                {"wxTimelineButtonHidden", false},
                {"showKeyboardOnAppear", false}};
}

void openEditor(ShareType platform, const ShareContent& content, const std::vector<ShareType>& oneKeyList,
                ShareKit::ShareResult result)
{
    ShareKit::showShareViewWithType(platform, content, authOptions(), shareOptions(oneKeyList), std::move(result));
}

void showShareFailure(const std::optional<ShareError>& error)
{
    TQTool::showAlert(error ? error->errorDescription : std::string());
}

std::optional<std::string> giftOf(const Json& record)
{
    if (!record.is_object() || !record.contains("gift")) return std::nullopt;
    const Json& gift = record["gift"];
    if (gift.is_string()) return gift.get<std::string>();
    if (gift.is_number_integer()) return std::to_string(gift.get<long long>());
    if (gift.is_number()) return gift.dump();
    return std::string();
}

// The report starts as Refused and stays so when the envelope fails, before "data" is read. A
// first record {"gift": 5} gives Gold with "5", {"gift": ""} gives NoGold, and a record without
// the key gives Gold with no text, which showShareGold then drops.
ShareReport readShareReport(const Json& reply)
{
    ShareReport report;
    if (!TQTool::checkData(reply)) return report;
    const Json& records = reply["data"];
    if (records.empty()) {
        report.outcome = ShareReport::Outcome::NoGold;
        report.gift = "";
        return report;
    }
    report.gift = giftOf(records[0]);
    if (!report.gift) {
        report.outcome = ShareReport::Outcome::Gold;
        return report;
    }
    report.outcome = report.gift->empty() ? ShareReport::Outcome::NoGold : ShareReport::Outcome::Gold;
    return report;
}

// The request is synchronous, hence the worker queue. The blocks hold `done` until it has run, so
// whatever it captures lives at least that long.
void sendShareReport(const Json& parameters, std::function<void(const ShareReport& report)> done)
{
    Json params = parameters.is_object() ? parameters : Json::object();
    dispatch_async(dispatch_get_global_queue(0, 0), [params, done = std::move(done)] {
        Json reply = TQHTTPRequset::setMemberCollection(params);
        dispatch_async(dispatch_get_main_queue(), [reply, done] { done(readShareReport(reply)); });
    });
}

void handleShareReport(const ShareReport& report, const std::function<void()>& gold)
{
    switch (report.outcome) {
    case ShareReport::Outcome::Refused:
        NSLog("share report: the reply failed the envelope check");
        break;
    case ShareReport::Outcome::NoGold:
        TQTool::showAlert(kShareSucceeded);
        break;
    case ShareReport::Outcome::Gold:
        if (gold) gold();
        break;
    }
}

void showShareGold(const std::optional<std::string>& gift, const std::shared_ptr<UIView>& view, double vertical)
{
    if (!gift || gift->empty() || !view) return;
    GoldViewAlert::showInfo(*gift, UIColor::blackColor(), view, vertical);
}

// On failure `set` is not called at all, so a caller keeps the picture it already had. Fetching
// and decoding both happen on the worker; only the finished image crosses to the main queue.
void downloadSharePicture(const std::string& address, std::function<void(std::shared_ptr<UIImage>)> set)
{
    if (address.empty()) return;
    dispatch_async(dispatch_get_global_queue(0, 0), [address, set = std::move(set)] {
        HttpRequest request;
        request.url = address;
        request.timeout = 20.0;
        HttpResult result = sendSynchronousRequest(request);
        std::shared_ptr<UIImage> image;
        if (!result.failed() && result.response && result.response->isSuccess())
            image = UIImage::imageWithData(result.response->body);
        if (!image) {
            NSLog("share picture did not download: %s", address.c_str());
            return;
        }
        dispatch_async(dispatch_get_main_queue(), [image, set] { set(image); });
    });
}

}  // namespace nw::share
