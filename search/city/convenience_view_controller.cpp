/*
 * Builds a scrolling page of an ad carousel, three fixed activity tiles and a grid of service
 * buttons, and opens the screen behind the one tapped. initViews creates the views, then initData
 * sends two requests whose replies fill arrWebBanner and arrBtn and rebuild the carousel or the
 * grid. Service buttons carry tags and slides an index, which the tap handlers check and turn back
 * into a record of those lists. The scroll callbacks run a pull to refresh through isShouldLoad,
 * which sends the same two requests and is ended by a timer in finishPull.
 */
#include "search/city/convenience_view_controller.hpp"

#include <cmath>

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/legacy/legacy_lists.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "search/city/convenience_web_view_controller.hpp"
#include "ui-kit/carousels/picture_carousel.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

// Design sizes in points for a screen of 320 × 568. On screens taller than 480 points the head,
// the banner and the button side scale with the height and the gap with the width; the bars, the
// row gap and the grid's margins stay as written.
constexpr CGFloat kConvenienceBar = 64;
constexpr CGFloat kConvenienceTabBar = 49;
constexpr CGFloat kConvenienceHead = 253;
constexpr CGFloat kConvenienceBanner = 60;
constexpr CGFloat kConvenienceSide = 70;
constexpr CGFloat kConvenienceGap = 8;
constexpr CGFloat kConvenienceRowGap = 8;
constexpr CGFloat kConvenienceGridTop = 10;
constexpr CGFloat kConvenienceGridBottom = 5;
// In radians, about half a turn: the arrow is upside down once the pull is long enough.
constexpr CGFloat kConvenienceArrowTurn = 3.14;
constexpr double kConvenienceArrowAnimation = 0.3;
constexpr const char* kConveniencePullDown = "下拉刷新";
constexpr const char* kConvenienceRelease = "松开刷新数据";
constexpr const char* kConvenienceLoading = "加载中...";
constexpr const char* kConvenienceDone = "刷新完成";
constexpr const char* kConvenienceServiceHeading = "便民服务";

// One activity tile. Its tag must be one that btnClickedOnConvenience compares with, or a tap does
// nothing.
struct ConvenienceActivity {
    long tag;
    const char* title;
    const char* note;
    const char* colour;
};

// Shown left to right in this order. makeHeadView divides the width into three tiles and four
// gaps, so a fourth entry would run past the right edge unless that sum changes too.
const ConvenienceActivity kConvenienceActivities[] = {
    {ConvenienceViewController::kDrawListTag, "幸运抽奖", "摇一摇赢好礼", "#E60006"},
    {ConvenienceViewController::kSignUpTag, "活动报名", "晚报读者活动", "#F39800"},
    {ConvenienceViewController::kVoteTag, "投票调查", "说出你的意见", "#2A8BD5"},
};

CGSize convenienceScreen() { return UIScreen::mainScreen()->bounds().size; }
bool convenienceTall() { return convenienceScreen().height > 480; }

// Gives "" for a missing or null field, so callers can test empty() and need no null check.
std::string convenienceText(const Json& record, const char* key)
{
    const Json* value = nw::objectForKey(record, key);
    return value && !value->is_null() ? nw::description(value) : std::string();
}

}  // namespace

// A screen 568 high gives 253, one 667 high about 297, and one 480 high 253 again, since it is not
// scaled. The tiles, the first grid row and the content height all depend on this value.
CGFloat ConvenienceViewController::headHeight()
{
    return convenienceTall() ? kConvenienceHead * convenienceScreen().height / 568 : kConvenienceHead;
}

CGFloat ConvenienceViewController::buttonSide()
{
    return convenienceTall() ? kConvenienceSide * convenienceScreen().height / 568 : kConvenienceSide;
}

// Follows the width, while the button side follows the height: 8 at 320 wide, 9.375 at 375. On 320
// × 568 four buttons and five gaps make 4 × 70 + 5 × 8 = 320, exactly one row.
CGFloat ConvenienceViewController::buttonGap()
{
    return convenienceTall() ? kConvenienceGap * convenienceScreen().width / 320 : kConvenienceGap;
}

// Index 5 on 320 × 568 is column 1, row 1: x = 8 + 78 = 86, y = 78 + 253 + 10 = 341. Columns are
// spaced by the scaled gap, rows by the fixed kConvenienceRowGap.
CGRect ConvenienceViewController::serviceButtonFrame(std::size_t index)
{
    const CGFloat s = buttonSide(), g = buttonGap();
    return CGRect{g + (s + g) * static_cast<CGFloat>(index % 4),
                  (s + kConvenienceRowGap) * static_cast<CGFloat>(index / 4) + headHeight() + kConvenienceGridTop, s, s};
}

