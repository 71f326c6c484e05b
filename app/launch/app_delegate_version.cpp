// The version check: 6.0 s after start, an alert offers the announced version when it is newer
// than the running one, unless "不再提醒" silenced it less than seven whole days ago.
// "立即更新" opens the record's download page (http and https addresses only).
//
// The record stored by the previous launch decides; this launch fetches the next one at once. The
// alert and its answer keep to the record that decided, so a fetch that lands before the alert
// (a withdrawn or changed announcement) cannot put another record's text or page in the offer.
#include "app/launch/app_delegate.hpp"
#include "app/launch/launch_support.hpp"
#include "app/launch/rq_version_model.hpp"
#include "foundation/categories/date_categories.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/device/incoming_url.hpp"

namespace {

using nw::app::userDefaults;

constexpr const char* kSilencedKey = "updateTime";
constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr std::int64_t kQuietDays = 6;

// Index 0, "暂不更新", does nothing: the alert comes again at the next launch.
constexpr long kUpdateIndex = 1;
constexpr long kSilenceIndex = 2;

bool isDownloadPage(const std::string& url)
{
    std::string scheme = nw::schemeOf(url);
    return (scheme == "http" || scheme == "https") && url.find("://") == scheme.size();
}

std::shared_ptr<RQVersionModel> storedVersion()
{
    Json stored = userDefaults().objectForKey(RQVersionModel::kDefaultsKey);
    if (!stored.is_object()) return nullptr;
    return QJModel::modelOfDictionary<RQVersionModel>(stored);
}

}  // namespace

void AppDelegate::checkVersion()
{
    auto stored = storedVersion();
    if (stored && RQVersionModel::needUpdate(stored->versions)) {
        offeredVersion_ = stored;
        std::weak_ptr<AppDelegate> weak = weakSelf();
        nw::RunLoop::main().schedule(kVersionAlertDelay, nw::weakCall(weak, &AppDelegate::updateVersion));
    }
    RQVersionModel::getMobileVerson({});
}

void AppDelegate::updateVersion()
{
    std::string silenced = userDefaults().stringForKey(kSilencedKey);
    // A time that does not read counts as none.
    auto since = silenced.empty() ? std::nullopt : NSDate_Extension::dateWithString(silenced, kTimeFormat);
    if (!since || NSDate_Extension::daysAgo(*since) > kQuietDays) showAlert();
}

void AppDelegate::showAlert()
{
    auto offered = offeredVersion_ ? offeredVersion_ : storedVersion();
    auto alert = UIAlertView::make("温馨提示", offered ? offered->bewrite : std::string(),
                                   selfAs<UIAlertViewDelegate>(), "暂不更新", {"立即更新", "不再提醒"});
    alert->tag = kVersionAlertTag;
    alert->show();
}

void AppDelegate::clickedButtonAtIndex(UIAlertView& alertView, long index)
{
    if (alertView.tag != kVersionAlertTag) return;
    if (index == kUpdateIndex) {
        auto offered = offeredVersion_ ? offeredVersion_ : storedVersion();
        if (offered && isDownloadPage(offered->url)) UIApplication::sharedApplication()->openURL(offered->url);
    } else if (index == kSilenceIndex) {
        userDefaults().setObject(NSDate_Extension::stringWithDate(NSDate::date(), kTimeFormat), kSilencedKey);
        userDefaults().synchronize();
    }
}
