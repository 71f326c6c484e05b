/*
 * Turns the server's replies to favourite and share calls into toasts, and supplies the helpers
 * that article and album pages have in common. The two reply functions look only at the first
 * record and treat it as a QJResponse; the share one ends in showGold, which decides whether a
 * toast appears. popInPanel and fadeOutPanel are a pair over the same panel and cover: the second
 * leaves the cover hidden at alpha 0, which is the state the first one starts its fade from.
 * Nothing is kept here between calls.
 */
#include "news/article/article_replies.hpp"

#include <cstdlib>

#include "api/models/qj_response.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_strips.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {

constexpr const char* kRepliesFavouriteFailed = "收藏出错啦";
constexpr const char* kRepliesFavouriteAdded = "收藏成功";
constexpr const char* kRepliesFavouriteRemoved = "已取消收藏";
constexpr const char* kRepliesShared = "分享成功";
constexpr CGFloat kRepliesButtonSide = 35;
constexpr double kRepliesPanelFade = 0.25;
constexpr CGFloat kRepliesPopScale = 1.2;
constexpr CGFloat kRepliesCoverAlpha = 0.3;
constexpr std::int64_t kRepliesTopicLink = 8, kRepliesAlbumLink = 6;

}  // namespace

namespace nw::news {

void showFavouriteReply(const std::optional<DOVuzaData::Records>& records, const std::shared_ptr<UIButton>& button)
{
    // A failed call, an empty list and a first record of another type all end as null here, so
    // they share one message and leave the button as it was.
    auto reply = records && !records->empty() ? std::dynamic_pointer_cast<QJResponse>(records->front()) : nullptr;
    if (!reply) {
        QJNetworkHUD::showError(kRepliesFavouriteFailed);
        return;
    }
    // The button follows the state the server reports, not the tap, so a toggle that was refused
    // does not change its look. A null button still gets the message.
    if (reply->state == 1) {
        if (button) button->setSelected(true);
        QJNetworkHUD::showError(kRepliesFavouriteAdded);
    } else if (reply->state == 2) {
        if (button) button->setSelected(false);
        QJNetworkHUD::showError(kRepliesFavouriteRemoved);
    } else {
        QJNetworkHUD::showError(reply->msg);
    }
}

void showShareReport(const std::optional<DOVuzaData::Records>& records)
{
    // Without a reply the share report stays silent, unlike the favourite reply, which shows an
    // error.
    if (!records || records->empty()) return;
    auto reply = std::dynamic_pointer_cast<QJResponse>(records->front());
    showGold(reply && !reply->gift.empty() ? reply->gift : kRepliesShared);
}

void showGold(const std::string& text)
{
    // Network state 0 is taken as offline.
    if (text.empty() || QJNetwork::checkNetworkState() == 0) return;
    QJGlodAlert::make(QJGlodAlert::standardFrame(), text)->showGlod();
}

std::shared_ptr<UIButton> articleBarButton(const std::string& normal, const std::string& selected)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, kRepliesButtonSide, kRepliesButtonSide));
    button->setImage(UIImage::imageNamed(normal), UIControlStateNormal);
    if (!selected.empty()) button->setImage(UIImage::imageNamed(selected), UIControlStateSelected);
    return button;
}

std::string memberShareAddress(const std::string& url)
{
    const auto member = RQUser::share();
    // The id is kept as text. strtoll gives 0 for an empty or non-numeric one, the same value as
    // for no member, so "42" ends as "?userid=42" and a guest as "?userid=0".
    const long long userId = member ? std::strtoll(member->userid.c_str(), nullptr, 10) : 0;
    return url + "?userid=" + std::to_string(userId);
}

void loadSharePicture(const std::shared_ptr<nw::share::NewerShareBase>& share, const std::string& address)
{
    if (!share || address.empty()) return;
    // The callback holds the share panel weakly, so a slow download does not keep a closed panel
    // alive.
    std::weak_ptr<nw::share::NewerShareBase> weak = share;
    nw::WebImageManager::shared().loadImage(
        {share.get(), 0}, address,
        [weak](const nw::WebImageRef& image, const std::optional<nw::WebImageError>&, nw::ImageCacheType,
               const std::string&) {
            auto target = weak.lock();
            // A load that brings no image leaves imageData untouched.
            if (target && image) target->imageData = image->data;
        });
}

std::shared_ptr<UIViewController> newsRowScreen(std::int64_t linktype, std::int64_t connectId, std::int64_t newsId,
                                                const std::string& title, const std::string& images)
{
    // With link type 8, connect id 31 and news id 90 this opens topic 31; a type other than 8 and
    // 6 opens article 90 and ignores the connect id.
    if (linktype == kRepliesTopicLink)
        return ScreenRegistry::make("DOVuzaSpecialTopicViewController", {{"connectId", connectId}});
    if (linktype == kRepliesAlbumLink)
        return ScreenRegistry::make("DOVuzaAlbumViewController",
                                    {{"newsId", connectId}, {"albumId", connectId}, {"title", title}, {"image", images}});
    return ScreenRegistry::make("DOVuzaDetailViewController", {{"newsId", newsId}});
}

void popInPanel(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& panel,
                const std::shared_ptr<UIView>& cover)
{
    // The start values must be set before the animation block, because UIKit animates from the
    // current values to those set inside it.
    panel->setAlpha(0);
    panel->setTransform(CGAffineTransformMakeScale(kRepliesPopScale, kRepliesPopScale));
    view->addSubview(panel);
    // A hidden view would not show its fade, so the cover is unhidden first.
    cover->setHidden(false);
    UIView::animateWithDuration(kRepliesPanelFade, [panel, cover] {
        panel->setAlpha(1);
        panel->setTransform(CGAffineTransformMakeScale(1, 1));
        cover->setAlpha(kRepliesCoverAlpha);
    });
}

void fadeOutPanel(const std::shared_ptr<UIView>& panel, const std::shared_ptr<UIView>& cover)
{
    UIView::animateWithDuration(
        kRepliesPanelFade,
        [panel, cover] {
            if (panel) panel->setAlpha(0);
            if (cover) cover->setAlpha(0);
        },
        [panel, cover](bool) {
            // Removing the panel and hiding the cover wait for the completion block; done earlier,
            // they would cut the fade short. The finished flag is ignored.
            if (panel) panel->removeFromSuperview();
            if (cover) cover->setHidden(true);
        });
}

}  // namespace nw::news
