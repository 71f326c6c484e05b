// The older article page with its survey or sign-up page: fetch, layout, links, pager, comment
// input, share and favourite.
#include "news/legacy-article/tq_news_gambit_view_controller.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/login_push.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/background_call.hpp"
#include "foundation/tools/unit.hpp"
#include "foundation/web/qj_web_view.hpp"
#include "news/home/cells/row_look.hpp"
#include "news/legacy-article/legacy_article_rules.hpp"
#include "news/legacy-article/nvr_news_detail_support.hpp"
#include "news/legacy-article/older_page_views.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/pasteboard.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/list_load_state.hpp"

namespace gambitrules = nw::news::gambit;
using nw::news::olderpage::wireButton;
namespace olderpage = nw::news::olderpage;

namespace {

constexpr CGFloat kGambitBarHeight = 64;
constexpr CGFloat kGambitPlaySide = 52;
constexpr double kGambitKeyboardMove = 0.2;
constexpr const char* kGambitLoading = "正在请求数据";

using nw::news::recordText;

// The signed-in member's id and nickname; empty for a guest.
std::pair<std::string, std::string> gambitMember()
{
    // The empty id is also the guest test: markThisGambit sends a member with no id to the login
    // screen, so both early returns must give an empty pair.
    if (!TQUser::isLogin()) return {};
    auto user = TQUser::sharedUser();
    if (!user) return {};
    return {user->userid, user->Nolvet};
}

bool gambitPicturesOff()
{
    // Despite its name, the stored flag has to be true for pictures to be withheld. When it is
    // false the network isn't probed at all, and render wraps the body with pictures on.
    if (!NSUserDefaults::standardUserDefaults().boolForKey("isHavePicture")) return false;
    const int status = CheckNetwork::checkCurrentNetWorkStatus();
    return status == 0 || status == 2;
}

// Types 1 and 2 also load the page under "applyorsurvey", and type 9 waits for a second request
// and gets a video block. Other values show title, time and body only.
long gambitArticleType(const Json& article) { return static_cast<long>(nw::integerValue(nw::objectForKey(article, "articletype"))); }

}  // namespace

// Observers are registered under this object's address, so they have to go before it does.
// Stopping the body's load keeps a late delegate callback from arriving while the page is torn
// down.
TQNewsGambitViewController::~TQNewsGambitViewController()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (bodyWebView) bodyWebView->stopLoading();
}

void TQNewsGambitViewController::initWithNewsDictionary(const Json& dictionary)
{
    init();
    hidesBottomBarWhenPushed = true;
    // The font size is read once here and used by render when it builds the body document, so a
    // changed "font_type" shows on the next page opened, not on this one.
    dataDictionary = nw::news::legacyarticle::storedDictionary(dictionary);
    fontSize = gambitrules::fontSize(NSUserDefaults::standardUserDefaults().stringForKey("font_type"));
}

