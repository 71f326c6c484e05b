/*
 * Checks which addresses the web screens accept and how three of them load, lay out and close. A
 * text first becomes an http or https address or is refused; a refused one loads nothing and
 * leaves an earlier page in place. Each test scripts the reply, then shows the screen, pumps the
 * queue and looks at the request of the web view. The screens differ in how they are shown, in
 * their bars and in when loading starts, so each has its own test.
 */
#include "foundation/web/web_page_controllers.hpp"

#include <gtest/gtest.h>

#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

const char* const kPlainPage = "<html><head><title>page</title></head><body>text</body></html>";

class WebPageControllersTest : public UiTest {
protected:
    void serve(const std::string& url) { transport().onURL(url, ScriptedTransport::Reply::text(kPlainPage, "text/html")); }
    // The address of the current request, or an empty text if the view has none, which is how the
    // tests see a refusal.
    static std::string loaded(const std::shared_ptr<UIWebView>& webView)
    {
        return webView->request() ? webView->request()->URL().absoluteString() : "";
    }
};

TEST_F(WebPageControllersTest, PagesTakeHttpAndHttpsAndAddHttpOnlyWhereThereIsNoScheme)
{
    struct Case {
        const char* text;
        const char* expected;  // "" for refused
    };
    // An upper-case scheme is accepted and kept as written. localhost:8080 and tel:10086 have the
    // same shape, a word, a colon and digits, yet the first is a host with a port and the second
    // is refused, so the shape alone cannot decide. A scheme without a host fails too.
    const Case cases[] = {
        {"http://paper.tarnwick.test/a?b=1", "http://paper.tarnwick.test/a?b=1"},
        {"https://paper.tarnwick.test/a", "https://paper.tarnwick.test/a"},
        {"HTTPS://paper.tarnwick.test/", "HTTPS://paper.tarnwick.test/"},
        {"paper.tarnwick.test/a", "http://paper.tarnwick.test/a"},
        {"paper.tarnwick.test:8080/a", "http://paper.tarnwick.test:8080/a"},
        {"localhost:8080", "http://localhost:8080"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"ftp://paper.tarnwick.test/a", ""},
        {"bridgescheme://__QUEUE_MESSAGE__", ""},
        {"tel:10086", ""},
        {"mailto:editor@tarnwick.test", ""},
        {"http://", ""},
        {"", ""},
        {"has a space", ""},
    };
    for (const auto& c : cases) {
        auto url = webPageAddress(c.text);
        // A refusal is an empty optional, turned into the empty text of the table so that both
        // outcomes share one comparison.
        EXPECT_EQ(url ? url->absoluteString() : "", c.expected) << c.text;
    }
}

