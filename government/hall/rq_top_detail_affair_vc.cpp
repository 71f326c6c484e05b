/*
 * Shows one institution item: title block, HTML body, like button, share row and a table, stacked
 * in a single scroll view above a comment bar. The views are built before the data is asked for;
 * the item's reply fills them and loads the body, and the end of that load measures it, places
 * what lies below and reveals the hidden parts. Later height changes of the body move the stack
 * again. Accepted comments, replies and deletions change the in-memory lists first, then reload
 * the table and resize the page.
 */
#include "government/hall/rq_top_detail_affair_vc.hpp"

#include <algorithm>
#include <cstdlib>

#include "api/news/dovuza_data.hpp"
#include "api/news/dovuza_tool.hpp"
#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "foundation/web/qj_web_view.hpp"
#include "government/hall/hall_look.hpp"
#include "news/article/article_replies.hpp"
#include "news/article/dovuza_default.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/alerts/qj_alert_view.hpp"
#include "ui-kit/lists/load_state_views.hpp"

using nw::government::textOf;

namespace {

constexpr CGFloat kAffairBarHeight = 64, kAffairBottomBar = 49, kAffairHeaderHeight = 80, kAffairExtraHeight = 40;
constexpr CGSize kAffairLikeSize{95, 41};
// All in seconds: the longest the loading HUD stays, the wait before the keyboard observer goes,
// and the wait before the reward of a comment is shown.
constexpr double kAffairHudSeconds = 3.0, kAffairStopObservingDelay = 0.3, kAffairGoldDelay = 1.0;
constexpr double kAffairTrackingSeconds = 0.3, kAffairFadeIn = 0.4;
constexpr std::int64_t kAffairDefaultFontSize = 18, kAffairDefaultFontIndex = 1;
constexpr int kAffairShareMediaType = 2;
// Positions in rightViews(), also compared with the index that navgationBarPlusDidClicked
// receives, so they must follow the order of the bar's buttons.
enum AffairRightIndex : long { kAffairShareIndex = 0, kAffairFontIndex = 1, kAffairFavouriteIndex = 2 };

constexpr const char* kAffairEmptyComment = "评论内容不能为空";
constexpr const char* kAffairCommented = "评论成功";
constexpr const char* kAffairReplied = "回复成功";
constexpr const char* kAffairDeleted = "评论删除成功";
constexpr const char* kAffairLikedAlready = "  已经赞过啦  ";
constexpr const char* kAffairLiked = "  点赞成功  ";
constexpr const char* kAffairLikeFailed = "  点赞出错啦  ";
constexpr const char* kAffairFixedStyle =
    "img{max-width:100%;height:auto;} body{background-color: white;margin-right:16px;margin-left:16px;}"
    ".font14 {font-size: 14px;}.font16 {font-size: 16px;}.font18 {font-size: 18px;}.font20 {font-size: 20px;}";

// The "state", "msg" and "gift" of the first record of an article service's reply.
struct AffairServiceReply {
    // Its meaning depends on the service: 0 is a refusal for comments, replies and likes, 1 is the
    // accepted value for a deletion, and for an accepted comment or reply the number becomes the
    // new comment's id.
    std::int64_t state = 0;
    std::string msg, gift;
};

// Gives nullopt when there are no records, the list is empty or the first record is null. The
// callers treat that as no answer and leave the lists and counts as they were.
std::optional<AffairServiceReply> affairServiceReply(const std::optional<DOVuzaData::Records>& records)
{
    if (!records || records->empty() || !records->front()) return std::nullopt;
    const auto& record = *records->front();
    return AffairServiceReply{nw::integerValue(record.valueForKey("state")), nw::description(record.valueForKey("msg")),
                              nw::description(record.valueForKey("gift"))};
}

}  // namespace

// The notification centre and the views know the page by plain address, and the views are shared
// pointers that may outlive it, so each link is cut before the page goes.
RQTopDetailAffairVC::~RQTopDetailAffairVC()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (scrollView) scrollView->setDelegate(nullptr);
    if (newsWebView) newsWebView->setDelegate(nullptr);
}

void RQTopDetailAffairVC::initWithNewsId(std::int64_t id, std::int64_t type)
{
    init();
    newsId = id;
    articletype = type;
}

// Builds the whole document with the reader's size in a second style sheet: 18 gives
// "*{font-size:18px; } ". The universal selector reaches each element directly, but the .font14 to
// .font20 classes are more specific and keep their own size wherever the text uses them, although
// their sheet comes first.
std::string RQTopDetailAffairVC::pageHTML(const std::string& description, double size)
{
    char sizeCss[64];
    std::snprintf(sizeCss, sizeof sizeCss, "*{font-size:%0.0fpx; } ", size);
    return std::string("<html><head><style type=\"text/css\">") + kAffairFixedStyle +
           "</style><style type=\"text/css\">" + sizeCss + "</style></head><body>" + description + "</body></html>";
}

