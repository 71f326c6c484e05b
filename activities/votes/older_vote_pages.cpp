/*
 * Builds and fills two detail pages, one for a vote and one for a survey, which run the same code
 * and differ in the keys that kind() returns. initViews makes the views, initData posts the detail
 * call, and showDetail stores the record and starts both web views. As each web view finishes
 * loading it is resized to its page, and layoutContent stacks the parts again. When str is empty
 * the page works from the list row in dicContent, otherwise from the id in str; that choice also
 * decides where the title and the shared name and picture come from.
 */
#include "activities/votes/older_vote_pages.hpp"

#include "activities/votes/vote_rules.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_support.hpp"
#include "app-kit/share/share_text.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "foundation/web/qj_web_view.hpp"
#include "foundation/web/web_page_controllers.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"

namespace nw::votes {

namespace {
constexpr CGFloat kOlderVotePagesBarHeight = 64;
constexpr const char* kOlderVotePagesLoading = "正在加载数据";

}  // namespace

void OlderVotePage::initViews()
{
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    scrView = UIView::make<UIScrollView>(CGRectMake(0, kOlderVotePagesBarHeight, screen.width, screen.height - kOlderVotePagesBarHeight));
    view()->addSubview(scrView);

    headView = UIView::make<UIView>(CGRectMake(0, 0, screen.width, 80));
    labTitle = Unit::createLable(CGRectMake(10, 10, screen.width - 20, 24), "", 18);
    labTitle->font = UIFont::boldSystemFontOfSize(18);
    labTitle->numberOfLines = 0;
    headView->addSubview(labTitle);
    labTime = Unit::createLable(CGRectMake(10, 40, screen.width - 20, 16), "", 13);
    labTime->textColor = UIColor::grayColor();
    headView->addSubview(labTime);
    labIntroduce = Unit::createLable(CGRectMake(10, 60, screen.width - 20, 0), "", 13);
    headView->addSubview(labIntroduce);
    // The hairline sits 10 points under the date label, at 40 + 16 + 10 = 66, and the header is
    // then cut to end just below it, at 67. Both web views take their first positions from that
    // height, so it has to be settled before they are made.
    auto line = UIView::make<UIImageView>(CGRectMake(0, labTime->frame().origin.y + labTime->frame().size.height + 10, screen.width, 1));
    line->setImage(UIImage::imageNamed("tg_line_long"));
    headView->addSubview(line);
    CGRect head = headView->frame();
    head.size.height = line->frame().origin.y + 1;
    headView->setFrame(head);
    scrView->addSubview(headView);

    // With a list row the name is known before the reply. With only an id the title stays blank
    // until showDetail writes it.
    if (str.empty()) labTitle->setText(textOf(dicContent, kind().listNameKey));

    contentWeb = UIView::make<UIWebView>(CGRectMake(0, head.size.height, screen.width, 1));
    contentWeb->setDelegate(sharedAs<UIWebViewDelegate>());
    // This view shows HTML taken from a reply, so that page's own scripts are turned off.
    // Scrolling is off in both web views because scrView moves them together with the header.
    contentWeb->pageScriptsEnabled = false;
    contentWeb->scrollView()->setScrollEnabled(false);
    scrView->addSubview(contentWeb);
    webView = UIView::make<UIWebView>(CGRectMake(0, head.size.height + 1, screen.width, 1));
    webView->setDelegate(sharedAs<UIWebViewDelegate>());
    webView->scrollView()->bounces = false;
    webView->scrollView()->setScrollEnabled(false);
    webView->scrollView()->showsHorizontalScrollIndicator = false;
    scrView->addSubview(webView);

    bars = std::make_shared<CommentBars>();
    bars->install(view());
    // Hidden, but still needed: showDetail writes the comment count into their badge, and the
    // appear and disappear handlers call them.
    bars->replyView->setHidden(true);
    bars->trueReplyView->setHidden(true);
}

Json OlderVotePage::detailParameters() const
{
    const std::string id = str.empty() ? textOf(dicContent, kind().listIdKey) : str;
    Json parameters{{kind().idParameter, id},
                    {"userid", TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string()}};
    if (kind().pictureSizes) {
        parameters["picheight"] = "80";
        parameters["picwidth"] = "80";
    }
    return parameters;
}

void OlderVotePage::initData()
{
    TQTool::showHud(view(), kOlderVotePagesLoading, true);
    std::weak_ptr<OlderVotePage> weak = sharedAs<OlderVotePage>();
    TQHTTPRequest::post(detailParameters(), kind().call, "Method",
                        [weak](const Json& reply, const std::optional<HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            TQTool::hideHud(self->view(), true);
                            const Json* data = reply.is_object() ? objectForKey(reply, "data") : nullptr;
                            // A failed call or a reply without a data array shows the notice. An
                            // array that is empty, or whose first entry is not an object, ends
                            // quietly and leaves the page as initViews built it.
                            if (error || !data || !data->is_array()) {
                                TQTool::showMessage(self->view());
                                return;
                            }
                            if (data->empty() || !(*data)[0].is_object()) return;
                            self->showDetail((*data)[0]);
                        });
    TQTool::hideHud(view(), true);
}

void OlderVotePage::showDetail(const Json& record)
{
    dataDic = record;
    const std::string name = textOf(record, kind().nameKey);
    if (!str.empty()) labTitle->setText(name);
    labelTitle->setText(name);
    labTime->setText(dateLine(record, kind().dateKey));
    contentWeb->loadHTMLString(textOf(record, "institute"), std::nullopt);
    // olderPageAddress has to run before the request is built, as it swaps the plain member id for
    // its token. When webPageAddress gives nothing, the server view stays unloaded while the rest
    // of the detail still shows.
    if (auto url = webPageAddress(olderPageAddress(textOf(record, "url"))))
        webView->loadRequest(NSURLRequest::requestWithURL(*url));
    bars->replyView->markLabel->setText(std::to_string(integerValue(objectForKey(record, "commentcount"))));
}

bool OlderVotePage::shouldStartLoadWithRequest(UIWebView& web, const NSURLRequest&, UIWebViewNavigationType type)
{
    // The introduction (HTML from a reply) stays what was loaded; the server's page below is a page
    // of its own, followed as a browser would.
    return &web != contentWeb.get() || !nw::refusesNavigationStartedByPage(web, type, "vote introduction");
}

// Serves both web views, in whichever order they finish, since layoutContent works out the
// positions afresh. A body 600 points high gives a frame of 610.
void OlderVotePage::webViewDidFinishLoad(UIWebView& loaded)
{
    const double height = doubleValue(loaded.stringByEvaluatingJavaScriptFromString("document.body.offsetHeight"));
    CGRect frame = loaded.frame();
    frame.size.height = height + 10;
    loaded.setFrame(frame);
    layoutContent();
}

// Each part starts where the one above ends. With a header of 67, an introduction of 310 and a
// server page of 610, the introduction sits at 67, the server page at 377, and the page bottom is
// 987.
void OlderVotePage::layoutContent()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    CGRect content = contentWeb->frame();
    content.origin.y = headView->frame().size.height;
    contentWeb->setFrame(content);
    CGRect page = webView->frame();
    page.origin.y = content.origin.y + content.size.height;
    webView->setFrame(page);
    scrView->setContentSize(CGSize{screen.width, olderContentHeight(page.origin.y + page.size.height, screen.height)});
}