// Builds the whole view tree once and starts the request last. Every frame set here for the title,
// time, body and survey is provisional; layoutArticle places them again when the texts and the web
// views' heights are known.
void TQNewsGambitViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGRect bounds = view()->bounds();
    const CGFloat W = bounds.size.width, H = bounds.size.height;
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    std::weak_ptr<TQNewsGambitViewController> weak = sharedAs<TQNewsGambitViewController>();

    navigationBar = UIView::make<KWWhiteNavigationBar>(CGRectMake(0, 0, W, kGambitBarHeight));
    navigationBar->backButton->setHidden(false);
    navigationBar->commentButton->setHidden(false);
    navigationBar->commentButton->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    wireButton(*this, navigationBar->backButton, "backLastViewController",
               &TQNewsGambitViewController::backLastViewController);
    wireButton(*this, navigationBar->commentButton, "showComment", &TQNewsGambitViewController::showComment);
    view()->addSubview(navigationBar);
    const CGFloat B = CGRectGetMaxY(navigationBar->frame());

    pagerScrollView = UIView::make<UIScrollView>(CGRectMake(0, B, W, H - B - 48));
    // Twice the width makes two pages: the article at x = 0 and the comment list at x = W. The
    // back button and the hiding of the comment button both depend on this order.
    pagerScrollView->setContentSize(CGSizeMake(2 * W, H - B - 48));
    pagerScrollView->pagingEnabled = true;
    pagerScrollView->showsHorizontalScrollIndicator = false;
    pagerScrollView->setDelegate(sharedAs<UIScrollViewDelegate>());
    view()->addSubview(pagerScrollView);

    articleScrollView = UIView::make<UIScrollView>(CGRectMake(0, 0, W, H - B - 48));
    articleScrollView->setDelegate(sharedAs<UIScrollViewDelegate>());
    pagerScrollView->addSubview(articleScrollView);
    containerView = UIView::make<UIImageView>(CGRectMake(0, 0, W, 0));
    containerView->setBackgroundColor(UIColor::whiteColor());
    containerView->userInteractionEnabled = true;
    articleScrollView->addSubview(containerView);
    titleLabel = UIView::make<UILabel>(CGRectMake(10, 10, W - 20, 0));
    titleLabel->font = UIFont::boldSystemFontOfSize(20);
    titleLabel->textColor = UIColor::blackColor();
    timeLabel = UIView::make<UILabel>(CGRectMake(10, 10, W - 20, 0));
    timeLabel->font = UIFont::systemFontOfSize(12);
    timeLabel->textColor = UIColor::colorWithHexString("#a0a0a0");
    for (const auto& label : {titleLabel, timeLabel}) {
        label->numberOfLines = 0;
        label->setBackgroundColor(UIColor::clearColor());
        containerView->addSubview(label);
    }
    bodyWebView = UIView::make<TQWebView>(CGRectMake(0, 0, W, 0.0001));
    bodyWebView->opaque = false;
    // Zero turns off data detection, so plain numbers in the body don't become links that would
    // then reach followBodyLink as clicks.
    bodyWebView->dataDetectorTypes = 0;
    // Body pictures come without a size; they take the older article page's picture size.
    bodyWebView->imageSizeProvider = [](const std::string&) {
        return std::optional<CGSize>(nw::news::legacyarticle::page::kLegacyPagePictureSize);
    };
    // Both web views report to this one delegate, so each callback compares the view's address to
    // tell the body from the survey page.
    bodyWebView->setDelegate(sharedAs<UIWebViewDelegate>());
    containerView->addSubview(bodyWebView);
    surveyWebView = UIView::make<UIWebView>(CGRectZero);
    surveyWebView->scrollView()->bounces = false;
    surveyWebView->scrollView()->showsHorizontalScrollIndicator = false;
    surveyWebView->scrollView()->showsVerticalScrollIndicator = false;
    surveyWebView->setDelegate(sharedAs<UIWebViewDelegate>());
    articleScrollView->addSubview(surveyWebView);

    commentList = TQCommentViewController::initWithCommentDictionary(dataDictionary, false);
    // The navigation controller and the delegate are handed over before view() is first asked for,
    // as that call loads the list's view and runs its set-up.
    commentList->navigationController_TQ = navigationController();
    commentList->delegate = sharedAs<TQCommentViewControllerDelegate>();
    addChildViewController(commentList);
    commentList->view()->setFrame(CGRectMake(W, 0, W, H - B - kBarHeight));
    pagerScrollView->addSubview(commentList->view());
    // The pop-up's reply answers through this page's input bar instead of the list's own.
    commentList->commentPopView->replayButton->removeTarget(nullptr, "replayComment", UIControlEventTouchUpInside);
    wireButton(*this, commentList->commentPopView->replayButton, "replyComment",
               &TQNewsGambitViewController::replyComment);

    const auto bars = olderpage::addInputBars(view(), kBarHeight, sharedAs<UITextFieldDelegate>(),
                                              nw::weakCall(weak, &TQNewsGambitViewController::endEdit));
    replyView = bars.first;
    inputView = bars.input;
    overlayView = bars.cover;
    // The resting bar and the typing bar each carry share and favourite buttons, so both are wired
    // to the same methods. setFavourite likewise changes both. Only the typing bar has its send
    // button wired.
    for (const auto& bar : {replyView, inputView}) {
        wireButton(*this, bar->shareButton, "showShareView", &TQNewsGambitViewController::showShareView);
        wireButton(*this, bar->markButton, "markThisGambit", &TQNewsGambitViewController::markThisGambit);
    }
    wireButton(*this, inputView->sendButton, "sendReply", &TQNewsGambitViewController::sendReply);
    // Must stay last: the reply sets the favourite buttons on both bars and lays out the web
    // views, and those members have to exist by then.
    requestDetail();
}

void TQNewsGambitViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    auto& center = NSNotificationCenter::defaultCenter();
    // The page can appear many times, for instance after a pushed screen is popped. Clearing first
    // keeps each notification at one registration, so one keyboard move starts one animation.
    center.removeObserver(this);
    std::weak_ptr<TQNewsGambitViewController> weak = sharedAs<TQNewsGambitViewController>();
    // Shared by the show and change-frame notifications, so a keyboard that changes height while
    // open, as on a switch of input language, moves the bar again from its new end frame.
    auto move = [weak](const NSNotification& note) {
        auto self = weak.lock();
        if (!self) return;
        self->moveInputBar(nw::keyboardRectFromUserInfo(note.userInfo, UIKeyboardFrameEndUserInfoKey).size.height);
    };
    center.addObserver(this, move, UIKeyboardWillShowNotification);
    center.addObserver(this, move, UIKeyboardWillChangeFrameNotification);
    center.addObserver(this, nw::weakCall(weak, &TQNewsGambitViewController::keyboardHidden),
                       UIKeyboardWillHideNotification);
}

void TQNewsGambitViewController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    // Keyboards raised on another screen would otherwise still move this page's hidden bar.
    // viewDidAppear registers again on return.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// ---- the article

void TQNewsGambitViewController::requestDetail()
{
    TQTool::showHud(view(), kGambitLoading, true);
    const Json parameters = gambitrules::detailParameters(dataDictionary, gambitMember().first);
    std::weak_ptr<TQNewsGambitViewController> weak = sharedAs<TQNewsGambitViewController>();
    // The synchronous call runs on a background queue; the main thread never waits for it.
    nw::callInBackground([parameters] { return TQHTTPRequset::getNewsDetial(parameters); },
                    nw::weakForward(weak, &TQNewsGambitViewController::detailArrived));
}

void TQNewsGambitViewController::detailArrived(const Json& reply)
{
    const Json* record = olderpage::firstRecord(reply);
    if (!record) {
        TQTool::hideHud(view(), true);
        // A retry that fails again finds the reloader already held and doesn't stack a second one
        // over the page.
        if (reloader) return;
        std::weak_ptr<TQNewsGambitViewController> weak = sharedAs<TQNewsGambitViewController>();
        reloader = olderpage::showReloader(view(), kGambitBarHeight, kBarHeight,
                                           nw::reloadRetry(weak, &TQNewsGambitViewController::requestDetail));
        return;
    }
    newsDictionary = *record;
    const long type = gambitArticleType(newsDictionary);
    // Started before render, while the body still has its old frame. That does no harm to the
    // result, because layoutArticle puts the survey page below the body once its height is
    // measured.
    if (type == 1 || type == 2) loadSurveyPage();
    setFavourite(nw::boolValue(nw::objectForKey(newsDictionary, "iscollection")));
    // Only type 9 delays the layout: makeVideoBlock reads its thumbnail from videoDictionary, so
    // render has to wait for the second reply. For the other types that dictionary is never asked
    // for.
    if (type != 9) {
        render();
        return;
    }
    const Json parameters{{"videoid", recordText(newsDictionary, "connectid")}};
    std::weak_ptr<TQNewsGambitViewController> weak = sharedAs<TQNewsGambitViewController>();
    nw::callInBackground([parameters] { return TQHTTPRequset::getVideoDetial(parameters); },
                    [weak](const Json& video) {
                        auto self = weak.lock();
                        if (!self) return;
                        // A failed call may give something other than an object. It becomes an
                        // empty one, and render still runs, so the article appears with its own
                        // picture and a play mark that does nothing when tapped.
                        self->videoDictionary = video.is_object() ? video : Json::object();
                        self->render();
                    });
}

// Fills the views from newsDictionary and starts the body's load. The order matters: the texts
// come before the video block and layout, which measure from them, and the pictures are wrapped
// before the document is built from the wrapped text.
void TQNewsGambitViewController::render()
{
    commentCount_ = static_cast<long>(nw::integerValue(nw::objectForKey(newsDictionary, "plnum")));
    navigationBar->commentButton->setTitle(std::to_string(commentCount_), UIControlStateNormal);
    // A missing or null title leaves the label as it is instead of printing a null description.
    if (const Json* title = nw::objectForKey(newsDictionary, "cellphonetlilte"); title && !title->is_null())
        titleLabel->setText(nw::description(title));
    timeLabel->setText(gambitrules::timeLine(newsDictionary));
    if (gambitArticleType(newsDictionary) == 9) makeVideoBlock();
    const std::string body = pictures_.wrap(recordText(newsDictionary, "bodys"), gambitPicturesOff());
    bodyDocument_ = gambitrules::bodyDocument(body, fontSize);
    // Forgets the height of an earlier body, so the layout below uses its provisional height until
    // webViewDidFinishLoad measures the new one.
    bodyHeight_.reset();
    bodyWebView->loadHTMLString(bodyDocument_, std::nullopt);
    layoutArticle();
}

