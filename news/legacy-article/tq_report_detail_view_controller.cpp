// The older citizen-report page: fetch, the first page's layout, links, pinch, share, favourite
// and the comment input.
#include "news/legacy-article/tq_report_detail_view_controller.hpp"

#include <algorithm>

#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/screens/login_push.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/background_call.hpp"
#include "foundation/tools/unit.hpp"
#include "foundation/web/qj_web_view.hpp"
#include "news/legacy-article/nvr_news_detail_support.hpp"
#include "news/legacy-article/older_page_views.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/list_load_state.hpp"

namespace reportrules = nw::news::reportdetail;
using nw::news::olderpage::wireButton;

namespace {

// The pager starts at the lower edge of a bar this high, and `showReloader` passes the same value,
// so the two have to change together.
constexpr CGFloat kReportPageBarHeight = 64;
// Height of one video's strip in the header. `placeVideoButtons` multiplies it by the video's
// index, while `reSetViewFrame` takes the total from `reportrules::videos`, so both must count the
// same height or the body would not start right below the last strip.
constexpr CGFloat kReportPageVideoHeight = 150;

// Gives the text under the key, or an empty string when the key is missing or holds something
// other than a string, so callers can pass the result on without a check of their own.
std::string reportPageText(const Json& dictionary, const char* key)
{
    const Json* value = nw::objectForKey(dictionary, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// The signed-in member's id and name; empty for a guest.
std::pair<std::string, std::string> reportPageMember()
{
    // A guest gets a pair of empty strings. `markThisReport` reads an empty id as "not signed in",
    // while `requestDetail` and `sendReply` simply pass it on.
    if (!TQUser::isLogin()) return {};
    auto user = TQUser::sharedUser();
    if (!user) return {};
    return {user->userid, user->userName};
}

// Pictures are left out when the stored "isNoImage" setting is on and the network status is 0 or
// 2. With the setting off the network is not asked at all.
bool reportPageNoPictures()
{
    if (!NSUserDefaults::standardUserDefaults().boolForKey("isNoImage")) return false;
    const int status = CheckNetwork::checkCurrentNetWorkStatus();
    return status == 0 || status == 2;
}

}  // namespace

// Has to run before the view loads, because `viewDidLoad` hands `dataDictionary` to the comment
// list and to the detail request. Anything but an object becomes an empty object. The stored font
// setting is read once here; a later pinch changes just the `fontSize` field and is not written
// back.
void TQReportDetailViewController::initWithDataDictionary(const Json& dictionary, long type)
{
    init();
    hidesBottomBarWhenPushed = true;
    dataDictionary = dictionary.is_object() ? dictionary : Json::object();
    reportType = type;
    fontSize = reportrules::fontSize(NSUserDefaults::standardUserDefaults().stringForKey("font_type"));
}

// Builds a sideways pager with two pages: the report, which scrolls vertically in its own scroll
// view, and the comment list. Title, time and body start with no real height and get it from
// `reSetViewFrame`. The request comes last, when the views that its reply fills exist.
void TQReportDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGRect bounds = view()->bounds();
    const CGFloat W = bounds.size.width, H = bounds.size.height;
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    // The callbacks below are stored in views that this page owns; a strong pointer in them would
    // form a cycle and keep the page alive after it is popped.
    std::weak_ptr<TQReportDetailViewController> weak = sharedAs<TQReportDetailViewController>();

    navigationBar = UIView::make<KWWhiteNavigationBar>(CGRectMake(0, 0, W, kReportPageBarHeight));
    wireButton(*this, navigationBar->backButton,
               "backLastViewController:", &TQReportDetailViewController::backLastViewController);
    wireButton(*this, navigationBar->commentButton, "showComment", &TQReportDetailViewController::showComment);
    view()->addSubview(navigationBar);
    const CGFloat B = CGRectGetMaxY(navigationBar->frame());

    pagerScrollView = UIView::make<UIScrollView>(CGRectMake(0, B, W, H - B));
    // Twice the width makes two pages: on a 320-point screen the report lies at x 0 and the
    // comments at x 320, inside 640 points of content.
    pagerScrollView->setContentSize(CGSizeMake(2 * W, H - B));
    pagerScrollView->pagingEnabled = true;
    pagerScrollView->showsHorizontalScrollIndicator = false;
    pagerScrollView->setDelegate(sharedAs<UIScrollViewDelegate>());
    view()->addSubview(pagerScrollView);

    // Shorter than the pager by the bottom bar, so the end of a long report can be scrolled clear
    // of it.
    pageScrollView = UIView::make<UIScrollView>(CGRectMake(0, 0, W, H - B - kBarHeight));
    pageScrollView->setDelegate(sharedAs<UIScrollViewDelegate>());
    pagerScrollView->addSubview(pageScrollView);
    headerView = UIView::make<UIImageView>(CGRectMake(0, 0, W, 0));
    // Image views ignore touches by default; without this neither the pinch nor the video buttons
    // inside the header would react.
    headerView->userInteractionEnabled = true;
    headerView->addGestureRecognizer(
        UIGestureRecognizer::make<UIPinchGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
            auto self = weak.lock();
            auto pinching = std::dynamic_pointer_cast<UIPinchGestureRecognizer>(r);
            if (self && pinching) self->changeFontSize(r->state(), pinching->scale);
        }));
    titleLabel = UIView::make<UILabel>(CGRectMake(10, 10, W - 20, 0));
    titleLabel->font = UIFont::boldSystemFontOfSize(18);
    timeLabel = UIView::make<UILabel>(CGRectMake(10, 10, W - 20, 0));
    timeLabel->font = UIFont::systemFontOfSize(11);
    for (const auto& label : {titleLabel, timeLabel}) {
        // Zero lets the text wrap to as many lines as it needs, which matches the heights measured
        // in `reSetViewFrame`.
        label->numberOfLines = 0;
        label->setBackgroundColor(UIColor::clearColor());
        headerView->addSubview(label);
    }
    pageScrollView->addSubview(headerView);
    // The web view starts almost flat; its real height is known once the content has been laid
    // out, and `reSetViewFrame` sets it then.
    bodyWebView = UIView::make<UIWebView>(CGRectMake(0, 0, W, 0.0001));
    // The web view is stretched to its full content and moves with the page, so a second scroller
    // inside it would compete for the same drag.
    bodyWebView->scrollView()->setScrollEnabled(false);
    bodyWebView->setBackgroundColor(UIColor::clearColor());
    bodyWebView->opaque = false;
    // Turns off automatic links for phone numbers and the like, so the links in the body are those
    // its own markup contains.
    bodyWebView->dataDetectorTypes = 0;
    // Body pictures come without a size; they take the older article page's picture size.
    bodyWebView->imageSizeProvider = [](const std::string&) {
        return std::optional<CGSize>(nw::news::legacyarticle::page::kLegacyPagePictureSize);
    };
    bodyWebView->setDelegate(sharedAs<UIWebViewDelegate>());
    pageScrollView->addSubview(bodyWebView);

    commentList = TQCommentViewController::initWithCommentDictionary(dataDictionary, false);
    commentList->navigationController_TQ = navigationController();
    // The list is made a child controller before its view is added, the order UIKit asks for when
    // one controller's view sits inside another's.
    addChildViewController(commentList);
    commentList->view()->setFrame(CGRectMake(W, 0, W, H - kBarHeight));
    pagerScrollView->addSubview(commentList->view());

    const auto bars = nw::news::olderpage::addInputBars(view(), kBarHeight, sharedAs<UITextFieldDelegate>(),
                                                        nw::weakCall(weak, &TQReportDetailViewController::endEdit));
    replyView = bars.first;
    inputView = bars.input;
    overlayView = bars.cover;
    // Both bars carry a share and a favourite button, so both are wired alike, and the code that
    // changes the favourite mark always sets it on the two together.
    for (const auto& bar : {replyView, inputView}) {
        wireButton(*this, bar->shareButton, "showShareView:", &TQReportDetailViewController::showShareView);
        wireButton(*this, bar->markButton, "markThisReport:", &TQReportDetailViewController::markThisReport);
    }
    wireButton(*this, inputView->sendButton, "sendReply", &TQReportDetailViewController::sendReply);
    requestDetail();
}

