// The forum: the sign-on per screen and member (its parameters, the settings' key and secret,
// the address gone from the user defaults and absent from the console), the stand-in's check of
// it end to end, the topic list's numbers and rows, and the front page's login checks.
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "api/config/api_config.hpp"
#include "community/interaction/forum_screens.hpp"
#include "community/interaction/interaction_vc.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "standin/server.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/interaction/interaction_screen_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// The decrypted Params of a sign-on address.
Json signOnParams(const std::string& address)
{
    auto url = NSURL::URLWithString(address);
    if (!url) return nullptr;
    for (const auto& [name, value] : url->queryItems())
        if (name == "Params") return Json::parse(*api::decryptParams(value, api::requestKey()));
    return nullptr;
}

class ForumTest : public InteractionScreenTest {
protected:
    void SetUp() override
    {
        InteractionScreenTest::SetUp();
        resetAlerts();
    }

    void signIn(const char* nickname)
    {
        NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "10086"}, {"Nolvet", nickname}}, "infoDic");
        NSUserDefaults::standardUserDefaults().setObject(true, "isLogin");
    }
};

TEST_F(ForumTest, TheSignOnCarriesTheNameAndPageAndLeavesNoAddressBehind)
{
    // Guards the sign-on: the name by screen and member, the page, the settings' key and secret;
    // the address is loaded, gone from the defaults and never in the console; no other scheme.
    setenv("NEARWELL_FORUM_API_KEY", "0123456789abcdef0123456789abcdef", 1);
    transport().on(
        "", "get.nextcolumn.list",
        Reply::json(
            {{"verification", 1},
             {"data", {Json::object(), Json::object(), {{"bbscolumnurl", "http://bbs.test/forum/index.html"}}}}}));
    struct Case {
        const char* name;
        const char* nickname;  // null: a guest
        bool front;            // CommunityViewController, else BBSViewController
        const char* sentName;
    };
    const std::vector<Case> cases = {{"topic page, guest", nullptr, false, ""},
                                     {"topic page, member", "老街坊", false, "老街坊"},
                                     {"front page, member", "老街坊", true, "老街坊"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NSUserDefaults::standardUserDefaults().removeObjectForKey("isLogin");
        if (c.nickname) signIn(c.nickname);
        LogCapture log;
        std::shared_ptr<UIWebView> web;
        std::string page;
        if (c.front) {
            auto screen = push(UIViewController::make<CommunityViewController>());
            pump();
            web = screen->webView;
            page = "http://bbs.test/forum/index.html";
        } else {
            auto screen = UIViewController::make<BBSViewController>();
            screen->bbsURL = page = "http://bbs.test/forum/topic-101.html";
            push(screen);
            web = screen->webView;
        }
        ASSERT_TRUE(web && web->request());
        const std::string address = web->request()->URL().absoluteString();
        EXPECT_TRUE(address.starts_with(api::forumSignOnPage()));
        EXPECT_EQ(signOnParams(address), (Json{{"api_key", "0123456789abcdef0123456789abcdef"},
                                               {"api_secret", api::kConfiguredForumApiSecret},
                                               {"user_name", c.sentName},
                                               {"back_url", page}}));
        EXPECT_TRUE(NSUserDefaults::standardUserDefaults().objectForKey("BBSURL").is_null());
        for (const auto& line : log.messages()) {
            EXPECT_EQ(line.find("Params="), std::string::npos) << line;
            EXPECT_EQ(line.find(api::kConfiguredForumApiSecret), std::string::npos) << line;
        }
        navigation->popToRootViewControllerAnimated(false);
    }
    unsetenv("NEARWELL_FORUM_API_KEY");
    EXPECT_FALSE(interaction::forumSignOnAddress("", "javascript:alert(1)"));
    EXPECT_FALSE(interaction::forumSignOnAddress("", "file:///etc/passwd"));
}

TEST_F(ForumTest, TheStandinAcceptsTheSignOnAndServesTheTopicsPage)
{
    // Guards the sign-on end to end: the stand-in checks the Sign, the key and the secret and
    // serves the page; a wrong secret gets its error page.
    standin::StandinServer server(standin::StandinServer::Options{});
    ASSERT_TRUE(server.start());
    setenv("NEARWELL_FORUM_HOST", server.base().c_str(), 1);
    setHttpTransport(makeCurlTransport());
    const std::string topic = server.base() + "/static/forum/topic-101.html";
    for (const bool goodSecret : {true, false}) {
        SCOPED_TRACE(goodSecret);
        if (!goodSecret) setenv("NEARWELL_FORUM_API_SECRET", "ffffffffffffffffffffffffffffffff", 1);
        auto screen = UIViewController::make<BBSViewController>();
        screen->bbsURL = topic;
        push(screen);
        ASSERT_TRUE(
            pumpUntil([&] { return !screen->webView->isLoading() && !screen->webView->loadedHTML().empty(); }, 10.0));
        const std::string html = screen->webView->loadedHTML();
        EXPECT_EQ(html.find("搬到了河堤路北口") != std::string::npos, goodSecret);
        EXPECT_EQ(html.find("登录失败") != std::string::npos, !goodSecret);
        navigation->popToRootViewControllerAnimated(false);
    }
    unsetenv("NEARWELL_FORUM_API_SECRET");
    unsetenv("NEARWELL_FORUM_HOST");
    const auto calls = server.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].value("accepted", false));
    EXPECT_FALSE(calls[1].value("accepted", false));
    EXPECT_EQ(calls[0]["params"].value("back_url", ""), topic);
    server.stop();
}