void TQNewsGambitViewController::makeVideoBlock()
{
    // Built once. A second render keeps the first block and its tap recogniser, and layoutArticle
    // only moves it.
    if (videoImageView) return;
    const CGFloat W = view()->bounds().size.width;
    // The 300 wide frame is provisional: layoutArticle widens it to W - 20. The play mark below is
    // already centred for that final width, so at W = 320 its x is (320 - 20 - 52) / 2 = 124,
    // leaving 124 on either side.
    videoImageView = UIView::make<UIImageView>(CGRectMake(10, CGRectGetMaxY(timeLabel->frame()) + 10, 300, kVideoHeight));
    videoImageView->userInteractionEnabled = true;
    const Json* video = olderpage::firstRecord(videoDictionary);
    const Json* thumbnail = video ? nw::objectForKey(*video, "thumbnail") : nullptr;
    const std::string articlePicture = recordText(dataDictionary, "breviaryimges");
    // The video's own thumbnail wins only when it is a non-empty string. Otherwise the picture of
    // the record that opened the page is shown, with a different placeholder.
    if (thumbnail && thumbnail->is_string() && !thumbnail->get<std::string>().empty())
        nw::showWebPicture(videoImageView, thumbnail->get<std::string>(), "gallery_default@2x");
    else
        nw::showWebPicture(videoImageView, articlePicture, "gallery_default");
    auto play = UIView::make<UIImageView>(
        CGRectMake((W - 20 - kGambitPlaySide) / 2, (kVideoHeight - kGambitPlaySide) / 2, kGambitPlaySide, kGambitPlaySide));
    play->setImage(UIImage::imageNamed("play_btn@2x.png"));
    play->tag = kPlayMarkTag;
    videoImageView->addSubview(play);
    std::weak_ptr<TQNewsGambitViewController> weak = sharedAs<TQNewsGambitViewController>();
    videoImageView->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &TQNewsGambitViewController::playVideo)));
    containerView->addSubview(videoImageView);
}

void TQNewsGambitViewController::playVideo()
{
    const Json* video = olderpage::firstRecord(videoDictionary);
    const std::string address = video ? recordText(*video, "videourl") : std::string();
    // No video record, or one without an address, makes the tap do nothing; no player is created.
    if (address.empty()) return;
    moviePlayer = MPMoviePlayerViewController::initWithContentURL(address);
    presentViewController(moviePlayer, true);
}

// Loads the page named by "applyorsurvey", adding the member's id (empty for a guest) to its
// address. With no such field nothing is loaded, surveyHeight_ stays unset and layoutArticle
// reserves no room for it.
void TQNewsGambitViewController::loadSurveyPage()
{
    const std::string survey = recordText(newsDictionary, "applyorsurvey");
    if (survey.empty()) return;
    const std::string address = gambitrules::surveyAddress(survey, gambitMember().first);
    surveyHeight_.reset();
    // The page is measured once loaded, so it loads at the screen's width.
    surveyWebView->setFrame(CGRectMake(0, CGRectGetMaxY(bodyWebView->frame()), view()->bounds().size.width, 1));
    if (auto request = NSURLRequest::requestWithString(address)) surveyWebView->loadRequest(*request);
}

