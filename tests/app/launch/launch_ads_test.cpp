#include <gtest/gtest.h>

#include "app/launch/app_delegate.hpp"
#include "app/launch/guide_view_controller.hpp"
#include "app/launch/hh_ad_view.hpp"
#include "app/root/root_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/image_tools.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/ui_reset.hpp"
#include "platform/ui/window.hpp"
#include "tests/app/app_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }

constexpr const char* kSplashPicture = "http://img.test/splash.png";
constexpr const char* kNextPicture = "http://img.test/next.png";
constexpr const char* kPopUpPicture = "http://img.test/popup.png";
constexpr double kPictureLatency = 0.5;

std::string redPicture() { return UIImagePNGRepresentation(imageWithColor(UIColor::redColor(), {64, 96})); }

const Json kStoredSplash = {{"imgurl", kSplashPicture}, {"url", "http://ad.test/splash"}, {"isshowhead", 1}};
const Json kNextSplash = {{"imgurl", kNextPicture}, {"url", "http://ad.test/next"}, {"isshowhead", 0}};
const Json kPopUps = Json::array({{{"imgurl", kPopUpPicture}, {"url", "http://ad.test/popup"}, {"isshowhead", 1}}});

class LaunchAdsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Reply slow = Reply::text("picture", "image/png");
        slow.latency = kPictureLatency;
        transport().onURL(kSplashPicture, slow);
        transport().onURL(kNextPicture, Reply::text(redPicture(), "image/png"));
        transport().onURL(kPopUpPicture, Reply::text("picture", "image/png"));
    }
    // A later run: the guide was completed; the splash ad of the last run is stored, and its
    // picture in the picture cache on disk unless `picture` is empty.
    void laterRun(const Json& storedSplash = kStoredSplash, const std::string& picture = redPicture())
    {
        defaults().setBool(true, "firstLaunch");
        if (storedSplash.is_null()) return;
        defaults().setObject(storedSplash, "adqidong");
        if (!picture.empty()) {
            WebImageManager::shared().storeImage(storedSplash.value("imgurl", ""), picture);
            WebImageManager::shared().clearMemory();
        }
    }
    std::size_t requestsTo(const std::string& address)
    {
        std::size_t n = 0;
        for (const auto& request : transport().requests()) n += request.url == address;
        return n;
    }
    bool splashShows() const { return delegate->backView && delegate->backView->superview() == delegate->window; }
    bool popUpShows() const
    {
        auto popUp = delegate->TanADView();
        return popUp->superview() == delegate->window && !popUp->hidden();
    }
};

TEST_F(LaunchAdsTest, TheFirstRunShowsTheGuideAndStoresBothAdsForTheNextLaunch)
{
    transport().once("", "get.ad.list", Reply::json(envelope({kNextSplash, kStoredSplash})));
    transport().once("", "get.ad.list", Reply::json(envelope(kPopUps)));
    launch();
    pump();
    EXPECT_EQ(defaults().objectForKey("adqidong"), kNextSplash);
    EXPECT_EQ(defaults().objectForKey("tanchuangad"), kPopUps);
    EXPECT_EQ(requestsTo(kNextPicture), 1u);  // its picture is kept for the next launch's splash
    EXPECT_TRUE(WebImageManager::shared().imageFromDiskCache(kNextPicture));

    auto guide = delegate->guide;
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->scrollView->contentSize(), CGSizeMake(4 * 320, 568));
    EXPECT_TRUE(guide->scrollView->pagingEnabled);
    EXPECT_EQ(GuideViewController::pageImageName(1), "guide.bundle/guide_01@1136.png");
    // The member pages to the end and taps the last page.
    guide->scrollView->setContentOffset(CGPointMake(3 * 320, 0));
    tapAt(CGPointMake(160, 200));
    EXPECT_TRUE(defaults().boolForKey("firstLaunch"));
    auto ripple = std::dynamic_pointer_cast<CATransition>(guide->view()->layer()->animationForKey("animation"));
    ASSERT_TRUE(ripple);
    EXPECT_EQ(ripple->type, "rippleEffect");
    EXPECT_EQ(ripple->duration, 0.7);
    advance(0.99);
    EXPECT_EQ(guide->view()->frame().origin.x, 0);
    advance(0.02);
    EXPECT_EQ(guide->view()->frame().origin.x, -320);
    EXPECT_EQ(guide->view()->superview(), delegate->window);
    advance(0.7);
    EXPECT_FALSE(guide->view()->superview());
}

