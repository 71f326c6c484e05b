// The second institution news page: the guest's copy and the comment sheets it leads to, where
// body links go, the content size of a short item, what a delete needs, and the empty text.
#include <gtest/gtest.h>

#include "foundation/screens/screen_registry.hpp"
#include "government/hall/rq_top_detail_affair_vc.hpp"
#include "news/article/article_records.hpp"
#include "platform/ui/photo_browser.hpp"
#include "tests/government/hall/government_screen_test.hpp"
#include "tests/support/self_navigating_html.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

const Json kItem = {
    {"verification", 1},
    {"data",
     {{{"infoid", "9001"},
       {"title", "元旦假期全市公交地铁延长运营一小时"},
       {"institutionname", "市交通运输局"},
       {"releasetime", "2026-12-15 09:00:00"},
       {"description", "<p>正文</p><a href=\"http://pic.test/1.jpg\"><img src=\"http://pic.test/1.jpg\"></a>"
                       "<a href=\"http://pic.test/2.png\">图</a>"},
       {"commentNum", 12},
       {"support", 3},
       {"shareurl", "http://m.test/a/9001"},
       {"indeximg", ""}}}}};

class SecondNewsPageTest : public GovernmentScreenTest {
protected:
    void SetUp() override
    {
        GovernmentScreenTest::SetUp();
        news::registerArticleRecords();
        ScreenRegistry::registerScreen("KWAdViewController", [this](const Json& arguments) {
            adPages.push_back(arguments);
            return UIViewController::make<UIViewController>();
        });
        transport().on("", "get.institutions.infodetail", Reply::json(kItem));
        transport().on("", "get.institutions.list", Reply::json({{"verification", 1}, {"data", Json::array()}}));
        transport().on("", "get.news.detial", Reply::json({{"verification", 1}, {"data", Json::array()}}));
    }

    std::shared_ptr<RQTopDetailAffairVC> show(const char* infoid = "9001")
    {
        return push<RQTopDetailAffairVC>(
            ScreenRegistry::make("RQTopDetailAffairVC", {{"newsId", 101}, {"infoid", infoid}}));
    }

    std::vector<Json> adPages;
};

TEST_F(SecondNewsPageTest, AGuestIsACopyNamedGuestWhoseOwnCommentsAreNeverDeletable)
{
    // Guards the member copy: a guest is "-1" / "游客" (the stored member untouched), and a
    // comment by "游客" offers reply and report to a guest; a member's own name offers delete.
    struct Case {
        const char* member;  // null: a guest
        const char* author;
        const char* destructive;
        bool report;
    };
    const Case cases[] = {{nullptr, "游客", "回复", true},
                          {"老街坊", "老街坊", "删除评论", false},
                          {"老街坊", "游客", "回复", true},
                          {"老街坊", "李晓雨", "回复", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member ? c.member : "guest") + " / " + c.author);
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.removeObjectForKey("isLogin");
        defaults.removeObjectForKey("infoDic");
        if (c.member) {
            defaults.setObject(true, "isLogin");
            defaults.setObject(Json{{"userid", "58"}, {"Nolvet", c.member}}, "infoDic");
        }
        auto page = show();
        if (!c.member) {
            EXPECT_EQ(page->user.userid, "-1");
            EXPECT_EQ(page->user.Nolvet, "游客");
            EXPECT_TRUE(defaults.objectForKey("infoDic").is_null());
        }
        page->newsDetailCommentCellDidClicked(7, c.author, nullptr, 0);
        ASSERT_TRUE(page->commentSheet && page->commentSheet->btnDestructive());
        EXPECT_EQ(page->commentSheet->btnDestructive()->currentTitle(), c.destructive);
        bool report = false;
        if (const auto others = page->commentSheet->others())
            for (const auto& item : others->subviews())
                if (auto button = std::dynamic_pointer_cast<UIButton>(item))
                    report = report || button->currentTitle() == "举报";
        EXPECT_EQ(report, c.report);
    }
}

