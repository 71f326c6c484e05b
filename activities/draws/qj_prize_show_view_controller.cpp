/*
 * Lays out one draw as a scrolling column of sections and fills it from two requests. viewDidLoad
 * queues initConfig, which builds the views, stacks them and calls initData; the detail reply goes
 * to dataCallBack, which asks for the merchant and starts loading the HTML. Each section takes its
 * position from the bottom of the one above, so a change of height means restacking what lies
 * below and then updating the scroll range. The two web views finish in either order, and
 * webViewDidFinishLoad sizes them from their content.
 */
#include "activities/draws/qj_prize_show_view_controller.hpp"

#include <algorithm>

#include "activities/draws/draw_look.hpp"
#include "activities/draws/qj_shake_data.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {
namespace qj_prize_show_view_controller_local {
constexpr CGFloat kOverviewTop = 64;
constexpr CGFloat kPicture = 160, kHeading = 30, kRow = 35;
// Height of a web view until its page has loaded and can be measured.
constexpr CGFloat kFlat = 0.00001;
// kShop is the merchant block's height before its introduction is measured. The introduction
// starts at 199, below the phone line, which ends at 156 + 30 = 186.
constexpr CGFloat kLine = 5, kShop = 399, kTip = 71, kIntroduceTop = 199;
constexpr CGFloat kWebExtra = 20;
// The web view does not scroll, so a picture wider than the page would be cut off; the style
// limits pictures to the page width and lets their height follow.
constexpr const char* kDetailStyle =
    "<style type=\"text/css\">img{max-width:100%;height:auto;} body{background-color: white;margin-right:16px;"
    "margin-left:16px;}</style>";
constexpr const char* kOverviewRed = "#EE0C00";

struct StateButtonLook {
    const char* title;
    const char* colour;  // null: light grey
    bool opens;
};
// A state other than 0, 1 or 2 gives no look, and dataCallBack then leaves the button's title,
// colour and action unset.
std::optional<StateButtonLook> stateButtonLook(std::int64_t state)
{
    if (state == 0) return StateButtonLook{"即将开始", "#2595e3", false};
    if (state == 1) return StateButtonLook{"进行中", "#ee0c00", true};
    if (state == 2) return StateButtonLook{"已结束", nullptr, false};
    return std::nullopt;
}

// The button serves as a line of text and takes no touches itself; makeShopView lays separate
// views over the address and phone lines for taps.
std::shared_ptr<UIButton> shopLine(CGRect frame)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    button->setTitleColor(nw::draws::hexColor("#555555"), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(14);
    button->userInteractionEnabled = false;
    return button;
}
}  // namespace qj_prize_show_view_controller_local
using namespace qj_prize_show_view_controller_local;
}  // namespace

// ---- QJPrizeTagView and QJPrizeItem

void QJPrizeTagView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    // The bar is centred in the heading: at a height of 30 it starts at (30 - 16) / 2 = 7.
    auto mark = UIView::make<UIView>(CGRectMake(10, (frame.size.height - 16) / 2, 4, 16));
    mark->setBackgroundColor(nw::draws::hexColor(kOverviewRed));
    addSubview(mark);
    lblTitle = UIView::make<UILabel>(CGRectMake(22, 0, frame.size.width - 32, frame.size.height));
    lblTitle->font = UIFont::boldSystemFontOfSize(15);
    lblTitle->textColor = nw::draws::hexColor("#333333");
    addSubview(lblTitle);
}

void QJPrizeTagView::setTitle(const std::string& title) { lblTitle->setText(title); }

void QJPrizeItem::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    lblTitle = nw::draws::addLabel(*this, 14, kOverviewRed);
    lblDes = nw::draws::addLabel(*this, 14, "#333333");
}

void QJPrizeItem::layoutSubviews()
{
    UIView::layoutSubviews();
    // The title ends at 118 and the name starts at 120, leaving 10 points free on the right: a row
    // 375 wide gives the name 245 points, up to 365.
    const CGSize size = bounds().size;
    lblTitle->setFrame(CGRectMake(22, 0, 96, size.height));
    lblDes->setFrame(CGRectMake(120, 0, size.width - 130, size.height));
}

