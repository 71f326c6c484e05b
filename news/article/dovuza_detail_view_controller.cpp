/*
 * Drives an article from its record to a finished page. viewDidLoad builds the views and starts
 * initData; the reply fills the header and share row and loads the body's HTML, and the body's
 * finished load reveals the page and starts the requests for the lower half. Everything sits in
 * one outer scroll view whose inner views do not scroll, so a height change means placing the
 * views below it again and then calling resizeScrollViewContentSize. newsDetail is null until a
 * record arrives, which is why the handlers for taps test it first.
 */
#include "news/article/dovuza_detail_view_controller.hpp"

#include <algorithm>
#include <cstdlib>

#include "api/models/qj_response.hpp"
#include "api/news/dovuza_data.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/routing/dovuza_jump_manager.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "foundation/web/qj_web_view.hpp"
#include "news/article/album/dovuza_album_view_controller.hpp"
#include "news/article/article_replies.hpp"
#include "news/article/dovuza_default.hpp"
#include "news/article/epaper/dovuza_read_view_controller.hpp"
#include "news/article/recorder/tq_audio_player_view_controller.hpp"
#include "news/article/topic/dovuza_topic_page.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/lists/list_load_state.hpp"

namespace {

constexpr CGFloat kDetailBarHeight = 64;
constexpr CGFloat kDetailBottomBar = 49;
// A provisional height; the header sets its own once it is filled.
constexpr CGFloat kDetailHeaderHeight = 80;
// Covers the gaps that placeStack leaves between the views, plus 20 points. Without the reporter
// box the gaps are 10 + 10, hence 40; with it they are 10 + 20 + 20, hence 70. A change to the
// gaps there must be matched here.
constexpr CGFloat kDetailExtraHeight = 40, kDetailReporterExtraHeight = 70;
constexpr CGFloat kDetailReporterHeight = 64;
constexpr CGFloat kDetailButtonSide = 35;
// The room a body picture takes before its own size is known: the paper's 16:9 news pictures.
constexpr CGSize kDetailPictureSize{640, 360};
constexpr const char* kDetailLineColour = "#e6e6e6";
constexpr const char* kDetailLikeFailed = "  点赞出错啦  ";
constexpr CGFloat kDetailItemMargin = 10;
constexpr CGSize kDetailLikeSize{95, 41};
constexpr std::int64_t kDetailVideoType = 9;
constexpr double kDetailFadeIn = 0.4;
constexpr CGFloat kDetailVideoHeight = 150;
// The photo count over the photo browser, level with the browser's close control.
constexpr CGFloat kDetailBrowserCountTop = 27;
// Positions in the list given to setRightViews in the base class's viewDidLoad. The order there
// and these values must change together.
enum DetailRightIndex : long { kDetailShareIndex = 0, kDetailFontIndex = 1, kDetailFavouriteIndex = 2 };

}  // namespace

// ---- DOVuzaDetailBaseViewController

void DOVuzaDetailBaseViewController::viewDidLoad()
{
    QJViewControllerPlus::viewDidLoad();
    // The page draws its own bar, so the navigation controller's is hidden, without animation.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    setBackgroundColor(UIColor::whiteColor());
    setPadding(10);
    setShadowColor(UIColor::colorWithHexString(kDetailLineColour));
    setLeftView(nw::news::articleBarButton("fanhui_new"));
    setRightViews({nw::news::articleBarButton("fenxiang_new"), nw::news::articleBarButton("ziti_new"),
                   nw::news::articleBarButton("shoucang_new", "shoucanganxia_new")});
}

// Only the left side is handled here: it goes back one screen. The article page calls this first
// and then handles its right-hand buttons.
bool DOVuzaDetailBaseViewController::navgationBarPlusDidClicked(const std::shared_ptr<UIView>&, long side, long)
{
    if (side == QJNavgationBarProtocol::SideLeft)
        if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    return true;
}

// ---- DOVuzaDetailViewController

void DOVuzaDetailViewController::initWithNewsId(std::int64_t id)
{
    init();
    // Has to be set before the view loads, because viewDidLoad ends by requesting the record for
    // this id.
    newsId = id;
}

