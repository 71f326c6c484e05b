#pragma once
// The fixture of the older detail pages' tests: the legacy-article screens and a recording login
// screen in the registry, a navigation stack in the key window, and a member to sign in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/screens/screen_registry.hpp"
#include "news/legacy-article/nvr_news_detail_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/scripted_transport.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/web/web_view.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test::olderpages {

class RecordedPage : public UIViewController {
public:
    std::string className;
};

class OlderPageTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        news::registerLegacyArticleScreens();
        ScreenRegistry::registerScreen("LoginViewController", [](const Json&) {
            auto page = UIViewController::make<RecordedPage>();
            page->className = "LoginViewController";
            return std::static_pointer_cast<UIViewController>(page);
        });
        navigation = showNavigation();
        pump();
    }

    void TearDown() override
    {
        NSUserDefaults::standardUserDefaults().removeObjectForKey("font_type");
        ScreenRegistry::reset();
        ApiUiTest::TearDown();
    }

    // Member 7, "阿明", nicknamed "明仔".
    void signIn()
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(Json{{"userid", "7"}, {"userName", "阿明"}, {"Nolvet", "明仔"}}, "infoDic");
        defaults.setBool(true, "isLogin");
        defaults.setObject("7", "userid");
    }

    // A tapped link in a body web view; whether the view may load it.
    static bool click(UIWebViewDelegate& page, UIWebView& body, const std::string& address)
    {
        return page.shouldStartLoadWithRequest(body, NSURLRequest(*NSURL::URLWithString(address)),
                                               UIWebViewNavigationTypeLinkClicked);
    }

    // The page of that class made by the registry with `arguments`, pushed and settled.
    template <class Page>
    std::shared_ptr<Page> push(const char* className, const Json& arguments)
    {
        auto page = std::dynamic_pointer_cast<Page>(ScreenRegistry::make(className, arguments));
        if (page) navigation->pushViewController(page, false);
        pump();
        return page;
    }

    // Opens the page by class name once after a failed and once after an empty detail: each time
    // it shows the kit's reload view, whose button asks again; the page then shows `title`.
    template <class Page>
    void expectReloadAfterAFailedDetail(const char* className, const Json& arguments, const char* call,
                                        const Json& detail, const std::string& title)
    {
        using Reply = ScriptedTransport::Reply;
        const Json empty{{"data", Json::array()}, {"total", 0}, {"verification", 1}};
        for (const Reply& reply : {Reply::failure(HttpError::NotConnectedToInternet), Reply::json(empty)}) {
            transport().once("", call, reply);
            auto page = push<Page>(className, arguments);
            ASSERT_TRUE(page);
            ASSERT_TRUE(page->reloader);
            EXPECT_EQ(page->reloader->lb()->text(), "网络不太顺畅喔~");
            EXPECT_EQ(page->reloader->bt()->titleForState(UIControlStateNormal), "重新加载");
            transport().once("", call, Reply::json(detail));
            page->reloader->reloadButtonClicked();
            pump();
            EXPECT_FALSE(page->reloader);
            EXPECT_EQ(page->titleLabel->text(), title);
        }
    }

    std::shared_ptr<UINavigationController> navigation;
};

}  // namespace nw::test::olderpages