void QJPrizeItem::settingDataWithTitle(const std::string& title, const std::string& des)
{
    lblTitle->setText(title);
    lblDes->setText(des);
}

// ---- QJPrizeShowViewController

std::shared_ptr<QJPrizeShowViewController> QJPrizeShowViewController::initWithId(std::int64_t drawId)
{
    auto screen = UIViewController::make<QJPrizeShowViewController>();
    screen->pId = drawId;
    return screen;
}

std::string QJPrizeShowViewController::levelStringWith(std::int64_t grade)
{
    return nw::draws::levelText(grade, "暂定");
}

std::string QJPrizeShowViewController::itemTitle(const QJPrizeInfo& prize)
{
    return levelStringWith(prize.grade) + std::to_string(prize.quantity) + "份:";
}

void QJPrizeShowViewController::viewDidLoad()
{
    QJShakeBackViewController::viewDidLoad();
    // Until the queued call runs, scrollView, btnState and the other views made in initConfig are
    // null. The weak reference keeps the queue from holding a closed screen.
    std::weak_ptr<QJPrizeShowViewController> weak = sharedAs<QJPrizeShowViewController>();
    // The page is built once the screen has loaded, as its outlets come in.
    dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &QJPrizeShowViewController::initConfig));
}

void QJPrizeShowViewController::initConfig()
{
    setGreyTitle("奖品一览");
    setRightView(makeRightLabel("中奖名单"));
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    // The scroll view fills the space between the top bar and the bottom bar; on a screen 667 high
    // that is 667 - 64 - 52 = 551 points.
    scrollView = UIView::make<UIScrollView>(CGRectMake(0, kOverviewTop, width, height - kOverviewTop - kBottomBar));
    scrollView->setBackgroundColor(nw::draws::hexColor(nw::draws::kListGround));
    scrollView->showsHorizontalScrollIndicator = false;
    view()->addSubview(scrollView);

    // The container keeps the picture area's size, while the default banner inside it may be
    // replaced by the carousel in dataCallBack.
    imgBg = UIView::make<UIView>(CGRectMake(0, 0, width, nw::draws::scaledHeight(kPicture)));
    imgView = UIView::make<UIImageView>(imgBg->bounds());
    imgView->setImage(UIImage::imageNamed("banner_default"));
    imgBg->addSubview(imgView);
    scrollView->addSubview(imgBg);
    tagView1 = UIView::make<QJPrizeTagView>(
        CGRectMake(0, imgBg->frame().size.height, width, nw::draws::scaledHeight(kHeading)));
    tagView1->setTitle("奖项设置");
    scrollView->addSubview(tagView1);
    // Starts with no height; dataCallBack adds the prize rows and sets the height from their
    // number.
    itemPack = UIView::make<UIView>(CGRectMake(0, CGRectGetMaxY(tagView1->frame()), width, 0));
    itemPack->setBackgroundColor(UIColor::whiteColor());
    scrollView->addSubview(itemPack);
    // From here down the sections are created at y = 0 and get their real positions from
    // resetFrame.
    tagView2 = UIView::make<QJPrizeTagView>(CGRectMake(0, 0, width, nw::draws::scaledHeight(kHeading)));
    tagView2->setTitle("奖品详情");
    scrollView->addSubview(tagView2);
    webView = makeWebView(CGRectMake(0, 0, width, kFlat));
    webView->setDelegate(sharedAs<UIWebViewDelegate>());
    scrollView->addSubview(webView);
    tagView3Line = UIView::make<UIView>(CGRectMake(0, 0, width, kLine));
    scrollView->addSubview(tagView3Line);
    tagView3 = UIView::make<QJPrizeTagView>(CGRectMake(0, 0, width, nw::draws::scaledHeight(kHeading)));
    tagView3->setTitle("商家详情");
    scrollView->addSubview(tagView3);
    makeShopView();
    makeTipView();

    auto bottom = UIView::make<UIView>(CGRectMake(0, height - kBottomBar, width, kBottomBar));
    bottom->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(bottom);
    btnState = UIButton::buttonWithType(UIButtonTypeCustom);
    btnState->setFrame(CGRectMake(4, 4, width - 8, 44));
    btnState->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    btnState->layer()->cornerRadius = 4;
    // Stays hidden until webViewDidFinishLoad, so a failed detail request never shows a button
    // without a title.
    btnState->setHidden(true);
    bottom->addSubview(btnState);

    // resetFrame uses the section views without null checks, so it must come after they are all
    // created. initData follows because its reply writes into the same views.
    resetFrame();
    initData();
}

