#include <gtest/gtest.h>

#include "api/config/api_config.hpp"
#include "news/article/epaper/dovuza_read_view_controller.hpp"
#include "platform/ui/progress_hud.hpp"
#include "tests/news/article/article_fixture.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using namespace article_page;

// A page that sends "share" (or "close") through the bridge once it is handed the bridge.
std::string bridgePage(const std::string& handler, const std::string& data)
{
    return "<html><head><title>电子版</title><script>window.__QJBridgeHandle__ = function (bridge) {"
           " bridge.callHandler('" + handler + "', " + data + "); };</script></head><body>电子版</body></html>";
}

class EpaperPageTest : public ArticleFixture {
protected:
    void SetUp() override
    {
        ArticleFixture::SetUp();
        // As the app does at launch: pages of the client's own hosts reach the bridge.
        UIWebView::setScriptOriginAllowList(api::ownOrigins());
    }

    void TearDown() override
    {
        UIWebView::setScriptOriginAllowList({});
        ArticleFixture::TearDown();
    }

    // The page pushed over a root screen, the site at `url` answering with `html`.
    std::shared_ptr<DOVuzaReadViewController> openPaper(const std::string& url, const std::string& html)
    {
        transport().onURL(url, Reply::text(html, "text/html; charset=utf-8"));
        news::registerArticleScreens();
        auto page = std::dynamic_pointer_cast<DOVuzaReadViewController>(
            ScreenRegistry::make("DOVuzaReadViewController", {{"url", url}}));
        navigation = pushOverRoot(page);
        return page;
    }

    std::shared_ptr<UINavigationController> navigation;
};

TEST(EpaperAddress, OnlyWebAddressesLoadAndABareHostGetsHttp)
{
    // Guards the address rule: http(s) as given (never "http://https://"), a bare host with
    // "http://", any other scheme nothing.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"http://epaper.test/enewstqvb/", "http://epaper.test/enewstqvb/"},
        {"https://epaper.test/enewstqvb/", "https://epaper.test/enewstqvb/"},
        {"epaper.test/enewstqvb/", "http://epaper.test/enewstqvb/"},
        {"javascript:alert(1)", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(DOVuzaReadViewController::loadAddress(text), expected) << text;
}

TEST_F(EpaperPageTest, TheSiteSharesThroughTheBridgeWithTheClientsMark)
{
    // Guards "share": the panel's title is the site's title, a line break and the client's mark
    // with the mobile site's root; the text and address are the site's; the agent carries the
    // app's mark; the cover closes the panel.
    auto page = openPaper("http://epaper.test/enewstqvb/",
                          bridgePage("share", "{title: '今日电子版', content: '头版：地铁贯通', url: 'http://epaper.test/x'}"));
    // Web views made from now on carry the app's mark in their agent.
    EXPECT_TRUE(UIView::make<UIWebView>(CGRectZero)->userAgent().ends_with(" DOVuza/3.0 Platform/__QJIOS__"));
    ASSERT_TRUE(page->sharePop);
    EXPECT_EQ(page->sharePop->shareTitle, "今日电子版\n（来自：Tarnwick客户端http://m.test）");
    EXPECT_EQ(page->sharePop->shareString, "头版：地铁贯通");
    EXPECT_EQ(page->sharePop->url, "http://epaper.test/x");
    EXPECT_FALSE(page->sharePop->image);
    auto panel = page->sharePop;
    page->commentCoverTap();
    advance(0.3);
    EXPECT_FALSE(panel->superview());
    EXPECT_TRUE(page->commentCover->hidden());
}

TEST_F(EpaperPageTest, AShareWithoutAnAddressSharesThePageItself)
{
    // Guards the settled default: no "url" shares the e-paper page's own address.
    auto page = openPaper("http://epaper.test/enewstqvb/", bridgePage("share", "{title: '今日电子版', content: ''}"));
    ASSERT_TRUE(page->sharePop);
    EXPECT_EQ(page->sharePop->url, "http://epaper.test/enewstqvb/");
}

TEST_F(EpaperPageTest, CloseGoesEvenWithTheSharePanelOpen)
{
    // Guards "close": the page pops, also while the share panel shows.
    auto page = openPaper("http://epaper.test/enewstqvb/", bridgePage("share", "{title: 't', content: 'c'}"));
    ASSERT_TRUE(page->sharePop);
    ASSERT_EQ(navigation->viewControllers().back(), page);
    page->webView->stringByEvaluatingJavaScriptFromString("__QJBridgeProvider__.callHandler('close', {});");
    pump();
    advance(1);
    EXPECT_NE(navigation->viewControllers().back(), page);
}

TEST_F(EpaperPageTest, APageOffTheOwnHostsReachesNoHandler)
{
    // Guards the bridge's reach: the same page served from a host that is not the client's gets no
    // share panel and cannot close the page.
    auto page = openPaper("http://localhost/enewstqvb/", bridgePage("close", "{}"));
    advance(1);
    EXPECT_EQ(navigation->viewControllers().back(), page);
    auto other = openPaper("http://localhost/b/", bridgePage("share", "{title: 't', content: 'c'}"));
    EXPECT_FALSE(other->sharePop);
}

TEST_F(EpaperPageTest, TheHudGoesThreeSecondsAfterLoadingEvenWithoutAnAnswer)
{
    // Guards the HUD limit on the virtual clock: a site that never answers still loses the HUD
    // 3.0 s after the load was asked for.
    transport().onURL("http://epaper.test/slow/", Reply::timeout());
    news::registerArticleScreens();
    auto page = std::dynamic_pointer_cast<DOVuzaReadViewController>(
        ScreenRegistry::make("DOVuzaReadViewController", {{"url", "http://epaper.test/slow/"}}));
    showAsRoot(page);
    EXPECT_TRUE(ProgressHud::HUDForView(window));
    advance(2.9);
    EXPECT_TRUE(ProgressHud::HUDForView(window));
    advance(0.1 + ProgressHud::kFadeDuration + 0.05);
    EXPECT_FALSE(ProgressHud::HUDForView(window));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