void DOVuzaDetailViewController::viewDidLoad()
{
    DOVuzaDetailBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    user = nw::comments::CommentViewer::current();
    sections = {};
    supportDict.clear();
    const auto font = nw::news::articleStartFont();
    fontSize = font.size;
    fontViewIndex = font.index;

    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat W = screen.size.width, H = screen.size.height;
    auto root = view();
    loadingView = UIView::make<RQLoadingView>(CGRectMake(0, kDetailBarHeight, W, H - kDetailBarHeight));
    root->addSubview(loadingView);
    scrollView = UIView::make<UIScrollView>(
        CGRectMake(0, kDetailBarHeight, W, H - kDetailBarHeight - kDetailBottomBar));
    root->addSubview(scrollView);
    headerView = UIView::make<DOVuzaDetailHeaderView>(CGRectMake(0, 0, W, kDetailHeaderHeight));
    // Stays hidden until the body has finished loading, so the title does not stand alone over an
    // empty page.
    headerView->setHidden(true);
    headerView->delegate = sharedAs<RQDetailHeadViewDelegate>();
    scrollView->addSubview(headerView);
    videoView = UIView::make<QJVideo>(CGRectZero);
    videoView->delegate = sharedAs<UIViewController>();
    scrollView->addSubview(videoView);
    // Starts with almost no height; webViewDidFinishLoad gives it the real one once the content
    // can be measured.
    newsWebView = UIView::make<UIWebView>(CGRectMake(0, kDetailHeaderHeight, W, 0.00001));
    newsWebView->setDelegate(sharedAs<UIWebViewDelegate>());
    newsWebView->scrollView()->setScrollEnabled(false);
    newsWebView->setBackgroundColor(UIColor::clearColor());
    // Together with the clear background colour this lets the white page show through while the
    // body is still empty.
    newsWebView->opaque = false;
    newsWebView->imageSizeProvider = [](const std::string&) { return std::optional<CGSize>(kDetailPictureSize); };
    scrollView->addSubview(newsWebView);
    actionWebView = UIView::make<UIWebView>(CGRectMake(0, 0, W, 0.001));
    actionWebView->scrollView()->setScrollEnabled(false);
    actionWebView->setDelegate(sharedAs<UIWebViewDelegate>());
    {
        std::weak_ptr<DOVuzaDetailViewController> weakPage = sharedAs<DOVuzaDetailViewController>();
        // Scripts can change the action page's height after it has loaded, for example by opening
        // a form section. Watching the content size lets the views below follow. The pointer is
        // weak because the page owns this web view.
        actionWebView->scrollView()->addObserverForKeyPath("contentSize", [weakPage](UIScrollView&) {
            if (auto self = weakPage.lock()) self->actionPageSizeChanged();
        });
    }
    scrollView->addSubview(actionWebView);
    btnSupport = UIView::make<QJSupportButton>(
        CGRectMake(W / 2 - kDetailLikeSize.width / 2, 0, kDetailLikeSize.width, kDetailLikeSize.height));
    btnSupport->setIsBigSupport(true);
    btnSupport->setHidden(true);
    scrollView->addSubview(btnSupport);
    reporter = UIView::make<DOVuzaReporter>(CGRectMake(kDetailItemMargin, 0, W - 2 * kDetailItemMargin, kDetailReporterHeight));
    reporter->delegate = sharedAs<DOVuzaReporterDelegate>();
    reporter->setHidden(true);
    scrollView->addSubview(reporter);
    shareView = UIView::make<XXShare>(CGRectMake(0, 0, W, XXShare::kHeight));
    shareView->delegate = sharedAs<XXShareDelagate>();
    shareView->setHidden(true);
    scrollView->addSubview(shareView);
    // Height 0 until resizeScrollViewContentSize fits the table to its rows.
    linkNewsTable = UITableView::withStyle(CGRectMake(0, 0, W, 0), UITableViewStylePlain);
    linkNewsTable->setDataSource(sharedAs<UITableViewDataSource>());
    linkNewsTable->setDelegate(sharedAs<UITableViewDelegate>());
    linkNewsTable->setScrollEnabled(false);
    linkNewsTable->separatorInset = UIEdgeInsetsZero;
    linkNewsTable->separatorStyle = UITableViewCellSeparatorStyleNone;
    scrollView->addSubview(linkNewsTable);

    backBar = QJBackBar::make(CGRectMake(0, root->bounds().size.height - QJBackBar::kHeight, W, QJBackBar::kHeight), 0);
    backBar->delegate = sharedAs<QJBackBarDelegate>();
    root->addSubview(backBar);

    std::weak_ptr<DOVuzaDetailViewController> weak = sharedAs<DOVuzaDetailViewController>();
    btnSupport->addTarget(nullptr, "btnSupportClicked",
                          nw::weakCall(weak, &DOVuzaDetailViewController::btnSupportClicked),
                          UIControlEventTouchUpInside);
    // The order of adding matters: the cover goes above the scroll view and the bottom bar, and
    // the comment sheet goes above the cover, so the sheet stays bright and can be tapped.
    commentCover = nw::news::makeDimmingCover(CGRectMake(0, 0, W, H),
                                              nw::weakCall(weak, &DOVuzaDetailViewController::commentCoverTap));
    root->addSubview(commentCover);
    // At y = H the sheet waits just below the screen until the keyboard brings it up.
    commentView = UIView::make<QJCommentView>(CGRectMake(0, H, W, QJCommentView::kHeight));
    commentView->delegate = sharedAs<QJCommentViewDelegate>();
    root->addSubview(commentView);
    iFlySpeech = std::make_shared<RQIFlySpeech>();
    iFlySpeech->initSynthesizer();
    // Last, because the reply handler uses the views built above.
    initData();
}