// ---- UIViewController

void RQTopDetailAffairVC::viewDidLoad()
{
    DOVuzaDetailBaseViewController::viewDidLoad();
    std::weak_ptr<RQTopDetailAffairVC> weak = sharedAs<RQTopDetailAffairVC>();
    const std::string side = nw::format("%0.0f", static_cast<double>(nw::government::scaledH(100)));
    TQHTTPRequest::post(
        {{"name", ""}, {"userid", nw::government::memberIdOrEmpty()}, {"picheight", side}, {"picwidth", side}},
        "get.institutions.list", "Method", [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto self = weak.lock();
            if (!self) return;
            if (!nw::government::isGoodList(reply, error)) return nw::government::failedToast(self->view());
            self->listArray = reply["data"];
            // This reply does not depend on loadInfo and may come before or after it, hence the
            // check that the table exists.
            if (self->bottomTable) self->bottomTable->reloadData();
        });

    user = nw::comments::CommentViewer::current();
    fontSize = DOVuzaDefault::newsFontSize();
    fontViewIndex = DOVuzaDefault::newsFontSizeIndex();
    // Two zeros count as no stored choice, so size 18 with index 1 is used. The defaults are
    // written back only when hasNewsFont() says nothing is saved; a size of 0 with another index
    // is taken as it stands.
    if (fontSize == 0 && fontViewIndex == 0) {
        fontSize = kAffairDefaultFontSize;
        fontViewIndex = kAffairDefaultFontIndex;
        if (!DOVuzaDefault::hasNewsFont()) {
            DOVuzaDefault::newsFontSize(fontSize);
            DOVuzaDefault::newsFontSizeIndex(fontViewIndex);
        }
    }
    view()->setBackgroundColor(UIColor::whiteColor());
    setCenterView(nullptr);
    // Must come before loadInfo, whose reply handler writes to the header, share row, like button
    // and comment bar without checking them for null.
    buildViews();
    loadInfo();
}

void RQTopDetailAffairVC::viewWillAppear(bool animated)
{
    DOVuzaDetailBaseViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
    const auto& buttons = rightViews();
    // Leaves the share button as the one of the three that stays visible. The size check matters
    // because the bar may hold fewer than three right-hand views.
    for (long index : {kAffairFontIndex, kAffairFavouriteIndex})
        if (static_cast<std::size_t>(index) < buttons.size()) buttons[static_cast<std::size_t>(index)]->setHidden(true);
}

