/*
 * Loads one older article and stacks it in a single scroll view: header, optional video, HTML
 * body, like button, survey page and a table of related news, comments and adverts. viewDidLoad
 * queues the building of the views and sends the requests; as replies and views can be ready at
 * different times, each side checks what the other has left in newsDictionary, the lists and the
 * view pointers. Heights are known only after a web view has loaded, so webViewDidFinishLoad
 * drives the layout from top to bottom. A change of fontSize, by pinch or saved setting, loads the
 * body again.
 */
#include "news/legacy-article/nvr_news_detail_view_controller.hpp"

#include <random>

#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/routing/dovuza_jump_manager.hpp"
#include "app-kit/share/share_support.hpp"
#include "app-kit/share/share_text.hpp"
#include "comments/screens/tq_comment_view_controller.hpp"
#include "comments/views/tq_comment_cell.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/html_text.hpp"
#include "foundation/tools/unit.hpp"
#include "foundation/web/qj_web_view.hpp"
#include "news/legacy-article/cells/link_news_cell.hpp"
#include "news/legacy-article/legacy_article_rules.hpp"
#include "news/legacy-article/older_page_views.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/list_load_state.hpp"

#include "news/legacy-article/nvr_news_detail_support.hpp"

namespace rules = nw::news::legacyarticle;
using namespace nw::news::legacyarticle::page;


// Takes the place of init(), which it calls itself before it stores the record.
void NVRNewsDetailViewController::initWithNewsDictionary(const Json& dictionary)
{
    init();
    dataDictionary = rules::storedDictionary(dictionary);
}

// Only "backRefresh" with a callable function is accepted; another name or an empty function
// leaves the earlier callback in place. Going back has no data to report, so the callback gets a
// null Json.
void NVRNewsDetailViewController::setCallback(const std::string& name, std::function<void(const Json&)> callback)
{
    if (name != "backRefresh" || !callback) return;
    backRefresh = [callback = std::move(callback)] { callback(Json()); };
}

// The detail, list and like requests all take their "newsid" from here, so they name the same
// article.
std::string NVRNewsDetailViewController::fetchNewsDetialId(const Json& dictionary)
{
    return rules::articleId(dictionary);
}

// ---- UIViewController

void NVRNewsDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    // Sets the starting size before a body exists; false means that nothing is reloaded.
    readFontType(false);
    lastOffset_ = 0;
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleDefault);
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // The scroll view starts under the white status strip, so the strip never covers the title.
    scrollView = UIView::make<UIScrollView>(
        CGRectMake(0, kLegacyPageStatusStrip, screen.size.width, screen.size.height - kLegacyPageStatusStrip));
    scrollView->setDelegate(sharedAs<UIScrollViewDelegate>());
    view()->addSubview(scrollView);
    // The lists start as empty arrays, so row counts and header checks work before a reply has
    // come.
    relatedNews = Json::array();
    comments = Json::array();
    ads = Json::array();
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    // The views are built in a later turn of the main queue, after this method has returned. Until
    // then just the scroll view exists, which is why other methods test the view pointers before
    // using them.
    dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &NVRNewsDetailViewController::buildViews));
    requestDetail();
    requestLists();
}

void NVRNewsDetailViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleDefault);
    // Scrolling may have hidden the bar before another page was opened on top, so it is brought
    // back on return.
    if (replyView) replyView->setHidden(false);
    // Picks up a text size that was changed elsewhere while this page was covered.
    readFontType(true);
}

void NVRNewsDetailViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    // Does nothing while the survey view has not been built or an observer is already registered,
    // so there is at most one at a time.
    if (!surveyWebView || surveyObserver_) return;
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    // The survey page can change its height after it has loaded, and this observer resizes its
    // frame whenever its content does. It holds the page weakly because it is called from outside
    // the page's own methods.
    surveyObserver_ = surveyWebView->scrollView()->addObserverForKeyPath("contentSize", [weak](const auto&...) {
        auto self = weak.lock();
        if (!self || !self->surveyWebView || !self->newsWebView) return;
        const CGRect screen = UIScreen::mainScreen()->bounds();
        const CGFloat surveyHeight = self->surveyWebView->scrollView()->contentSize().height;
        CGRect frame = self->surveyWebView->frame();
        frame.origin.y = CGRectGetMaxY(self->newsWebView->frame());
        frame.size.height = surveyHeight;
        self->surveyWebView->setFrame(frame);
        // Adds up the parts above and including the survey to find the page's length. A header of
        // 96, a body of 400 and no survey give 496, which on a screen of 667 is raised to 677; a
        // longer sum gets the bar's height added.
        const CGFloat sum = self->newsWebView->frame().size.height + surveyHeight +
                            self->headerView->frame().size.height + (self->haveVideo ? kLegacyPageVideoAllowance : 0);
        self->scrollView->setContentSize(CGSizeMake(screen.size.width, sum < screen.size.height
                                                                           ? screen.size.height + 10
                                                                           : sum + kBarHeight));
    });
}

void NVRNewsDetailViewController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    // The token is set back to 0 after removal, which is what lets viewDidAppear register again
    // when the page returns.
    if (surveyWebView && surveyObserver_) surveyWebView->scrollView()->removeObserver(surveyObserver_);
    surveyObserver_ = 0;
}

// Turns the saved "font_type" word into a size. Appearing and loading follow separate rules, and
// the one for appearing also takes the current size into account.
void NVRNewsDetailViewController::readFontType(bool appearing)
{
    const std::string fontType = NSUserDefaults::standardUserDefaults().stringForKey("font_type");
    const double size = appearing ? rules::fontSizeOnAppear(fontType, legacyPageScreenPixels(), fontSize)
                                  : rules::fontSizeOnLoad(fontType, legacyPageScreenPixels());
    const bool changed = size != fontSize;
    fontSize = size;
    // The body is loaded again only if the size really changed and an article is there, so an
    // ordinary return to the page does not make it load again.
    if (appearing && changed && !newsDictionary.is_null()) setWebViewString();
}

// ---- requests

void NVRNewsDetailViewController::requestDetail()
{
    // The member id is added just for a logged-in reader; for a guest the key is left out
    // altogether.
    Json parameters{{"newsid", fetchNewsDetialId(dataDictionary)}};
    if (TQUser::isLogin()) parameters["userid"] = UserInfoToolHB::userLoginID();
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    TQHTTPRequest::post(parameters, "get.news.detial", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // The record points into the reply, which is fine here because
                            // detailArrived copies it before this callback ends. An error, an
                            // empty "data" and a refused check all lead to the reloader.
                            const Json* record = error ? nullptr : legacyPageFirstRecord(reply);
                            if (!record || !TQTool::checkData(reply)) {
                                self->showDetailReloader();
                                return;
                            }
                            self->detailArrived(*record);
                        });
}

