/*
 * Shows one goods on two side-by-side pages, details and reviews, above a bar for favourites, cart
 * and buying. `initData` sends two independent requests: the goods reply sets `model` and rebuilds
 * the head, the web footer and the hidden attribute view, while review replies append to
 * `arrComment`, which both tables read. The bottom bar opens the attribute view in a mode; its
 * buttons come back through `btnClickedForBuyGoods` and the login check, and `chosenItem` turns
 * the choice into a cart or order line. The bars, pages and head must be built before a reply is
 * handled.
 */
#include "mall/catalogue/detail/rq_w_mall_details_vc.hpp"

#include "api/config/api_config.hpp"
#include "api/requests/w_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "foundation/web/qj_web_view.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/mall_notices.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/catalogue/reviews/rq_mall_comment.hpp"
#include "mall/catalogue/web/mall_share_pop.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/list_load_state.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using namespace nw::mall;

namespace {

constexpr CGFloat kBottomBar = 50, kFilterBar = 40, kBadge = 15;
constexpr const char* kCollectOn = "xq_shoucang_ok";
constexpr const char* kCollectOff = "xq_shoucang_no";
constexpr const char* kCommentPageSize = "10";
constexpr double kShareDimming = 0.3, kSharePopScale = 1.2;
// Pictures shrink to the page width because the web view's own scrolling is turned off, so
// whatever ran over the right edge could not be reached.
constexpr const char* kDescriptionStyle = "<style type=\"text/css\">img{max-width:100%;height:auto;}"
                                          "body{background-color: white;margin-right:16px;margin-left:16px;}</style>";
// Each pair must stay consecutive: a tag minus the first of its pair is the page index or the
// `isimg` value, so 21 - 20 = 1 is the review page and 31 - 30 = 1 asks for reviews with pictures.
constexpr long kDetailsTab = 20, kReviewsTab = 21, kAllFilter = 30, kPictureFilter = 31;

// Needs a reply that has `data` as a list, so the caller runs `checkData` first.
std::vector<Json> replyRows(const Json& reply) { return reply.at("data").get<std::vector<Json>>(); }

// Selection shows only as the title colour, grey text turning red. The caller attaches the handler
// and keeps the selected state of the pair in step.
std::shared_ptr<UIButton> barButton(CGRect frame, const std::string& title, const UIFont& font, long tag)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(hex(kBodyText), UIControlStateNormal);
    button->setTitleColor(hex(kTabRed), UIControlStateSelected);
    button->titleLabel()->font = font;
    button->tag = tag;
    return button;
}

void mallToast(const std::shared_ptr<UIView>& view, const std::string& text)
{
    nw::makeToast(view, text, kToastSeconds, nw::ToastPosition::center());
}

}  // namespace

// ---- UIViewController

void RQWMallDetailsVC::viewDidLoad()
{
    BaseMallViewController::viewDidLoad();
    btnRight->setImage(UIImage::imageNamed("xq_share"), UIControlStateNormal);
    btnRight->setHidden(false);
    makeTabs();
    // Covers everything below the top bar until `webViewDidFinishLoad` closes it, so the screen
    // appears once the description has its height and not as soon as the goods reply is in.
    loadAnimotion = UIView::make<RQLoadingView>(CGRectMake(0, kBar, screenW(), screenH() - kBar));
    view()->addSubview(loadAnimotion);
}

// The order matters: `makeHead` hangs its header and footer on `tableDetails`, which `makePages`
// creates, and `showBadge` writes to `btnCartNum`, which `makeBottomBar` creates.
void RQWMallDetailsVC::initViews()
{
    BaseMallViewController::initViews();
    makeBottomBar();
    makePages();
    makeHead();
    cartMuArr = nw::mall::cart::load();
    showBadge(nw::mall::cart::unitCount(cartMuArr));
}

// Either reply may come first. The goods reply does not touch `arrComment` and the review reply
// does not read `model`, so neither has to wait for the other.
void RQWMallDetailsVC::initData()
{
    BaseMallViewController::initData();
    initDataForGoodsDetail();
    initDataForGoodsComment();
}

void RQWMallDetailsVC::viewWillDisappear(bool animated)
{
    BaseMallViewController::viewWillDisappear(animated);
    // The attribute view can still be open here, since buying pushes the order screen without
    // closing it first.
    if (attView && !attView->hidden()) attView->removeView();
}

// ---- building

void RQWMallDetailsVC::makeTabs()
{
    // The local `W` hides the scaling function of the same name from here on, which is why that
    // one is called with its full namespace. The two tabs meet at the middle of the bar.
    const CGFloat W = screenW(), tab = nw::mall::W(50);
    btnDetails = barButton(CGRectMake(W / 2 - tab, 20, tab, 44), "详情", plusFont(18, 16), kDetailsTab);
    btnComment = barButton(CGRectMake(W / 2, 20, tab, 44), "评价", plusFont(18, 16), kReviewsTab);
    btnDetails->setSelected(true);
    for (const auto& button : {btnDetails, btnComment}) {
        onTouchUp(button, sharedAs<RQWMallDetailsVC>(), "btnClickedForDetails:",
                  [](RQWMallDetailsVC& self, const auto& sender) { self.btnClickedForDetails(sender); });
        imgViewBg->addSubview(button);
    }
}