// ---- UIViewController

void ConvenienceViewController::viewWillAppear(bool animated)
{
    // Set on each appearance, not once at load, so that coming back from a pushed page with
    // another style restores the light one.
    BaseViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
}

// ---- BaseViewController

void ConvenienceViewController::loadCustomNav()
{
    // The null checks below allow for a bar that lacks one of these parts; without imgViewBg the
    // scan button is made but not put on screen.
    BaseViewController::loadCustomNav();
    if (btnLeft) btnLeft->setHidden(true);
    if (imgLine) imgLine->setHidden(false);
    if (labelTitle) labelTitle->setText(kTitle);
    scanButton = UIButton::buttonWithType(UIButtonTypeCustom);
    scanButton->setFrame(CGRect{convenienceScreen().width - 44, 20, 44, 40});
    scanButton->setImage(UIImage::imageNamed("btn_saoyisao"), UIControlStateNormal);
    scanButton->setImage(UIImage::imageNamed("afterbtn_saoyisao"), UIControlStateHighlighted);
    scanButton->setImage(UIImage::imageNamed("afterbtn_saoyisao"), UIControlStateSelected);
    std::weak_ptr<ConvenienceViewController> weak = sharedAs<ConvenienceViewController>();
    scanButton->addTarget(nullptr,
                          "btnClickedForScan:", nw::weakCall(weak, &ConvenienceViewController::btnClickedForScan),
                          UIControlEventTouchUpInside);
    if (imgViewBg) imgViewBg->addSubview(scanButton);
}

void ConvenienceViewController::initViews()
{
    const CGSize screen = convenienceScreen();
    scrView = UIView::make<UIScrollView>(
        CGRect{0, kConvenienceBar, screen.width, screen.height - kConvenienceBar - kConvenienceTabBar});
    scrView->showsVerticalScrollIndicator = false;
    // Lets the page be pulled even when its content is shorter than the view; without this a short
    // grid could not be refreshed.
    scrView->alwaysBounceVertical = true;
    scrView->setDelegate(sharedAs<UIScrollViewDelegate>());
    view()->addSubview(scrView);
    // All three calls add to scrView, so it must exist by now. layoutServiceButtons runs with
    // arrBtn still empty: it adds no button but gives the scroll view a content size until the
    // list arrives.
    makePullViews();
    makeHeadView();
    layoutServiceButtons();
}

// Needs initViews to have run, as the replies use bannerView and scrView. The two requests are
// independent: either may come back first or fail alone.
void ConvenienceViewController::initData()
{
    requestAds();
    requestPlugins();
}

void ConvenienceViewController::makeHeadView()
{
    const CGFloat width = convenienceScreen().width;
    const CGFloat head = headHeight();
    HeadView = UIView::make<UIView>(CGRect{0, 0, width, head});
    const CGFloat bannerHeight = convenienceTall() ? kConvenienceBanner * convenienceScreen().height / 568 : kConvenienceBanner;
    bannerView = UIView::make<UIView>(CGRect{0, 0, width, bannerHeight});
    bannerView->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    HeadView->addSubview(bannerView);

    // The three activity buttons fill the head below the carousel, above the services' heading.
    const CGFloat gap = buttonGap();
    // On 320 × 568: tileTop = 60 + 8 = 68, tileHeight = 253 - 68 - 24 - 8 = 153 and tileWidth =
    // (320 - 32) / 3 = 96. The tiles start at x = 8, 112 and 216, and the last ends one gap from
    // the right edge.
    const CGFloat headingHeight = 24;
    const CGFloat tileTop = bannerHeight + gap;
    const CGFloat tileHeight = head - tileTop - headingHeight - gap;
    const CGFloat tileWidth = (width - gap * 4) / 3;
    std::weak_ptr<ConvenienceViewController> weak = sharedAs<ConvenienceViewController>();
    for (std::size_t i = 0; i < std::size(kConvenienceActivities); ++i) {
        const auto& activity = kConvenienceActivities[i];
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRect{gap + (tileWidth + gap) * static_cast<CGFloat>(i), tileTop, tileWidth, tileHeight});
        button->tag = activity.tag;
        button->setBackgroundColor(UIColor::colorWithHexString(activity.colour));
        button->layer()->cornerRadius = 6;
        auto title = UIView::make<UILabel>(CGRect{0, tileHeight / 2 - 24, tileWidth, 24});
        title->setText(activity.title);
        title->textAlignment = NSTextAlignmentCenter;
        title->textColor = UIColor::whiteColor();
        title->font = UIFont::boldSystemFontOfSize(17);
        title->userInteractionEnabled = false;
        button->addSubview(title);
        auto note = UIView::make<UILabel>(CGRect{0, tileHeight / 2 + 4, tileWidth, 18});
        note->setText(activity.note);
        note->textAlignment = NSTextAlignmentCenter;
        note->textColor = UIColor::whiteColor();
        note->font = UIFont::systemFontOfSize(12);
        note->userInteractionEnabled = false;
        button->addSubview(note);
        const long tag = activity.tag;
        button->addTarget(nullptr, "btnClickedOnConvenience:",
                          nw::weakCall(weak, &ConvenienceViewController::btnClickedOnConvenience, tag),
                          UIControlEventTouchUpInside);
        HeadView->addSubview(button);
    }
    auto heading = UIView::make<UILabel>(CGRect{gap, head - headingHeight, width - gap * 2, headingHeight});
    heading->setText(kConvenienceServiceHeading);
    heading->font = UIFont::boldSystemFontOfSize(15);
    heading->textColor = UIColor::colorWithHexString("#333333");
    HeadView->addSubview(heading);
    scrView->addSubview(HeadView);
}