// Sends three independent requests, one for each section of the table. Each reply fills its own
// list and places the table again, so they may come in any order and one failing does not hold up
// the others.
void NVRNewsDetailViewController::requestLists()
{
    const std::string id = fetchNewsDetialId(dataDictionary);
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    // Runs the given work in a later turn of the main queue. Both steps hold the page weakly, so a
    // page closed in between is neither kept alive nor touched.
    auto later = [weak](std::function<void(NVRNewsDetailViewController&)> work) {
        dispatch_async(dispatch_get_main_queue(), [weak, work = std::move(work)] {
            if (auto self = weak.lock()) work(*self);
        });
    };
    TQHTTPRequest::post({{"newsid", id}}, "get.aboutnews.list", "Method",
                        [weak, later](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || error || !TQTool::checkData(reply)) return;
                            const Json* data = nw::objectForKey(reply, "data");
                            // An empty or failed reply leaves the related list as it was and the
                            // table where it is; the reader is told nothing.
                            if (!data || !data->is_array() || data->empty()) return;
                            self->relatedNews = *data;
                            later([](NVRNewsDetailViewController& page) { page.placeTable(); });
                        });
    TQHTTPRequest::post({{"newsid", id}, {"ishot", "1"}, {"pageIndex", "1"}}, "get.discuss.list", "Method",
                        [weak, later](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || error || !TQTool::checkData(reply)) return;
                            const Json* data = nw::objectForKey(reply, "data");
                            if (!data || !data->is_array()) return;
                            // An empty array is stored too, but there is nothing new to lay out,
                            // so the table is left alone.
                            self->comments = *data;
                            if (data->empty()) return;
                            later([](NVRNewsDetailViewController& page) { page.placeTable(); });
                        });
    TQHTTPRequest::post({{"adtype", "detailsleft"}}, "get.ad.list", "Method",
                        [weak, later](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // The advert request is the one of the three that shows a message on a
                            // transport error.
                            if (error) {
                                TQTool::showMessage(self->view());
                                return;
                            }
                            const Json* data = nw::objectForKey(reply, "data");
                            // Anything but an array becomes an empty one, so ads can be counted
                            // and indexed without further checks.
                            self->ads = data && data->is_array() ? *data : Json::array();
                            if (self->ads.empty()) return;
                            later([](NVRNewsDetailViewController& page) { page.placeTable(); });
                        });
}

// Offers a retry when the detail could not be loaded. The retry repeats the detail request alone,
// not the three lists. A reloader that already exists is kept.
void NVRNewsDetailViewController::showDetailReloader()
{
    if (reloader) return;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    // Leaves out the status strip at the top and the bar at the bottom, so the bar's back button
    // stays within reach.
    nw::showListReloader(reloader, view(), CGRectMake(0, 20, screen.size.width, screen.size.height - 20 - kBarHeight),
                         nw::reloadRetry(weak, &NVRNewsDetailViewController::requestDetail));
}

// ---- views

void NVRNewsDetailViewController::buildViews()
{
    // The order matters: makeLikeButton reads the body view's frame, so makeWebViews has to come
    // before it.
    makeBottomBar();
    makeHeader();
    makeWebViews();
    makeLikeButton();
    makeGestures();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // Added after the scroll view so that it lies over it. The reply bar is then brought in front,
    // and last the reloader if the detail request has already failed.
    auto strip = UIView::make<UIView>(CGRectMake(0, 0, W, kLegacyPageStatusStrip));
    strip->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(strip);
    if (replyView) view()->bringSubviewToFront(replyView);
    if (reloader) view()->bringSubviewToFront(reloader);
    // If the detail has already arrived, the header and body are filled here, as the views now
    // exist to take it.
    if (!newsDictionary.is_null()) {
        fillHeader();
        setWebViewString();
    }
}

// The bar is a child of the page's view, not of the scroll view, so it stays at the bottom while
// the article moves.
void NVRNewsDetailViewController::makeBottomBar()
{
    const CGRect bounds = view()->bounds();
    replyView = TQReplyView::make(CGRectMake(0, bounds.size.height - kBarHeight, bounds.size.width, kBarHeight), 0);
    // This helper uses the page directly but is called only inside this method, so it does not
    // outlive it.
    auto wire = [this](const std::shared_ptr<UIButton>& button, const char* name,
                       void (NVRNewsDetailViewController::*action)()) {
        nw::news::olderpage::wireButton(*this, button, name, action);
    };
    wire(replyView->shareButton, "showShareView:", &NVRNewsDetailViewController::showShareView);
    wire(replyView->markButton, "markThisGambit:", &NVRNewsDetailViewController::markThisGambit);
    wire(replyView->commentButton, "showComment", &NVRNewsDetailViewController::showComment);
    // In this bar the face button is the way back.
    wire(replyView->faceButton, "backLastViewController", &NVRNewsDetailViewController::backLastViewController);
    view()->addSubview(replyView);
}

