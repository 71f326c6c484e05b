#include <gtest/gtest.h>

#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "government/hall/top_detail_tab_view_controller.hpp"
#include "platform/ui/photo_browser.hpp"
#include "tests/government/hall/government_screen_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

const Json kDetail = {
    {"data",
     {{{"infoid", "9101"},
       {"title", "市公安局户政窗口推出周末预约办理服务"},
       {"institutionname", "市公安局"},
       {"releasetime", "2016-05-12 10:20:30"},
       {"description", "<p>正文</p><img src=\"http://pic.test/1.jpg\"><img src=\"http://pic.test/2.jpg\">"},
       {"commentNum", 99},
       {"shareurl", "http://m.test/a/9101"},
       {"indeximg", "http://pic.test/1.jpg"}}}}};

class NewsDetailTest : public GovernmentScreenTest {
protected:
    void SetUp() override
    {
        GovernmentScreenTest::SetUp();
        LoginScreen::setMaker([this](LoginContinuation continuation) {
            logins.push_back(continuation);
            return UIViewController::make<UIViewController>();
        });
        transport().on("", "get.institutions.infodetail", Reply::json(kDetail));
        transport().on("", "get.media.infodetail", Reply::json(kDetail));
        transport().on("", "get.institutions.list",
                       Reply::json({{"data", {{{"id", "11"}, {"name", "市公安局"}, {"isorder", 0}}}}}));
    }
    void TearDown() override
    {
        LoginScreen::reset();
        GovernmentScreenTest::TearDown();
    }

    std::shared_ptr<TopDetailTabViewController> show(long detailType = 0)
    {
        return push<TopDetailTabViewController>(ScreenRegistry::make(
            "TopDetailTabViewController", {{"dataDic", {{"infoid", "9101"}}}, {"detailType", detailType}}));
    }

    std::vector<LoginContinuation> logins;
};

TEST_F(NewsDetailTest, TimeTextFontSettingAndPinchSteps)
{
    EXPECT_EQ(TopDetailTabViewController::changeFormatWithString("2016-05-12 10:20:30"), "2016/05/12 10:20");
    EXPECT_EQ(TopDetailTabViewController::changeFormatWithString("12"), "");

    struct Setting {
        ScreenProfile profile;
        const char* word;
        double size;
    } settings[] = {{ScreenProfile::phone4(), "大", 18},      {ScreenProfile::phone4(), "小", 14},
                    {ScreenProfile::phone4(), "超大", 20},    {ScreenProfile::phone4(), "", 16},
                    {ScreenProfile::phone47(), "", 16},       {ScreenProfile::phone55(), "", 18},
                    {ScreenProfile::phone55Zoomed(), "", 18}, {ScreenProfile::phone55(), "中", 16}};
    for (const auto& s : settings) {
        SCOPED_TRACE(std::string(s.word) + " " + std::to_string(s.profile.points.width));
        UIScreen::setProfile(s.profile);
        EXPECT_EQ(TopDetailTabViewController::fontSizeFor(s.word), s.size);
    }

    struct Pinch {
        double start, scale, size;
        const char* word;
    } pinches[] = {{16, 1.2, 18, "大"},  {14, 1.4, 20, "超大"}, {16, 0.8, 14, "小"},
                   {16, 1.19, 16, "中"}, {16, 0.81, 16, "中"},  {18, 1.6, 20, "超大"}};
    for (const auto& p : pinches) {
        SCOPED_TRACE(std::to_string(p.start) + " x " + std::to_string(p.scale));
        const double size = TopDetailTabViewController::pinchedSize(p.start, p.scale);
        EXPECT_EQ(size, p.size);
        EXPECT_EQ(TopDetailTabViewController::fontWordFor(size), p.word);
    }
}

TEST_F(NewsDetailTest, TheDetailFillsTheHeadAndAsksTheRowsForItsInstitution)
{
    struct Case {
        long detailType;
        const char* call;
        std::size_t rowCalls;
    } cases[] = {{0, "get.institutions.infodetail", 1}, {10, "get.media.infodetail", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        transport().clearRecord();
        auto page = show(c.detailType);
        ASSERT_EQ(sentParameters(transport(), c.call).size(), 1u);
        EXPECT_EQ(sentParameters(transport(), c.call)[0], (Json{{"infoid", "9101"}}));
        EXPECT_EQ(page->titleLab->text(), "市公安局户政窗口推出周末预约办理服务");
        EXPECT_EQ(page->sourceLab->text(), "市公安局   2016/05/12 10:20");
        EXPECT_EQ(page->sourceLab->frame().origin.y, CGRectGetMaxY(page->titleLab->frame()) + 5);
        EXPECT_EQ(page->imgArr, (std::vector<std::string>{"http://pic.test/1.jpg", "http://pic.test/2.jpg"}));
        auto lists = sentParameters(transport(), "get.institutions.list");
        ASSERT_EQ(lists.size(), c.rowCalls);
        if (c.rowCalls) {
            EXPECT_EQ(lists[0],
                      (Json{{"name", "市公安局"}, {"userid", ""}, {"picheight", "100"}, {"picwidth", "100"}}));
        }
        EXPECT_EQ(page->listArray.size(), c.rowCalls);
    }
}

TEST_F(NewsDetailTest, AnEmptyDetailKeepsThePlaceholderAndSharingWaitsForTheDetail)
{
    transport().on("", "get.institutions.infodetail", Reply::json({{"data", Json::array()}}));
    auto page = show();
    EXPECT_EQ(page->titleLab->text(), "暂无标题");
    ASSERT_FALSE(toastLog().empty());
    EXPECT_EQ(toastLog().back().text, "数据请求失败");
    page->btnRightClicked();
    EXPECT_FALSE(page->sharePop.lock());
    EXPECT_TRUE(sentParameters(transport(), "get.institutions.list").empty());
}

TEST_F(NewsDetailTest, AGuestsSubscribeOpensTheLoginWhichAsksTheDetailAgain)
{
    auto page = show();
    ASSERT_EQ(page->numberOfRowsInSection(*page->rowsTable, 0), 1);
    auto row = page->cellForRowAtIndexPath(*page->rowsTable, NSIndexPath::indexPathForRow(0, 0));
    page->subscribeCell(row, false);
    EXPECT_TRUE(transport().requestsNamed("set.institutions.memberorder").empty());
    ASSERT_EQ(logins.size(), 1u);
    ASSERT_TRUE(logins[0].block);
    transport().clearRecord();
    logins[0].block();
    pump();
    EXPECT_EQ(transport().requestsNamed("get.institutions.infodetail").size(), 1u);
}

TEST_F(NewsDetailTest, APictureLinkOpensTheBrowserThereAndOtherLinksLoad)
{
    auto page = show();
    PhotoBrowser::resetRecords();
    auto link = [&](const char* address) {
        return page->shouldStartLoadWithRequest(*page->webView, *NSURLRequest::requestWithString(address),
                                                UIWebViewNavigationTypeLinkClicked);
    };
    EXPECT_FALSE(link("http://pic.test/2.jpg"));
    ASSERT_EQ(PhotoBrowser::openedBrowsers().size(), 1u);
    EXPECT_EQ(PhotoBrowser::openedBrowsers()[0].startIndex, 1u);
    EXPECT_TRUE(link("http://m.test/other.html"));
    EXPECT_EQ(PhotoBrowser::openedBrowsers().size(), 1u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