void OlderVotePage::viewDidAppear(bool animated)
{
    BaseNavViewController::viewDidAppear(animated);
    bars->observeKeyboard();
}

void OlderVotePage::viewWillDisappear(bool animated)
{
    BaseNavViewController::viewWillDisappear(animated);
    bars->stopObservingKeyboard();
}

void OlderVotePage::btnRightClicked()
{
    auto navigation = navigationController();
    if (!navigation) return;
    const Json& source = sourceRecord();
    // The key has to match the record that sourceRecord picked: listNameKey for the list row,
    // nameKey for the detail. On a page opened by id and shared before the reply, dataDic is still
    // null and the name comes out empty.
    const std::string name = textOf(source, str.empty() ? kind().listNameKey : kind().nameKey);
    shareView = ShareView::make(navigation->view()->bounds(), name + share::siteSuffix());
    const std::string url = textOf(dataDic.is_object() ? dataDic : Json::object(), "url");
    if (!url.empty()) shareView->URL = withoutMemberId(olderPageAddress(url));
    shareView->setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0.8));
    std::weak_ptr<ShareView> weak = shareView;
    share::downloadSharePicture(textOf(source, "indexpic"), [weak](std::shared_ptr<UIImage> image) {
        if (auto shown = weak.lock()) shown->image = std::move(image);
    });
    navigation->view()->addSubview(shareView);
    shareView->showHeadView();
}

}  // namespace nw::votes

const nw::votes::OlderPageKind& VoteDetailsViewController::kind() const
{
    static const nw::votes::OlderPageKind vote{"get.vote.detail", "voteid", "voteid", "votename",
                                               "votename",        "votedate", true};
    return vote;
}

const nw::votes::OlderPageKind& SurveyViewController::kind() const
{
    // The survey's list row and its detail spell their keys in different case (ThemeName,
    // themename), which is why the struct holds separate names for the two.
    static const nw::votes::OlderPageKind survey{"get.survey.detial", "themeid", "ThemeID", "ThemeName",
                                                 "themename",         "themedate", false};
    return survey;
}