void NVRNewsDetailViewController::makeHeader()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const bool plus = legacyPageIsPlusScreen();
    // A provisional height; fillHeader sets the final one from the title and the line below it.
    headerView = UIView::make<UIView>(CGRectMake(0, 0, W, kLegacyPageHeaderHeight));
    headerView->setBackgroundColor(UIColor::whiteColor());
    auto marker = UIView::make<UIImageView>(CGRectMake(0, 10, 6, 48));
    marker->setImage(UIImage::imageNamed("top_biaoqian"));
    headerView->addSubview(marker);
    titleLabel = UIView::make<UILabel>(CGRectMake(16, 10, W - 32, 48));
    titleLabel->numberOfLines = 2;
    titleLabel->font = UIFont::boldSystemFontOfSize(plus ? 21 : 20);
    headerView->addSubview(titleLabel);
    const UIFont small = UIFont::systemFontOfSize(plus ? 15 : 14);
    sourceLabel = UIView::make<UILabel>(CGRectMake(16, CGRectGetMaxY(titleLabel->frame()) + 3, 100, 15));
    timeLabel = UIView::make<UILabel>(CGRectMake(16, sourceLabel->frame().origin.y, 150, 15));
    // The list holds copies of the pointers, not of the labels, so the styling reaches both
    // members.
    for (const auto& label : {sourceLabel, timeLabel}) {
        label->font = small;
        label->textColor = UIColor::grayColor();
        headerView->addSubview(label);
    }
    scrollView->addSubview(headerView);
}

void NVRNewsDetailViewController::makeWebViews()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // Next to no height until the load has finished and webViewDidFinishLoad can measure the text.
    newsWebView = UIView::make<UIWebView>(CGRectMake(0, 0, W, 0.00001));
    // The outer scroll view moves the whole article, so neither web view scrolls by itself.
    newsWebView->scrollView()->setScrollEnabled(false);
    newsWebView->setBackgroundColor(UIColor::clearColor());
    newsWebView->opaque = false;
    // Gives one fixed size for every address, so the body can be laid out without waiting for a
    // picture.
    newsWebView->imageSizeProvider = [](const std::string&) { return std::optional<CGSize>(kLegacyPagePictureSize); };
    newsWebView->setDelegate(sharedAs<UIWebViewDelegate>());
    scrollView->addSubview(newsWebView);
    surveyWebView = UIView::make<UIWebView>(CGRectMake(0, 0, W, 0.0001));
    surveyWebView->scrollView()->setScrollEnabled(false);
    // shouldStartLoadWithRequest tells the survey from the body by this tag.
    surveyWebView->tag = kSurveyTag;
    surveyWebView->setDelegate(sharedAs<UIWebViewDelegate>());
    scrollView->addSubview(surveyWebView);
}

void NVRNewsDetailViewController::makeLikeButton()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    likeButton = UIButton::buttonWithType(UIButtonTypeCustom);
    // The vertical position is a placeholder, since the body has no real height yet;
    // webViewDidFinishLoad moves the button below the text.
    likeButton->setFrame(CGRectMake(W - 124, CGRectGetMaxY(newsWebView->frame()) + 5, kLegacyPageLikeSize.width,
                                    kLegacyPageLikeSize.height));
    likeButton->setImage(UIImage::imageNamed("dianzan01_btn"), UIControlStateNormal);
    likeButton->setImage(UIImage::imageNamed("dianzan01_btn_h"), UIControlStateSelected);
    likeLabel = UIView::make<UILabel>(CGRectMake(50, 10, 40, 20));
    likeLabel->font = UIFont::boldSystemFontOfSize(legacyPageIsPlusScreen() ? 15 : 14);
    likeLabel->setText("赞");
    likeButton->addSubview(likeLabel);
    // Hidden until a web view has finished, or it would sit at the top of an empty page.
    likeButton->setHidden(true);
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    // The page owns the button, so the action refers back to the page weakly.
    likeButton->addTarget(shared_from_this(), "dianZan", nw::weakCall(weak, &NVRNewsDetailViewController::dianZan),
                          UIControlEventTouchUpInside);
    scrollView->addSubview(likeButton);
    // Covers a detail that arrived before the button was made; detailArrived does the same for the
    // opposite order.
    if (!newsDictionary.is_null()) showLikeState();
}

