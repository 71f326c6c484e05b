/*
 * Shows a sign-up article as a title block, an HTML body and the server's form page, stacked in
 * one scroll view. viewDidLoad builds the views and ends with requestDetail; its reply is kept in
 * newsDictionary, and showArticle fills the title from it and loads both web views. Their heights
 * are known only after loading, so each finished load runs layoutContent again. The login state is
 * read afresh for requests, comments and the form, and logging in from the form reloads it. imgArr
 * ties the body's pictures to the pager and to sharing.
 */
#include "activities/signup/sign_up_detail_view_controller.hpp"

#include <utility>

#include "activities/signup/sign_up_rules.hpp"
#include "activities/votes/vote_rules.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/adpages/page_in_screen.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "foundation/web/qj_web_view.hpp"
#include "foundation/web/web_page_controllers.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {
namespace sign_up_detail_local {
constexpr CGFloat kSignUpDetailViewControllerBarHeight = 64;
constexpr CGFloat kSignUpDetailViewControllerVideoHeight = 200;
constexpr CGFloat kSignUpDetailViewControllerEdgeSwipe = 10;

// The result points into the reply, so it is valid no longer than the reply itself; requestDetail
// copies the record within its callback. "data" is indexed only after checkData has accepted the
// reply, and an empty list or a first entry that is no object gives nullptr.
const Json* firstRecord(const Json& reply)
{
    if (!TQTool::checkData(reply)) return nullptr;
    const Json& data = reply["data"];
    return data.empty() || !data[0].is_object() ? nullptr : &data[0];
}
}  // namespace sign_up_detail_local
using namespace sign_up_detail_local;
}  // namespace

void SignUpDetailViewController::init()
{
    hidesBottomBarWhenPushed = true;
    // The font setting is read once per page, so a change made while the page is open does not
    // reach its body.
    fontSize = nw::signup::fontSizeFor(nw::description(NSUserDefaults::standardUserDefaults().objectForKey("font_type")));
}

// The record must be in place before the view loads, because viewDidLoad requests the article at
// once and articleId is worked out from str and this record.
std::shared_ptr<SignUpDetailViewController> SignUpDetailViewController::initWithNewsDictionary(const Json& record)
{
    auto page = UIViewController::make<SignUpDetailViewController>();
    page->dataDictionary = nw::signup::keptRecord(record);
    return page;
}

std::string SignUpDetailViewController::articleId() const { return nw::signup::articleId(str, dataDictionary); }

void SignUpDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    std::weak_ptr<SignUpDetailViewController> weak = sharedAs<SignUpDetailViewController>();

    navBar = UIView::make<KWWhiteNavigationBar>(CGRectMake(0, 0, screen.width, kSignUpDetailViewControllerBarHeight));
    navBar->backButton->setImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    navBar->backButton->setImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    navBar->backButton->addTarget(nullptr, "back", nw::weakCall(weak, &SignUpDetailViewController::back),
                                  UIControlEventTouchUpInside);
    navBar->rightButton->setHidden(false);
    navBar->rightButton->setBackgroundImage(UIImage::imageNamed("share_btn"), UIControlStateNormal);
    navBar->rightButton->setBackgroundImage(UIImage::imageNamed("share_btn_h"), UIControlStateSelected);
    navBar->rightButton->addTarget(nullptr, "share", nw::weakCall(weak, &SignUpDetailViewController::share),
                                   UIControlEventTouchUpInside);
    view()->addSubview(navBar);

    // The height leaves out the bar above and a strip of SignUpReplyView::kHeight below, so the
    // content does not run under the reply bar.
    scrollView = UIView::make<UIScrollView>(
        CGRectMake(0, kSignUpDetailViewControllerBarHeight, screen.width, screen.height - kSignUpDetailViewControllerBarHeight - SignUpReplyView::kHeight));
    view()->addSubview(scrollView);

    headerViewForTitle = UIView::make<UIView>(CGRectMake(0, 0, screen.width, 80));
    titleLabel = UIView::make<UILabel>(CGRectMake(10, 10, screen.width - 20, 24));
    titleLabel->font = UIFont::boldSystemFontOfSize(20);
    titleLabel->numberOfLines = 0;
    headerViewForTitle->addSubview(titleLabel);
    timeLabel = UIView::make<UILabel>(CGRectMake(10, 40, 150, 15));
    timeLabel->font = UIFont::systemFontOfSize(14);
    timeLabel->textColor = UIColor::grayColor();
    headerViewForTitle->addSubview(timeLabel);
    scrollView->addSubview(headerViewForTitle);

    // Starts with almost no height; layoutContent gives it the real one once there is content to
    // measure.
    newsWebView = UIView::make<UIWebView>(CGRectMake(0, 80, screen.width, 0.00001));
    newsWebView->setDelegate(sharedAs<UIWebViewDelegate>());
    // The body is HTML out of a reply, so scripts it carries are kept from running.
    newsWebView->pageScriptsEnabled = false;
    // Both web views are stretched to their full content and the outer scroll view moves them.
    // Scrolling of their own would compete with it.
    newsWebView->scrollView()->setScrollEnabled(false);
    newsWebView->dataDetectorTypes = UIDataDetectorTypeNone;
    scrollView->addSubview(newsWebView);
    urlWebView = UIView::make<UIWebView>(CGRectMake(0, 80, screen.width, 0.1));
    // The tag is how shouldStartLoadWithRequest tells the form from the article body.
    urlWebView->tag = kFormTag;
    urlWebView->setDelegate(sharedAs<UIWebViewDelegate>());
    urlWebView->scrollView()->setScrollEnabled(false);
    scrollView->addSubview(urlWebView);

    bars = std::make_shared<nw::votes::CommentBars>();
    bars->install(view());
    // Collects the parameters at the time of the call, so a member who logged in after the page
    // opened is named in the comment. A guest sends an empty member id, and without a stored user
    // record the nickname is empty too.
    bars->parameters = [weak](const std::string& text) {
        auto self = weak.lock();
        if (!self) return Json::object();
        const bool member = TQUser::isLogin();
        const auto record = UserInfoToolHB::userLoginInfoDictionary();
        const std::string nickname = record ? nw::votes::textOf(*record, "Nolvet") : std::string();
        return nw::signup::commentParameters(self->articleId(), text, member ? UserInfoToolHB::userLoginID() : "",
                                             nickname);
    };
    bars->showComments = nw::weakCall(weak, &SignUpDetailViewController::showComments);
    // Counts the accepted comment locally instead of asking for the article again: 12 on the
    // button becomes 13.
    bars->accepted = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->commentCount += 1;
        self->navBar->commentButton->setTitle(std::to_string(self->commentCount), UIControlStateNormal);
    };

    auto swipe = UIGestureRecognizer::make<UISwipeGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& g) {
        auto self = weak.lock();
        // The swipe is recognised after the finger has travelled kMinimumDistance, so that
        // distance is added to the limit. What is accepted is then a swipe which began within
        // about 10 points of the left edge.
        if (self && g->locationInView(self->view()).x < kSignUpDetailViewControllerEdgeSwipe + UISwipeGestureRecognizer::kMinimumDistance) self->back();
    });
    view()->addGestureRecognizer(swipe);
    // Last on purpose: the reply writes into the labels, bars and web views made above.
    requestDetail();
}

void SignUpDetailViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

// Keyboard watching starts here and stops in viewWillDisappear. Keep the two paired, or the bars
// would go on reacting to keyboards of a page pushed on top.
void SignUpDetailViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    bars->observeKeyboard();
}

void SignUpDetailViewController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    bars->stopObservingKeyboard();
}

// The waiting sign is taken down before the reply is judged, so a failure removes it too; the page
// then stays without an article. "userid" is left out for a guest rather than sent empty. A reply
// that arrives after the page is gone is dropped through the weak pointer.
void SignUpDetailViewController::requestDetail()
{
    TQTool::showHud(view(), "加载中", true);
    Json parameters{{"newsid", articleId()}};
    if (TQUser::isLogin()) parameters["userid"] = UserInfoToolHB::userLoginID();
    std::weak_ptr<SignUpDetailViewController> weak = sharedAs<SignUpDetailViewController>();
    TQHTTPRequest::post(parameters, "get.news.detial", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            TQTool::hideHud(self->view(), true);
                            const Json* first = error ? nullptr : firstRecord(reply);
                            if (!first) return;
                            self->newsDictionary = *first;
                            self->showArticle();
                        });
}

void SignUpDetailViewController::showArticle()
{
    commentCount = nw::integerValue(nw::objectForKey(newsDictionary, "plnum"));
    bars->replyView->markLabel->setText(std::to_string(commentCount));
    // Must be set before layoutContent, which reserves the gap for the video picture by this flag.
    haveVideo = nw::integerValue(nw::objectForKey(newsDictionary, "articletype")) == 9;
    if (haveVideo) requestVideo();

    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const std::string title = nw::votes::textOf(newsDictionary, "cellphonetlilte");
    titleLabel->setText(title);
    CGRect titleFrame = titleLabel->frame();
    // Measured with the label's own font and width, since everything below hangs on it. A title 48
    // points high puts the time at 10 + 48 + 3 = 61 and makes the header 61 + 15 + 20 = 96 high.
    titleFrame.size.height = Unit::heightWithString(title, titleLabel->font, width - 20);
    titleLabel->setFrame(titleFrame);
    timeLabel->setFrame(CGRectMake(10, titleFrame.origin.y + titleFrame.size.height + 3, 150, 15));
    timeLabel->setText(nw::votes::textOf(newsDictionary, "updatetime"));
    CGRect header = headerViewForTitle->frame();
    header.size.height = timeLabel->frame().origin.y + 15 + 20;
    headerViewForTitle->setFrame(header);
    navBar->commentButton->setTitle(std::to_string(commentCount), UIControlStateNormal);
    navBar->commentButton->setTitleColor(UIColor::blackColor(), UIControlStateNormal);

    // Emptied before bodyDocument is handed the list, so that addresses of an earlier body cannot
    // mix with the new ones.
    imgArr.clear();
    newsWebView->loadHTMLString(nw::signup::bodyDocument(nw::votes::textOf(newsDictionary, "bodys"), fontSize, imgArr),
                                std::nullopt);
    loadForm();
    // A first layout with the new header height; webViewDidFinishLoad repeats it when the body and
    // the form have their sizes.
    layoutContent();
}