void RQTopDetailAffairVC::buildViews()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat W = screen.size.width, H = screen.size.height;
    auto root = view();
    scrollView =
        UIView::make<UIScrollView>(CGRectMake(0, kAffairBarHeight, W, H - kAffairBarHeight - kAffairBottomBar));
    root->addSubview(scrollView);
    headerView = UIView::make<DOVuzaDetailHeaderView>(CGRectMake(0, 0, W, kAffairHeaderHeight));
    headerView->setHidden(true);
    scrollView->addSubview(headerView);
    // Starts with almost no height; webViewDidFinishLoad gives the real one once the content can
    // be measured.
    newsWebView = UIView::make<QJWebView>(CGRectMake(0, kAffairHeaderHeight, W, 0.00001));
    newsWebView->setDelegate(sharedAs<UIWebViewDelegate>());
    // The body is laid out at full height and the outer scroll view moves it together with the
    // title and comments, so it must not scroll by itself.
    newsWebView->scrollView()->setScrollEnabled(false);
    newsWebView->setBackgroundColor(UIColor::clearColor());
    newsWebView->opaque = false;
    std::weak_ptr<RQTopDetailAffairVC> weak = sharedAs<RQTopDetailAffairVC>();
    // Content that changes height after the load, such as pictures arriving late, is followed from
    // here. The weak call makes a notice after the page's end harmless to its lifetime.
    newsWebView->scrollView()->addObserverForKeyPath("contentSize",
                                                     nw::weakCall(weak, &RQTopDetailAffairVC::bodyHeightChanged));
    // A body without a host never reaches the handler (pages see the bridge by their origin).
    newsWebView->registerBridge();
    // Lets the body's script open a native alert and answers with the index of the pressed button.
    // A key that is missing or not a string becomes nullopt rather than an empty text. The
    // callback holds just the responder, not the page.
    newsWebView->registerHandler("alert", [](const Json& data, WebViewJavascriptBridge::ResponseCallback respond) {
        auto text = [&data](const char* key) -> QJAlertView::Text {
            const Json* value = nw::objectForKey(data, key);
            if (!value || !value->is_string()) return std::nullopt;
            return value->get<std::string>();
        };
        auto alert = QJAlertView::initWithIcon(text("icon"), text("title"), text("message"), text("cancel"),
                                               text("confirm"), [respond](long index) {
                                                   if (respond) respond(Json(index));
                                               });
        alert->show();
    });
    scrollView->addSubview(newsWebView);
    btnSupport = UIView::make<QJSupportButton>(
        CGRectMake(W / 2 - kAffairLikeSize.width / 2, 0, kAffairLikeSize.width, kAffairLikeSize.height));
    btnSupport->setIsBigSupport(true);
    btnSupport->setHidden(true);
    btnSupport->addTarget(nullptr, "btnSupportClicked", nw::weakCall(weak, &RQTopDetailAffairVC::btnSupportClicked),
                          UIControlEventTouchUpInside);
    scrollView->addSubview(btnSupport);
    shareView = UIView::make<XXShare>(CGRectMake(0, 0, W, XXShare::kHeight));
    shareView->delegate = sharedAs<XXShareDelagate>();
    shareView->setHidden(true);
    scrollView->addSubview(shareView);
    bottomTable = UITableView::withStyle(CGRectMake(0, 0, W, 0), UITableViewStylePlain);
    // Like the body, the table does not scroll: resizeScrollViewContentSize makes it as tall as
    // its rows and the outer view scrolls them.
    bottomTable->setScrollEnabled(false);
    bottomTable->separatorStyle = UITableViewCellSeparatorStyleNone;
    bottomTable->separatorInset = UIEdgeInsetsZero;
    bottomTable->setDataSource(sharedAs<UITableViewDataSource>());
    bottomTable->setDelegate(sharedAs<UITableViewDelegate>());
    scrollView->addSubview(bottomTable);

    backBar = QJBackBar::make(CGRectMake(0, root->bounds().size.height - kAffairBottomBar, W, kAffairBottomBar), 0);
    backBar->delegate = sharedAs<QJBackBarDelegate>();
    root->addSubview(backBar);
    // The order of the subviews matters: the cover goes above the scroll view and the comment bar,
    // and the composer is added after it so that it stays bright and can be touched while the rest
    // is dimmed.
    commentCover =
        nw::news::makeDimmingCover(CGRectMake(0, 0, W, H), nw::weakCall(weak, &RQTopDetailAffairVC::commentCoverTap));
    root->addSubview(commentCover);
    // Parked with its top edge at the bottom of the screen, thus out of sight until the keyboard
    // observer brings it up.
    commentView = UIView::make<QJCommentView>(CGRectMake(0, H, W, QJCommentView::kHeight));
    commentView->delegate = sharedAs<QJCommentViewDelegate>();
    root->addSubview(commentView);
}

void RQTopDetailAffairVC::loadInfo()
{
    // Without an item to show there is nothing to ask.
    if (infoid.empty()) return;
    QJNetworkHUD::showHud();
    // An upper bound for the wait: the HUD goes after 3 seconds even if neither reply has come or
    // the body never finishes loading.
    dispatch_after(kAffairHudSeconds, dispatch_get_main_queue(), [] { QJNetworkHUD::hideHud(); });
    std::weak_ptr<RQTopDetailAffairVC> weak = sharedAs<RQTopDetailAffairVC>();
    // Two separate calls feed the page: this one, by newsId, gives newsDetail with the reward and
    // the share texts, the next, by infoid, gives the item itself. Either may answer first, so
    // code that reads newsDetail checks it for null; the cast also gives null for a record of
    // another type.
    DOVuzaData::newsDetailWithNewsId(newsId, [weak](std::optional<DOVuzaData::Records> records) {
        auto self = weak.lock();
        if (!self) return;
        if (!records || records->empty()) return QJNetworkHUD::hideHud();
        self->newsDetail = std::dynamic_pointer_cast<DOVuzaDetail>(records->front());
    });
    TQHTTPRequest::post({{"infoid", infoid}}, "get.institutions.infodetail", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (error || !TQTool::checkData(reply)) return QJNetworkHUD::hideHud();
                            const Json* first = nw::objectAtIndex(reply["data"], 0);
                            // An empty or malformed "data" still goes on as an empty object, so
                            // the lookups in applyInfo have an object to read.
                            self->applyInfo(first && first->is_object() ? *first : Json::object());
                        });
}

void RQTopDetailAffairVC::applyInfo(const Json& record)
{
    dataDic = record;
    // Arms the one-time part of webViewDidFinishLoad, so it must be set before the body is loaded
    // below.
    newsWebViewFirstLoad = true;
    headerView->initDataTitle(textOf(record, "title"), textOf(record, "institutionname"),
                              textOf(record, "releasetime"));
    // Stays hidden until the body has been laid out, so that the title does not stand alone over
    // an empty page.
    headerView->setHidden(true);
    shareView->mediaType = kAffairShareMediaType;
    shareView->shareString = textOf(record, "title") + nw::share::siteSuffix();
    shareView->url = textOf(record, "shareurl");
    nw::news::loadSharePicture(shareView, textOf(record, "indeximg"));
    loadNewsWebViewWithFontSize(static_cast<double>(fontSize));
    btnSupport->setTitle(textOf(record, "support"));
    backBar->setCommentNumber(static_cast<long>(nw::integerValue(nw::objectForKey(record, "commentNum"))));
}