void RQWMallDetailsVC::makePages()
{
    const CGFloat W = screenW(), h = screenH() - kBar - kBottomBar;
    scrView = UIView::make<UIScrollView>(CGRectMake(0, kBar, W, h));
    scrView->pagingEnabled = true;
    // The member can't swipe between pages; `moveToPage` sets the offset, which keeps the tab
    // buttons and `currentPage` in step with what is shown.
    scrView->setScrollEnabled(false);
    scrView->bounces = false;
    scrView->showsHorizontalScrollIndicator = false;
    scrView->showsVerticalScrollIndicator = false;
    scrView->setContentSize(CGSizeMake(3 * W, h));
    view()->addSubview(scrView);

    tableDetails = UITableView::withStyle(CGRectMake(0, 0, W, h), UITableViewStyleGrouped);
    tableDetails->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableDetails->setDataSource(sharedAs<UITableViewDataSource>());
    tableDetails->setDelegate(sharedAs<UITableViewDelegate>());
    scrView->addSubview(tableDetails);

    auto filterBar = UIView::make(CGRectMake(W, 0, W, kFilterBar));
    filterBar->setBackgroundColor(hex(kPageGrey));
    btnAllComments = barButton(CGRectMake(0, 0, W / 2, kFilterBar), "全部评论", plusFont(16, 14), kAllFilter);
    btnWithPictures = barButton(CGRectMake(W / 2, 0, W / 2, kFilterBar), "有图", plusFont(16, 14), kPictureFilter);
    btnAllComments->setSelected(true);
    for (const auto& button : {btnAllComments, btnWithPictures}) {
        onTouchUp(button, sharedAs<RQWMallDetailsVC>(), "btnClickedForComment:",
                  [](RQWMallDetailsVC& self, const auto& sender) { self.btnClickedForComment(sender); });
        filterBar->addSubview(button);
    }
    scrView->addSubview(filterBar);

    // The review table gives up `kFilterBar` of height to the bar above it, so both together fill
    // the page height `h`.
    tableComment = UITableView::withStyle(CGRectMake(W, kFilterBar, W, h - kFilterBar), UITableViewStylePlain);
    tableComment->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableComment->setDataSource(sharedAs<UITableViewDataSource>());
    tableComment->setDelegate(sharedAs<UITableViewDelegate>());
    // The table belongs to this controller and stores these actions. Holding the controller weakly
    // in them avoids a cycle that would keep both alive.
    std::weak_ptr<RQWMallDetailsVC> weak = sharedAs<RQWMallDetailsVC>();
    nw::addGifRefreshers(*tableComment, shared_from_this(), "loadNewData",
                         nw::weakCall(weak, &RQWMallDetailsVC::loadNewData), "loadMoreData",
                         nw::weakCall(weak, &RQWMallDetailsVC::loadMoreData));
    scrView->addSubview(tableComment);

    // Whether this shows follows `arrComment`: `requestComments` hides it once at least one row is
    // held and shows it when an accepted reply leaves the list empty.
    NoView =
        emptyNotice(CGRectMake(W, 0, W, h), "icon_pingjia_kong", "暂无评价", "现在去购买成为第一个评价的人吧~", 10);
    NoView->setBackgroundColor(UIColor::whiteColor());
    scrView->addSubview(NoView);
}