// ---- the detail

void TQReportDetailViewController::requestDetail()
{
    // Also the retry of the reload view. The member id is empty for a guest. The parameters are
    // captured by value because the call runs after this method has returned, and the reply goes
    // to `tableViewReloadData`.
    const Json parameters = reportrules::detailParameters(dataDictionary, reportPageMember().first);
    std::weak_ptr<TQReportDetailViewController> weak = sharedAs<TQReportDetailViewController>();
    // The synchronous call runs on a background queue; the main thread never waits for it.
    nw::callInBackground([parameters] { return TQHTTPRequset::getSourceDetial(parameters); },
                    nw::weakForward(weak, &TQReportDetailViewController::tableViewReloadData));
}

void TQReportDetailViewController::showReloader()
{
    // A reload view that is already there is kept, so a further failure does not stack a second
    // one on top.
    if (reloader) return;
    std::weak_ptr<TQReportDetailViewController> weak = sharedAs<TQReportDetailViewController>();
    reloader = nw::news::olderpage::showReloader(view(), kReportPageBarHeight, kBarHeight,
                                                 nw::reloadRetry(weak, &TQReportDetailViewController::requestDetail));
}

// A reply without a first record leads to the reload view and leaves `detailDictionary` as it was.
// Otherwise the record replaces it, and the favourite mark and comment count are taken over before
// `setContentString`, which displays the count.
void TQReportDetailViewController::tableViewReloadData(const Json& reply)
{
    const Json* record = reportrules::firstRecord(reply);
    if (!record) {
        showReloader();
        return;
    }
    detailDictionary = *record;
    replyView->markButton->setSelected(nw::boolValue(nw::objectForKey(detailDictionary, "iscollection")));
    // Copied from the other button instead of being read again, so the two bars start out equal.
    inputView->markButton->setSelected(replyView->markButton->selected());
    commentCount_ = static_cast<long>(nw::integerValue(nw::objectForKey(detailDictionary, "plnum")));
    setContentString();
}