void ConvenienceViewController::makePullViews()
{
    const CGFloat width = convenienceScreen().width;
    // The pull views have negative y, above the content, so they show only while the page is
    // pulled down or held there by the inset. They lie between -44 and -8, within the 50 points of
    // kPullInset.
    labelReload = UIView::make<UILabel>(CGRect{0, -36, width, 20});
    labelReload->setText(kConveniencePullDown);
    labelReload->textAlignment = NSTextAlignmentCenter;
    labelReload->font = UIFont::systemFontOfSize(13);
    labelReload->textColor = UIColor::colorWithHexString("#999999");
    scrView->addSubview(labelReload);
    myArrowImage = UIView::make<UIImageView>(CGRect{width / 2 - 70, -44, 15, 36});
    myArrowImage->setImage(UIImage::imageNamed("convenience_pull_arrow"));
    scrView->addSubview(myArrowImage);
    myIndicator = UIActivityIndicatorView::withStyle(UIActivityIndicatorViewStyleGray);
    // Lies over the arrow's place; scrollViewDidEndDragging hides the arrow while loading and
    // finishPull swaps the two back.
    myIndicator->setFrame(CGRect{width / 2 - 72, -36, 20, 20});
    myIndicator->setHidden(true);
    scrView->addSubview(myIndicator);
}

// ---- the two calls

void ConvenienceViewController::requestAds()
{
    // The reply replaces arrWebBanner whole and derives arrBanner from it entry by entry, so slide
    // i and record i belong together for slideTapped. The weak pointer lets the page go while the
    // request is out; a late reply then does nothing.
    std::weak_ptr<ConvenienceViewController> weak = sharedAs<ConvenienceViewController>();
    TQHTTPRequest::post({{"adtype", "appshake"}}, "get.ad.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || error || !TQTool::checkData(reply)) return;
                            const Json* data = nw::objectForKey(reply, "data");
                            if (!data || !data->is_array()) return;
                            self->arrWebBanner = *data;
                            self->arrBanner.clear();
                            // Read once before the loop, so slides are made for all the ads or for
                            // none. A check per ad could drop single entries and shift the slide
                            // indexes against arrWebBanner.
                            const bool online = CheckNetwork::checkCurrentNetWorkStatus() != 0;
                            const bool noPictures = nw::news::legacy::isNoPictureMode();
                            for (const Json& ad : self->arrWebBanner) {
                                if (!online) {
                                    TQTool::showMessage(self->view());
                                    continue;
                                }
                                // In no-picture mode each ad still gets an entry, which keeps the
                                // indexes in step.
                                self->arrBanner.push_back(noPictures ? std::string(kNoPicture)
                                                                     : convenienceText(ad, "imgurl"));
                            }
                            self->buildCarousel();
                        });
}