std::shared_ptr<UIWebView> QJPrizeShowViewController::makeWebView(CGRect frame)
{
    auto web = UIView::make<UIWebView>(frame);
    // The outer scroll view moves the whole page. Each web view is grown to its content instead of
    // scrolling by itself.
    web->scrollView()->setScrollEnabled(false);
    web->scrollView()->showsHorizontalScrollIndicator = false;
    web->scrollView()->showsVerticalScrollIndicator = false;
    web->setBackgroundColor(UIColor::clearColor());
    web->opaque = false;
    return web;
}

void QJPrizeShowViewController::makeShopView()
{
    const CGFloat width = nw::draws::screenWidth();
    shopView = UIView::make<UIView>(CGRectMake(0, 0, width, kShop));
    shopView->setBackgroundColor(UIColor::whiteColor());
    shopImage = UIView::make<UIImageView>(CGRectMake(15, 15, 60, 60));
    shopImage->setImage(UIImage::imageNamed("yao_morentouxiang"));
    shopView->addSubview(shopImage);
    shopTitle = UIView::make<UILabel>(CGRectMake(85, 15, width - 100, 60));
    shopTitle->font = UIFont::boldSystemFontOfSize(16);
    shopTitle->numberOfLines = 2;
    shopView->addSubview(shopTitle);
    shopTime = shopLine(CGRectMake(15, 88, width - 30, 30));
    shopAddr = shopLine(CGRectMake(15, 122, width - 30, 30));
    shopTel = shopLine(CGRectMake(15, 156, width - 90, 30));
    for (const auto& line : {shopTime, shopAddr, shopTel}) shopView->addSubview(line);
    auto call = UIView::make<UILabel>(CGRectMake(width - 75, 156, 60, 30));
    call->setText("拨打");
    call->textAlignment = NSTextAlignmentCenter;
    call->textColor = UIColor::whiteColor();
    call->font = UIFont::systemFontOfSize(14);
    call->setBackgroundColor(nw::draws::hexColor("#2595e3"));
    call->layer()->cornerRadius = 4;
    // A label's background is cut to the rounded corners only when clipping is on.
    call->setClipsToBounds(true);
    shopView->addSubview(call);
    shopAddrEvt = UIView::make<UIView>(shopAddr->frame());
    // Covers the phone line and the "拨打" label together, as both end 15 points from the right
    // edge, so a tap on the number dials too.
    shopTelEvt = UIView::make<UIView>(CGRectMake(15, 156, width - 30, 30));
    shopView->addSubview(shopAddrEvt);
    shopView->addSubview(shopTelEvt);
    std::weak_ptr<QJPrizeShowViewController> weak = sharedAs<QJPrizeShowViewController>();
    // A tap on the address does nothing yet; the call button dials.
    shopAddrEvt->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>([](const auto&) {}));
    shopTelEvt->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        nw::weakCall(weak, &QJPrizeShowViewController::shopTelDidClick)));
    shopIntroduce = makeWebView(CGRectMake(0, kIntroduceTop, width, kFlat));
    shopIntroduce->setDelegate(sharedAs<UIWebViewDelegate>());
    shopView->addSubview(shopIntroduce);
    scrollView->addSubview(shopView);
}