// The frames here are only starting values around a square picture of side `W`; `relayoutHead`
// moves the parts below the picture and sets the real height once the texts are known.
void RQWMallDetailsVC::makeHead()
{
    const CGFloat W = screenW();
    headView = UIView::make(CGRectMake(0, 0, W, H(440)));
    headView->setBackgroundColor(UIColor::whiteColor());
    cyclicImg = nw::PictureCarousel::make(CGRectMake(0, 0, W, W), "xiangqing_moren", "point_yes", "point_no");
    headView->addSubview(cyclicImg);
    labTitle = Unit::createLable(CGRectMake(10, W + 10, W - 20, 20), "", plusSize(18, 16));
    labTitle->textColor = hex(kBodyText);
    labDetails = Unit::createLable(CGRectMake(10, W + 40, W - 20, 20), "", plusSize(16, 14));
    labDetails->textColor = hex(kGreyText);
    line = UIView::make(CGRectMake(10, W + 70, W - 20, 1));
    line->setBackgroundColor(hex(kLine));
    labDisPrice = Unit::createLable(CGRectMake(10, W + 81, 80, 20), "", plusSize(20, 18));
    labDisPrice->textColor = hex(kMallRed);
    labPrice = Unit::createLable(CGRectMake(100, W + 91, 80, 20), "", plusSize(14, 12));
    labPrice->textColor = hex(kGreyText);
    // The strike-through line of the market price, placed 10 below the top of a label 20 high, so
    // it runs through the middle of the text.
    imgPriceLine = UIView::make(CGRectMake(100, W + 101, 80, 1));
    imgPriceLine->setBackgroundColor(hex(kGreyText));
    labFreight = Unit::createLable(CGRectMake(W - 90, W + 91, 80, 20), "", plusSize(14, 12));
    labFreight->textColor = hex(kGreyText);
    labFreight->textAlignment = NSTextAlignmentRight;
    labSellNum = Unit::createLable(CGRectMake(W - 160, W + 91, 60, 20), "", plusSize(14, 12));
    labSellNum->textColor = hex(kGreyText);
    labSellNum->textAlignment = NSTextAlignmentRight;
    for (const auto& part : std::vector<std::shared_ptr<UIView>>{labTitle, labDetails, line, labDisPrice, labPrice,
                                                                 imgPriceLine, labFreight, labSellNum})
        headView->addSubview(part);
    tableDetails->setTableHeaderView(headView);

    footerView = UIView::make(CGRectMake(0, 0, W, 10));
    footerView->setBackgroundColor(hex(kPageGrey));
    // Starts with almost no height and is stretched to its content in `webViewDidFinishLoad`. With
    // its own scrolling off, the table scrolls the description as part of its footer.
    webDetails = UIView::make<UIWebView>(CGRectMake(0, 10, W, 0.000001));
    webDetails->scrollView()->showsVerticalScrollIndicator = false;
    webDetails->scrollView()->showsHorizontalScrollIndicator = false;
    webDetails->scrollView()->setScrollEnabled(false);
    webDetails->setDelegate(sharedAs<UIWebViewDelegate>());
    footerView->addSubview(webDetails);
    tableDetails->setTableFooterView(footerView);
}

void RQWMallDetailsVC::makeBottomBar()
{
    const CGFloat W = screenW(), top = screenH() - kBottomBar;
    bottomBar = UIView::make(CGRectMake(0, top, W, kBottomBar));
    bottomBar->setBackgroundColor(UIColor::whiteColor());
    auto topLine = UIView::make(CGRectMake(0, 0, W, 1));
    topLine->setBackgroundColor(hex(kLine));
    bottomBar->addSubview(topLine);
    // Two icon areas of a fifth of the width each, and two wide buttons sharing the rest: for a
    // width of 375 that is 75, 75, 112.5 and 112.5.
    const CGFloat iconArea = W * 0.2;
    // Builds one icon with its caption and returns the area holding them. `icon` is an out
    // parameter because the favourite picture changes later and the badge is placed from the cart
    // icon's frame.
    const auto iconButton = [&](CGFloat x, const char* picture, const char* title, long tag,
                                std::shared_ptr<UIImageView>& icon) {
        auto area = UIView::make(CGRectMake(x, 0, iconArea, kBottomBar));
        icon = UIView::make<UIImageView>(CGRectMake((iconArea - 20) / 2, 7, 20, 20));
        icon->setImage(UIImage::imageNamed(picture));
        area->addSubview(icon);
        auto caption = Unit::createLable(CGRectMake(0, 29, iconArea, 16), title, 11);
        caption->textAlignment = NSTextAlignmentCenter;
        caption->textColor = hex(kGreyText);
        area->addSubview(caption);
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        // Covers the whole area and is added after icon and caption, so a tap on either of them
        // reaches the button.
        button->setFrame(area->bounds());
        button->tag = tag;
        onTouchUp(button, sharedAs<RQWMallDetailsVC>(), "btnClickedForGoodsDetails:",
                  [](RQWMallDetailsVC& self, const auto& sender) { self.btnClickedForGoodsDetails(sender); });
        area->addSubview(button);
        bottomBar->addSubview(area);
        return area;
    };
    iconButton(0, kCollectOff, "收藏", kFavouriteTag, imgCollect);
    cartView = iconButton(iconArea, "xq_gouwuche", "购物车", kCartTag, imgCart);
    const CGFloat half = (W - 2 * iconArea) / 2;
    const auto wide = [&](CGFloat x, const char* title, const char* fill, long tag) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(x, 0, half, kBottomBar));
        button->setBackgroundColor(hex(fill));
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->font = plusFont(18, 16);
        button->tag = tag;
        onTouchUp(button, sharedAs<RQWMallDetailsVC>(), "btnClickedForGoodsDetails:",
                  [](RQWMallDetailsVC& self, const auto& sender) { self.btnClickedForGoodsDetails(sender); });
        bottomBar->addSubview(button);
    };
    wide(2 * iconArea, "加入购物车", "#ffbc00", kAddTag);
    wide(2 * iconArea + half, "立即购买", kMallRed, kBuyTag);
    view()->addSubview(bottomBar);

    const CGRect cart = imgCart->frame();
    btnCartNum = UIButton::buttonWithType(UIButtonTypeCustom);
    btnCartNum->setFrame(CGRectMake(0, 0, kBadge, kBadge));
    // The icon's frame is relative to `cartView`, so the badge must be added to that same view.
    // For an area 75 wide the icon starts at 27.5, which puts the centre at 27.5 + 20 - 2 + 7.5 =
    // 53, over the icon's upper right corner.
    btnCartNum->setCenter(CGPointMake(cart.origin.x + cart.size.width - 2 + kBadge / 2, cart.origin.y + 5));
    btnCartNum->layer()->cornerRadius = kBadge / 2;
    btnCartNum->setClipsToBounds(true);
    btnCartNum->setBackgroundColor(hex(kMallRed));
    btnCartNum->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    btnCartNum->titleLabel()->font = plusFont(12, 10);
    // Lets taps on the badge fall through to the cart button beneath it.
    btnCartNum->userInteractionEnabled = false;
    cartView->addSubview(btnCartNum);
}