void DOVuzaDetailViewController::viewWillAppear(bool animated)
{
    DOVuzaDetailBaseViewController::viewWillAppear(animated);
    // The dark bar text again, also when coming back from a screen with a light status bar.
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

// Also the retry action of the reload view. Only the first record counts, and one of another type
// or with an empty body is treated like a failed request.
void DOVuzaDetailViewController::initData()
{
    std::weak_ptr<DOVuzaDetailViewController> weak = sharedAs<DOVuzaDetailViewController>();
    DOVuzaData::newsDetailWithNewsId(newsId, [weak](std::optional<DOVuzaData::Records> records) {
        auto self = weak.lock();
        if (!self) return;
        std::shared_ptr<DOVuzaDetail> detail;
        if (records && !records->empty()) detail = std::dynamic_pointer_cast<DOVuzaDetail>(records->front());
        if (!detail || detail->bodys.empty()) {
            self->showReloader();
            return;
        }
        self->initDataCallBack(detail);
    });
}

void DOVuzaDetailViewController::showReloader()
{
    if (loadingView) {
        loadingView->removeFromSuperview();
        loadingView.reset();
    }
    // A second failure while the reload view is still there keeps the existing one.
    if (reloader) return;
    std::weak_ptr<DOVuzaDetailViewController> weak = sharedAs<DOVuzaDetailViewController>();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    nw::showListReloader(reloader, view(),
                         CGRectMake(0, kDetailBarHeight, screen.size.width, screen.size.height - kDetailBarHeight),
                         nw::reloadRetry(weak, &DOVuzaDetailViewController::initData));
}

// Spreads the record over the views. The order matters in several places: the header is laid out
// before the video is placed under it, the play button is shown only after the header was filled,
// and the comment count is set once the right bottom bar is in place.
void DOVuzaDetailViewController::initDataCallBack(const std::shared_ptr<DOVuzaDetail>& detail)
{
    const CGRect screenBounds = UIScreen::mainScreen()->bounds();
    newsDetail = detail;
    const auto& rights = rightViews();
    // The index is checked against the list, so a bar with fewer buttons is left alone.
    if (detail->iscollection > 0 && rights.size() > kDetailFavouriteIndex)
        if (auto favourite = std::dynamic_pointer_cast<UIButton>(rights[kDetailFavouriteIndex]))
            favourite->setSelected(true);
    // Makes the next finished body load count as the first one for this record, which starts the
    // lower half's requests.
    newsWebViewFirstLoad = true;
    headerView->initDataTitle(detail->cellphonetlilte, detail->newsOrigin, detail->updatetime);
    // The row shares the title as its text (and so as its title) with the bare address.
    shareView->mediaType = ShareMediaTypeNews;
    shareView->shareString = detail->cellphonetlilte;
    shareView->url = detail->url;
    nw::news::loadSharePicture(shareView, detail->breviaryimges);
    reporter->setModel(detail);
    if (detail->articletype == kDetailVideoType) {
        haveVideo = true;
        const CGFloat H = screenBounds.size.height;
        // Reads the header's bottom, which is final because filling the header also sizes it. The
        // height is 150 up to a screen height of 480; at 667 it is 150 * 667 / 568, about 176.
        videoView->setFrame(CGRectMake(0, CGRectGetMaxY(headerView->frame()) + kDetailItemMargin, screenBounds.size.width,
                                       H <= 480 ? kDetailVideoHeight : kDetailVideoHeight * H / 568));
        // The reply only needs the video view, so it holds that weakly and does nothing if the
        // page has gone.
        std::weak_ptr<QJVideo> video = videoView;
        DOVuzaData::videoDetailWithVideoId(detail->connectid, [video](std::optional<DOVuzaData::Records> records) {
            auto block = video.lock();
            if (!block || !records || records->empty()) return;
            if (auto model = std::dynamic_pointer_cast<DOVuzaVideo>(records->front())) block->setModel(model);
        });
    } else {
        // The frame stays empty as well, so the video adds nothing to the total height.
        videoView->setHidden(true);
    }
    // strtoll gives 0 for an empty or non-numeric text, so the button then stays hidden. Filling
    // the header hides the button, so this line must come after it.
    headerView->playBtn()->setHidden(std::strtoll(detail->isscreenread.c_str(), nullptr, 10) == 0);
    std::weak_ptr<DOVuzaDetailViewController> weak = sharedAs<DOVuzaDetailViewController>();
    // The text to be read aloud is made on a later turn of the main queue, after this function has
    // returned. It reads newsDetail, which was set above.
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (auto self = weak.lock()) self->videoString = RQTool::removeHTML(self->newsDetail->bodys);
    });
    loadNewsWebViewWithFontSize(static_cast<double>(fontSize));
    btnSupport->setTitle(std::to_string(detail->supportnum));
    // With comments switched off the bar is replaced by one of another kind in the same frame. The
    // new bar needs its delegate set again, and the count below goes to whichever bar is now in
    // place.
    if (!detail->setcomment) {
        const CGRect frame = backBar->frame();
        backBar->removeFromSuperview();
        backBar = QJBackBar::make(frame, 2);
        backBar->delegate = sharedAs<QJBackBarDelegate>();
        view()->addSubview(backBar);
    }
    backBar->setCommentNumber(static_cast<long>(detail->plnum));
}

