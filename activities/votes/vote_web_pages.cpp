/*
 * Runs the vote and survey web pages: builds the web view, loads the member's form of jumpUrl, and
 * gives each loaded page script functions for sharing and signing in. The base class does the
 * loading, the back steps and the login; the two subclasses differ only in how they present a
 * share. Script calls go through a weak pointer to the page and on to shareGoods or gologin.
 */
#include "activities/votes/vote_web_pages.hpp"

#include "api/session/member_session.hpp"
#include "app-kit/adpages/ad_page_support.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"

namespace nw::votes {

namespace {
constexpr CGFloat kVoteWebPagesBarHeight = 64;

HandedShare handed(const JSArguments& arguments)
{
    return {arguments.text(0), arguments.text(1), arguments.text(2), arguments.text(3)};
}
}  // namespace

void VoteWebPage::initViews()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The bar's height is both the top offset and taken off the height, so a 667-point screen gets
    // a web view 603 points high.
    detailWeb = UIView::make<UIWebView>(CGRectMake(0, kVoteWebPagesBarHeight, screen.width, screen.height - kVoteWebPagesBarHeight));
    detailWeb->setBackgroundColor(UIColor::whiteColor());
    // The delegate is set before the load below, so the first page's finish also reaches
    // webViewDidFinishLoad.
    detailWeb->setDelegate(sharedAs<UIWebViewDelegate>());
    detailWeb->scrollView()->bounces = false;
    detailWeb->scrollView()->showsVerticalScrollIndicator = true;
    view()->addSubview(detailWeb);
    adpages::loadAddress(*detailWeb, memberPageAddress(jumpUrl));
}

void VoteWebPage::back()
{
    if (detailWeb && detailWeb->canGoBack()) {
        detailWeb->goBack();
        return;
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void VoteWebPage::webViewDidFinishLoad(UIWebView& webView)
{
    labelTitle->setText(webView.canGoBack() ? std::string()
                                            : webView.stringByEvaluatingJavaScriptFromString("document.title"));
    // Runs after every load, because functions put on one page's context are not there for the
    // next page. Without a context nothing is installed.
    context = adpages::adoptPageContext(webView);
    if (context) installFunctions();
}

void VoteWebPage::installFunctions()
{
    // The page owns the context and the context holds these functions; a strong pointer in them
    // would form a cycle and keep the page alive after it is closed.
    std::weak_ptr<VoteWebPage> weak = sharedAs<VoteWebPage>();
    auto& page = *context;
    page["urlshare"] = [weak](const JSArguments& arguments) {
        // The four texts are copied out during the script's call, since `arguments` is only a
        // reference that must not be used by work running later.
        adpages::onMainWith<VoteWebPage>(weak, [values = handed(arguments)](const std::shared_ptr<VoteWebPage>& self) {
            self->shareGoods(values);
        });
    };
    page["gologin"] = [weak](const JSArguments&) {
        adpages::onMainWith<VoteWebPage>(weak, [](const std::shared_ptr<VoteWebPage>& self) { self->gologin(); });
    };
}

void VoteWebPage::gologin()
{
    if (TQUser::isLogin()) return;
    std::weak_ptr<VoteWebPage> weak = sharedAs<VoteWebPage>();
    adpages::loginThenReload(navigationController(), [weak] {
        auto self = weak.lock();
        // The address is built again from jumpUrl, because the one loaded earlier was made for a
        // guest.
        if (self && self->detailWeb) adpages::loadAddress(*self->detailWeb, memberPageAddress(self->jumpUrl));
    });
}

}  // namespace nw::votes

// ---- the vote page

void NewCastVoteDetailViewController::shareGoods(const nw::votes::HandedShare& values)
{
    share.open(values.third + "\n", nw::votes::withoutMemberId(values.address), values.picture,
               sharedAs<XXSharePopDelagate>());
}

bool NewCastVoteDetailViewController::shareClose()
{
    share.close();
    return true;
}

bool NewCastVoteDetailViewController::shareOver()
{
    share.closeAfterShare();
    return true;
}

// ---- the survey page

void NewSurveyDetailViewController::shareGoods(const nw::votes::HandedShare& values)
{
    // The script's order is address, title, text, picture; openPageShare takes text, title,
    // address, picture.
    shareView = nw::adpages::openPageShare(values.third, values.second, nw::votes::withoutMemberId(values.address),
                                           values.picture);
}