// Zero or fewer units hide the badge; otherwise it shows the number of units, not of cart lines.
void RQWMallDetailsVC::showBadge(std::int64_t units)
{
    btnCartNum->setHidden(units <= 0);
    btnCartNum->setTitle(std::to_string(units), UIControlStateNormal);
}

// ---- the calls

void RQWMallDetailsVC::initDataForGoodsDetail()
{
    // The reply may come after the screen has been left. The weak pointer lets the controller go
    // meanwhile, and the callback then does nothing.
    std::weak_ptr<RQWMallDetailsVC> weak = sharedAs<RQWMallDetailsVC>();
    WHTTPRequest::getParameters(memberParameters({{"goodsid", goodId}}), "get.goods.detial",
                                [weak](const Json& reply, const auto& error) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    // An empty `data` list counts as a failure like an error or a
                                    // refused reply, because the next step takes its first row.
                                    if (error || !TQTool::checkData(reply) || reply.at("data").empty()) {
                                        self->showLoadFailure();
                                        return;
                                    }
                                    self->model = RQMallDetailsModel::fromRow(reply.at("data").at(0));
                                    self->refreshGoodsDetails();
                                });
}

void RQWMallDetailsVC::showLoadFailure()
{
    // One reload prompt at a time; a further failure while it is up adds no second one.
    if (reloader) return;
    std::weak_ptr<RQWMallDetailsVC> weak = sharedAs<RQWMallDetailsVC>();
    nw::showListReloader(reloader, view(), CGRectMake(0, kBar, screenW(), screenH() - kBar), [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (self->reloader) self->reloader->dismiss();
        // Cleared before the new request goes out. If that fails too, `showLoadFailure` finds no
        // prompt and can put up another.
        self->reloader.reset();
        self->initDataForGoodsDetail();
        // Reviews are asked for again only if no review reply was accepted yet. Asking for the
        // same `page` a second time would append its rows twice.
        if (!self->commentsAnswered_) self->initDataForGoodsComment();
    });
}

// Asks for the current `page`, so whoever wants a fresh list sets it to 1 and clears `arrComment`
// first.
void RQWMallDetailsVC::initDataForGoodsComment() { requestComments(page); }

void RQWMallDetailsVC::requestComments(long asked)
{
    std::weak_ptr<RQWMallDetailsVC> weak = sharedAs<RQWMallDetailsVC>();
    // Copied now, because `isImg` may change before the reply comes; the callback compares the two
    // to tell whether the rows still belong to the chosen filter.
    const long filter = isImg;
    const Json parameters = {
        {"goodsid", goodId}, {"pageindex", asked}, {"pagesize", kCommentPageSize}, {"isimg", filter}};
    WHTTPRequest::getParameters(parameters, "get.goods.comment",
                                [weak, asked, filter](const Json& reply, const auto& error) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    // Comes before the checks so that the refresh animation also
                                    // ends when the reply is refused or dropped.
                                    nw::endRefreshers(*self->tableComment);
                                    // A reply for a filter the member has left since, or a failed page, changes nothing; the
                                    // page number stays, so the next pull-up asks for the same page again.
                                    if (filter != self->isImg || error || !TQTool::checkData(reply)) return;
                                    self->commentsAnswered_ = true;
                                    self->page = asked;
                                    for (auto& row : replyRows(reply)) self->arrComment.push_back(std::move(row));
                                    self->NoView->setHidden(!self->arrComment.empty());
                                    // The details page previews just the first review, while the
                                    // review table shows the whole list, so one reply can change
                                    // both.
                                    if (self->currentPage == 0) self->tableDetails->reloadData();
                                    self->tableComment->reloadData();
                                });
}