// Runs for the first display and again after a login, when the address is built anew with the
// member's id. If there is no form, or its address is not accepted as a web page, nothing is
// loaded.
void SignUpDetailViewController::loadForm()
{
    const std::string member = TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string();
    if (auto form = nw::signup::formAddress(nw::votes::textOf(newsDictionary, "applyorsurvey"), member))
        if (auto url = nw::webPageAddress(*form)) urlWebView->loadRequest(NSURLRequest::requestWithURL(*url));
}

// Fetches the video that belongs to the article and adds its picture below the header, using the
// header's frame as it is when the reply arrives. An empty "data" still adds the picture view,
// with an empty address and nothing to play.
void SignUpDetailViewController::requestVideo()
{
    std::weak_ptr<SignUpDetailViewController> weak = sharedAs<SignUpDetailViewController>();
    TQHTTPRequest::post(Json{{"videoid", nw::votes::textOf(newsDictionary, "connectid")}}, "get.video.detial", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || error || !TQTool::checkData(reply)) return;
                            const Json& data = reply["data"];
                            const Json video = data.empty() ? Json::object() : data[0];
                            self->playUrlString = nw::votes::textOf(video, "videourl");
                            const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
                            const CGRect header = self->headerViewForTitle->frame();
                            self->videoImgView = UIView::make<UIImageView>(
                                CGRectMake(10, header.origin.y + header.size.height + 10, width - 20, kSignUpDetailViewControllerVideoHeight));
                            // Image views ignore touches by default, and a parent that ignores
                            // them blocks its children as well. Both this view and the play mark
                            // need the switch for the tap to arrive.
                            self->videoImgView->userInteractionEnabled = true;
                            nw::showWebPicture(self->videoImgView, nw::votes::textOf(video, "thumbnail"), "gallery_default");
                            self->scrollView->addSubview(self->videoImgView);
                            // Centres the 52 point mark in the picture: on a 320 point screen the
                            // picture is 300 wide, so the mark sits at x 124, y 74.
                            self->playImgView = UIView::make<UIImageView>(
                                CGRectMake((width - 20 - 52) / 2, (kSignUpDetailViewControllerVideoHeight - 52) / 2, 52, 52));
                            self->playImgView->setImage(UIImage::imageNamed("play_btn"));
                            self->playImgView->userInteractionEnabled = true;
                            // The recogniser is held by a view this page owns, so capturing the
                            // strong self of this callback would keep the page alive.
                            std::weak_ptr<SignUpDetailViewController> again = self;
                            self->playImgView->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
                                [again](const std::shared_ptr<UIGestureRecognizer>&) {
                                    if (auto page = again.lock()) page->playVideo();
                                }));
                            self->videoImgView->addSubview(self->playImgView);
                        });
}

void SignUpDetailViewController::playVideo()
{
    // The address stays empty when the video reply named none; the tap then does nothing.
    if (playUrlString.empty()) return;
    moviePlayer = MPMoviePlayerViewController::initWithContentURL(playUrlString);
    presentViewController(moviePlayer, true);
}