// Runs after the reply and again for each new size during a pinch, so it must be repeatable for
// the same detail. It builds the body with the current `fontSize`, and a title or time that is not
// a string leaves its label unchanged.
void TQReportDetailViewController::setContentString()
{
    if (navigationBar->commentButton)
        navigationBar->commentButton->setTitle(std::to_string(commentCount_), UIControlStateNormal);
    bodyDocument_ = body_.build(reportPageText(detailDictionary, "details"), fontSize, reportPageNoPictures());
    bodyWebView->loadHTMLString(bodyDocument_, std::nullopt);
    if (const Json* title = nw::objectForKey(detailDictionary, "title"); title && title->is_string())
        titleLabel->setText(title->get<std::string>());
    if (const Json* time = nw::objectForKey(detailDictionary, "addtime"); time && time->is_string())
        timeLabel->setText(time->get<std::string>());
    // Places title, time and videos right away. The body loads asynchronously, so
    // `webViewDidFinishLoad` repeats the layout when its height is known.
    reSetViewFrame();
}

// Runs with every layout, several times for one report, so the old buttons are removed first;
// otherwise they would pile up on each other.
void TQReportDetailViewController::placeVideoButtons(CGFloat top, CGFloat width)
{
    for (const auto& button : videoButtons) button->removeFromSuperview();
    videoButtons.clear();
    const auto videos = reportrules::videos(reportPageText(detailDictionary, "video"));
    std::weak_ptr<TQReportDetailViewController> weak = sharedAs<TQReportDetailViewController>();
    // The place follows from the index, not from the number of buttons made so far. With `top` 73,
    // index 0 starts at 73 and index 1 at 223. The same index is bound into the tap and later
    // selects the address in `playVedio`.
    for (long index : videos.indices) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(10, top + kReportPageVideoHeight * static_cast<CGFloat>(index), width - 20,
                                    kReportPageVideoHeight));
        button->setBackgroundColor(UIColor::blackColor());
        button->setBackgroundImage(UIImage::imageNamed("play_btn"), UIControlStateNormal);
        button->tag = index;
        button->addTarget(shared_from_this(),
                          "playVedio:", nw::weakCall(weak, &TQReportDetailViewController::playVedio, index),
                          UIControlEventTouchUpInside);
        // Centres the mark on a button 300 wide and 150 high, the size on a 320-point screen: 124
        // + 26 = 150 and 49 + 26 = 75.
        auto mark = UIView::make<UIImageView>(CGRectMake(124, 49, 52, 52));
        mark->setImage(UIImage::imageNamed("play_btn"));
        mark->tag = kPlayMarkTag;
        button->addSubview(mark);
        headerView->addSubview(button);
        videoButtons.push_back(button);
    }
}