void RQTopDetailAffairVC::loadNewsWebViewWithFontSize(double size)
{
    const std::string description = textOf(dataDic, "description");
    // With no text nothing is loaded, so webViewDidFinishLoad is not reached from here and the
    // title, like button and share row stay hidden.
    if (description.empty()) return;
    newsWebView->dataDetectorTypes = UIDataDetectorTypeNone;
    // Collected before the load because shouldStartLoadWithRequest compares tapped links with this
    // list to tell pictures from pages.
    imgArray = nw::news::bodyPictureLinks(description);
    newsWebView->loadHTMLString(pageHTML(description, size), std::nullopt);
}

// ---- QJViewControllerPlus

bool RQTopDetailAffairVC::navgationBarPlusDidClicked(const std::shared_ptr<UIView>& view, long side, long index)
{
    DOVuzaDetailBaseViewController::navgationBarPlusDidClicked(view, side, index);
    if (side == QJNavgationBarProtocol::SideRight && index == kAffairShareIndex) showSharePop();
    return true;
}

bool RQTopDetailAffairVC::navgationBarPlusStatusBarDidClick()
{
    scrollView->setContentOffset(CGPointMake(0, 0), true);
    return true;
}

// ---- UIWebViewDelegate

bool RQTopDetailAffairVC::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                                     UIWebViewNavigationType navigationType)
{
    // Returns true to let the web view load the request itself. Tapped links are tried first as
    // pictures of the body, then as web pages; a picture's address can also be a web link, so the
    // reverse order would open it as a page. Both cases return false, since a pushed screen shows
    // the target and the body must stay in place.
    if (&webView != newsWebView.get()) return true;
    // The body shows only the item's text: what its page starts itself never replaces it.
    if (navigationType != UIWebViewNavigationTypeLinkClicked)
        return !nw::refusesNavigationStartedByPage(webView, navigationType, "institution item body");
    const std::string address = request.URL().absoluteString();
    auto navigation = navigationController();
    if (const auto picture = std::find(imgArray.begin(), imgArray.end(), address); picture != imgArray.end()) {
        photos.clear();
        for (const auto& url : imgArray) photos.push_back(nw::PhotoBrowserPhoto::photoWithURL(url));
        auto browser = nw::PhotoBrowser::withDelegate(sharedAs<nw::PhotoBrowserDelegate>());
        browser->displayActionButton = false;
        // The distance from the start of imgArray is also the index in photos, because photos was
        // just rebuilt in the same order: a tap on the third link opens photo 2.
        browser->setCurrentPhotoIndex(static_cast<std::size_t>(picture - imgArray.begin()));
        if (navigation) navigation->pushViewController(browser, true);
        return false;
    }
    if (nw::news::isWebLink(address)) {
        auto page = nw::ScreenRegistry::make("KWAdViewController", {{"URL", address}, {"navigationPush", true}});
        if (page && navigation) navigation->pushViewController(page, true);
        return false;
    }
    return true;
}

void RQTopDetailAffairVC::webViewDidFinishLoad(UIWebView& webView)
{
    if (&webView != newsWebView.get()) return;
    const CGFloat W = scrollView->frame().size.width;
    const CGFloat top = CGRectGetMaxY(headerView->frame());
    // Shrinks the view before asking for its fitting size, because a web view reports at least its
    // current height; without this a shorter text would keep the height of the longer one before
    // it.
    newsWebView->setFrame(CGRectMake(0, top, W, 0.00001));
    newsWebView->setFrame(CGRectMake(0, top, W, newsWebView->sizeThatFits(CGSizeMake(0, 0)).height));
    newsWebView->setAlpha(0.3);
    // Needs the new body frame and must precede resizeScrollViewContentSize, which puts the table
    // under the share row.
    placeStack();
    // Runs once per applyInfo: reward, like button, share row and the end of the HUD. It is
    // separate from firstLoad, which is set by the first finished load and stays set.
    if (newsWebViewFirstLoad) {
        newsWebViewFirstLoad = false;
        nw::news::showGold(newsDetail ? newsDetail->gift : std::string());
        btnSupport->setHidden(false);
        shareView->setHidden(false);
        QJNetworkHUD::hideHud();
    }
    headerView->setAlpha(0.3);
    headerView->setHidden(false);
    // The first finished load fades title and body from 0.3 to 1; later loads go to full opacity
    // at once. Setting firstLoad also opens bodyHeightChanged, which ignores changes until then.
    if (!firstLoad) {
        std::weak_ptr<RQTopDetailAffairVC> weak = sharedAs<RQTopDetailAffairVC>();
        UIView::animateWithDuration(kAffairFadeIn, [weak] {
            if (auto self = weak.lock()) {
                self->headerView->setAlpha(1);
                self->newsWebView->setAlpha(1);
            }
        });
        firstLoad = true;
    } else {
        headerView->setAlpha(1);
        newsWebView->setAlpha(1);
    }
    resizeScrollViewContentSize();
}