TEST_F(LaunchAdsTest, OnATabletTheGuideNeverShowsAndEveryLaunchOnlyRefreshesTheAds)
{
    ScreenProfile pad = ScreenProfile::pad();
    UIScreen::setProfile(pad);
    launch();
    pump();
    EXPECT_FALSE(delegate->guide);
    EXPECT_FALSE(delegate->backView);
    EXPECT_FALSE(defaults().boolForKey("firstLaunch"));
    EXPECT_EQ(transport().requestsNamed("get.ad.list").size(), 2u);
}

TEST_F(LaunchAdsTest, TheSplashRunsItsTimelineOnTheClock)
{
    // Guards the timeline: the stored picture at once (the splash waited on the network for its
    // picture, the window's showed a blank splash), 3.0 s ring, 2.0 s fade, pop-up 2.0 s after the
    // fade starts for 3.0 s, then the pop-up list is dropped; the next splash ad is kept.
    laterRun();
    transport().once("", "get.ad.list", Reply::json(envelope(kPopUps)));
    transport().once("", "get.ad.list", Reply::json(envelope(Json::array({kNextSplash}))));
    launch();
    pump();
    ASSERT_TRUE(splashShows());
    EXPECT_EQ(delegate->window->subviews().back(), delegate->backView);
    EXPECT_EQ(delegate->adImageView->frame(), CGRectMake(0, 0, 320, 488));
    EXPECT_EQ(delegate->backgroundImageView->frame(), CGRectMake(0, 488, 320, 80));  // the strip under the ad
    ASSERT_TRUE(delegate->adImageView->image());
    EXPECT_EQ(delegate->adImageView->image()->CGImage()->pixelAt(10, 10), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(requestsTo(kSplashPicture), 0u);
    EXPECT_EQ(defaults().objectForKey("adqidong"), kNextSplash);  // for the next launch
    EXPECT_EQ(requestsTo(kNextPicture), 1u);
    EXPECT_EQ(defaults().objectForKey("tanchuangad"), kPopUps);

    ASSERT_TRUE(delegate->skipView);
    EXPECT_EQ(delegate->skipView->superview(), delegate->adImageView);
    EXPECT_EQ(delegate->skipView->frame(), CGRectMake(266, 30, 44, 44));
    EXPECT_FALSE(delegate->skipView->unexpected);

    advance(2.99);
    EXPECT_EQ(delegate->backView->alpha(), 1);
    advance(0.01);  // the ring is full: the fade starts
    EXPECT_TRUE(delegate->skipView->hidden());
    EXPECT_EQ(delegate->backView->alpha(), 0);
    EXPECT_TRUE(splashShows());
    EXPECT_FALSE(popUpShows());
    std::weak_ptr<UIImage> artwork = delegate->backgroundImageView->image();
    EXPECT_FALSE(artwork.expired());
    advance(2.0);  // the fade ends as the pop-up comes
    EXPECT_FALSE(splashShows());
    EXPECT_TRUE(artwork.expired());  // the launch artwork went with the splash
    EXPECT_TRUE(popUpShows());
    advance(2.99);
    EXPECT_TRUE(popUpShows());
    advance(0.01);
    EXPECT_FALSE(popUpShows());
    EXPECT_TRUE(defaults().objectForKey("tanchuangad").is_null());
}

TEST_F(LaunchAdsTest, TheAdPicturesAreKeptAtTheSizeTheyAreDrawn)
{
    // Pictures made for a larger screen: the splash ad is drawn in 320 x 488 points, the pop-up in
    // 256 x 340, at 2x; each keeps the least of its own shape that covers those pixels.
    const std::string large = UIImagePNGRepresentation(imageWithColor(UIColor::redColor(), {1280, 2000}));
    transport().onURL(kPopUpPicture, Reply::text(large, "image/png"));
    laterRun(kStoredSplash, large);
    transport().once("", "get.ad.list", Reply::json(envelope(kPopUps)));
    launch();
    pump();
    auto splash = delegate->adImageView->image();
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->CGImage()->width(), 640);
    EXPECT_EQ(splash->CGImage()->height(), 1000);
    EXPECT_EQ(splash->size().width, 1280);  // its size in points stays the picture's

    std::weak_ptr<UIImage> splashShown = splash;
    splash.reset();

    advance(3.0 + 2.0);  // the ring runs out; the pop-up comes as the fade ends
    pump();
    EXPECT_TRUE(splashShown.expired()) << "shown once, the splash ad goes with the splash";
    ASSERT_TRUE(popUpShows());
    auto popUp = delegate->TanADView()->imageView()->image();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->CGImage()->width(), 512);
    EXPECT_EQ(popUp->CGImage()->height(), 800);
    std::weak_ptr<UIImage> popUpShown = popUp;
    popUp.reset();
    advance(3.0);
    EXPECT_FALSE(popUpShows());
    EXPECT_TRUE(popUpShown.expired()) << "and the pop-up's with the pop-up";
}