void QJPrizeShowViewController::makeTipView()
{
    const CGFloat width = nw::draws::screenWidth();
    tipView = UIView::make<UIView>(CGRectMake(0, 0, width, kTip));
    auto tip = UIView::make<UILabel>(CGRectMake(15, 8, width - 30, kTip - 16));
    // Zero lines means no limit, so the tip wraps within its height of 71 - 16 = 55 points.
    tip->numberOfLines = 0;
    tip->font = UIFont::systemFontOfSize(12);
    tip->textColor = nw::draws::hexColor("#999999");
    tip->setText("温馨提示：中奖后请在有效期内凭消费码到领取地址领奖，奖品以实物为准，活动最终解释权归主办方所有。");
    tipView->addSubview(tip);
    scrollView->addSubview(tipView);
}

// Reads the current frame of the view above, so a chain of calls must run from top to bottom. If
// the view above ends at 300, this one starts at 300 across the full screen width.
void QJPrizeShowViewController::stackBelow(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& above,
                                           CGFloat height)
{
    view->setFrame(CGRectMake(0, CGRectGetMaxY(above->frame()), nw::draws::screenWidth(), height));
}

// Puts the sections below the prize rows back to their starting heights. It belongs before the web
// pages finish: a later call would flatten webView again and return shopView to 399, losing the
// measured heights.
void QJPrizeShowViewController::resetFrame()
{
    stackBelow(tagView2, itemPack, nw::draws::scaledHeight(kHeading));
    stackBelow(webView, tagView2, kFlat);
    stackBelow(tagView3Line, webView, kLine);
    stackBelow(tagView3, tagView3Line, nw::draws::scaledHeight(kHeading));
    stackBelow(shopView, tagView3, kShop);
    stackBelow(tipView, shopView, kTip);
}

void QJPrizeShowViewController::resizeScrollViewContentSize()
{
    // The content is never made shorter than the visible area: with 551 points visible, a tip
    // ending at 500 gives 551 and one ending at 900 gives 900.
    const CGFloat visible = nw::draws::screenHeight() - kOverviewTop - kBottomBar;
    scrollView->setContentSize(
        CGSizeMake(nw::draws::screenWidth(), std::max(CGRectGetMaxY(tipView->frame()), visible)));
}

void QJPrizeShowViewController::initData()
{
    QJNetworkHUD::showHud();
    std::weak_ptr<QJPrizeShowViewController> weak = sharedAs<QJPrizeShowViewController>();
    QJShakeData::getPrizeLuckDetailWithId(pId, [weak](auto details) {
        auto self = weak.lock();
        // Without a detail the HUD ends here, also when the screen has gone. With one it stays up,
        // and dataCallBack or webViewDidFinishLoad hides it.
        if (!self || !details || details->empty()) {
            QJNetworkHUD::hideHud();
            return;
        }
        self->dataCallBack(details->front());
    });
}