// Stacks the like button and share row below the body, each after a gap of itemMargin. With a body
// ending at 980 and a margin of 10, the 41-high button starts at 990 and the share row at 1041.
// The table is not moved here; resizeScrollViewContentSize does that, so it has to follow.
void RQTopDetailAffairVC::placeStack()
{
    CGRect like = btnSupport->frame();
    like.origin.y = CGRectGetMaxY(newsWebView->frame()) + itemMargin;
    btnSupport->setFrame(like);
    CGRect share = shareView->frame();
    share.origin.y = CGRectGetMaxY(like) + itemMargin;
    shareView->setFrame(share);
}

// Follows the body's height after the first load. The first reading is just remembered, and a
// reading equal to the last one is dropped, which also stops the frame change made here from
// setting off endless rounds. Readings of 900, 900 and 1240 thus lead to one animation, to 1240.
void RQTopDetailAffairVC::bodyHeightChanged()
{
    if (!firstLoad) return;
    // strtod gives 0 for text that is not a number, so an empty script result counts as height 0.
    const double height = std::strtod(
        newsWebView->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;").c_str(), nullptr);
    loadArray.push_back(height);
    if (height == lastMeasuredHeight) return;
    lastMeasuredHeight = height;
    if (loadArray.size() < 2) return;
    std::weak_ptr<RQTopDetailAffairVC> weak = sharedAs<RQTopDetailAffairVC>();
    UIView::animateWithDuration(kAffairTrackingSeconds, [weak, height] {
        auto self = weak.lock();
        if (!self) return;
        CGRect body = self->newsWebView->frame();
        body.size.height = height;
        self->newsWebView->setFrame(body);
        self->placeStack();
        self->resizeScrollViewContentSize();
    });
}

// Fits the table to its rows and the scroll view to the whole stack. To be called after each
// change of the body's height or of the comments, or the last rows could not be reached.
void RQTopDetailAffairVC::resizeScrollViewContentSize()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // Makes the table lay out its reloaded rows now; otherwise contentSize could still describe
    // the rows before reloadData.
    bottomTable->layoutIfNeeded();
    const CGFloat tableHeight = bottomTable->contentSize().height;
    bottomTable->setFrame(CGRectMake(0, CGRectGetMaxY(shareView->frame()), screen.size.width, tableHeight));
    // For example 80 for the title, 900 body, 41 like button, 100 share row, 300 table and 40
    // extra give 1461. A sum below the screen height is raised to it.
    const CGFloat total = headerView->frame().size.height + newsWebView->frame().size.height +
                          btnSupport->frame().size.height + shareView->frame().size.height + tableHeight +
                          kAffairExtraHeight;
    scrollView->setContentSize(CGSizeMake(screen.size.width, total < screen.size.height ? screen.size.height : total));
}

// ---- nw::PhotoBrowserDelegate

std::size_t RQTopDetailAffairVC::numberOfPhotosInPhotoBrowser(nw::PhotoBrowser&) { return photos.size(); }

std::optional<nw::PhotoBrowserPhoto> RQTopDetailAffairVC::photoAtIndex(nw::PhotoBrowser&, std::size_t index)
{
    // The index comes from the browser, so one past the end gets nullopt instead of reading
    // outside the list.
    if (index >= photos.size()) return std::nullopt;
    return photos[index];
}

// ---- the like and the share

void RQTopDetailAffairVC::btnSupportClicked()
{
    if (btnSupport->selected()) return;
    // Selected before the call goes out, so further taps are ignored while it runs. A reply with
    // state 0 takes it back; otherwise the count in the title grows by one, "12" becoming "13" and
    // a title without a number becoming "1".
    btnSupport->setSelected(true);
    std::weak_ptr<QJSupportButton> weakButton = btnSupport;
    DOVuzaData::newsSupportWithNewsId(newsId, [weakButton](std::optional<DOVuzaData::Records> records) {
        auto button = weakButton.lock();
        const auto reply = affairServiceReply(records);
        if (!button || !reply) return;
        if (reply->state != 0)
            button->setTitle(std::to_string(std::strtoll(button->title().c_str(), nullptr, 10) + 1));
        else
            button->setSelected(false);
        QJNetworkHUD::showError(reply->msg);
    });
}