void NVRNewsDetailViewController::makeGestures()
{
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    // The recognisers are copied into a new vector first, so removing them does not disturb the
    // walk.
    for (const auto& recogniser : std::vector<std::shared_ptr<UIGestureRecognizer>>(view()->gestureRecognizers()))
        view()->removeGestureRecognizer(recogniser);
    auto swipe = UIGestureRecognizer::make<UISwipeGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        auto self = weak.lock();
        // Only a swipe located within 10 points of the left edge goes back; one further in is
        // ignored.
        if (self && r->locationInView(self->view()).x < 10) self->backLastViewController();
    });
    view()->addGestureRecognizer(swipe);
    auto pinch = UIGestureRecognizer::make<UIPinchGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        auto self = weak.lock();
        // The callback gets the general recogniser type, and the scale exists only on the pinch
        // type.
        auto pinching = std::dynamic_pointer_cast<UIPinchGestureRecognizer>(r);
        if (self && pinching) self->changeFontSize(r->state(), pinching->scale);
    });
    scrollView->addGestureRecognizer(pinch);
}

// ---- the detail

void NVRNewsDetailViewController::detailArrived(const Json& record)
{
    // Stored first, because showLikeState, fillHeader, setWebViewString and shareData below all
    // read it. This copy also outlives the reply.
    newsDictionary = record;
    if (likeButton) showLikeState();
    // Set before the body loads, since bodyTop uses it to leave room for the video. That room
    // stays even if the video request fails.
    haveVideo = nw::integerValue(nw::objectForKey(record, "articletype")) == 9;
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    if (haveVideo) {
        // The article carries just the id of its video; the address and the picture come from this
        // second request.
        TQHTTPRequest::post({{"videoid", recordText(record, "connectid")}}, "get.video.detial", "Method",
                            [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                auto self = weak.lock();
                                if (!self || error || !TQTool::checkData(reply)) return;
                                const Json* video = legacyPageFirstRecord(reply);
                                if (!video) return;
                                // The record points into the reply, which may be gone when the
                                // queued block runs, so the block carries its own copy.
                                Json copy = *video;
                                dispatch_async(dispatch_get_main_queue(), [weak, copy] {
                                    if (auto page = weak.lock()) page->showVideo(copy);
                                });
                            });
    }
    // Fills the views in a later turn, and leaves the survey to one more turn after that. Both
    // blocks look at the page and its views again, since either could be missing by then.
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto self = weak.lock();
        if (!self || !self->headerView) return;
        self->fillHeader();
        self->setWebViewString();
        const std::string survey = recordText(self->newsDictionary, "applyorsurvey");
        // Text of three characters or fewer is taken as no survey: "no", with a length of 2, stops
        // here.
        if (nw::length(survey) <= 3) return;
        dispatch_async(dispatch_get_main_queue(), [weak, survey] {
            auto page = weak.lock();
            if (!page || !page->surveyWebView) return;
            const std::string address = rules::surveyAddress(survey, TQUser::isLogin() ? UserInfoToolHB::userLoginID() : "0");
            // Text that does not make a valid request loads nothing, and the survey view keeps its
            // tiny height.
            if (auto request = NSURLRequest::requestWithString(address)) page->surveyWebView->loadRequest(*request);
        });
    });
    // The strip is there only if a web view has finished before this reply; otherwise
    // webViewDidFinishLoad fills it.
    if (headShareView) shareData();
    const Json* gift = nw::objectForKey(record, "gift");
    if (legacyPageHasText(gift))
        GoldViewAlert::showInfo(nw::description(gift), UIColor::blackColor(), view(), kLegacyPageGoldOnDetail);
}