// Runs after each accepted goods reply, including one asked for from the reload prompt. The texts
// must be set before `relayoutHead`, which measures them.
void RQWMallDetailsVC::refreshGoodsDetails()
{
    if (!model) return;
    const auto pictures = model->pictures();
    // The first picture also goes with a share. Goods without pictures leave `shareImg` as it was.
    if (!pictures.empty()) shareImg = pictures.front();
    cyclicImg->setImageURLs(pictures);
    labTitle->setText(model->name);
    labDetails->setText(model->intro);
    labDisPrice->setText("￥" + nw::money::yuanTextTwoDecimals(model->groupCents()));
    labPrice->setText("￥" + nw::money::yuanTextTwoDecimals(model->marketCents()));
    labSellNum->setText(nw::mall::sellText(model->actualbuynum, model->virtualcount));
    labFreight->setText(model->isdelivery == 1 ? "运费：包邮" : "运费：暂不支持包邮");
    relayoutHead();

    // The description is an HTML fragment, so it is wrapped into a page with the style that fits
    // its pictures. Loading it ends in `webViewDidFinishLoad`, which sizes the footer and takes
    // the loading view away.
    const std::string html =
        std::string("<html><head>") + kDescriptionStyle + "</head><body>" + model->goodsdescription + "</body></html>";
    webDetails->loadHTMLString(html, std::nullopt);
    imgCollect->setImage(UIImage::imageNamed(model->iscollection != 0 ? kCollectOn : kCollectOff));

    // The attribute view is made for one `model`, so a new record needs a new view and the old one
    // leaves the screen first. It covers the full screen and stays hidden until `openPicker` shows
    // it.
    if (attView) attView->removeFromSuperview();
    attView = RQAttributeView::make(CGRectMake(0, 0, screenW(), screenH()), model);
    attView->setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0.2));
    attView->delegate = sharedAs<WAttributeViewDelegate>();
    attView->setHidden(true);
    view()->addSubview(attView);
}

// Places the head from top to bottom, each part from the bottom edge of the one above, so sizes
// must be settled before positions. With a width of 375 the title starts at 385; at a height of 40
// the intro starts at 435, and if that is 20 high the line lies at 465 and the prices at 476.
void RQWMallDetailsVC::relayoutHead()
{
    const CGFloat W = screenW();
    const auto below = [](const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& above, CGFloat gap) {
        CGRect frame = view->frame();
        frame.origin.y = above->frame().origin.y + above->frame().size.height + gap;
        view->setFrame(frame);
    };
    UILabel_AutoSize::resizeLabelVertical(*labTitle);
    UILabel_AutoSize::resizeLabelVertical(*labDetails);
    below(labDetails, labTitle, 10);
    below(line, labDetails, 10);
    // Widths are fitted before anything is placed beside these labels: the market price starts 10
    // to the right of the group price, wherever that ends.
    UILabel_AutoSize::resizeLabelHorizontal(*labDisPrice);
    UILabel_AutoSize::resizeLabelHorizontal(*labPrice);
    below(labDisPrice, line, 10);
    const CGRect sell = labDisPrice->frame();
    CGRect former = labPrice->frame();
    former.origin = CGPointMake(sell.origin.x + sell.size.width + 10, sell.origin.y);
    labPrice->setFrame(former);
    imgPriceLine->setFrame(CGRectMake(former.origin.x, sell.origin.y + 10, former.size.width, 1));
    UILabel_AutoSize::resizeLabelHorizontal(*labFreight);
    UILabel_AutoSize::resizeLabelHorizontal(*labSellNum);
    CGRect freight = labFreight->frame();
    // This side is laid out from the right edge inwards. At a width of 375, a freight text 70 wide
    // starts at 295 and a sales text 60 wide at 225.
    freight.origin = CGPointMake(W - freight.size.width - 10, sell.origin.y);
    labFreight->setFrame(freight);
    CGRect sold = labSellNum->frame();
    sold.origin = CGPointMake(freight.origin.x - sold.size.width - 10, sell.origin.y);
    labSellNum->setFrame(sold);
    CGRect head = headView->frame();
    head.size.height = sell.origin.y + sell.size.height + 10;
    headView->setFrame(head);
    // The table takes the header's height when the header is assigned, so a changed frame needs
    // this second assignment to move the rows.
    tableDetails->setTableHeaderView(headView);
}

// ---- UIWebViewDelegate

bool RQWMallDetailsVC::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest&,
                                                  UIWebViewNavigationType navigationType)
{
    // The delegate answers whether loading may go on, the opposite of what the helper reports,
    // hence the negation.
    return !nw::refusesNavigationStartedByPage(webView, navigationType, "goods description");
}

void RQWMallDetailsVC::webViewDidFinishLoad(UIWebView& webView)
{
    const std::string measured = webView.stringByEvaluatingJavaScriptFromString("document.body.offsetHeight");
    // The script returns text. An empty or non-numeric answer reads as 0, and a negative one is
    // raised to 0, so the frame keeps a valid height.
    const CGFloat height = std::max<CGFloat>(0, std::strtod(measured.c_str(), nullptr));
    CGRect web = webDetails->frame();
    web.size.height = height;
    webDetails->setFrame(web);
    CGRect footer = footerView->frame();
    // The extra 10 is the grey strip above the web view: a description 820 high gives a footer of
    // 830. Assigning the footer again makes the table take the new height.
    footer.size.height = height + 10;
    footerView->setFrame(footer);
    tableDetails->setTableFooterView(footerView);
    if (loadAnimotion) {
        loadAnimotion->closeImgViewAnimotion();
        // Dropped after closing, so a later load of the description skips this step.
        loadAnimotion.reset();
    }
}

