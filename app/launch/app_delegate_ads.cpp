// The guide, the splash and the pop-up ad of the launch.
//
// First run ("firstLaunch" not set): the guide over the tabs (phones only); both ad lists are
// fetched for the next launch ("adqidong": the first splash ad, "tanchuangad": the pop-up list).
// A splash ad stored for the next launch has its picture fetched into the picture cache with it.
// Later runs: the splash covers the tabs with the launch picture and the stored splash ad's
// picture from the cache, at once: the launch never waits on the network for it. The skip ring
// starts with it and runs 3.0 s; its end or a tap on it fades the splash out over 2.0 s; 2.0 s
// after the fade starts the first pop-up ad shows for 3.0 s and the pop-up list is dropped.
// Without a stored splash ad or its picture there is no splash (the pop-up still comes 2.0 s after
// the launch); the fetch stores the next launch's. A tap on an ad opens its target on the news tab
// (the splash ad that shows, not the one fetched meanwhile for the next launch).
#include <cmath>

#include "api/requests/tq_http_request.hpp"
#include "app/launch/app_delegate.hpp"
#include "app/launch/guide_view_controller.hpp"
#include "app/launch/hh_ad_view.hpp"
#include "app/launch/launch_support.hpp"
#include "app/root/root_view_controller.hpp"
#include "app-kit/routing/typed_jump.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/image_tools.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/drawn_pictures.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/screen.hpp"