// Stacks title, time, videos and body, each placed from the lower edge of the one before, so the
// order of the steps matters. With a title 40 high and a time 13 high, the title ends at 50, the
// time runs from 55 to 68 and `top` is 73; with 300 points of video the body starts at 373.
void TQReportDetailViewController::reSetViewFrame()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    titleLabel->setFrame(CGRectMake(10, 10, W - 20, Unit::heightWithString(titleLabel->text(), titleLabel->font, W - 20)));
    timeLabel->setFrame(CGRectMake(10, CGRectGetMaxY(titleLabel->frame()) + 5, W - 20,
                                   Unit::heightWithString(timeLabel->text(), timeLabel->font, W - 20)));
    const CGFloat top = CGRectGetMaxY(timeLabel->frame()) + 5;
    placeVideoButtons(top, W);
    const CGFloat videoHeight = reportrules::videos(reportPageText(detailDictionary, "video")).height;
    const CGFloat bodyHeight = bodyWebView->scrollView()->contentSize().height + 10;
    bodyWebView->setFrame(CGRectMake(0, top + videoHeight, view()->bounds().size.width, bodyHeight));
    // The header has to reach past the video buttons at least, because UIKit delivers no touches
    // to subviews outside their parent's bounds.
    headerView->setFrame(CGRectMake(0, 0, W, CGRectGetMaxY(bodyWebView->frame())));
    pageScrollView->setContentSize(CGSizeMake(pageScrollView->bounds().size.width, CGRectGetMaxY(bodyWebView->frame())));
}

// ---- UIWebViewDelegate

bool TQReportDetailViewController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                                              UIWebViewNavigationType navigationType)
{
    // The answer means "may load". A tapped link is left to `followBodyLink`, which also gets the
    // picture addresses collected in `body_`; other loads pass unless
    // `refusesNavigationStartedByPage` objects, hence the negation.
    if (&webView != bodyWebView.get()) return true;
    if (navigationType != UIWebViewNavigationTypeLinkClicked)
        return !nw::refusesNavigationStartedByPage(webView, navigationType, "older report body");
    return nw::news::olderpage::followBodyLink(navigationController(), request.URL(), body_.addresses());
}

void TQReportDetailViewController::webViewDidFinishLoad(UIWebView&) { reSetViewFrame(); }

// A failed load is laid out too, so the page's content height still fits the title, time and
// videos.
void TQReportDetailViewController::didFailLoadWithError(UIWebView&, const nw::HttpError&) { reSetViewFrame(); }

// ---- actions

void TQReportDetailViewController::changeFontSize(UIGestureRecognizerState state, CGFloat scale)
{
    // A pinch reports its scale relative to the start of the gesture, so the starting size is kept
    // and each step is worked out from it. Using the current size would compound the scale with
    // every event.
    if (state == UIGestureRecognizerStateBegan) {
        pinchStart_ = fontSize;
        pinchOffset_ = pageScrollView->contentOffset().y;
    }
    // The end or cancelling of the gesture changes nothing; the size reached last stays.
    if (state != UIGestureRecognizerStateBegan && state != UIGestureRecognizerStateChanged) return;
    const double size = reportrules::pinchedFontSize(pinchStart_, scale);
    // Many pinch events give the same size, and each pass beyond this point loads the whole body
    // again.
    if (size == fontSize) return;
    fontSize = size;
    setContentString();
    // Must follow `setContentString`, whose new layout can change the content height and move the
    // page away from where the pinch began.
    pageScrollView->setContentOffset(CGPointMake(0, pinchOffset_), false);
}

void TQReportDetailViewController::playVedio(long index)
{
    // The address is looked up at the time of the tap from the current detail; when there is none
    // for this index, no player opens.
    const std::string address = reportrules::videoAddress(reportPageText(detailDictionary, "video"), index);
    if (address.empty()) return;
    moviePlayer = MPMoviePlayerViewController::initWithContentURL(address);
    presentViewController(moviePlayer, true);
}

void TQReportDetailViewController::showComment()
{
    // One pager width to the right is the start of the second page, the comment list.
    pagerScrollView->setContentOffset(CGPointMake(pagerScrollView->bounds().size.width, 0), true);
}

void TQReportDetailViewController::backLastViewController()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void TQReportDetailViewController::showShareView()
{
    // Title and address come from the fetched detail, so until it has arrived both are empty
    // strings.
    shareView = nw::news::olderpage::showSharePanel(
        *this, reportrules::shareText(reportPageText(detailDictionary, "title"), reportPageText(detailDictionary, "url")),
        reportPageText(detailDictionary, "url"));
}