// Stacks title, time, optional video, body and optional survey from top to bottom, each placed
// from the bottom edge of the one before. It may run at any time and as often as needed, since it
// works only from the current texts and the two optional heights; render and both load callbacks
// end with it.
void TQNewsGambitViewController::layoutArticle()
{
    const CGFloat W = view()->bounds().size.width, H = view()->bounds().size.height;
    titleLabel->setFrame(CGRectMake(10, 10, W - 20, Unit::heightWithString(titleLabel->text(), titleLabel->font, W - 20)));
    timeLabel->setFrame(CGRectMake(10, CGRectGetMaxY(titleLabel->frame()) + 5, W - 20,
                                   Unit::heightWithString(timeLabel->text(), timeLabel->font, W - 20)));
    // The anchor is the bottom of the last block above the body. With a video it moves down to the
    // video's edge, so the body needs no case of its own.
    CGFloat anchor = CGRectGetMaxY(timeLabel->frame());
    if (videoImageView) {
        videoImageView->setFrame(CGRectMake(10, anchor + 5, W - 20, kVideoHeight));
        anchor = CGRectGetMaxY(videoImageView->frame());
    }
    // Until the body is measured it takes the room left on screen less 100: with H = 568 and the
    // anchor at 90 that is 378. A measured height replaces this on the next call.
    bodyWebView->setFrame(CGRectMake(0, anchor + 5, W, bodyHeight_ ? *bodyHeight_ : H - anchor - 100));
    containerView->setFrame(CGRectMake(0, 0, W, CGRectGetMaxY(bodyWebView->frame())));
    CGFloat contentHeight = CGRectGetMaxY(containerView->frame()) + 10;
    // The survey page stays under the body whichever of the two finished last.
    if (surveyHeight_) {
        surveyWebView->setFrame(CGRectMake(0, CGRectGetMaxY(bodyWebView->frame()), W, *surveyHeight_ + 5));
        // The survey view isn't inside containerView, so its height is added by hand. With the
        // container ending at 900 and a survey measured at 400, the content is 900 + 405 = 1305
        // high; without a survey it would be 910.
        contentHeight = CGRectGetMaxY(containerView->frame()) + surveyWebView->frame().size.height;
    }
    articleScrollView->setContentSize(CGSizeMake(W, contentHeight));
}

// ---- UIWebViewDelegate

bool TQNewsGambitViewController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                                            UIWebViewNavigationType navigationType)
{
    // The survey page and the body's own loads go on in place; what the body's page starts itself
    // never replaces it.
    if (&webView != bodyWebView.get()) return true;
    // A tapped link is left to followBodyLink, which gets the navigation controller and the body's
    // picture addresses. Any other navigation is let through unless refusesNavigationStartedByPage
    // turns it down.
    if (navigationType != UIWebViewNavigationTypeLinkClicked)
        return !nw::refusesNavigationStartedByPage(webView, navigationType, "older topic body");
    return olderpage::followBodyLink(navigationController(), request.URL(), pictures_.addresses());
}