void NVRNewsDetailViewController::fillHeader()
{
    // Lays the header out from the top down, each part placed from the one above. With a title of
    // 48 the title ends at 58, the source and time line runs from 61 to 76, and the header becomes
    // 96 high. It can run more than once, so frames are set outright and not added to.
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const std::string title = recordText(newsDictionary, "cellphonetlilte");
    titleLabel->setText(title);
    CGRect titleFrame = titleLabel->frame();
    // The measured height is kept between 48 and 52: a single line measuring 24 still gets 48, and
    // a long title measuring 70 gets 52.
    titleFrame.size.height = std::clamp(Unit::heightWithString(title, titleLabel->font, titleFrame.size.width),
                                        CGFloat(48), CGFloat(52));
    titleLabel->setFrame(titleFrame);
    const CGFloat below = CGRectGetMaxY(titleFrame) + 3;
    const std::string source = recordText(newsDictionary, "newsorigin");
    sourceLabel->setFrame(CGRectMake(16, below, W - 170, 15));
    sourceLabel->textAlignment = NSTextAlignmentLeft;
    sourceLabel->setText("来源：" + source);
    // Without a source, the label would show its prefix alone.
    sourceLabel->setHidden(source.empty());
    timeLabel->setFrame(CGRectMake(W - 160, below, 150, 15));
    timeLabel->textAlignment = NSTextAlignmentRight;
    timeLabel->setText(rules::headerTime(recordText(newsDictionary, "updatetime")));
    CGRect header = headerView->frame();
    header.size.height = CGRectGetMaxY(timeLabel->frame()) + 20;
    headerView->setFrame(header);
    if (replyView) {
        const std::string badge = rules::badgeText(nw::integerValue(nw::objectForKey(newsDictionary, "plnum")));
        replyView->markLabel->setText(badge);
        replyView->markLabel->setHidden(false);
        const CGFloat width = Unit::widthWithString(badge, replyView->markLabel->font) + 8;
        CGRect frame = replyView->markLabel->frame();
        // The text plus 8 points of padding, but at least 16: a text 5 wide gives 16, one 20 wide
        // gives 28.
        frame.size.width = width > 16 ? width : 16;
        replyView->markLabel->setFrame(frame);
        // Starts the button from the server's view of the favourite, which is what markThisGambit
        // later uses to choose between adding and removing.
        replyView->markButton->setSelected(nw::boolValue(nw::objectForKey(newsDictionary, "iscollection")));
    }
}

void NVRNewsDetailViewController::setWebViewString()
{
    // Called from several places that do not check for both the article and its view, so the check
    // is made here.
    if (newsDictionary.is_null() || !newsWebView) return;
    const TQHTML html(recordText(newsDictionary, "bodys"));
    // Taken from the same parsed HTML that is shown. A tapped address is looked up in this list,
    // and an empty list tells the share methods not to fetch a picture.
    imgArr = html.imageURLs();
    newsWebView->dataDetectorTypes = UIDataDetectorTypeNone;
    // No base address: the body has no host, so nothing of the app is reachable from it.
    newsWebView->loadHTMLString(rules::bodyDocument(html.htmlString(), fontSize), std::nullopt);
}

void NVRNewsDetailViewController::showLikeState()
{
    // Grey is the resting colour; dianZan turns the label red once a like has been accepted.
    likeLabel->textColor = UIColor::colorWithHexString(kLegacyPageGrey);
    const auto count = nw::integerValue(nw::objectForKey(newsDictionary, "supportnum"));
    const bool liked = nw::integerValue(nw::objectForKey(newsDictionary, "issupport")) != 0;
    // A reader who has liked the article does not see a count of zero: liked with 0 shows "1", not
    // liked with 0 shows "0", and liked with 5 shows "5".
    likeLabel->setText(liked && count == 0 ? "1" : std::to_string(count));
}