void RQTopDetailAffairVC::showSharePop()
{
    if (dataDic.is_null()) return;
    sharePop = UIView::make<XXSharePop>(XXSharePop::standardFrame());
    sharePop->mediaType = kAffairShareMediaType;
    sharePop->shareTitle = sharePop->shareString = textOf(dataDic, "title") + nw::share::siteSuffix();
    sharePop->url = textOf(dataDic, "shareurl");
    nw::news::loadSharePicture(sharePop, textOf(dataDic, "indeximg"));
    sharePop->delegate = sharedAs<XXSharePopDelagate>();
    // Uses the same dimming cover as the composer, which is why a tap on the cover has to deal
    // with both.
    nw::news::popInPanel(view(), sharePop, commentCover);
}

bool RQTopDetailAffairVC::sharePopView()
{
    showSharePop();
    return true;
}

bool RQTopDetailAffairVC::shareClose()
{
    closePop();
    return true;
}

void RQTopDetailAffairVC::closePop()
{
    // Makes the call harmless when no panel is open, as when the cover is tapped behind the
    // composer or a share ends after the panel was closed.
    if (!sharePop) return;
    nw::news::fadeOutPanel(sharePop, commentCover);
    sharePop.reset();
}

bool RQTopDetailAffairVC::shareOver()
{
    std::weak_ptr<RQTopDetailAffairVC> weak = sharedAs<RQTopDetailAffairVC>();
    // The title and pictures come from newsDetail, which may not have arrived; empty texts are
    // sent then.
    DOVuzaData::userShareWithCollectId(newsId, 1, newsDetail ? newsDetail->cellphonetlilte : std::string(),
                                       newsDetail ? newsDetail->breviaryimges : std::string(),
                                       [weak](std::optional<DOVuzaData::Records> records) {
                                           auto self = weak.lock();
                                           if (!self) return;
                                           // Closes the panel on any reply, before looking at its
                                           // content; the reward needs a readable record.
                                           self->closePop();
                                           if (auto reply = affairServiceReply(records))
                                               nw::news::showGold(reply->gift);
                                       });
    return true;
}

// Serves both users of the cover: closePop does nothing without a share panel, and endEditing does
// nothing without an open keyboard.
void RQTopDetailAffairVC::commentCoverTap()
{
    closePop();
    view()->endEditing(true);
}

// ---- the comment bar and composer

void RQTopDetailAffairVC::backBarDidClicked(QJBackBar&, long index)
{
    if (index == 0) {
        // The observer has to be in place before the composer takes the focus, since the
        // keyboard's frame notice is what moves the composer into view.
        followKeyboard();
        commentView->setPlaceHolder(std::nullopt);
        // No target is passed for a new comment; a reply passes its QJReplyModel here instead,
        // from didClickedItem.
        commentView->becomeFirstResponder(nullptr);
        return;
    }
    if (index != 1) return;
    if (auto list = nw::ScreenRegistry::make("DOVuzaCommentViewController", {{"newsId", newsId}}))
        if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}

void RQTopDetailAffairVC::followKeyboard()
{
    // Removes an earlier registration first, so opening the composer several times does not make
    // it react several times to one keyboard change.
    stopObserving();
    std::weak_ptr<RQTopDetailAffairVC> weak = sharedAs<RQTopDetailAffairVC>();
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [weak](const NSNotification& notification) {
            if (auto self = weak.lock()) self->commentView->beginShowWith(notification, self->commentCover, 0.3);
        },
        UIKeyboardWillChangeFrameNotification);
}

void RQTopDetailAffairVC::stopObserving() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void RQTopDetailAffairVC::commentViewButtonDidClicked(long index, const std::string& content,
                                                      const std::shared_ptr<void>& object)
{
    // Button 0 closes the composer. The observer is kept for another 0.3 seconds because the
    // keyboard's way down is announced by the same notification that moves the composer.
    if (index == 0) {
        view()->endEditing(true);
        std::weak_ptr<RQTopDetailAffairVC> weak = sharedAs<RQTopDetailAffairVC>();
        dispatch_after(kAffairStopObservingDelay, dispatch_get_main_queue(),
                       nw::weakCall(weak, &RQTopDetailAffairVC::stopObserving));
        return;
    }
    // The cast from a void pointer checks nothing, so the object must be a QJReplyModel or null. A
    // null target or one with state 0 sends a new comment to the item; state 1, set when a foreign
    // comment was tapped, sends a reply to that comment.
    auto target = std::static_pointer_cast<QJReplyModel>(object);
    if (target && target->state != 0) return userCommentReply(target, content);
    userComment(content);
}

// Builds the row for the member's own text so that it can be shown without asking for the list
// again. The id must be the one from the service, since later replies, likes and deletions find
// the comment by it; the name and portrait are those read in viewDidLoad.
std::shared_ptr<RQAffairComment> RQTopDetailAffairVC::ownComment(const std::string& text, std::int64_t id) const
{
    auto made = std::make_shared<RQAffairComment>();
    made->userid = user.userid;
    made->username = user.Nolvet;
    made->portrait = user.portrait;
    made->comment = text;
    made->discusstime = DOVuzaTool::dateStr(std::nullopt);
    made->commentid = id;
    return made;
}