namespace {

using nw::app::userDefaults;
using nw::app::kFirstLaunchKey;
using nw::app::kSmallScreenHeight;
using nw::app::kDesignWidth;

constexpr const char* kSplashAdKey = "adqidong";
constexpr const char* kPopUpAdsKey = "tanchuangad";
constexpr const char* kSplashAdType = "welcomead";
constexpr const char* kPopUpAdType = "tanchuangad";

constexpr double kSkipSeconds = 3.0;
constexpr double kFadeSeconds = 2.0;
constexpr double kPopUpDelay = 2.0;
constexpr double kPopUpSeconds = 3.0;
constexpr CGFloat kSkipSide = 44;
constexpr CGFloat kSkipMargin = 10;
constexpr CGFloat kSkipTop = 30;
// The strip of the launch picture that stays visible under the ad (design width 320).
constexpr CGFloat kLaunchStrip = 80;

UIColor splashBackground() { return UIColor::colorWithRed(0.961, 0.965, 0.965, 1); }

// The launch picture for the screen's mode in pixels.
std::string launchPictureName()
{
    auto mode = UIScreen::mainScreen()->currentMode();
    if (mode) {
        if (mode->size == CGSizeMake(640, 960)) return "welcome";
        if (mode->size == CGSizeMake(640, 1136)) return "welcome@1136";
        if (mode->size == CGSizeMake(750, 1334)) return "welcome6";
    }
    return "welcome6p";
}

// "get.ad.list" of one kind; the block gets the records of a reply that counts (no error, the
// envelope check passed), or none.
void fetchAds(const char* adType, std::function<void(std::optional<Json> records)> block)
{
    TQHTTPRequest::post({{"adtype", adType}}, "get.ad.list", "Method",
                        [block = std::move(block)](const Json& reply, const std::optional<nw::HttpError>& error) {
                            if (error || !TQTool::checkData(reply)) return block(std::nullopt);
                            block(reply["data"]);
                        });
}

std::string textOf(const Json& item, const char* key)
{
    const Json* value = nw::objectForKey(item, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// Keeps the first record for the next launch and fetches its picture into the picture cache now,
// so that the next splash shows it without a request.
void storeFirstSplashAd(const Json& records)
{
    if (records.empty() || !records[0].is_object()) return;
    userDefaults().setObject(records[0], kSplashAdKey);
    userDefaults().synchronize();
    const std::string address = textOf(records[0], "imgurl");
    if (!address.empty()) nw::WebImageManager::shared().loadImage({}, address, {});
}

// The stored splash ad's picture as the last launches kept it: in memory or on disk, or none.
nw::WebImageRef storedSplashPicture(const Json& item)
{
    const std::string address = textOf(item, "imgurl");
    if (address.empty()) return nullptr;
    auto& pictures = nw::WebImageManager::shared();
    if (auto kept = pictures.imageFromMemoryCache(address)) return kept;
    return pictures.imageFromDiskCache(address);
}

void storePopUpAds(const Json& records)
{
    userDefaults().setObject(records, kPopUpAdsKey);
    userDefaults().synchronize();
}

// Loads an ad picture into an image view (the placeholder at once); `done` runs when the load
// ends, with or without a picture. Shown once, the picture is kept only by its view.
void loadPicture(const std::shared_ptr<UIImageView>& imageView, const std::string& address,
                 std::shared_ptr<UIImage> placeholder, std::function<void()> done = {})
{
    if (placeholder) imageView->setImage(std::move(placeholder));
    std::weak_ptr<UIImageView> weak = imageView;
    nw::WebImageManager::shared().loadImage(
        {imageView.get(), 0}, address,
        [weak, done = std::move(done)](const nw::WebImageRef& image, const std::optional<nw::WebImageError>&,
                                       nw::ImageCacheType, const std::string&) {
            auto view = weak.lock();
            if (view && image)
                if (auto picture = nw::pictureShownOnce(*view, image->data)) view->setImage(picture);
            if (done) done();
        });
}

bool beginsWithHttp(const std::string& url) { return url.rfind("http", 0) == 0; }

// Once an opaque ad picture fills its view, all the launch artwork still shows is the strip below
// it: the artwork is cut to that strip, and the rest of a screenful of pixels goes. The artwork
// above the strip is the splash's own background colour, which shows through a fading ad the same.
void keepArtworkStrip(UIImageView& artwork, const UIImageView& ad)
{
    const auto picture = artwork.image();
    const auto cover = ad.image();
    if (!picture || !cover || !cover->CGImage() || cover->CGImage()->hasTransparency()) return;
    if (ad.contentMode != UIViewContentModeScaleToFill || artwork.contentMode != UIViewContentModeScaleToFill) return;
    const CGRect whole = artwork.frame(), covering = ad.frame();
    const CGFloat covered = CGRectGetMaxY(covering) - whole.origin.y;
    if (covering.origin.x > whole.origin.x || CGRectGetMaxX(covering) < CGRectGetMaxX(whole) ||
        covering.origin.y > whole.origin.y || covered <= 0 || covered >= whole.size.height)
        return;
    const CGFloat wide = picture->size().width * picture->scale(), high = picture->size().height * picture->scale();
    const CGFloat top = std::round(high * covered / whole.size.height);
    auto strip = nw::imageCroppedToRect(picture, CGRectMake(0, top, wide, high - top));
    if (!strip) return;
    artwork.setImage(std::move(strip));
    artwork.setFrame(
        CGRectMake(whole.origin.x, whole.origin.y + covered, whole.size.width, whole.size.height - covered));
}

}  // namespace

void AppDelegate::showGuide()
{
    if (userDefaults().boolForKey(kFirstLaunchKey)) {
        buildSplash();
        return;
    }
    if (UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiomPhone) {
        guide = UIViewController::make<GuideViewController>();
        window->addSubview(guide->view());
    }
    fetchAds(kSplashAdType, [](std::optional<Json> records) {
        if (records) storeFirstSplashAd(*records);
    });
    fetchAds(kPopUpAdType, [](std::optional<Json> records) {
        if (records) storePopUpAds(*records);
    });
}

void AppDelegate::buildSplash()
{
    fetchAds(kPopUpAdType, [](std::optional<Json> records) {
        if (records) storePopUpAds(*records);
    });
    const Json stored = userDefaults().objectForKey(kSplashAdKey);
    const auto kept = stored.is_object() ? storedSplashPicture(stored) : nullptr;
    fetchAds(kSplashAdType, [](std::optional<Json> records) {
        if (records) storeFirstSplashAd(*records);
    });

    CGRect screen = UIScreen::mainScreen()->bounds();
    CGFloat strip = screen.size.height > kSmallScreenHeight ? kLaunchStrip * screen.size.width / kDesignWidth
                                                            : kLaunchStrip;
    auto ad = UIView::make<UIImageView>(CGRectMake(0, 0, screen.size.width, screen.size.height - strip));
    auto picture = kept ? nw::pictureShownOnce(*ad, kept->data) : nullptr;
    std::weak_ptr<AppDelegate> weak = weakSelf();
    if (!picture) {
        nw::RunLoop::main().schedule(kPopUpDelay, nw::weakCall(weak, &AppDelegate::showTADView));
        return;
    }

    backView = UIView::make<UIView>(window->bounds());
    backView->setBackgroundColor(splashBackground());
    window->addSubview(backView);

    backgroundImageView = UIView::make<UIImageView>(screen);
    backgroundImageView->setImage(UIImage::imageNamed(launchPictureName()));
    backView->addSubview(backgroundImageView);

    adImageView = std::move(ad);
    adImageView->setImage(std::move(picture));
    adImageView->userInteractionEnabled = true;
    adImageView->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &AppDelegate::loadAdadvertising)));
    backView->addSubview(adImageView);
    window->bringSubviewToFront(backView);

    shownSplashAd_ = stored;
    showLoad(adImageView);
}