// ---- UITableViewDataSource

long RQWMallDetailsVC::numberOfSectionsInTableView(UITableView& tableView)
{
    // In the details table section 0 is the row that opens the attribute view and section 1 the
    // review preview. The two tables share this controller, so every method here first tells them
    // apart by address.
    return &tableView == tableDetails.get() ? 2 : 1;
}

long RQWMallDetailsVC::numberOfRowsInSection(UITableView& tableView, long)
{
    // The preview section keeps its one row even without reviews, because that row then says there
    // are none.
    return &tableView == tableDetails.get() ? 1 : static_cast<long>(arrComment.size());
}

std::shared_ptr<UITableViewCell> RQWMallDetailsVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                         const NSIndexPath& indexPath)
{
    const bool details = &tableView == tableDetails.get();
    // Review cells serve the whole review table and the preview when a review exists; the other
    // rows are plain text. `heightForRowAtIndexPath` splits the cases the same way and has to
    // change together with this.
    if (!details || (indexPath.section == 1 && !arrComment.empty())) {
        auto cell = RQMallDetailsCell::cellWithTableView(tableView);
        const auto index = details ? 0u : static_cast<std::size_t>(indexPath.row);
        // `loadNewData` empties `arrComment` without reloading the table, which may therefore
        // still ask for a row it counted before. The bound check keeps that from reading past the
        // end.
        if (index < arrComment.size()) cell->refershCell(std::any(arrComment[index]));
        return cell;
    }
    auto cell = tableView.dequeueOrMakeCell<UITableViewCell>("cell");
    cell->textLabel()->font = plusFont(16, 14);
    cell->textLabel()->setText(indexPath.section == 0 ? "选择产品规格" : "暂无评价");
    // Both plain rows share one reuse identifier, so the arrow is set or removed each time; a
    // reused cell could otherwise carry over the other row's arrow.
    cell->accessoryType =
        indexPath.section == 0 ? UITableViewCellAccessoryDisclosureIndicator : UITableViewCellAccessoryNone;
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQWMallDetailsVC::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const bool details = &tableView == tableDetails.get();
    if (details && (indexPath.section == 0 || arrComment.empty())) return H(45);
    const auto index = details ? 0u : static_cast<std::size_t>(indexPath.row);
    if (index >= arrComment.size()) return 0;
    // A review's height depends on its content, so a cell is filled just to be measured;
    // `cellHeight` is read after `refershCell` for that reason.
    auto cell = RQMallDetailsCell::cellWithTableView(tableView);
    cell->refershCell(std::any(arrComment[index]));
    return cell->cellHeight;
}

std::optional<CGFloat> RQWMallDetailsVC::heightForHeaderInSection(UITableView& tableView, long section)
{
    if (&tableView != tableDetails.get()) return 0;
    // The 50 is a gap of 10 plus the title strip of 40 built in `viewForHeaderInSection`; without
    // reviews only the gap remains.
    return section == 1 && !arrComment.empty() ? 50 : 10;
}

std::shared_ptr<UIView> RQWMallDetailsVC::viewForHeaderInSection(UITableView& tableView, long section)
{
    if (&tableView != tableDetails.get() || section != 1 || arrComment.empty()) return nullptr;
    const CGFloat W = screenW();
    auto header = UIView::make(CGRectMake(0, 0, W, 50));
    auto strip = UIView::make(CGRectMake(0, 10, W, 40));
    strip->setBackgroundColor(UIColor::whiteColor());
    strip->addSubview(Unit::createLable(CGRectMake(10, 10, 100, 20), "商品评价", plusSize(16, 14)));
    auto rule = UIView::make(CGRectMake(10, 39, W - 10, 1));
    rule->setBackgroundColor(hex("#f4f4f4"));
    strip->addSubview(rule);
    header->addSubview(strip);
    return header;
}

std::optional<CGFloat> RQWMallDetailsVC::heightForFooterInSection(UITableView& tableView, long section)
{
    if (&tableView != tableDetails.get()) return 0;
    // With reviews, the button's height plus 10 above and below it. Otherwise a tiny value and not
    // 0, because a grouped table replaces 0 with its default footer height.
    return section == 1 && !arrComment.empty() ? H(30) + 20 : 0.0000001;
}

std::shared_ptr<UIView> RQWMallDetailsVC::viewForFooterInSection(UITableView& tableView, long section)
{
    if (&tableView != tableDetails.get() || section != 1 || arrComment.empty()) return nullptr;
    const CGFloat W = screenW();
    auto footer = UIView::make(CGRectMake(0, 0, W, H(30) + 20));
    footer->setBackgroundColor(UIColor::whiteColor());
    auto all = UIButton::buttonWithType(UIButtonTypeCustom);
    all->setFrame(CGRectMake((W - nw::mall::W(100)) / 2, 10, nw::mall::W(100), H(30)));
    all->layer()->borderWidth = 1;
    all->layer()->borderColor = hex(kLine);
    all->layer()->cornerRadius = 4;
    all->setTitle("查看全部评价", UIControlStateNormal);
    all->setTitleColor(hex(kBodyText), UIControlStateNormal);
    all->titleLabel()->font = plusFont(16, 14);
    onTouchUp(all, sharedAs<RQWMallDetailsVC>(), "btnClickedForLookAllComment",
              [](RQWMallDetailsVC& self, const auto&) { self.btnClickedForLookAllComment(); });
    footer->addSubview(all);
    return footer;
}

void RQWMallDetailsVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    // Mode 0 opens the attribute view from its row; the bottom bar uses 1 for adding to the cart
    // and 2 for buying.
    if (&tableView == tableDetails.get() && indexPath.section == 0) openPicker(0);
}

// ---- switching and paging

void RQWMallDetailsVC::moveToPage(long index)
{
    btnDetails->setSelected(index == 0);
    btnComment->setSelected(index == 1);
    currentPage = index;
    scrView->setContentOffset(CGPointMake(screenW() * static_cast<CGFloat>(currentPage), 0), false);
}

void RQWMallDetailsVC::btnClickedForDetails(const std::shared_ptr<UIButton>& button)
{
    // A tap on the tab already shown is ignored.
    if (!button || button->tag == currentPage + kDetailsTab) return;
    moveToPage(button->tag - kDetailsTab);
}

void RQWMallDetailsVC::btnClickedForLookAllComment() { moveToPage(1); }

void RQWMallDetailsVC::btnClickedForComment(const std::shared_ptr<UIButton>& button)
{
    if (!button || button->tag == currentComment + kAllFilter) return;
    btnAllComments->setSelected(button->tag == kAllFilter);
    btnWithPictures->setSelected(button->tag == kPictureFilter);
    // Must be set before the request, which copies `isImg`. From here on, replies still under way
    // for the former filter no longer match and are dropped.
    currentComment = isImg = button->tag - kAllFilter;
    page = 1;
    arrComment.clear();
    // Takes the former filter's rows off the screen at once, without waiting for the reply.
    tableComment->reloadData();
    initDataForGoodsComment();
}

// Starts again at page 1 with an empty list, so the reply's rows are not appended to the old ones.
// The table itself is reloaded once that reply is accepted.
void RQWMallDetailsVC::loadNewData()
{
    page = 1;
    arrComment.clear();
    initDataForGoodsComment();
}

// With page 3 loaded this asks for page 4 and leaves `page` alone; `requestComments` moves it on
// when the reply is accepted.
void RQWMallDetailsVC::loadMoreData() { requestComments(page + 1); }

// ---- actions

void RQWMallDetailsVC::openPicker(long mode)
{
    // There is no attribute view until the goods reply has been handled, so earlier taps do
    // nothing.
    if (!attView) return;
    attView->setHidden(false);
    attView->addButtonForFootView(mode);
    attView->showAttributeView();
}

void RQWMallDetailsVC::btnClickedForGoodsDetails(const std::shared_ptr<UIButton>& button)
{
    if (!button) return;
    switch (button->tag) {
    // The icon follows the reply, not the tap: the server decides whether the goods is now a
    // favourite. The braces give `weak` its own scope, without which the later `case` labels would
    // jump past its initialisation.
    case kFavouriteTag: {
        std::weak_ptr<RQWMallDetailsVC> weak = sharedAs<RQWMallDetailsVC>();
        WHTTPRequest::postParameters(memberParameters({{"goodsid", goodId}}), "set.goods.collection",
                                     [weak](const Json& reply, const auto& error) {
                                         auto self = weak.lock();
                                         if (!self || error || !TQTool::checkData(reply) || reply.at("data").empty())
                                             return;
                                         const Json& first = reply.at("data").at(0);
                                         const Json state = fieldOf(first, "state");
                                         // `state` may come as a number or as text, so both 1 and
                                         // "1" switch the icon on. A missing or other value reads
                                         // as a number that matches neither case and leaves the
                                         // icon unchanged.
                                         const auto number =
                                             state.is_number() ? state.get<double>()
                                             : state.is_string()
                                                 ? std::strtod(state.get<std::string>().c_str(), nullptr)
                                                 : 0.0;
                                         if (number == 1) self->imgCollect->setImage(UIImage::imageNamed(kCollectOn));
                                         if (number == 2) self->imgCollect->setImage(UIImage::imageNamed(kCollectOff));
                                         const Json message = fieldOf(first, "msg");
                                         if (message.is_string()) mallToast(self->view(), message.get<std::string>());
                                     });
        return;
    }
    case kCartTag: CheckAppIsLogin(0); return;
    case kAddTag: openPicker(1); return;
    case kBuyTag: openPicker(2); return;
    default: return;
    }
}

void RQWMallDetailsVC::btnClickedForBuyGoods(const std::shared_ptr<UIButton>& button)
{
    if (!button || !attView) return;
    if (button->tag == RQAttributeView::kAddToCartTag) {
        // `addGoodsToCart` reads quantity and choice from `attView` after this call, so closing
        // the view must keep those fields.
        attView->closeView();
        CheckAppIsLogin(1);
    } else if (button->tag == RQAttributeView::kBuyNowTag) {
        CheckAppIsLogin(2);
    }
}