TEST_F(WebPageControllersTest, PushedPageShowsItsTitleLoadsTheAddressAndPopsOnBack)
{
    // The reply must be known before the page is pushed, since showing the page starts the load.
    serve("https://paper.tarnwick.test/story");
    auto root = UIViewController::make();
    auto navigation = UINavigationController::withRootViewController(root);
    navigation->setNavigationBarHidden(true, false);  // screens draw their own bars
    window->setRootViewController(navigation);
    auto page = TQWebViewViewController::make(*NSURL::URLWithString("https://paper.tarnwick.test/story"));
    // Set before the push, so the title is there when the label is made.
    page->titleString = "原文";
    EXPECT_TRUE(page->hidesBottomBarWhenPushed);
    navigation->pushViewController(page, false);
    pump();

    EXPECT_EQ(page->navigationBar->frame(), (CGRect{{0, 0}, {320, 64}}));
    EXPECT_EQ(page->titleLabel->superview(), page->navigationBar);
    EXPECT_EQ(page->titleLabel->text(), "原文");
    // 60 points are kept free on both sides: 320 - 2 * 60 = 200.
    EXPECT_EQ(page->titleLabel->frame(), (CGRect{{60, 32}, {200, 20}}));
    // The page takes what the 64 point bar leaves: 568 - 64 = 504.
    EXPECT_EQ(page->webView->frame(), (CGRect{{0, 64}, {320, 504}}));
    EXPECT_EQ(loaded(page->webView), "https://paper.tarnwick.test/story");

    // The setter applies the same rule as the first load: the javascript address is refused and
    // the story stays.
    page->setUrl(*NSURL::URLWithString("javascript:alert(1)"));
    pump();
    EXPECT_EQ(loaded(page->webView), "https://paper.tarnwick.test/story");

    nw::tapView(page->navigationBar->backButton);
    // Gives the pop time to finish before the top screen is compared.
    advance(1);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(WebPageControllersTest, PresentedPageLoadsAnAddressWithoutSchemeOverHttpAndDismissesOnBack)
{
    serve("http://mall.tarnwick.test/help");
    auto root = UIViewController::make();
    window->setRootViewController(root);
    // The text has no scheme, so http is put in front, matching the address served above.
    auto page = SDWebViewController::webViewControllerWithUrlString("mall.tarnwick.test/help");
    root->presentViewController(page, false);
    pump();

    EXPECT_EQ(page->webView->frame(), (CGRect{{0, 64}, {320, 504}}));
    // The screen is its own web view's delegate. The cast to the base type matters, because with
    // several bases the pointer to that part can differ from the pointer to the object.
    EXPECT_EQ(page->webView->delegate().get(), static_cast<UIWebViewDelegate*>(page.get()));
    EXPECT_EQ(loaded(page->webView), "http://mall.tarnwick.test/help");
    // This bar is 44 high, while the web view still starts at 64.
    EXPECT_EQ(page->navigationBar->frame(), (CGRect{{0, 0}, {320, 44}}));
    EXPECT_FALSE(page->navigationBar->leftBtn->hidden());
    EXPECT_TRUE(page->navigationBar->rightBtn->hidden());
    EXPECT_TRUE(page->navigationBar->titleLable->hidden());

    nw::tapView(page->navigationBar->leftBtn);
    advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    auto refused = SDWebViewController::webViewControllerWithUrlString("file:///etc/passwd");
    // The screen is not presented, so asking for its view is what builds it and starts the attempt
    // to load.
    refused->view();
    pump();
    EXPECT_EQ(loaded(refused->webView), "");
}

TEST_F(WebPageControllersTest, BackScreenLoadsOnTheNextTurnWithTheHudWhileLoadingAndHidesItAfterThreeSeconds)
{
    serve("http://paper.tarnwick.test/notice");
    auto root = UIViewController::make();
    auto navigation = UINavigationController::withRootViewController(root);
    navigation->setNavigationBarHidden(true, false);
    window->setRootViewController(navigation);

    auto page = QJWebViewController::make("paper.tarnwick.test/notice");
    navigation->pushViewController(page, false);
    // The screen refers to its web view weakly. It is locked after the push, when the view exists,
    // and checked before the lines below read from it.
    auto webView = page->webView.lock();
    ASSERT_TRUE(webView);
    EXPECT_EQ(webView->frame(), (CGRect{{0, 64}, {320, 504}}));
    EXPECT_EQ(loaded(webView), "");  // not before the next turn of the main queue
    // Loading waits for a turn of the main queue, and this runs it; the request was still missing
    // just before.
    pump();
    EXPECT_EQ(loaded(webView), "http://paper.tarnwick.test/notice");
    EXPECT_FALSE(hasToastActivity(window));  // shown while loading, hidden when finished

    // A failed load leaves the HUD up until the 3-second hide after the view loaded.
    transport().onURL("http://paper.tarnwick.test/down", ScriptedTransport::Reply::failure(HttpError::CannotConnectToHost));
    auto failing = QJWebViewController::make("http://paper.tarnwick.test/down");
    navigation->pushViewController(failing, false);
    pump();
    EXPECT_TRUE(hasToastActivity(window));
    // Uses the screen's own constant, so the test follows a change of the delay.
    advance(QJWebViewController::kHudHideDelay);
    EXPECT_FALSE(hasToastActivity(window));

    auto refused = QJWebViewController::make("javascript:alert(1)");
    navigation->pushViewController(refused, false);
    pump();
    // The web view exists even for a refused address; it just has no request.
    EXPECT_EQ(loaded(refused->webView.lock()), "");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