void AppDelegate::showLoad(const std::shared_ptr<UIView>& view)
{
    if (!view) return;
    if (backgroundImageView && adImageView) keepArtworkStrip(*backgroundImageView, *adImageView);
    CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    skipView = UIView::make<QJLoadView>(CGRectMake(width - kSkipSide - kSkipMargin, kSkipTop, kSkipSide, kSkipSide));
    skipView->duration = kSkipSeconds;
    skipView->unexpected = false;
    skipView->delegate = selfAs<QJLoadViewDelegate>();
    view->addSubview(skipView);
    std::weak_ptr<AppDelegate> weak = weakSelf();
    skipView->startWithProgress(1.0, nw::weakCall(weak, &AppDelegate::dismissAd));
}

void AppDelegate::loadViewDidClick()
{
    dismissAd();
    skipUsed_ = true;
}

void AppDelegate::dismissAd()
{
    if (skipUsed_) return;
    if (skipView) skipView->setHidden(true);
    std::shared_ptr<UIImageView> background = backgroundImageView;
    std::shared_ptr<UIView> back = backView;
    std::shared_ptr<UIImageView> ad = adImageView;
    std::weak_ptr<AppDelegate> weak = weakSelf();
    UIView::animateWithDuration(
        kFadeSeconds, 0, UIViewAnimationOptionCurveEaseOut,
        [background, back, ad] {
            if (background) background->setAlpha(0);
            if (back) back->setAlpha(0);
            if (ad) ad->setAlpha(0);
        },
        [weak, background, back, ad](bool) {
            if (background) background->removeFromSuperview();
            if (back) back->removeFromSuperview();
            if (ad) ad->removeFromSuperview();
            // The launch artwork and the splash ad are screenfuls of pixels shown once: they go
            // with the splash.
            if (background) background->setImage(nullptr);
            if (ad) ad->setImage(nullptr);
            if (auto self = weak.lock(); self && self->backgroundImageView == background)
                self->backgroundImageView.reset();
        });
    nw::RunLoop::main().schedule(kPopUpDelay, nw::weakCall(weak, &AppDelegate::showTADView));
}

std::shared_ptr<HHAdView> AppDelegate::TanADView()
{
    if (tanADView_) return tanADView_;
    tanADView_ = UIView::make<HHAdView>(UIScreen::mainScreen()->bounds());
    std::weak_ptr<AppDelegate> weak = weakSelf();
    tanADView_->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &AppDelegate::showAD)));
    return tanADView_;
}

void AppDelegate::showTADView()
{
    Json ads = userDefaults().objectForKey(kPopUpAdsKey);
    if (!ads.is_array() || ads.empty()) return;
    auto popUp = TanADView();
    window->addSubview(popUp);
    std::string address = textOf(ads[0], "imgurl");
    loadPicture(popUp->imageView(), address, UIImage::imageNamed("list_default"));
    std::weak_ptr<AppDelegate> weak = weakSelf();
    nw::RunLoop::main().schedule(kPopUpSeconds, nw::weakCall(weak, &AppDelegate::dismissTAd));
}

void AppDelegate::dismissTAd()
{
    TanADView()->removeFromSuperview();
    TanADView()->imageView()->setImage(nullptr);
    userDefaults().removeObjectForKey(kPopUpAdsKey);
    userDefaults().synchronize();
}

void AppDelegate::loadAdadvertising()
{
    // The ad shown, not the one the launch has just stored for next time.
    const Json& item = shownSplashAd_;
    std::string url = textOf(item, "url");
    if (!item.is_object() || url.empty()) return;
    // This launch's pop-up stays out of sight behind the page the member chose.
    auto popUp = TanADView();
    popUp->setHidden(true);
    window->addSubview(popUp);
    if (backView) backView->removeFromSuperview();
    bool head = nw::integerValue(nw::objectForKey(item, "isshowhead")) != 0;
    openAdPage(url, head, true);
}

void AppDelegate::showAD()
{
    Json ads = userDefaults().objectForKey(kPopUpAdsKey);
    Json item = ads.is_array() && !ads.empty() ? ads[0] : Json::object();
    TanADView()->removeFromSuperview();
    std::string url = textOf(item, "url");
    if (url.empty()) return;
    bool head = nw::integerValue(nw::objectForKey(item, "isshowhead")) != 0;
    openAdPage(url, head, false);
}

// An ad's target on the news tab: a web address in the in-app page (under the app's bar when
// `head`; without it, the splash opens the plain web page and the pop-up the full-screen page),
// anything else as a typed jump.
void AppDelegate::openAdPage(const std::string& url, bool head, bool plainPageWithoutHead)
{
    auto news = root ? root->newsNavigationController() : nullptr;
    if (!beginsWithHttp(url)) {
        pushVC(parse(url));
        return;
    }
    std::shared_ptr<UIViewController> page;
    if (!head && plainPageWithoutHead) page = nw::ScreenRegistry::make("WebViewController", {{"URL", url}});
    else page = nw::ScreenRegistry::make("RQWebView", {{"type", head}, {"OutUrl", url}});
    nw::app::pushJumpScreen(news, page);
}