void RQTopDetailAffairVC::userComment(const std::string& content)
{
    // Only the exact empty text is refused; blanks go as they are.
    if (content.empty()) return QJNetworkHUD::showError(kAffairEmptyComment);
    QJNetworkHUD::showHud();
    std::weak_ptr<RQTopDetailAffairVC> weak = sharedAs<RQTopDetailAffairVC>();
    DOVuzaData::commentReplyWithNewsId(newsId, 0, content, [weak, content](std::optional<DOVuzaData::Records> records) {
        // Before the check on the page, so the HUD goes away even when the page has been closed
        // meanwhile. The other comment calls keep the same order.
        QJNetworkHUD::hideHud();
        auto self = weak.lock();
        const auto reply = affairServiceReply(records);
        if (!self || !reply) return;
        if (reply->state == 0) return QJNetworkHUD::showError(reply->msg);
        QJNetworkHUD::showError(kAffairCommented);
        self->view()->endEditing(true);
        // The newest comment goes to the front of the new list; the hot list is left alone. The
        // state of the reply serves as its id.
        self->commentNewsArray.insert(self->commentNewsArray.begin(), self->ownComment(content, reply->state));
        self->bottomTable->reloadData();
        self->resizeScrollViewContentSize();
        self->stopObserving();
        // Holds its own copy of the gift text and not the page, so the reward still appears if the
        // page is closed within that second.
        dispatch_after(kAffairGoldDelay, dispatch_get_main_queue(), [gift = reply->gift] { nw::news::showGold(gift); });
    });
}

void RQTopDetailAffairVC::userCommentReply(const std::shared_ptr<QJReplyModel>& target, const std::string& content)
{
    QJNetworkHUD::showHud();
    std::weak_ptr<RQTopDetailAffairVC> weak = sharedAs<RQTopDetailAffairVC>();
    // Copied out so that the reply handler does not depend on the target object, which could
    // change or go away before the answer.
    const std::int64_t targetId = target->commentId;
    DOVuzaData::commentReplyWithNewsId(
        newsId, targetId, content, [weak, content, targetId](std::optional<DOVuzaData::Records> records) {
            QJNetworkHUD::hideHud();
            auto self = weak.lock();
            const auto reply = affairServiceReply(records);
            if (!self || !reply) return;
            if (reply->state == 0) return QJNetworkHUD::showError(reply->msg);
            QJNetworkHUD::showError(kAffairReplied);
            self->view()->endEditing(true);
            const auto made = self->ownComment(content, reply->state);
            // The reply is added under the comment it answers and under those that already quote
            // that comment. If comment 7 is answered and comment 9 has 7 among its parentcomment,
            // both 7 and 9 get the new entry, in the hot list as in the new one. The entry is one
            // shared object, not a copy for each place.
            for (auto* list : {&self->commentHotNewsArray, &self->commentNewsArray})
                for (const auto& comment : *list) {
                    // Worked out before push_back, which may move the elements that any_of is
                    // walking over.
                    const bool quotes =
                        std::any_of(comment->parentcomment.begin(), comment->parentcomment.end(),
                                    [targetId](const auto& parent) { return parent->commentid == targetId; });
                    if (comment->commentid == targetId || quotes) comment->parentcomment.push_back(made);
                }
            self->bottomTable->reloadData();
            self->resizeScrollViewContentSize();
            self->stopObserving();
            dispatch_after(kAffairGoldDelay, dispatch_get_main_queue(),
                           [gift = reply->gift] { nw::news::showGold(gift); });
        });
}

// ---- comment rows' events

void RQTopDetailAffairVC::newsDetailCommentCellDidClicked(std::int64_t commentId, const std::string& nameStr,
                                                          const std::shared_ptr<UIView>& view, std::int64_t cellStyle)
{
    // Styles 0 and 1 are taps on a comment and open the sheet, the value being kept in ishot; any
    // other style is a tap on the like control, passed on with its view so that the count can be
    // updated.
    if (cellStyle != 0 && cellStyle != 1) return likeComment(commentId, view);
    auto target = std::make_shared<QJReplyModel>();
    target->commentId = commentId;
    target->userNolvet = nameStr;
    target->ishot = cellStyle;
    // The member's own comment by name; a guest's comment is never anyone's own.
    const bool own = nameStr == user.Nolvet && nameStr != nw::comments::kGuestName;
    if (own) {
        target->state = 0;
        commentSheet = QJActionSheet::make(std::nullopt, "取消", "删除评论", {}, target);
    } else {
        followKeyboard();
        // The state carries the choice through the sheet and the composer: 0 leads didClickedItem
        // to delete, 1 leads commentViewButtonDidClicked to reply.
        target->state = 1;
        commentSheet = QJActionSheet::make(std::nullopt, "取消", "回复", {"举报"}, target);
    }
    commentSheet->itemHeight = 60;
    commentSheet->itemFont = UIFont::systemFontOfSize(18);
    commentSheet->destItemColor = UIColor::blackColor();
    commentSheet->separHieght = 10;
    commentSheet->delegate = sharedAs<QJActionSheetDelegate>();
    commentSheet->showInView(this->view());
}