// The splash ad covers all of the launch artwork but its bottom 80 points; once an opaque ad is
// in, the artwork keeps that strip alone. Any other ad leaves the artwork whole.
struct ArtworkCase {
    const char* name;
    std::shared_ptr<UIImage> (*picture)();
    CGRect frame;
    int pixelsHigh;
};

class LaunchArtworkTest : public LaunchAdsTest, public ::testing::WithParamInterface<ArtworkCase> {};

TEST_P(LaunchArtworkTest, AnOpaqueAdLeavesOnlyTheArtworksStripBelowIt)
{
    laterRun(kStoredSplash, UIImagePNGRepresentation(GetParam().picture()));
    const RGBA8 bottom = UIImage::imageNamed("welcome@1136")->CGImage()->pixelAt(320, 1100);
    launch();
    pump();
    ASSERT_TRUE(delegate->skipView);
    auto artwork = delegate->backgroundImageView->image();
    ASSERT_TRUE(artwork);
    EXPECT_EQ(delegate->backgroundImageView->frame(), GetParam().frame);
    EXPECT_EQ(artwork->CGImage()->width(), 640);
    EXPECT_EQ(artwork->CGImage()->height(), GetParam().pixelsHigh);
    EXPECT_EQ(artwork->CGImage()->pixelAt(320, GetParam().pixelsHigh - 36), bottom);
}

