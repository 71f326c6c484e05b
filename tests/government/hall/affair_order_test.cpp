/*
 * Drives the subscribed institutions screen against scripted server replies and checks what it
 * shows, asks for and opens. A standing or one-time reply is queued first, then the screen is
 * pushed, and its table callbacks are called directly with the page's own table. Screens it opens
 * are replaced by blank controllers whose class name and arguments land in a list on the fixture,
 * so taps can be checked without building the real targets.
 */
#include <gtest/gtest.h>

#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "government/hall/cells/is_affair_cell.hpp"
#include "government/hall/rq_affair_order_vc.hpp"
#include "news/legacy/cells/legacy_rows.hpp"
#include "platform/ui/refresh_control.hpp"
#include "tests/government/hall/government_screen_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Even entries carry a picture address and odd ones an empty one, so a list of two or more
// exercises both kinds of row. Ids run from 100, which makes row 2 the entry with infoid 102.
Json items(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"infoid", 100 + i},
                        {"infoname", "新闻" + std::to_string(i)},
                        {"indeximg", i % 2 ? "" : "http://pic.test/a.jpg"},
                        {"times", "12-01"}});
    return list;
}

// The three records differ on purpose: five, two and no news, a subcount given both as number and
// as text, and an icon on the first one only.
const Json kSubscribed = {
    {"data",
     {{{"id", "11"}, {"name", "市公安局"}, {"icon", "i.png"}, {"subcount", 300}, {"information", items(5)}},
      {{"id", "21"}, {"name", "市交通运输局"}, {"subcount", "12"}, {"information", items(2)}},
      {{"id", "31"}, {"name", "市教育局"}, {"subcount", 0}, {"information", Json::array()}}}}};

class AffairOrderTest : public GovernmentScreenTest {
protected:
    void SetUp() override
    {
        GovernmentScreenTest::SetUp();
        for (const char* name : {"DetailChannelViewController", "TopDetailTabViewController"})
            ScreenBlocks::registerScreen(
                name, [this, name = std::string(name)](const Json& arguments, const ScreenBlocks::Blocks& blocks) {
                    // Only the number of blocks is kept, enough to check that none was passed
                    // along.
                    opened.push_back({name, arguments, blocks.size()});
                    return UIViewController::make<UIViewController>();
                });
    }
    std::shared_ptr<RQAffairOrderVC> show() { return push<RQAffairOrderVC>(ScreenRegistry::make("RQAffairOrderVC")); }

    struct Opened {
        std::string className;
        Json arguments;
        std::size_t blocks;
    };
    std::vector<Opened> opened;
};

TEST_F(AffairOrderTest, EachInstitutionShowsAtMostThreeNewsAndItsHeaderOpensItsPage)
{
    transport().on("", "get.institutions.subscribe", Reply::json(kSubscribed));
    auto page = show();
    EXPECT_EQ(sentParameters(transport(), "get.institutions.subscribe").at(0),
              (Json{{"picheight", "160"}, {"picwidth", "200"}, {"userid", ""}}));
    auto& table = *page->myTableView;
    ASSERT_EQ(page->numberOfSectionsInTableView(table), 3);
    // Rows are capped at three, so five news give 3 and two give 2. An institution without news
    // keeps its header but gets a footer of height 0.
    struct Section {
        long rows;
        CGFloat footer;
    } sections[] = {{3, 5}, {2, 5}, {0, 0}};
    for (long s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(page->numberOfRowsInSection(table, s), sections[s].rows);
        EXPECT_EQ(page->heightForHeaderInSection(table, s), 35);
        EXPECT_EQ(page->heightForFooterInSection(table, s), sections[s].footer);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<IsAffairCell>(
        page->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0))));
    EXPECT_TRUE(std::dynamic_pointer_cast<NOPictureCell>(
        page->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0))));

    auto header = page->viewForHeaderInSection(table, 1);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->tag, 667);
    // The tag is all the handler receives, so it must lead back to section 1. The missing icon
    // arrives as an empty text and the subcount "12" as ordernum.
    page->dingyueDetail(header->tag);
    page->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 0));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].className, "DetailChannelViewController");
    EXPECT_EQ(opened[0].arguments["dataDic"],
              (Json{{"isorder", "1"}, {"icon", ""}, {"name", "市交通运输局"}, {"ordernum", "12"}, {"id", "21"}}));
    EXPECT_EQ(opened[0].blocks, 0u);
    EXPECT_EQ(opened[1].className, "TopDetailTabViewController");
    EXPECT_EQ(opened[1].arguments["dataDic"]["infoid"], 102);
}

TEST_F(AffairOrderTest, TheEmptyViewCoversAnEmptyListUntilAPullBringsInstitutions)
{
    transport().once("", "get.institutions.subscribe", Reply::json({{"data", Json::array()}}));
    auto page = show();
    // The later checks read through this pointer, so the test stops here if the view was never
    // made.
    ASSERT_TRUE(page->nullView);
    EXPECT_EQ(page->nullView->superview(), page->myTableView);
    EXPECT_FALSE(page->nullView->hidden());
    EXPECT_EQ(page->nullView->labTitle->text(), "您还没有订阅任何机构~");

    transport().once("", "get.institutions.subscribe", Reply::json(kSubscribed));
    page->refreshData();
    pump();
    // The view is taken off the table but the page still holds it, otherwise this call would have
    // no object to ask.
    EXPECT_EQ(page->nullView->superview(), nullptr);
    EXPECT_EQ(page->DingArray.size(), 3u);

    // A failure keeps the list and says so.
    transport().once("", "get.institutions.subscribe", Reply::failure(HttpError::NotConnectedToInternet));
    page->myTableView->refreshHeader()->beginRefreshing();
    pump();
    EXPECT_FALSE(page->myTableView->refreshHeader()->isRefreshing());
    EXPECT_EQ(page->DingArray.size(), 3u);
    ASSERT_FALSE(toastLog().empty());
    EXPECT_EQ(toastLog().back().text, "数据请求失败");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