void RQTopDetailAffairVC::didClickedItem(QJActionSheet&, long index, const std::shared_ptr<void>& object)
{
    auto target = std::static_pointer_cast<QJReplyModel>(object);
    if (!target) return;
    if (target->state == 0) {
        // Index 0 is the cancel item and deletes nothing.
        if (index > 0) userCommentDelete(target->commentId);
        return;
    }
    // "举报" (item 1) does nothing on this page.
    if (index == 2) {
        commentView->setPlaceHolder("回复：" + target->userNolvet);
        // Hands the target to the composer, so that the text sent from it can be matched to the
        // comment being answered.
        commentView->becomeFirstResponder(target);
    }
}

void RQTopDetailAffairVC::userCommentDelete(std::int64_t commentId)
{
    QJNetworkHUD::showHud();
    std::weak_ptr<RQTopDetailAffairVC> weak = sharedAs<RQTopDetailAffairVC>();
    DOVuzaData::commentDeleteWithCommentId(commentId, [weak, commentId](std::optional<DOVuzaData::Records> records) {
        QJNetworkHUD::hideHud();
        auto self = weak.lock();
        const auto reply = affairServiceReply(records);
        if (!self || !reply) return;
        // Only an accepted delete removes the comment.
        if (reply->state != 1) return QJNetworkHUD::showError(reply->msg);
        QJNetworkHUD::showError(kAffairDeleted);
        // Each list is handled by itself. Where the comment has a row of its own, that row is
        // erased and the search goes on with the next list; otherwise the quotes of each comment
        // are searched and the first match in each is removed.
        for (auto* list : {&self->commentHotNewsArray, &self->commentNewsArray}) {
            const auto top = std::find_if(list->begin(), list->end(),
                                          [commentId](const auto& comment) { return comment->commentid == commentId; });
            if (top != list->end()) {
                list->erase(top);
                continue;
            }
            for (const auto& comment : *list) {
                auto& parents = comment->parentcomment;
                const auto quoted = std::find_if(parents.begin(), parents.end(), [commentId](const auto& parent) {
                    return parent->commentid == commentId;
                });
                if (quoted != parents.end()) parents.erase(quoted);
            }
        }
        self->bottomTable->reloadData();
        self->resizeScrollViewContentSize();
    });
}

void RQTopDetailAffairVC::likeComment(std::int64_t commentId, const std::shared_ptr<UIView>& view)
{
    // Refuses a second like without a call. The id is entered after an accepted reply, so a failed
    // like can be tried again, and the list lasts as long as the page.
    if (supportDict.count(commentId)) return QJNetworkHUD::showError(kAffairLikedAlready);
    std::weak_ptr<RQTopDetailAffairVC> weak = sharedAs<RQTopDetailAffairVC>();
    // Held weakly because a table row may be gone when the answer comes; the like is still
    // recorded then, without a count to update.
    std::weak_ptr<UIView> weakControl = view;
    DOVuzaData::commentSupportWithCommentId(
        commentId, [weak, weakControl, commentId](std::optional<DOVuzaData::Records> records) {
            auto self = weak.lock();
            const auto reply = affairServiceReply(records);
            if (!self || !reply) return;
            if (reply->state == 0) return QJNetworkHUD::showError(kAffairLikeFailed);
            QJNetworkHUD::showError(kAffairLiked);
            if (auto button = std::dynamic_pointer_cast<UIButton>(weakControl.lock()))
                button->setTitle(std::to_string(std::strtoll(button->currentTitle().c_str(), nullptr, 10) + 1),
                                 UIControlStateNormal);
            self->supportDict[commentId] = 1;
        });
}

namespace nw::government {

void registerSecondNewsPage()
{
    ScreenRegistry::registerScreen(RQTopDetailAffairVC::kClassName, [](const Json& arguments) {
        auto page = UIViewController::make<RQTopDetailAffairVC>();
        // The ids and infoid have to be set before the view loads, since viewDidLoad starts the
        // requests with them and loadInfo returns at once on an empty infoid.
        page->initWithNewsId(nw::integerValue(nw::objectForKey(arguments, "newsId")),
                             nw::integerValue(nw::objectForKey(arguments, "articletype")));
        page->infoid = nw::description(nw::objectForKey(arguments, "infoid"));
        page->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::government