INSTANTIATE_TEST_SUITE_P(Ads, LaunchArtworkTest,
                         ::testing::Values(ArtworkCase{"Opaque",
                                                       [] {
                                                           return imageWithColor(UIColor::redColor(), {640, 976});
                                                       },
                                                       CGRectMake(0, 488, 320, 80), 160},
                                           ArtworkCase{"SeeThrough",
                                                       [] {
                                                           return imageWithColor(UIColor::clearColor(), {640, 976});
                                                       },
                                                       CGRectMake(0, 0, 320, 568), 1136}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchAdsTest, ASkipTapEndsTheSplashOnce)
{
    laterRun();
    transport().on("", "get.ad.list", Reply::json(envelope(kPopUps)));
    launch();
    advance(kPictureLatency + 1.0);
    tapView(delegate->skipView);
    EXPECT_EQ(delegate->backView->alpha(), 0);
    advance(2.0);
    EXPECT_TRUE(popUpShows());
    advance(3.0);
    EXPECT_FALSE(popUpShows());
    // Were the ring's end to fade again, a second pop-up would show this list.
    defaults().setObject(kPopUps, "tanchuangad");
    advance(10.0);
    EXPECT_FALSE(popUpShows());
}

TEST_F(LaunchAdsTest, WithoutItsStoredPictureThereIsNoSplashAndTheNextOneIsKept)
{
    // Guards the launch without a splash picture at hand: it waited on the network (for the ad,
    // then its picture) behind a blank splash. Now no splash shows, nothing waits, the pop-up
    // comes 2.0 s after the launch, and the fetched ad is stored with its picture for next time.
    struct Case {
        const char* name;
        Json stored;
        std::string picture;
        bool fetchFails;
    } cases[] = {
        {"no stored ad", nullptr, "", false},
        {"its picture not kept", kStoredSplash, "", false},
        {"kept bytes that are no picture", kStoredSplash, "not a picture", false},
        {"no stored ad and a failed fetch", nullptr, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetUserInterface();
        defaults().removeObjectForKey("adqidong");
        WebImageManager::shared().clearDisk();
        WebImageManager::shared().clearMemory();
        transport().clearRecord();
        laterRun(c.stored, c.picture);
        transport().once("", "get.ad.list", Reply::json(envelope(kPopUps)));
        transport().once("", "get.ad.list",
                         c.fetchFails ? Reply::failure(HttpError::TimedOut)
                                      : Reply::json(envelope(Json::array({kNextSplash}))));
        launch();
        EXPECT_FALSE(delegate->backView);
        EXPECT_FALSE(delegate->skipView);
        pump();
        EXPECT_EQ(requestsTo(kSplashPicture), 0u);
        EXPECT_EQ(defaults().objectForKey("adqidong"), c.fetchFails ? c.stored : kNextSplash);
        EXPECT_EQ(requestsTo(kNextPicture), c.fetchFails ? 0u : 1u);
        advance(1.99);
        EXPECT_FALSE(popUpShows());
        advance(0.01);
        EXPECT_TRUE(popUpShows());
        advance(3.0);
        EXPECT_FALSE(popUpShows());
    }
}

TEST_F(LaunchAdsTest, TheCloseButtonRemovesThePopUpWithoutOpeningAnything)
{
    laterRun();
    transport().on("", "get.ad.list", Reply::json(envelope(kPopUps)));
    launch();
    advance(kPictureLatency + 3.0 + 2.0);
    ASSERT_TRUE(popUpShows());
    tapView(delegate->TanADView()->button());
    EXPECT_FALSE(popUpShows());
    EXPECT_FALSE(newsTop());
}

TEST_F(LaunchAdsTest, AdTapsOpenTheirTargetsOnTheNewsTab)
{
    // Guards the ad taps: "url" by "isshowhead" by splash or pop-up.
    struct Case {
        bool splash;
        Json url;
        int head;
        std::string className;
        Json arguments;
    };
    const std::string web = "http://ad.test/page";
    const std::string jump = R"({"type": "livedetail", "id": 3})";
    const std::vector<Case> cases{
        {true, web, 1, "RQWebView", {{"type", true}, {"OutUrl", web}}},
        {true, web, 0, "WebViewController", {{"URL", web}}},
        {true, jump, 0, "RQLiveListDetailController", {{"liveID", "3"}, {"isSquare", "1"}}},
        {true, "", 1, "", nullptr},
        {true, "天气", 1, "", nullptr},
        {false, web, 1, "RQWebView", {{"type", true}, {"OutUrl", web}}},
        {false, web, 0, "RQWebView", {{"type", false}, {"OutUrl", web}}},
        {false, jump, 1, "RQLiveListDetailController", {{"liveID", "3"}, {"isSquare", "1"}}},
        {false, nullptr, 1, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.splash ? "splash " : "pop-up ") + c.url.dump() + " " + std::to_string(c.head));
        resetUserInterface();
        Json ad = {{"imgurl", kSplashPicture}, {"isshowhead", c.head}};
        if (!c.url.is_null()) ad["url"] = c.url;
        laterRun(ad);
        transport().on("", "get.ad.list", Reply::json(envelope(Json::array({ad}))));
        launch();
        pump();
        if (c.splash) {
            tapView(delegate->adImageView);
            if (!c.className.empty()) {
                EXPECT_FALSE(splashShows());
                EXPECT_FALSE(popUpShows());
            }
        } else {
            advance(kPictureLatency + 3.0 + 2.0);
            ASSERT_TRUE(popUpShows());
            tapView(delegate->TanADView()->imageView());
            EXPECT_FALSE(popUpShows());
        }
        auto top = newsTop();
        EXPECT_EQ(top ? top->className : "", c.className);
        if (top) {
            EXPECT_EQ(top->arguments, c.arguments);
            EXPECT_TRUE(top->hidesBottomBarWhenPushed);
        }
        advance(20.0);
    }
}

TEST_F(LaunchAdsTest, ASplashTapOpensTheAdShownNotTheOneFetchedForTheNextLaunch)
{
    // Guards the splash tap: it read the stored ad, which the launch's fetch had already replaced
    // by the next launch's, so the member landed on another ad than the one tapped.
    laterRun();
    transport().once("", "get.ad.list", Reply::json(envelope(kPopUps)));
    transport().once("", "get.ad.list", Reply::json(envelope(Json::array({kNextSplash}))));
    launch();
    pump();
    ASSERT_EQ(defaults().objectForKey("adqidong"), kNextSplash);
    tapView(delegate->adImageView);
    auto top = newsTop();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->className, "RQWebView");
    EXPECT_EQ(top->arguments, Json({{"type", true}, {"OutUrl", "http://ad.test/splash"}}));
}

TEST_F(LaunchAdsTest, AfterASplashTapThePopUpOfThisLaunchStaysOutOfSight)
{
    laterRun();
    transport().on("", "get.ad.list", Reply::json(envelope(kPopUps)));
    launch();
    advance(kPictureLatency);
    tapView(delegate->adImageView);
    EXPECT_FALSE(splashShows());
    advance(3.0 + 2.0);  // the ring still ends and the pop-up step still runs, unseen
    EXPECT_EQ(delegate->TanADView()->superview(), delegate->window);
    EXPECT_FALSE(popUpShows());
    advance(3.0);
    EXPECT_TRUE(defaults().objectForKey("tanchuangad").is_null());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