void NVRNewsDetailViewController::showVideo(const Json& video)
{
    // Without the scroll view and the header there is nowhere to place the video.
    if (!scrollView || !headerView) return;
    playUrlString = recordText(video, "videourl");
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // With a header of 96 the picture runs from 106 to 306, and the body begins at 316, where
    // bodyTop puts it.
    videoImageView = UIView::make<UIImageView>(
        CGRectMake(10, CGRectGetMaxY(headerView->frame()) + 10, W - 20, kLegacyPageVideoHeight));
    const std::string pictureAddress = recordText(video, "thumbnail");
    nw::showWebPicture(videoImageView, pictureAddress, "gallery_default");
    // Image views ignore touches unless told otherwise, and the play button inside would then get
    // none.
    videoImageView->userInteractionEnabled = true;
    scrollView->addSubview(videoImageView);
    playButton = UIButton::buttonWithType(UIButtonTypeCustom);
    // Centred within the picture, not the screen: for a width of 375 that is x 151.5 and y 74.
    playButton->setFrame(CGRectMake((W - 20 - kLegacyPagePlaySide) / 2, (kLegacyPageVideoHeight - kLegacyPagePlaySide) / 2,
                                    kLegacyPagePlaySide, kLegacyPagePlaySide));
    playButton->setImage(UIImage::imageNamed("play_btn"), UIControlStateNormal);
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    playButton->addTarget(shared_from_this(), "playVideo", nw::weakCall(weak, &NVRNewsDetailViewController::playVideo),
                          UIControlEventTouchUpInside);
    videoImageView->addSubview(playButton);
}

void NVRNewsDetailViewController::playVideo()
{
    // The video record may have no address, and then the tap does nothing.
    if (playUrlString.empty()) return;
    moviePlayer = MPMoviePlayerViewController::initWithContentURL(playUrlString);
    presentViewController(moviePlayer, true);
}

// ---- UIWebViewDelegate

bool NVRNewsDetailViewController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                                             UIWebViewNavigationType navigationType)
{
    // The survey is a page to be filled in, so it may follow its own links and forms.
    if (webView.tag == kSurveyTag) return true;
    // The body shows only the text this page loads into it: what the body's page starts itself (a
    // script's location, a form, a frame) never replaces it, and a tapped link opens elsewhere.
    if (navigationType != UIWebViewNavigationTypeLinkClicked)
        return !nw::refusesNavigationStartedByPage(webView, navigationType, "older article body");
    const std::string address = request.URL().absoluteString();
    std::optional<std::size_t> picture;
    // The loop does not stop at the first match, so a picture used twice opens at its last place:
    // in a, b, a a tap on a gives index 2.
    for (std::size_t i = 0; i < imgArr.size(); ++i)
        if (imgArr[i] == address) picture = i;
    auto navigation = navigationController();
    if (picture) {
        std::vector<nw::PhotoBrowserPhoto> photos;
        // The photos keep the order of imgArr, so the index found above still points at the tapped
        // picture.
        for (const auto& url : imgArr) photos.push_back(nw::PhotoBrowserPhoto::photoWithURL(url));
        auto browser = nw::PhotoBrowser::withPhotos(std::move(photos));
        browser->displayActionButton = false;
        browser->setCurrentPhotoIndex(*picture);
        if (navigation) navigation->pushViewController(browser, true);
        return false;
    }
    // A web link opens in a page of its own. The answer is false even if that page could not be
    // made, so the article stays in place.
    if (legacyPageStartsWithHttp(address)) {
        if (auto page = nw::ScreenRegistry::make("KWAdViewController", {{"URL", address}}))
            if (navigation) navigation->pushViewController(page, true);
        return false;
    }
    // Anything else in a body (another scheme, a relative address) would replace the article with
    // what the server's HTML names: refused.
    NSLog("older article: link not followed: %s", request.URL().scheme().c_str());
    return false;
}