void ConvenienceViewController::requestPlugins()
{
    std::weak_ptr<ConvenienceViewController> weak = sharedAs<ConvenienceViewController>();
    TQHTTPRequest::post(Json::object(), "get.plug.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || error || !TQTool::checkData(reply)) return;
                            const Json* data = nw::objectForKey(reply, "data");
                            if (!data || !data->is_array()) return;
                            // The grid has to be laid out again straight away: button tags are
                            // indexes into arrBtn, so old buttons would open records of the new
                            // list.
                            self->arrBtn = *data;
                            self->layoutServiceButtons();
                        });
}

void ConvenienceViewController::buildCarousel()
{
    // Without this each refresh would stack another carousel on bannerView.
    if (carousel) carousel->removeFromSuperview();
    carousel = nw::PictureCarousel::make(bannerView->bounds(), "banner_default", "", "");
    carousel->setImageURLs(arrBanner);
    for (const auto& dot : carousel->dots()) dot->setHidden(true);
    std::weak_ptr<ConvenienceViewController> weak = sharedAs<ConvenienceViewController>();
    carousel->onTap = nw::weakForward(weak, &ConvenienceViewController::slideTapped);
    bannerView->addSubview(carousel);
}

void ConvenienceViewController::layoutServiceButtons()
{
    // The last list's buttons go first: a shorter list leaves no button past its end.
    for (const auto& button : serviceButtons) button->removeFromSuperview();
    serviceButtons.clear();
    const bool noPictures = nw::news::legacy::isNoPictureMode();
    std::weak_ptr<ConvenienceViewController> weak = sharedAs<ConvenienceViewController>();
    for (std::size_t i = 0; i < arrBtn.size(); ++i) {
        const CGRect frame = serviceButtonFrame(i);
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(frame);
        // The first button has tag 100, the fourth 103; btnClickedOnConvenienceForWebview takes
        // kServiceTag off again to find the record.
        button->tag = kServiceTag + static_cast<long>(i);
        auto picture = UIView::make<UIImageView>(CGRect{0, 0, frame.size.width, frame.size.height});
        picture->userInteractionEnabled = false;
        if (noPictures)
            picture->setImage(UIImage::imageNamed("moren_icon"));
        else
            nw::showWebPicture(picture, convenienceText(arrBtn[i], "icon"), "moren_icon");
        button->addSubview(picture);
        const long tag = button->tag;
        button->addTarget(nullptr, "btnClickedOnConvenienceForWebview:",
                          nw::weakCall(weak, &ConvenienceViewController::btnClickedOnConvenienceForWebview, tag),
                          UIControlEventTouchUpInside);
        scrView->addSubview(button);
        serviceButtons.push_back(button);
    }
    // Rounds up to whole rows: 9 buttons give (9 + 3) / 4 = 3, none give 0. On 320 × 568 three
    // rows make 78 × 3 + 253 + 10 + 5 = 502 points of content.
    const auto rows = static_cast<CGFloat>((arrBtn.size() + 3) / 4);
    scrView->setContentSize(CGSize{convenienceScreen().width, (buttonSide() + kConvenienceRowGap) * rows + headHeight() +
                                                                  kConvenienceGridTop + kConvenienceGridBottom});
}

// ---- actions