void QJPrizeShowViewController::dataCallBack(const std::shared_ptr<QJPrizeDetail>& detail)
{
    // Kept for btnStateDidClick, which needs the draw's counts. The method adds a carousel and
    // rows without removing earlier ones, so it expects to run once per screen.
    prizeDetail = detail;
    std::weak_ptr<QJPrizeShowViewController> weak = sharedAs<QJPrizeShowViewController>();
    // The merchant is loaded separately from the rest of the page. A failed or empty reply returns
    // quietly, leaving shopInfo null and the prize sections unaffected.
    QJShakeData::getPrizeShopDetailWithId(nw::integerValue(detail->MerchantID), [weak](auto shops) {
        auto self = weak.lock();
        if (!self || !shops || shops->empty()) return;
        self->shopInfo = shops->front();
        self->showShop(*self->shopInfo);
    });

    // Without a picture list the default banner stays. A list such as "a.jpg,b.jpg" is split into
    // two pictures for the carousel, which takes the banner's place.
    if (detail->detailimages) {
        std::vector<std::string> pictures = nw::componentsSeparatedByString(*detail->detailimages, ",");
        if (!pictures.empty()) {
            imgView->removeFromSuperview();
            carousel = QJCirculateImage::initWithFrame(imgBg->bounds(), pictures);
            // The carousel gets its pictures through circulateImageWith, so the delegate is set
            // before it starts.
            carousel->delegate = sharedAs<QJCirculateImageDelegate>();
            carousel->setAutoSroll(true);
            carousel->setStart(true);
            imgBg->addSubview(carousel);
        }
    }

    const CGFloat row = nw::draws::scaledHeight(kRow);
    const CGFloat width = nw::draws::screenWidth();
    for (std::size_t i = 0; i < detail->AwardInfo.size(); ++i) {
        // Rows are placed by index: with a row height of 35 the third prize, index 2, starts at
        // 70.
        auto holder = UIView::make<UIView>(CGRectMake(0, static_cast<CGFloat>(i) * row, width, row));
        auto item = UIView::make<QJPrizeItem>(holder->bounds());
        item->settingDataWithTitle(itemTitle(*detail->AwardInfo[i]), detail->AwardInfo[i]->awardName);
        holder->addSubview(item);
        itemPack->addSubview(holder);
    }
    // Room for at least one row is kept. At a row height of 35, no prizes give 0 * 35 + 35 = 35
    // and three give 2 * 35 + 35 = 105.
    const std::size_t rows = std::max<std::size_t>(detail->AwardInfo.size(), 1);
    CGRect pack = itemPack->frame();
    pack.size.height = static_cast<CGFloat>(rows - 1) * row + row;
    itemPack->setFrame(pack);
    // The sections below move under the resized prize block first; the scroll range is set on
    // completion, because it is read from the tip's final position.
    UIView::animateWithDuration(0.25, nw::weakCall(weak, &QJPrizeShowViewController::resetFrame),
                                nw::weakCall(weak, &QJPrizeShowViewController::resizeScrollViewContentSize));

    // With no HTML, webView loads nothing and would never report a finish, so the HUD has to be
    // hidden here.
    if (detail->introduce.empty())
        QJNetworkHUD::hideHud();
    else
        webView->loadHTMLString("<html><head>" + std::string(kDetailStyle) + "</head><body>" + detail->introduce +
                                    "</body></html>",
                                std::nullopt);

    if (auto look = stateButtonLook(detail->state)) {
        btnState->setTitle(look->title, UIControlStateNormal);
        btnState->setBackgroundColor(look->colour ? nw::draws::hexColor(look->colour) : UIColor::lightGrayColor());
        // Only a running draw, state 1, gets a tap action; for states 0 and 2 the button is just a
        // label.
        if (look->opens)
            btnState->addTarget(nullptr, "btnStateDidClick",
                                nw::weakCall(weak, &QJPrizeShowViewController::btnStateDidClick),
                                UIControlEventTouchUpInside);
    }
}

void QJPrizeShowViewController::showShop(const QJPrizeShopInfo& shop)
{
    nw::showWebPicture(shopImage, shop.indexImg, "yao_morentouxiang");
    shopTitle->setText(shop.name);
    shopTime->setTitle(shop.worktime, UIControlStateNormal);
    shopAddr->setTitle(shop.address, UIControlStateNormal);
    shopTel->setTitle(shop.tel, UIControlStateNormal);
    // Loaded even when the merchant's text is empty, as the style is always put in front. Its
    // finish sizes the merchant block and also reveals the state button.
    shopIntroduce->loadHTMLString("<style type=\"text/css\">*{font-size:15px} </style>" + shop.bewrite, std::nullopt);
}

bool QJPrizeShowViewController::shouldStartLoadWithRequest(UIWebView& web, const NSURLRequest&, UIWebViewNavigationType)
{
    // Loads begun by this class through loadHTMLString must pass, or neither page would appear.
    return !web.navigationStartedByPage();
}

