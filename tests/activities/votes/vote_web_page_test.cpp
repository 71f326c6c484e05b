// The vote and survey web pages as a member and a guest meet them: the address with the token,
// the page functions by host, the share without "uid", the login that starts the visit again.
#include <gtest/gtest.h>

#include "activities/votes/vote_rules.hpp"
#include "activities/votes/vote_web_pages.hpp"
#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "tests/activities/draws/draws_test.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

// Every page of these tests is served with this text. Its title is what the screen's own title
// label must show once the page has loaded.
const char* kPage = "<html><head><title>电梯投票</title></head><body><p>投票</p><a id=\"next\" href=\"http://m.test/next\">下一页</a></body></html>";

// Stands in for the login screen: it keeps the continuation and notes the opening, so a test can
// play the member's part by signing in and calling the block itself.
class VoteWebPageTest : public DrawsTest {
protected:
    // The own origins are read after the base set-up and before a page is opened, since the web
    // views use this list to decide which pages get the app's functions.
    void SetUp() override
    {
        DrawsTest::SetUp();
        // The app gives the web views its own origins at launch.
        UIWebView::setScriptOriginAllowList(nw::api::ownOrigins());
        nw::LoginScreen::setMaker([this](nw::LoginContinuation continuation) {
            login = std::move(continuation);
            opened.emplace_back(nw::LoginScreen::kClassName, Json::object());
            return UIViewController::make<UIViewController>();
        });
    }
    // The address is set before the page is opened, because opening it starts the load.
    template <class Page> std::shared_ptr<Page> openPage(const std::string& address)
    {
        auto page = UIViewController::make<Page>();
        page->jumpUrl = address;
        return open(page);
    }
    void TearDown() override
    {
        // The list is static and would outlast the test, so it is emptied here.
        UIWebView::setScriptOriginAllowList({});
        DrawsTest::TearDown();
    }
    // Empty until a page asks for a login; calling its block before that would fail.
    nw::LoginContinuation login;
};

TEST_F(VoteWebPageTest, AMemberGetsTheTokenAndSharesWithoutIt)
{
    signIn(kPhoneMember);
    // "57" is the id that kPhoneMember signs in with.
    const std::string token = TQ3DESEncrypt::encrypt("57", nw::api::requestKey());
    transport().onURL("http://m.test/vote?id=3&uid=" + token, Reply::text(kPage, "text/html"));
    auto page = openPage<NewCastVoteDetailViewController>("http://m.test/vote?id=3");
    pump();
    ASSERT_TRUE(page->detailWeb->request());
    EXPECT_EQ(page->detailWeb->request()->URL().absoluteString(), "http://m.test/vote?id=3&uid=" + token);
    EXPECT_EQ(page->labelTitle->text(), "电梯投票");
    ASSERT_TRUE(page->context);
    EXPECT_TRUE(page->context->offersFunctions());
    // The page passes on its own address, token included, as a script reading its location would.
    // The share must drop the token, ignore the second argument and add a line break to the title.
    page->context->evaluateScript("urlshare('http://m.test/vote?id=3&uid=" + token +
                                  "', 'ignored', '电梯投票', '')");
    pump();
    ASSERT_TRUE(page->share.sharePop);
    EXPECT_EQ(page->share.sharePop->url, "http://m.test/vote?id=3");
    EXPECT_EQ(page->share.sharePop->shareTitle, "电梯投票\n");
    // "gologin" for a member does nothing.
    page->context->evaluateScript("gologin()");
    pump();
    EXPECT_TRUE(opened.empty());
}

TEST_F(VoteWebPageTest, AGuestLogsInAndTheVisitStartsAgainWithTheToken)
{
    signOut();
    transport().onURL("http://m.test/survey", Reply::text(kPage, "text/html"));
    auto page = openPage<NewSurveyDetailViewController>("http://m.test/survey");
    pump();
    EXPECT_EQ(page->detailWeb->request()->URL().absoluteString(), "http://m.test/survey");
    // Called with an argument here and without one in the member's test; both forms must be
    // accepted.
    page->context->evaluateScript("gologin('')");
    pump();
    ASSERT_EQ(opened.size(), 1u);
    // Cancelled: nothing is loaded again.
    login.block();
    pump();
    EXPECT_EQ(page->detailWeb->request()->URL().absoluteString(), "http://m.test/survey");
    signIn(kPhoneMember);
    const std::string token = TQ3DESEncrypt::encrypt("57", nw::api::requestKey());
    // The answer for the new address must be in place before the block runs, because the block
    // loads it. The same continuation is used a second time, now with a member.
    transport().onURL("http://m.test/survey?uid=" + token, Reply::text(kPage, "text/html"));
    login.block();
    pump();
    EXPECT_EQ(page->detailWeb->request()->URL().absoluteString(), "http://m.test/survey?uid=" + token);
}

TEST_F(VoteWebPageTest, PagesOfOtherHostsFindNoFunctions)
{
    signIn(kPhoneMember);
    transport().onURL("http://elsewhere.example/vote", Reply::text(kPage, "text/html"));
    auto page = openPage<NewCastVoteDetailViewController>("http://elsewhere.example/vote");
    pump();
    // The member is signed in, so it is the host alone that keeps the token out of this address.
    EXPECT_EQ(page->detailWeb->request()->URL().absoluteString(), "http://elsewhere.example/vote");
    // The script context exists on an outside page too; what is missing is the app's functions.
    // The call below must therefore come to nothing and open no share.
    ASSERT_TRUE(page->context);
    EXPECT_FALSE(page->context->offersFunctions());
    page->context->evaluateScript("urlshare('http://x/', '', 't', '')");
    pump();
    EXPECT_FALSE(page->share.sharePop);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