// Used for the first showing and again for each new text size; either way the page goes on through
// webViewDidFinishLoad.
void DOVuzaDetailViewController::loadNewsWebViewWithFontSize(double size)
{
    if (!newsDetail || newsDetail->bodys.empty()) return;
    newsWebView->dataDetectorTypes = UIDataDetectorTypeNone;
    // Taps on body links are looked up in this list, and a picture's position in it becomes its
    // index in the photo browser.
    imgArray = nw::news::bodyPictureLinks(newsDetail->bodys);
    // No base address: the page has no host, so nothing of the app is reachable from it.
    newsWebView->loadHTMLString(nw::news::articleDocument(newsDetail->bodys, size), std::nullopt);
}

// Stacks the like button, reporter box and share row below top. With top 1000 the button runs from
// 1010 to 1051; a reporter box then takes 1071 to 1135 and the share row starts at 1155, while
// without a reporter it starts at 1061. The sections table is not moved here:
// resizeScrollViewContentSize does that.
void DOVuzaDetailViewController::placeStack(CGFloat top)
{
    CGRect like = btnSupport->frame();
    like.origin.y = top + kDetailItemMargin;
    btnSupport->setFrame(like);
    CGFloat bottom = CGRectGetMaxY(like);
    CGFloat gap = kDetailItemMargin;
    if (newsDetail && newsDetail->reporterid >= 1) {
        CGRect box = reporter->frame();
        box.origin.y = bottom + 2 * kDetailItemMargin;
        reporter->setFrame(box);
        bottom = CGRectGetMaxY(box);
        gap = 2 * kDetailItemMargin;
    }
    CGRect share = shareView->frame();
    share.origin.y = bottom + gap;
    shareView->setFrame(share);
}