// Lays the page out again after either web view has loaded. It measures only the one that
// finished, leaves the other's height alone, and then moves everything below the header, each part
// from the one above.
void NVRNewsDetailViewController::webViewDidFinishLoad(UIWebView& webView)
{
    if (!newsWebView || !surveyWebView) return;
    likeButton->setHidden(false);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    CGRect body = newsWebView->frame();
    // Asked for again on each load, because the header's height and the video flag may have
    // changed since the last one.
    body.origin.y = bodyTop();
    if (&webView == newsWebView.get()) body.size.height = newsWebView->sizeThatFits(CGSizeMake(0, 0)).height;
    newsWebView->setFrame(body);
    CGRect survey = surveyWebView->frame();
    // The survey's height comes from a script run in its page, whose text answer is turned into a
    // number.
    if (&webView == surveyWebView.get())
        survey.size.height = nw::doubleValue(surveyWebView->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;"));
    CGRect like = likeButton->frame();
    // With a body ending at 500 the button runs from 510 to 551 and the survey starts at 571.
    like.origin.y = CGRectGetMaxY(body) + 10;
    likeButton->setFrame(like);
    survey.origin.y = CGRectGetMaxY(like) + 20;
    survey.size.width = W;
    surveyWebView->setFrame(survey);
    // The first finished load makes the table, whichever view it was; later ones only move it.
    // This has to come before shareData, since makeTable also makes the share strip.
    if (!tableMade_) {
        tableMade_ = true;
        makeTable();
    }
    if (headShareView) shareData();
    // Comes last because the table starts where the survey frame, set just above, ends.
    placeTable();
}

// ---- UIScrollViewDelegate

void NVRNewsDetailViewController::scrollViewDidScroll(UIScrollView& scrolled)
{
    // Shows or hides the reply bar by the direction of scrolling. Other scroll views that report
    // here are ignored.
    if (&scrolled != scrollView.get() || !replyView) return;
    const double y = scrolled.contentOffset().y, h = scrolled.contentSize().height, p = lastOffset_;
    // Within 64 points of the top the bar shows. Further down, moving on or standing still hides
    // it and moving back shows it, except close to the end. With a content height of 2000, going
    // from 900 to 880 shows it, but from 1960 to 1940 keeps it hidden, as the last offset was 40
    // from the end.
    if (y < 64) replyView->setHidden(false);
    else if (p <= y) replyView->setHidden(true);
    else replyView->setHidden(y > h - 10 || static_cast<long>(std::fabs(p - h)) <= 48);
    // Saved at the end, after the comparison, so that the next call can tell the direction.
    lastOffset_ = y;
}

// ---- the pinch

void NVRNewsDetailViewController::changeFontSize(UIGestureRecognizerState state, CGFloat scale)
{
    // A pinch's scale is relative to its start, so the starting size is kept; applying the scale
    // to the running size would compound it.
    if (state == UIGestureRecognizerStateBegan) pinchStart_ = fontSize;
    if (state != UIGestureRecognizerStateBegan && state != UIGestureRecognizerStateChanged) return;
    const double size = rules::pinchedFontSize(pinchStart_, scale);
    // A pinch reports many small changes, and the body is loaded again only for those that give a
    // new size.
    if (size == fontSize) return;
    fontSize = size;
    // Saved as the word that readFontType reads, so other article pages take on the new size when
    // they appear.
    NSUserDefaults::standardUserDefaults().setObject(rules::fontWordFor(size), "font_type");
    setWebViewString();
    if (!newsWebView) return;
    CGRect body = newsWebView->frame();
    // The old height no longer fits the new text, so the view is shrunk before it is measured
    // again. placeTable keeps the page consistent in the meantime, and webViewDidFinishLoad sets
    // the real height.
    body.size.height = 20;
    newsWebView->setFrame(body);
    placeTable();
}