void TQReportDetailViewController::markThisReport()
{
    // A guest is sent to the login screen and the tap is not resumed afterwards. The parameters
    // are built from the row the page was opened with, not from the fetched detail.
    const auto member = reportPageMember();
    if (member.first.empty()) {
        nw::pushLoginScreen(*this);
        return;
    }
    // There is no removal here.
    if (replyView->markButton->selected()) return;
    const Json parameters = reportrules::favouriteParameters(dataDictionary, member.first);
    std::weak_ptr<TQReportDetailViewController> weak = sharedAs<TQReportDetailViewController>();
    nw::callInBackground([parameters] { return TQHTTPRequset::setMemberCollection(parameters); },
                    [weak](const Json& reply) {
                        auto self = weak.lock();
                        if (!self) return;
                        // Only an accepted add ("state" 1) marks the button.
                        if (reportrules::replyAccepted(reply)) {
                            self->replyView->markButton->setSelected(true);
                            self->inputView->markButton->setSelected(true);
                        }
                        // The message is shown for accepted and refused replies alike, but not
                        // when the page has gone in the meantime.
                        UIAlertView::make("", reportrules::replyMessage(reply), nullptr, "确定", {})->show();
                    });
}

void TQReportDetailViewController::beginReply()
{
    nw::news::olderpage::openInputBar(*view(), {replyView, inputView, overlayView});
}

void TQReportDetailViewController::endEdit()
{
    nw::news::olderpage::closeInputBar({replyView, inputView, overlayView});
}

void TQReportDetailViewController::sendReply()
{
    // The bar closes even when nothing was typed. The text is read afterwards, so closing must
    // leave the field's content in place.
    endEdit();
    const std::string text = inputView->replyTextField->text();
    // Stops just a truly empty text; spaces count as content here.
    if (text.empty()) return;
    const auto member = reportPageMember();
    const Json parameters = reportrules::replyParameters(dataDictionary, text, member.first, member.second);
    std::weak_ptr<TQReportDetailViewController> weak = sharedAs<TQReportDetailViewController>();
    nw::callInBackground([parameters] { return TQHTTPRequset::setSourceReply(parameters); },
                    [weak](const Json& reply) {
                        auto self = weak.lock();
                        if (!self) return;
                        // An accepted comment empties the field, raises the shown count locally,
                        // say from 4 to 5, without fetching the detail again, and reloads the
                        // list. A refused one leaves the text in the field for another try.
                        if (reportrules::replyAccepted(reply)) {
                            self->inputView->replyTextField->setText("");
                            self->commentCount_ += 1;
                            if (self->navigationBar->commentButton)
                                self->navigationBar->commentButton->setTitle(std::to_string(self->commentCount_),
                                                                             UIControlStateNormal);
                            if (self->commentList && self->commentList->tableViewRefresh)
                                self->commentList->tableViewRefresh->beginReLoadData();
                        }
                        UIAlertView::make("", reportrules::replyMessage(reply), nullptr, "确定", {})->show();
                    });
}

// ---- UIScrollViewDelegate

void TQReportDetailViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool)
{
    // The report's own scroll view has the same delegate, and its vertical drags must not close
    // the page.
    if (&scrollView != pagerScrollView.get()) return;
    // The offset turns negative when the first page is pulled to the right. On a 320-point screen,
    // letting go beyond about -53 goes back.
    if (scrollView.contentOffset().x < -scrollView.bounds().size.width / 6) backLastViewController();
}

// ---- UITextFieldDelegate

bool TQReportDetailViewController::textFieldShouldBeginEditing(UITextField& textField)
{
    // The field in the lower bar never takes the keyboard itself: a tap opens the input bar and is
    // refused here. The input bar's field gets true and can be edited.
    if (replyView && &textField == replyView->replyTextField.get()) {
        beginReply();
        return false;
    }
    return true;
}

bool TQReportDetailViewController::shouldChangeCharactersInRange(UITextField& textField, NSRange,
                                                                 const std::string& replacement)
{
    // The rule sees the text as it stands before the change, together with the replacement.
    return reportrules::acceptsChange(textField.text(), replacement);
}

namespace nw::news {

void registerReportDetailScreen()
{
    ScreenRegistry::registerScreen("TQReportDetailViewController", [](const Json& arguments) {
        auto page = UIViewController::make<TQReportDetailViewController>();
        const Json* record = objectForKey(arguments, "dataDictionary");
        // A missing record becomes an empty object, so the page still opens. This has to happen
        // before the page is returned, as its view must not load without the dictionary.
        page->initWithDataDictionary(record ? *record : Json::object(),
                                     static_cast<long>(integerValue(objectForKey(arguments, "reportType"))));
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::news