// Fits the table to its rows, puts it under the share row and recomputes the outer scroll height.
// It reads the share row's frame, so placeStack must have run first when anything above has moved.
void DOVuzaDetailViewController::resizeScrollViewContentSize()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // After reloadData the content size may still be the old one; this forces the pending layout
    // before it is read.
    linkNewsTable->layoutIfNeeded();
    const CGFloat tableHeight = linkNewsTable->contentSize().height;
    linkNewsTable->setFrame(CGRectMake(0, CGRectGetMaxY(shareView->frame()), screen.size.width, tableHeight));
    const bool hasReporter = newsDetail && newsDetail->reporterid >= 1;
    const CGFloat total = headerView->frame().size.height + videoView->frame().size.height +
                          newsWebView->frame().size.height +
                          actionWebView->frame().size.height +
                          btnSupport->frame().size.height + (hasReporter ? reporter->frame().size.height : 0) +
                          shareView->frame().size.height + tableHeight +
                          (hasReporter ? kDetailReporterExtraHeight : kDetailExtraHeight);
    // Never less than the screen height, so a short article still gets a full page.
    scrollView->setContentSize(CGSizeMake(screen.size.width, total < screen.size.height ? screen.size.height : total));
}

// ---- QJViewControllerPlus

bool DOVuzaDetailViewController::navgationBarPlusDidClicked(const std::shared_ptr<UIView>& view, long side, long index)
{
    DOVuzaDetailBaseViewController::navgationBarPlusDidClicked(view, side, index);
    // Until a record has arrived the share, font and favourite buttons do nothing; the functions
    // called below read newsDetail without testing it.
    if (side != QJNavgationBarProtocol::SideRight || !newsDetail) return true;
    if (index == kDetailShareIndex) showSharePop();
    else if (index == kDetailFontIndex) showFontView();
    else if (index == kDetailFavouriteIndex) favouriteClicked(view);
    return true;
}

bool DOVuzaDetailViewController::navgationBarPlusStatusBarDidClick()
{
    scrollView->setContentOffset(CGPointMake(0, 0), true);
    return true;
}

// ---- UIWebViewDelegate

bool DOVuzaDetailViewController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                                            UIWebViewNavigationType navigationType)
{
    // Remembers whether the action page's load comes from a sent form; actionPageLoaded uses this
    // up to scroll to the page's top. An ordinary load resets it.
    if (&webView == actionWebView.get())
        actionPageSent = navigationType == UIWebViewNavigationTypeFormSubmitted ||
                         navigationType == UIWebViewNavigationTypeFormResubmitted;
    if (&webView != newsWebView.get()) return true;
    // The body shows only the text this page loads into it: what the body's page starts itself (a
    // script's location, a form, a frame) never replaces it, and a tapped link opens elsewhere.
    if (navigationType != UIWebViewNavigationTypeLinkClicked)
        return !nw::refusesNavigationStartedByPage(webView, navigationType, "article body");
    // From here on the reader has tapped a link in the body. The answer is false in every case, so
    // the body itself stays in place.
    const std::string address = request.URL().absoluteString();
    // An address that is one of the body's pictures opens the photo browser at that picture
    // instead of being followed as a link.
    const auto picture = std::find(imgArray.begin(), imgArray.end(), address);
    if (picture != imgArray.end()) {
        openPhotoBrowser(static_cast<std::size_t>(picture - imgArray.begin()));
        return false;
    }
    // Only web addresses leave the body, through the jump manager; anything else would replace the
    // article with what the server's HTML names, so it is refused.
    if (nw::news::isWebLink(address)) DOVuzaJumpManager::jumpAdvWithVc(navigationController(), address);
    return false;
}