// Called once for each web view that finishes, in either order. Each stores only its own height,
// and the layout after it combines whatever is known so far.
void TQNewsGambitViewController::webViewDidFinishLoad(UIWebView& webView)
{
    TQTool::hideHud(view(), true);
    const CGFloat measured = static_cast<CGFloat>(
        nw::doubleValue(webView.stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;")));
    if (&webView == surveyWebView.get()) {
        surveyHeight_ = measured;
    } else if (&webView == bodyWebView.get()) {
        const bool video = gambitArticleType(newsDictionary) == 9;
        // A video article takes the scroll view's content height; the others take the script's
        // offsetHeight plus 30, so an answer of "640" gives a body 670 high.
        bodyHeight_ = video ? bodyWebView->scrollView()->contentSize().height : measured + 30;
    }
    layoutArticle();
}

void TQNewsGambitViewController::didFailLoadWithError(UIWebView& webView, const nw::HttpError&)
{
    TQTool::hideHud(view(), true);
    // A failed body still gets a height, so the article can be laid out. A failed survey page gets
    // none, which keeps it out of the scrolled content.
    if (&webView == bodyWebView.get()) bodyHeight_ = bodyWebView->scrollView()->contentSize().height;
    layoutArticle();
}

// ---- pager

void TQNewsGambitViewController::showComment()
{
    pagerScrollView->setContentOffset(CGPointMake(pagerScrollView->bounds().size.width, 0), true);
    // Hidden by hand because UIKit reports the end of an animated setContentOffset by another
    // callback than scrollViewDidEndDecelerating, which does this after a swipe.
    navigationBar->commentButton->setHidden(true);
}

void TQNewsGambitViewController::backLastViewController()
{
    // Back works in two steps: from the comments it scrolls to the article and shows the comment
    // button again; only from the article does it leave the page.
    if (pagerScrollView && pagerScrollView->contentOffset().x > 0) {
        pagerScrollView->setContentOffset(CGPointMake(0, 0), true);
        navigationBar->commentButton->setHidden(false);
        return;
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void TQNewsGambitViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool)
{
    if (&scrollView != pagerScrollView.get()) return;
    // Pulling the article page right by more than a sixth of the width also goes back: at 320 wide
    // the offset must be below -53.3. As it is then negative, backLastViewController skips its
    // scroll step and pops.
    if (scrollView.contentOffset().x < -scrollView.bounds().size.width / 6) backLastViewController();
}

void TQNewsGambitViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (&scrollView != pagerScrollView.get() && &scrollView != articleScrollView.get()) return;
    const CGFloat W = view()->bounds().size.width;
    // The division is cut to a whole page number: an offset of 320 at W = 320 gives 1 and hides
    // the button, while anything less gives 0 and shows it. The article's own scroll view has x =
    // 0, so it leaves the button visible.
    navigationBar->commentButton->setHidden(static_cast<long>(scrollView.contentOffset().x / W) == 1);
}

// ---- comment input

void TQNewsGambitViewController::openInputBar()
{
    olderpage::openInputBar(*view(), {replyView, inputView, overlayView});
}

void TQNewsGambitViewController::replyComment()
{
    // Marks the next comment as an answer, so sendReply passes currentDictionary along. The mark
    // ends when the comment is sent or the keyboard goes away, so a later plain comment isn't tied
    // to the old target.
    isPress = true;
    openInputBar();
    commentList->setCommentPopViewHidden(true);
}

void TQNewsGambitViewController::endEdit()
{
    olderpage::closeInputBar({replyView, inputView, overlayView});
}

bool TQNewsGambitViewController::textFieldShouldBeginEditing(UITextField& textField)
{
    // The field in the resting bar is never edited itself. Touching it opens the typing bar and
    // refuses the focus, so text is entered only in inputView, the one sendReply reads.
    if (&textField == replyView->replyTextField.get()) {
        openInputBar();
        return false;
    }
    return true;
}

bool TQNewsGambitViewController::shouldChangeCharactersInRange(UITextField& textField, NSRange,
                                                               const std::string& replacement)
{
    return olderpage::acceptsChange(textField.text(), replacement);
}

bool TQNewsGambitViewController::textFieldShouldReturn(UITextField&)
{
    // The return key only closes the bar; a comment goes out through the send button.
    endEdit();
    return true;
}

void TQNewsGambitViewController::moveInputBar(CGFloat keyboardHeight)
{
    const CGFloat H = view()->bounds().size.height;
    // The animation holds the bar weakly, so it can't keep the view alive after the page is gone.
    // With H = 568, a keyboard of 216 and a bar 49 high, the bar's top lands at 568 - 216 - 49 =
    // 303.
    std::weak_ptr<TQReplyView> bar = inputView;
    UIView::animateWithDuration(kGambitKeyboardMove, [bar, H, keyboardHeight] {
        if (auto shown = bar.lock()) {
            CGRect frame = shown->frame();
            frame.origin.y = H - keyboardHeight - frame.size.height;
            shown->setFrame(frame);
        }
    });
}

void TQNewsGambitViewController::keyboardHidden()
{
    isPress = false;
    const CGFloat H = view()->bounds().size.height;
    std::weak_ptr<TQReplyView> bar = inputView;
    UIView::animateWithDuration(
        kGambitKeyboardMove,
        [bar, H] {
            if (auto shown = bar.lock()) {
                CGRect frame = shown->frame();
                frame.origin.y = H - frame.size.height;
                shown->setFrame(frame);
            }
        },
        [bar](bool) {
            // Hidden only in the completion, after the bar has slid down to the bottom edge;
            // hiding it earlier would make the slide invisible.
            if (auto shown = bar.lock()) shown->setHidden(true);
        });
}

bool TQNewsGambitViewController::canPerformAction(const std::string& action, const std::shared_ptr<void>& sender) const
{
    // Leaves copy as the one editing action of these that the page offers. It is offered even when
    // the field is empty, and performAction then leaves the pasteboard untouched.
    if (action == "cut:" || action == "paste:" || action == "select:" || action == "selectAll:") return false;
    if (action == "copy:") return true;
    return UIViewController::canPerformAction(action, sender);
}

bool TQNewsGambitViewController::performAction(const std::string& action, const std::shared_ptr<void>& sender)
{
    if (action != "copy:") return UIViewController::performAction(action, sender);
    if (inputView && !inputView->replyTextField->text().empty())
        UIPasteboard::generalPasteboard()->setString(inputView->replyTextField->text());
    return true;
}

void TQNewsGambitViewController::sendReply()
{
    const std::string text = inputView->replyTextField->text();
    if (text.empty()) {
        inputView->replyTextField->resignFirstResponder();
        return;
    }
    const auto member = gambitMember();
    // The parameters have to be built before isPress is cleared below, since that flag decides
    // whether the comment carries the answered one or an empty value.
    Json parameters = gambitrules::commentParameters(dataDictionary, isPress ? currentDictionary : Json(), text,
                                                     member.first, member.second);
    isPress = false;
    std::weak_ptr<TQNewsGambitViewController> weak = sharedAs<TQNewsGambitViewController>();
    nw::callInBackground([parameters] { return TQHTTPRequset::setDiscussList(parameters); },
                    nw::weakForward(weak, &TQNewsGambitViewController::commentDone));
}

void TQNewsGambitViewController::commentDone(const Json& reply)
{
    // Only an accepted comment closes the bar, empties the field and raises the count. After a
    // refusal the typed text isn't cleared here. The message from the reply is shown in both
    // cases.
    if (olderpage::replyAccepted(reply)) {
        endEdit();
        inputView->replyTextField->setText("");
        // The count is raised locally from the "plnum" that render read, so the button is right
        // without fetching the article again; the list itself is reloaded separately.
        commentCount_ += 1;
        navigationBar->commentButton->setTitle(std::to_string(commentCount_), UIControlStateNormal);
        if (commentList->tableViewRefresh) commentList->tableViewRefresh->beginReLoadData();
    }
    UIAlertView::make("", olderpage::replyMessage(reply), nullptr, "确定", {})->show();
}

// ---- share and favourite

void TQNewsGambitViewController::showShareView()
{
    shareView = olderpage::showSharePanel(
        *this,
        gambitrules::shareText(recordText(newsDictionary, "cellphonetlilte"), recordText(newsDictionary, "notes")),
        gambitrules::shareAddress(recordText(newsDictionary, "url")),
        pictures_.addresses().empty() ? std::string() : pictures_.addresses().front());
}

void TQNewsGambitViewController::setFavourite(bool selected)
{
    replyView->markButton->setSelected(selected);
    inputView->markButton->setSelected(selected);
}

void TQNewsGambitViewController::markThisGambit()
{
    const auto member = gambitMember();
    if (member.first.empty()) {
        nw::pushLoginScreen(*this);
        return;
    }
    // The choice is fixed at the moment of the tap and travels with the call, so favouriteDone
    // sets the button by what was asked for and not by its state when the reply comes. Reading one
    // bar is enough, as setFavourite keeps both alike.
    const bool removing = replyView->markButton->selected();
    const Json parameters = removing ? gambitrules::favouriteRemoveParameters(dataDictionary, member.first)
                                     : gambitrules::favouriteAddParameters(dataDictionary, member.first, isHUODONG);
    std::weak_ptr<TQNewsGambitViewController> weak = sharedAs<TQNewsGambitViewController>();
    nw::callInBackground([removing, parameters] { return olderpage::favouriteCall(removing, parameters); },
                    nw::weakForward(weak, &TQNewsGambitViewController::favouriteDone, removing));
}

void TQNewsGambitViewController::favouriteDone(bool removing, const Json& reply)
{
    UIAlertView::make("", olderpage::replyMessage(reply), nullptr, "确定", {})->show();
    // Only an accepted call ("state" 1) changes the button.
    if (!olderpage::replyAccepted(reply)) return;
    setFavourite(!removing);
    // Adding a favourite stays on the page. A removal leaves only when removalLeaves agrees for
    // the record that opened it; then "shanchu" is posted before the pop, so its observers are
    // told while this page is still on the stack.
    if (!removing || !gambitrules::removalLeaves(dataDictionary)) return;
    NSNotificationCenter::defaultCenter().postNotificationName("shanchu");
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

namespace nw::news {

void registerGambitScreen()
{
    ScreenRegistry::registerScreen("TQNewsGambitViewController", [](const Json& arguments) {
        auto page = UIViewController::make<TQNewsGambitViewController>();
        const Json* record = objectForKey(arguments, "newsDictionary");
        // A call without a record opens the page with an empty object instead of failing.
        // isHUODONG is set afterwards and is read only when a favourite is added.
        page->initWithNewsDictionary(record ? *record : Json::object());
        page->isHUODONG = boolValue(objectForKey(arguments, "isHUODONG"));
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::news