void SignUpDetailViewController::webViewDidFinishLoad(UIWebView& loaded)
{
    // Taken before layoutContent, which uses formHeight_ as the form's height. When the body
    // finishes loading, the form keeps its last measured height.
    if (&loaded == urlWebView.get())
        formHeight_ = nw::doubleValue(loaded.stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;"));
    layoutContent();
    if (&loaded != urlWebView.get()) return;
    std::weak_ptr<SignUpDetailViewController> weak = sharedAs<SignUpDetailViewController>();
    // Set up on each finished load of the form, because every load brings a new page. After a
    // login the callback loads the form again.
    formContext_ = nw::adpages::offerLogin(loaded, weak, [weak] {
        if (auto self = weak.lock()) self->loadForm();
    });
    // Reads and clears the flag in one step, so a sent form brings its answer page into view once.
    // It follows layoutContent because it needs the new frames.
    if (std::exchange(formSent_, false)) nw::adpages::revealPageTop(*scrollView, *urlWebView);
}

// Works everything out from the current frames, so it can run at any time and any number of times.
// With a header of 96, a body of 500 and a form of 300 and no video, the body starts at 96, the
// form at 596 and the content is 896 high.
void SignUpDetailViewController::layoutContent()
{
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGRect header = headerViewForTitle->frame();
    const CGFloat gap = haveVideo ? kVideoGap : 0;
    CGRect body = newsWebView->frame();
    // Before anything has been loaded there is no content to measure, and the body keeps its
    // height.
    if (newsWebView->request() || !newsWebView->loadedHTML().empty())
        body.size.height = newsWebView->sizeThatFits(CGSizeZero).height;
    // kVideoGap has to cover the picture that requestVideo puts there, 10 points under the header
    // and 200 high.
    body.origin.y = haveVideo ? header.size.height + gap : header.origin.y + header.size.height;
    newsWebView->setFrame(body);
    CGRect form = urlWebView->frame();
    form.origin.y = body.origin.y + body.size.height;
    form.size.height = formHeight_;
    urlWebView->setFrame(form);
    scrollView->setContentSize(CGSize{width, body.size.height + form.size.height + header.size.height + gap});
}

bool SignUpDetailViewController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                                            UIWebViewNavigationType type)
{
    // The form is the server's own page; the body is HTML from a reply, which may not move the view
    // anywhere by itself (a tapped link opens the pager or a page of its own below).
    if (webView.tag == kFormTag) {
        // Each navigation of the form overwrites the flag, so it describes the latest one when
        // webViewDidFinishLoad reads it.
        formSent_ = type == UIWebViewNavigationTypeFormSubmitted || type == UIWebViewNavigationTypeFormResubmitted;
        return true;
    }
    if (type != UIWebViewNavigationTypeLinkClicked) return !nw::refusesNavigationStartedByPage(webView, type, "sign-up body");
    const std::string address = request.URL().absoluteString();
    // -1 stands for "not a picture of this article"; a picture's link must equal its entry in
    // imgArr exactly.
    long index = -1;
    for (std::size_t each = 0; each < imgArr.size(); ++each)
        if (imgArr[each] == address) index = static_cast<long>(each);
    auto navigation = navigationController();
    if (index >= 0) {
        if (auto pager = nw::ScreenRegistry::make("TQShowNewsImageViewController",
                                                  {{"listArray", imgArr}, {"currentIndex", index}}))
            if (navigation) navigation->pushViewController(pager, false);
        // Refused even if no pager could be opened, so the picture never replaces the article
        // inside the body view.
        return false;
    }
    // The prefix covers https as well. Such links open in a page of their own, which keeps the
    // article in place and its measured height valid.
    if (address.rfind("http", 0) == 0 || address.rfind("HTTP", 0) == 0) {
        if (auto page = nw::ScreenRegistry::make("KWAdViewController", {{"URL", address}}))
            if (navigation) navigation->pushViewController(page, true);
        return false;
    }
    // Other tapped links, such as a tel: address, are left to the web view.
    return true;
}

void SignUpDetailViewController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Joins title and notes and ends them with a line break. The address passes through
// withoutMemberId before it is handed on, and the first picture goes along, or "" when the article
// has none. This page is the delegate whose shareClose and shareOver end the popup.
void SignUpDetailViewController::share()
{
    const std::string title = nw::votes::textOf(newsDictionary, "cellphonetlilte") + nw::votes::textOf(newsDictionary, "notes") + "\n";
    sharePop.open(title, nw::votes::withoutMemberId(nw::votes::textOf(newsDictionary, "url")), imgArr.empty() ? "" : imgArr.front(),
                  sharedAs<XXSharePopDelagate>());
}

bool SignUpDetailViewController::shareClose()
{
    sharePop.close();
    return true;
}

bool SignUpDetailViewController::shareOver()
{
    sharePop.closeAfterShare();
    return true;
}

// A page opened by id alone has no list record, so a small dictionary is built from str and the
// title and id go along; otherwise the kept record is passed whole.
void SignUpDetailViewController::showComments()
{
    Json arguments;
    if (!str.empty())
        arguments = {{"commentDictionary", {{"newsid", str}}},
                     {"gcToupiaoTitle", nw::votes::textOf(newsDictionary, "cellphonetlilte")},
                     {"str", str}};
    else
        arguments = {{"commentDictionary", dataDictionary}};
    // Set after the branches, since each of them assigns the arguments as a whole and would wipe
    // it.
    arguments["isShowNavigationBar"] = true;
    auto navigation = navigationController();
    if (auto list = nw::ScreenRegistry::make("TQCommentViewController", arguments))
        if (navigation) navigation->pushViewController(list, true);
}