TEST_F(SecondNewsPageTest, PictureLinksOpenTheBrowserWebLinksTheAdPageOthersLoad)
{
    // Guards the body's links: lower-case picture ends open the browser at that picture; an
    // upper-case end is a web address; "http" and "HTTP" go to the ad page; other schemes load.
    auto page = show();
    PhotoBrowser::resetRecords();
    const struct {
        const char* address;
        bool loads;
        long browserAt;  // -1: no browser
        bool adPage;
    } cases[] = {{"http://pic.test/2.png", false, 1, false},    {"http://pic.test/1.jpg", false, 0, false},
                 {"http://pic.test/1.JPG", false, -1, true},    {"HTTP://M.TEST/PAGE", false, -1, true},
                 {"https://m.test/page.html", false, -1, true}, {"tqvb://news?id=1", true, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const auto browsers = PhotoBrowser::openedBrowsers().size();
        const auto ads = adPages.size();
        EXPECT_EQ(page->shouldStartLoadWithRequest(*page->newsWebView, *NSURLRequest::requestWithString(c.address),
                                                   UIWebViewNavigationTypeLinkClicked),
                  c.loads);
        ASSERT_EQ(PhotoBrowser::openedBrowsers().size(), browsers + (c.browserAt >= 0 ? 1 : 0));
        if (c.browserAt >= 0) {
            EXPECT_EQ(PhotoBrowser::openedBrowsers().back().startIndex, static_cast<std::size_t>(c.browserAt));
        }
        ASSERT_EQ(adPages.size(), ads + (c.adPage ? 1 : 0));
        if (c.adPage) {
            EXPECT_EQ(adPages.back()["URL"], c.address);
        }
    }
}

TEST_F(SecondNewsPageTest, NothingTheBodyStartsItselfNavigatesItAway)
{
    // Guards the body against the server's HTML: a script (at once or on a timer) or a frame in
    // the item's description replaced the body with an outside page, with no tap.
    for (const char* hostile : kSelfNavigatingHTML) {
        SCOPED_TRACE(hostile);
        Json item = kItem;
        item["data"][0]["description"] = std::string("<p>正文</p>") + hostile;
        transport().on("", "get.institutions.infodetail", Reply::json(item));
        transport().clearRecord();
        auto page = show();
        pump();
        advance(1);
        pump();
        expectStillShows(*page->newsWebView, "<p>正文</p>", transport());
    }
}

TEST_F(SecondNewsPageTest, AShortItemFillsTheScreenAndNoItemAsksNothing)
{
    // Guards the content size (W, H) for content shorter than the screen, and the page without an
    // item id, which stays empty and sends no item call.
    auto page = show();
    page->resizeScrollViewContentSize();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    EXPECT_EQ(page->scrollView->contentSize().width, screen.size.width);
    EXPECT_EQ(page->scrollView->contentSize().height, screen.size.height);
    EXPECT_EQ(sentParameters(transport(), "get.institutions.infodetail"), (std::vector<Json>{{{"infoid", "9001"}}}));

    transport().clearRecord();
    auto empty = show("");
    EXPECT_TRUE(sentParameters(transport(), "get.institutions.infodetail").empty());
    EXPECT_TRUE(empty->dataDic.is_null());
    EXPECT_TRUE(empty->headerView->hidden());
}

TEST_F(SecondNewsPageTest, ADeleteCountsOnlyWithStateOneAndOnlyTheEmptyTextIsRefused)
{
    // Guards the delete (another state shows the server's message and keeps the comment) and the
    // comment's one refusal: the exact empty text; blanks are sent.
    auto page = show();
    auto kept = std::make_shared<RQAffairComment>();
    kept->commentid = 41;
    page->commentNewsArray = {kept};
    transport().once("", "set.discuss.del",
                     Reply::json({{"verification", 1}, {"data", {{{"state", 2}, {"msg", "不能删除"}}}}}));
    page->userCommentDelete(41);
    pump();
    EXPECT_EQ(page->commentNewsArray.size(), 1u);
    ASSERT_FALSE(toastTexts().empty());
    EXPECT_EQ(toastTexts().back(), "不能删除");
    transport().once("", "set.discuss.del",
                     Reply::json({{"verification", 1}, {"data", {{{"state", 1}, {"msg", "ok"}}}}}));
    page->userCommentDelete(41);
    pump();
    EXPECT_TRUE(page->commentNewsArray.empty());
    EXPECT_EQ(toastTexts().back(), "评论删除成功");

    page->userComment("");
    EXPECT_EQ(toastTexts().back(), "评论内容不能为空");
    EXPECT_TRUE(sentParameters(transport(), "set.discuss.list").empty());
    transport().once("", "set.discuss.list",
                     Reply::json({{"verification", 1}, {"data", {{{"state", 88}, {"gift", ""}}}}}));
    page->userComment("   ");
    pump();
    const auto sent = sentParameters(transport(), "set.discuss.list");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["comment"], "   ");
    ASSERT_EQ(page->commentNewsArray.size(), 1u);
    EXPECT_EQ(page->commentNewsArray[0]->commentid, 88);
    EXPECT_EQ(page->commentNewsArray[0]->username, "游客");
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