// `kind` is 0 for the cart screen, 1 for adding to the cart and 2 for buying. A member who is not
// logged in gets the login screen instead, and the action is not remembered: it has to be tapped
// again.
void RQWMallDetailsVC::CheckAppIsLogin(long kind)
{
    if (!TQUser::isLogin()) {
        pushScreen(*this, loginScreen());
        return;
    }
    switch (kind) {
    case 2: buyGoodsNow(); return;
    case 1: addGoodsToCart(); return;
    case 0: pushScreen(*this, registeredScreen("RQMallShopCartVC", {{"isDetailsPush", 1}})); return;
    default: return;
    }
}

// Gathers the line from the attribute view's choice and the goods record. Adding and buying both
// use it, so a choice is described the same way in the cart and in an order.
nw::mall::cart::NewItem RQWMallDetailsVC::chosenItem() const
{
    nw::mall::cart::NewItem item;
    item.quantity = attView ? attView->goodsNum : 1;
    item.goodsimg = attView ? attView->goodsImgUrl : "";
    item.pvids = attView ? attView->strPvids : "";
    item.buyprice = attView ? attView->price : 0;
    // The cart strikes this price out beside what the member pays: the market price of the same
    // choice (the goods' market price with what the choice adds to the goods' own price), never the
    // goods' bare selling price, which a dearer choice would show struck out below its own.
    const nw::money::Cents added = attView && model && attView->price > 0 ? attView->price - model->groupCents() : 0;
    // In cents: a group price of 10000, a market price of 15000 and a choice at 12000 add 2000, so
    // 17000 is struck out. While the view's price is 0 nothing is added; subtracting the group
    // price then would give 5000.
    item.groupprice = model ? model->marketCents() + added : 0;
    item.attrname = attView ? attView->strAtts : "";
    item.goodsname = model ? model->name : "";
    item.goodsid = model ? model->goodsid : goodId;
    return item;
}

void RQWMallDetailsVC::addGoodsToCart()
{
    if (!model || !attView) return;
    // The returned list replaces `cartMuArr`, so the badge below counts the cart with the new line
    // in it.
    cartMuArr = nw::mall::cart::add(nw::mall::cart::makeItem(chosenItem()));
    mallToast(view(), kAddedToast);
    showBadge(nw::mall::cart::unitCount(cartMuArr));
}

void RQWMallDetailsVC::buyGoodsNow()
{
    if (!model || !attView) return;
    // Buying now hands this single line straight to the order screen, wrapped in a list because
    // `goodsArr` takes several, and leaves `cartMuArr` as it is.
    const Json line = nw::mall::cart::makeItem(chosenItem(), false);
    pushScreen(*this, registeredScreen("WMVerifyOrderViewController", {{"goodsArr", Json::array({line})}}));
}

// ---- sharing

void RQWMallDetailsVC::btnRightClicked()
{
    // Nothing to share before the record has come.
    if (!model || sharePop) return;
    const CGFloat W = screenW(), Hs = screenH();
    bgView = nw::mall::makeShareBackdrop(CGRectMake(0, 0, W, Hs));
    onTouchUp(bgView, sharedAs<RQWMallDetailsVC>(), "bgViewClickedDismissShare",
              [](RQWMallDetailsVC& self, const auto&) { self.bgViewClickedDismissShare(); });
    // Added before the pop so that it lies beneath it; a tap outside the pop then lands here and
    // closes both.
    view()->addSubview(bgView);
    sharePop = nw::mall::makeWebSharePop(CGRectMake(12, (Hs - XXSharePop::kHeight) / 2, W - 24, XXSharePop::kHeight),
                                         model->name, model->name, nw::api::mallWebRoot() + model->url);
    sharePop->delegate = sharedAs<XXSharePopDelagate>();
    view()->addSubview(sharePop);
    XXSharePop::fadeIn(sharePop, bgView, kSharePopScale, kShareDimming);
    // The picture comes through the image loader (fetched off the main queue, handed over on it).
    std::weak_ptr<XXSharePop> pop = sharePop;
    if (!shareImg.empty())
        nw::WebImageManager::shared().loadImage(
            {sharePop.get(), 0}, shareImg, [pop](const nw::WebImageRef& image, const auto&, auto, const std::string&) {
                auto shown = pop.lock();
                if (shown && image) shown->image = UIImage::imageWithData(image->data);
            });
}

// `sharePop` has to be empty afterwards, since `btnRightClicked` takes a set pointer to mean that
// the pop is still open.
void RQWMallDetailsVC::bgViewClickedDismissShare() { nw::mall::closeSharePop(sharePop, bgView); }

// Closing from the pop itself takes the same path as a tap on the backdrop.
bool RQWMallDetailsVC::shareClose()
{
    bgViewClickedDismissShare();
    return true;
}