void ConvenienceViewController::push(const std::shared_ptr<UIViewController>& screen)
{
    // Callers pass on whatever the registry returns, so a null screen is dropped here. The tab bar
    // flag takes effect at the push and must be set before it.
    if (!screen) return;
    screen->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void ConvenienceViewController::btnClickedForScan()
{
    // Presented over the page, not pushed, so it needs no navigation controller.
    if (auto scanner = nw::ScreenRegistry::make("ScanViewController", Json::object()))
        presentViewController(scanner, true);
}

void ConvenienceViewController::btnClickedOnConvenienceForWebview(long tag)
{
    const long index = tag - kServiceTag;
    // The sign is tested before the cast, which would turn a negative index into a huge unsigned
    // number.
    if (index < 0 || static_cast<std::size_t>(index) >= arrBtn.size()) return;
    const Json& record = arrBtn[static_cast<std::size_t>(index)];
    push(ConvenienceWebViewController::make(convenienceText(record, "Plugname"), convenienceText(record, "Plugaddress")));
}

void ConvenienceViewController::btnClickedOnConvenience(long tag)
{
    if (tag == kDrawListTag) {
        push(nw::ScreenRegistry::make("ShakeTableViewController", Json::object()));
    } else if (tag == kSignUpTag) {
        // Without a login the login screen is pushed instead; nothing here goes on to the sign-up
        // page afterwards, so the button has to be tapped again.
        if (TQUser::isLogin())
            push(nw::ScreenRegistry::make("SignUpViewController", Json::object()));
        else
            push(nw::LoginScreen::make());
    } else if (tag == kVoteTag) {
        push(nw::ScreenRegistry::make("CastVoteViewController", Json::object()));
    }
}

void ConvenienceViewController::slideTapped(long index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= arrWebBanner.size()) return;
    const Json& ad = arrWebBanner[static_cast<std::size_t>(index)];
    const std::string url = convenienceText(ad, "url");
    // "url" holds either a JSON object that names a goods or merchant page, or a plain web
    // address. Text that does not parse as an object goes on to the web page below.
    if (auto jump = NSJSONSerialization::JSONObjectWithData(url); jump && jump->is_object()) {
        const std::string type = convenienceText(*jump, "type");
        if (type == "goodsdetail")
            push(nw::ScreenRegistry::make("GoodsDetailViewController", {{"dataDic", *jump}}));
        else if (type == "shopdetail")
            push(nw::ScreenRegistry::make("SellerDetailViewController", {{"dataDic", *jump}}));
        // Reached for an unknown type too, which opens nothing: the JSON text must not be passed
        // on as a web address.
        return;
    }
    if (url.empty() || url == kAdPlaceholder) return;
    push(ConvenienceWebViewController::make(convenienceText(ad, "pname"), url));
}

// ---- UIScrollViewDelegate: the pull

void ConvenienceViewController::scrollViewWillBeginDragging(UIScrollView&)
{
    // Replaces the "刷新完成" that finishPull left on the label after the last refresh.
    if (labelReload) labelReload->setText(kConveniencePullDown);
}

void ConvenienceViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    // Strictly past 100 points: -100 is not enough, -101 is. This runs at each scroll step, and
    // isShouldLoad, still false at the first step past the threshold, makes the text change only
    // then.
    if (scrollView.contentOffset().y < -kPullThreshold) {
        if (!isShouldLoad) labelReload->setText(kConvenienceRelease);
        myIndicator->setHidden(false);
        myIndicator->startAnimating();
        UIView::animateWithDuration(kConvenienceArrowAnimation, [this] {
            myArrowImage->setTransform(CGAffineTransformMakeRotation(kConvenienceArrowTurn));
        });
        // Keeps 50 points of room above the content, so the page can rest with the loading line in
        // view; finishPull takes the room away again.
        scrollView.setContentInset(UIEdgeInsets{kPullInset, 0, 0, 0});
        isShouldLoad = true;
    } else {
        UIView::animateWithDuration(kConvenienceArrowAnimation,
                                    [this] { myArrowImage->setTransform(CGAffineTransformIdentity); });
        // Moving back above the threshold before letting go cancels the refresh, as
        // scrollViewDidEndDragging then finds the flag cleared.
        isShouldLoad = false;
    }
}

void ConvenienceViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool)
{
    if (isShouldLoad) {
        requestAds();
        requestPlugins();
        myIndicator->setHidden(false);
        myArrowImage->setHidden(true);
        labelReload->setText(kConvenienceLoading);
        // Rests the page at -50, where the inset's 50 points hold the label and the indicator.
        scrollView.setContentOffset(CGPoint{0, -kPullInset});
        std::weak_ptr<ConvenienceViewController> weak = sharedAs<ConvenienceViewController>();
        // The timer does not wait for the two requests; replies that come after it still update
        // the page. If the page is gone by then, the weak call does nothing.
        dispatch_after(kPullHold, dispatch_get_main_queue(),
                       nw::weakCall(weak, &ConvenienceViewController::finishPull));
    }
    scrollView.setContentOffset(CGPoint{0, -scrollView.contentInset().top}, true);
}

void ConvenienceViewController::finishPull()
{
    // Puts back what the pull changed: the flag, the arrow, the indicator, the offset and the
    // inset. Offset and inset change inside the animation, so the page slides up and does not
    // jump.
    isShouldLoad = false;
    myArrowImage->setHidden(false);
    myIndicator->setHidden(true);
    myIndicator->stopAnimating();
    UIView::animateWithDuration(kConvenienceArrowAnimation, [this] {
        scrView->setContentOffset(CGPointZero);
        scrView->setContentInset(UIEdgeInsets{0, 0, 0, 0});
        myArrowImage->setTransform(CGAffineTransformIdentity);
    });
    labelReload->setText(kConvenienceDone);
}