void DOVuzaDetailViewController::webViewDidFinishLoad(UIWebView& webView)
{
    const CGFloat W = scrollView->frame().size.width;
    if (&webView == actionWebView.get()) {
        // A web view's fitting height does not drop below its current one, so it is flattened
        // before measuring; otherwise a shorter page would keep the old height.
        actionWebView->setFrame(CGRectMake(0, CGRectGetMaxY(newsWebView->frame()), W, 0.00001));
        const CGFloat height = actionWebView->sizeThatFits(CGSizeMake(0, 0)).height;
        placeActionPage(height);
        // From now on changes in the content size are acted on; before this, actionPageSizeChanged
        // ignores them.
        actionWebViewLoaded = true;
        resizeScrollViewContentSize();
        actionPageLoaded();
        return;
    }
    if (&webView != newsWebView.get()) return;
    // The body starts below the video when there is one, otherwise directly below the header.
    const CGFloat top = CGRectGetMaxY(haveVideo ? videoView->frame() : headerView->frame());
    // Flattened for the measuring, which matters when a smaller text size makes the body shorter
    // than before.
    newsWebView->setFrame(CGRectMake(0, top, W, 0.00001));
    const CGFloat height = newsWebView->sizeThatFits(CGSizeMake(0, 0)).height;
    newsWebView->setFrame(CGRectMake(0, top, W, height));
    headerView->setHidden(false);
    // The first showing and every new text size fade in; other reloads show at once.
    if (firstLoad) {
        headerView->setAlpha(1);
        newsWebView->setAlpha(1);
    } else {
        headerView->setAlpha(0.3);
        newsWebView->setAlpha(0.3);
        std::weak_ptr<DOVuzaDetailViewController> weak = sharedAs<DOVuzaDetailViewController>();
        UIView::animateWithDuration(kDetailFadeIn, [weak] {
            if (auto self = weak.lock()) {
                self->headerView->setAlpha(1);
                self->newsWebView->setAlpha(1);
            }
        });
        firstLoad = true;
    }
    // Runs once per record. A later text size change comes through this function too, but must not
    // fetch the sections again or repeat the gold message.
    if (newsWebViewFirstLoad) {
        newsWebViewFirstLoad = false;
        showGlod(newsDetail ? newsDetail->gift : std::string());
        initDataWithStep();
        btnSupport->setHidden(false);
        shareView->setHidden(false);
        reporter->setHidden(!(newsDetail && newsDetail->reporterid > 0));
        if (loadingView) {
            loadingView->removeFromSuperview();
            loadingView.reset();
        }
    }
    // The body's height has just changed, so everything below it moves, even when the action page
    // itself was not loaded again.
    placeActionPage(actionPageHeight());
    actionWebViewLoaded = false;
    resizeScrollViewContentSize();
}

// Puts the action page directly under the body and stacks the rest below it. It leaves the scroll
// height alone, so the caller has to run resizeScrollViewContentSize afterwards.
void DOVuzaDetailViewController::placeActionPage(CGFloat height)
{
    actionWebView->setFrame(CGRectMake(0, CGRectGetMaxY(newsWebView->frame()), scrollView->frame().size.width, height));
    placeStack(CGRectGetMaxY(actionWebView->frame()));
}