void QJPrizeShowViewController::webViewDidFinishLoad(UIWebView& web)
{
    // The script's answer is text: "300" becomes 300, and with kWebExtra the view gets a height of
    // 320.
    const CGFloat content = static_cast<CGFloat>(
        nw::doubleValue(web.stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;")));
    const CGFloat width = nw::draws::screenWidth();
    std::weak_ptr<QJPrizeShowViewController> weak = sharedAs<QJPrizeShowViewController>();
    // Both web views report to this delegate, so they are told apart by address.
    if (&web == webView.get()) {
        QJNetworkHUD::hideHud();
        CGRect frame = webView->frame();
        // Flattened first so that the animation grows the section from nothing to its full height.
        frame.size.height = kFlat;
        webView->setFrame(frame);
        UIView::animateWithDuration(
            0.35,
            [weak, content] {
                auto self = weak.lock();
                if (!self) return;
                CGRect grown = self->webView->frame();
                grown.size.height = content + kWebExtra;
                self->webView->setFrame(grown);
                self->stackBelow(self->tagView3Line, self->webView, kLine);
                self->stackBelow(self->tagView3, self->tagView3Line, self->tagView3->frame().size.height);
                // Uses the block's current height and not kShop, because the introduction may have
                // finished first and already enlarged it.
                self->stackBelow(self->shopView, self->tagView3, self->shopView->frame().size.height);
                self->stackBelow(self->tipView, self->shopView, kTip);
            },
            nw::weakCall(weak, &QJPrizeShowViewController::resizeScrollViewContentSize));
    } else if (&web == shopIntroduce.get()) {
        const CGFloat introduced = content + kWebExtra;
        shopIntroduce->setFrame(CGRectMake(0, kIntroduceTop, width, introduced));
        // A content height of 300 gives an introduction of 320 and a block of 320 + 199 = 519 in
        // place of 399. The top is read from the current heading, so this also works before
        // webView has grown; that branch then moves the block down.
        shopView->setFrame(CGRectMake(0, CGRectGetMaxY(tagView3->frame()), width, introduced + kIntroduceTop));
        stackBelow(tipView, shopView, kTip);
        resizeScrollViewContentSize();
    }
    // Runs for either web view, so the button appears with the first page that finishes.
    btnState->setHidden(false);
}

void QJPrizeShowViewController::circulateImageWith(const std::shared_ptr<UIImageView>& imageView,
                                                   const std::string& imageUrl, std::function<void()> finish)
{
    nw::showWebPicture(imageView, imageUrl, "banner_default");
    // Called as soon as showWebPicture returns, with no signal that the picture has arrived; an
    // empty function is skipped.
    if (finish) finish();
}

bool QJPrizeShowViewController::navgationBarPlusDidClicked(long side, long index)
{
    if (side == 2) {
        // The winners screen is named by text and takes the draw id under "id", so a renamed class
        // or key must be changed here too. Other sides of the bar go to the base class.
        nw::draws::open(*this, {"QJPrizeLucklyUserViewController", {{"id", pId}}});
        return true;
    }
    return QJShakeBackViewController::navgationBarPlusDidClicked(side, index);
}

void QJPrizeShowViewController::btnStateDidClick()
{
    if (!prizeDetail) return;
    // The same checks as the draw list: a member with a bound phone draws.
    nw::draws::open(*this, nw::draws::shakeTarget(pId, prizeDetail->useCount >= prizeDetail->totalCount));
}

void QJPrizeShowViewController::shopTelDidClick()
{
    // The merchant arrives after the page is built, so a tap before that, or after a failed
    // request, does nothing.
    if (!shopInfo) return;
    const std::string address = "tel://" + shopInfo->tel;
    auto& application = *UIApplication::sharedApplication();
    // A device that cannot place calls refuses the address, and the tap then has no effect.
    if (application.canOpenURL(address)) application.openURL(address);
}