TEST_F(ForumTest, TheTopicListSendsItsNumbersAndLaysOutItsBlocks)
{
    // Guards the list: "pageIndex" 20 and the counter as "pageSize" (numbers, the next page after
    // the last taken one, the same again after a failure); one row without replies, three with;
    // gaps 0 and 10; an empty title and message show "暂无评论内容"; a reply measured at 265 pt.
    const std::string longReply(120, 'x');
    const Json topics = {
        {"verification", 1},
        {"data",
         {{{"poster", "陈阿姨"},
           {"title", ""},
           {"url", "http://bbs.test/1"},
           {"topicPost", {{{"poster", "李晓雨"}, {"message", ""}}}}},
          {{"poster", "城市漫步者"}, {"title", "地铁"}, {"url", "http://bbs.test/2"}, {"topicPost", Json::array()}}}}};
    transport().on("", "get.bbs.topiclist", Reply::json(topics));
    auto list = UIViewController::make<BBSDetialViewController>();
    list->bbsURL = "12";
    push(list);
    transport().once("", "get.bbs.topiclist", Reply::failure(HttpError::Code::NotConnectedToInternet));
    list->loadMoreData();
    pump();
    list->loadMoreData();
    pump();
    const auto sent = sentParameters(transport(), "get.bbs.topiclist");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], (Json{{"forumId", "12"}, {"pageIndex", 20}, {"pageSize", 1}}));
    EXPECT_EQ(sent[1]["pageSize"], 2);
    EXPECT_EQ(sent[2]["pageSize"], 2);

    auto& table = *list->myTableView;
    ASSERT_EQ(list->numberOfSectionsInTableView(table), 2);
    EXPECT_EQ(list->numberOfRowsInSection(table, 0), 3);
    EXPECT_EQ(list->numberOfRowsInSection(table, 1), 1);
    EXPECT_EQ(list->heightForHeaderInSection(table, 0), 0);
    EXPECT_EQ(list->heightForHeaderInSection(table, 1), 10);
    auto topicRow =
        std::dynamic_pointer_cast<BBSCell>(list->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)));
    auto replyRow =
        std::dynamic_pointer_cast<BBSCell1>(list->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(topicRow && replyRow);
    EXPECT_EQ(topicRow->contentLabel->text(), "暂无评论内容");
    EXPECT_EQ(replyRow->contentLabel->text(), "暂无评论内容");
    replyRow->cellFrame({{"poster", "李晓雨"}, {"message", longReply}});
    const CGFloat measured = Unit::heightWithString(longReply, replyRow->contentLabel->font, 265);
    EXPECT_EQ(replyRow->contentLabel->frame().size.height, measured);
    EXPECT_EQ(replyRow->cellHeight, 5 + measured + 10 + 1);

    list->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 0));
    pump();
    auto page = std::dynamic_pointer_cast<BBSViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->bbsURL, "http://bbs.test/1");
}

TEST_F(ForumTest, TheFrontPagesLoginChecks)
{
    // Guards the four outcomes of the login check: a member gets the page; a guest the alert
    // (then "取消" the placeholder); a "login" notice without a member while visible removes the
    // page for the placeholder without an alert; one with a member brings the page back.
    transport().on(
        "", "get.nextcolumn.list",
        Reply::json({{"verification", 1},
                     {"data", {Json::object(), Json::object(), {{"bbscolumnurl", "http://bbs.test/index.html"}}}}}));
    auto guestScreen = push(UIViewController::make<CommunityViewController>());
    auto alert = findAlert("此功能需要登录才能使用");
    ASSERT_TRUE(alert);
    alert->pressButton(0);
    EXPECT_TRUE(guestScreen->reloadBtn);
    EXPECT_FALSE(guestScreen->webView);
    navigation->popToRootViewControllerAnimated(false);

    signIn("老街坊");
    resetAlerts();
    auto screen = push(UIViewController::make<CommunityViewController>());
    pump();
    ASSERT_TRUE(screen->webView);
    EXPECT_TRUE(screen->checkS);
    NSUserDefaults::standardUserDefaults().removeObjectForKey("isLogin");
    NSNotificationCenter::defaultCenter().postNotificationName("login");
    EXPECT_FALSE(screen->webView);
    EXPECT_TRUE(screen->reloadBtn);
    EXPECT_FALSE(findAlert("此功能需要登录才能使用"));
    signIn("老街坊");
    NSNotificationCenter::defaultCenter().postNotificationName("login");
    pump();
    EXPECT_TRUE(screen->webView);
}

TEST_F(ForumTest, TheFrontPageGoesBackOnlyWhenPushed)
{
    // Guards the way back: pushed over another screen the page has a back button that pops it
    // and starts below it; as the root of its stack (a tab) it has none.
    signIn("老街坊");
    transport().on(
        "", "get.nextcolumn.list",
        Reply::json({{"verification", 1},
                     {"data", {Json::object(), Json::object(), {{"bbscolumnurl", "http://bbs.test/index.html"}}}}}));
    auto pushed = push(UIViewController::make<CommunityViewController>());
    pump();
    ASSERT_TRUE(pushed->backBtn && pushed->webView);
    EXPECT_EQ(pushed->webView->frame().origin.y, 64);
    pushed->backBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    auto root = UIViewController::make<CommunityViewController>();
    showAsRoot(root);
    EXPECT_FALSE(root->backBtn);
    ASSERT_TRUE(root->webView);
    EXPECT_EQ(root->webView->frame().origin.y, 20);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