// Asks the page's own script engine for its height. The answer is text; if it does not start with
// a number, strtod returns 0 and the action page takes no room.
CGFloat DOVuzaDetailViewController::actionPageHeight()
{
    return static_cast<CGFloat>(std::strtod(
        actionWebView->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;").c_str(), nullptr));
}

void DOVuzaDetailViewController::actionPageSizeChanged()
{
    if (!actionWebViewLoaded) return;
    placeActionPage(actionPageHeight());
    resizeScrollViewContentSize();
}

// ---- nw::PhotoBrowserDelegate

std::size_t DOVuzaDetailViewController::numberOfPhotosInPhotoBrowser(nw::PhotoBrowser&)
{
    return photos.size();
}

std::optional<nw::PhotoBrowserPhoto> DOVuzaDetailViewController::photoAtIndex(nw::PhotoBrowser&, std::size_t index)
{
    // Returns no photo for an index past the end instead of reading beyond the list.
    if (index >= photos.size()) return std::nullopt;
    return photos[index];
}

void DOVuzaDetailViewController::didDisplayPhotoAtIndex(nw::PhotoBrowser&, std::size_t index)
{
    // Indexes start at 0 and the label counts from 1, so index 0 of three photos shows "1 / 3".
    // The label belongs to the browser's view and may already be gone.
    if (auto count = photoCountLabel_.lock())
        count->setText(std::to_string(index + 1) + " / " + std::to_string(photos.size()));
}

void DOVuzaDetailViewController::openPhotoBrowser(std::size_t index)
{
    auto navigation = navigationController();
    if (!navigation) return;
    // The list is rebuilt before the browser is made, because the browser asks this page for its
    // photos through the delegate functions above.
    photos.clear();
    for (const auto& address : imgArray) photos.push_back(nw::PhotoBrowserPhoto::photoWithURL(address));
    auto browser = nw::PhotoBrowser::withDelegate(sharedAs<nw::PhotoBrowserDelegate>());
    browser->displayActionButton = false;
    browser->setCurrentPhotoIndex(index);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto count = UIView::make<UILabel>(CGRectMake(0, kDetailBrowserCountTop, W, kDetailButtonSide));
    count->textColor = UIColor::whiteColor();
    count->textAlignment = NSTextAlignmentCenter;
    count->font = UIFont::systemFontOfSize(16);
    // Written once by hand, so that the count is right before the first display report arrives.
    count->setText(std::to_string(browser->currentIndex() + 1) + " / " + std::to_string(photos.size()));
    browser->view()->addSubview(count);
    photoCountLabel_ = count;
    navigation->pushViewController(browser, true);
}

// ---- RQDetailHeadViewDelegate

void DOVuzaDetailViewController::playNews(bool play)
{
    if (!iFlySpeech) return;
    // videoString is the body without its tags, prepared in initDataCallBack.
    if (play) iFlySpeech->play(videoString);
    else iFlySpeech->stop();
}

// ---- QJFontChangeViewDelegate

void DOVuzaDetailViewController::fontChangeViewDidChange(std::int64_t index)
{
    const auto table = nw::news::articleFontTable();
    // An index outside the size table is ignored, so neither the page nor the stored setting
    // changes.
    if (index < 0 || index >= static_cast<std::int64_t>(table.size())) return;
    fontSize = table[static_cast<std::size_t>(index)];
    fontViewIndex = index;
    // Size and index are stored together; the slider position and the text size would disagree if
    // only one were kept.
    DOVuzaDefault::newsFontSize(fontSize);
    DOVuzaDefault::newsFontSizeIndex(fontViewIndex);
    // Brings back the fade for the next finished load. newsWebViewFirstLoad is left alone, so the
    // sections are not fetched again.
    firstLoad = false;
    loadNewsWebViewWithFontSize(static_cast<double>(fontSize));
}

// ---- QJBackBarDelegate

void DOVuzaDetailViewController::backBarDidClicked(QJBackBar&, long index)
{
    if (index == 0) {
        // The keyboard observer must be registered before the sheet takes the focus, as that is
        // what raises the keyboard. The placeholder is cleared because an earlier reply may have
        // left one.
        followKeyboard();
        commentView->setPlaceHolder(std::nullopt);
        commentView->becomeFirstResponder(nullptr);
        return;
    }
    if (index != 1 || !newsDetail) return;
    if (auto list = nw::ScreenRegistry::make("DOVuzaCommentViewController", {{"newsId", newsId}}))
        if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}

// ---- the page's own

void DOVuzaDetailViewController::showOverlay(const std::shared_ptr<UIView>& panel)
{
    // Panels share the comment sheet's cover, so a tap on it reaches commentCoverTap, which closes
    // whichever panel is open.
    nw::news::popInPanel(view(), panel, commentCover);
}

void DOVuzaDetailViewController::closeOverlay(const std::shared_ptr<UIView>& panel)
{
    nw::news::fadeOutPanel(panel, commentCover);
}

void DOVuzaDetailViewController::showFontView()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    fontView = UIView::make<QJFontChangeView>(CGRectMake(10, kDetailBarHeight, screen.size.width - 20, 150));
    fontView->setSliderTouchImage("font_size_new");
    fontView->itemSelectedFontSize = 18;
    fontView->setCurrentIndex(fontViewIndex);
    // Made the delegate only now, so the first selection is not reported.
    fontView->delegate = sharedAs<QJFontChangeViewDelegate>();
    showOverlay(fontView);
}

void DOVuzaDetailViewController::closeFontView()
{
    // The local pointer keeps the panel alive after both members are reset, so that it can still
    // be faded out. The members are cleared at once, which makes a further tap on the cover during
    // the fade find no open panel.
    std::shared_ptr<UIView> panel = fontView;
    if (!panel) panel = sharePop;
    fontView.reset();
    sharePop.reset();
    closeOverlay(panel);
}

// Callers must have checked newsDetail. Unlike the share row on the page, this panel uses the
// article's notes as its text and a link made by memberShareAddress.
void DOVuzaDetailViewController::showSharePop()
{
    sharePop = UIView::make<XXSharePop>(XXSharePop::standardFrame());
    sharePop->mediaType = ShareMediaTypeNews;
    sharePop->shareTitle = newsDetail->cellphonetlilte;
    sharePop->shareString = newsDetail->notes;
    sharePop->url = nw::news::memberShareAddress(newsDetail->url);
    nw::news::loadSharePicture(sharePop, newsDetail->breviaryimges);
    sharePop->delegate = sharedAs<XXSharePopDelagate>();
    showOverlay(sharePop);
}

bool DOVuzaDetailViewController::sharePopView()
{
    // A request from the share row before the record has arrived is accepted but opens nothing.
    if (newsDetail) showSharePop();
    return true;
}

bool DOVuzaDetailViewController::shareClose()
{
    closeFontView();
    return true;
}

// Closes the panel if the share came from it; a share from the row on the page has none to close.
// The share is then reported to the server, and the answer is shown only while the page still
// exists.
bool DOVuzaDetailViewController::shareOver()
{
    if (sharePop) closeFontView();
    if (!newsDetail) return true;
    std::weak_ptr<DOVuzaDetailViewController> weak = sharedAs<DOVuzaDetailViewController>();
    DOVuzaData::userShareWithCollectId(newsId, 1, newsDetail->cellphonetlilte, newsDetail->breviaryimges,
                                       [weak](std::optional<DOVuzaData::Records> records) {
        if (weak.lock()) nw::news::showShareReport(records);
    });
    return true;
}

void DOVuzaDetailViewController::showGlod(const std::string& text)
{
    nw::news::showGold(text);
}

void DOVuzaDetailViewController::favouriteClicked(const std::shared_ptr<UIView>& view)
{
    // A visitor who is not logged in is sent to the login screen and nothing is stored; the tap
    // has to be made again afterwards.
    if (!TQUser::isLogin()) {
        if (auto login = nw::ScreenRegistry::make("LoginViewController"))
            if (auto navigation = navigationController()) navigation->pushViewController(login, true);
        return;
    }
    auto button = std::dynamic_pointer_cast<UIButton>(view);
    DOVuzaData::userCollectWithCollectId(newsId, 1, newsDetail->cellphonetlilte, newsDetail->breviaryimges,
                                         [button](std::optional<DOVuzaData::Records> records) {
        nw::news::showFavouriteReply(records, button);
    });
}

void DOVuzaDetailViewController::btnSupportClicked()
{
    // The button is marked before the server answers, and this test then drops further taps, so
    // only one request runs at a time. A failed or refused like unmarks it, which allows another
    // try.
    if (btnSupport->selected()) return;
    btnSupport->setSelected(true);
    std::weak_ptr<QJSupportButton> weakButton = btnSupport;
    DOVuzaData::newsSupportWithNewsId(newsId, [weakButton](std::optional<DOVuzaData::Records> records) {
        auto button = weakButton.lock();
        if (!button) return;
        if (!records) {
            // A like the server never took is not kept.
            button->setSelected(false);
            QJNetworkHUD::showError(kDetailLikeFailed);
            return;
        }
        auto reply = records->empty() ? nullptr : std::dynamic_pointer_cast<DOVuzaSupport>(records->front());
        // A reply with a state other than 0 counts as accepted. An empty reply, or one of another
        // type, takes the like back without a message.
        if (reply && reply->state != 0) {
            // The new count comes from the button's own title, so "12" becomes "13"; a title that
            // is not a number counts as 0.
            button->setTitle(std::to_string(std::strtoll(button->title().c_str(), nullptr, 10) + 1));
        } else {
            button->setSelected(false);
        }
        if (reply) QJNetworkHUD::showError(reply->msg);
    });
}

namespace nw::news {

// Makes the article screens available by name. This has to run before anyone asks ScreenRegistry
// for one of them.
void registerArticleScreens()
{
    registerAlbumScreen();
    registerTopicScreen();
    registerReadScreen();
    registerRecordingScreens();
    ScreenRegistry::registerScreen("DOVuzaDetailViewController", [](const Json& arguments) {
        auto page = UIViewController::make<DOVuzaDetailViewController>();
        // Stays 0 when the argument is absent or not an integer; the page is still made and then
        // requests the record with id 0.
        std::int64_t id = 0;
        if (auto found = arguments.find("newsId"); found != arguments.end() && found->is_number_integer())
            id = found->get<std::int64_t>();
        page->initWithNewsId(id);
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::news
