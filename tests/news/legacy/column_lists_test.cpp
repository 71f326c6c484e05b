/*
 * Checks the column news list, with its paging and row heights, and the grid of further channels.
 * Screens are made by class name through the registry and shown as the root, so arguments travel
 * as they do in the program. Replies must be scripted before show(), because the list asks for its
 * first page as it appears; later pages are triggered by calling the pull handlers directly.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/home/dovuza_view_controller.hpp"
#include "news/legacy/column_lists.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_news_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

using legacy_replies::envelope;

// Ids divisible by 7 become galleries (type 10), so a test picks its row kinds by the starting id:
// rowsFrom(7, 2) gives a gallery and then an ordinary row.
Json rowsFrom(int from, int count)
{
    Json rows = Json::array();
    for (int id = from; id < from + count; ++id)
        rows.push_back({{"newsid", id}, {"tlilte", "新闻" + std::to_string(id)}, {"articletype", id % 7 == 0 ? 10 : 0}});
    return rows;
}

class ColumnListsTest : public LegacyNewsTest {
protected:
    template <class T>
    std::shared_ptr<T> show(const std::string& className, const Json& arguments)
    {
        auto screen = std::dynamic_pointer_cast<T>(ScreenRegistry::make(className, arguments));
        showAsRoot(screen);
        return screen;
    }
};

TEST_F(ColumnListsTest, TheColumnNewsListPagesWithoutRepeatsAndKeepsItsPageOnFailure)
{
    // Guards the column list's paging: repeats are dropped, a failed or empty page leaves the number.
    transport().on("", "get.news.list", Reply::json(envelope(rowsFrom(1, 20))));
    auto list = show<NewsListViewController>("NewsListViewController", {{"newsId", "31"}});
    ASSERT_EQ(list->dataArray.size(), 20u);
    struct Step {
        Reply reply;
        std::size_t rows;
        std::int64_t page;
    } steps[] = {
        {Reply::json(envelope(rowsFrom(15, 10))), 24, 2},
        {Reply::failure(HttpError::Code::TimedOut), 24, 2},
        {Reply::json(envelope(Json::array())), 24, 2},
        {Reply::json(envelope(rowsFrom(30, 3))), 27, 3},
    };
    // The first step brings ids 15 to 24; 15 to 20 are already there, so 20 rows grow to 24 and
    // the page becomes 2. The failed and the empty reply leave both alone, and ids 30 to 32 then
    // make 27 rows on page 3. Despite its name, pageSize holds the page number.
    for (auto& step : steps) {
        transport().once("", "get.news.list", step.reply);
        list->pullTableViewDidTriggerLoadMore(*list->myTableView);
        pump();
        EXPECT_EQ(list->dataArray.size(), step.rows);
        EXPECT_EQ(list->pageSize, step.page);
    }
    transport().once("", "get.news.list", Reply::json(envelope(rowsFrom(100, 2))));
    list->pullTableViewDidTriggerRefresh(*list->myTableView);
    pump();
    // A refresh replaces the rows instead of adding to them.
    EXPECT_EQ(list->dataArray.size(), 2u);
    EXPECT_EQ(*list->heightForRowAtIndexPath(*list->myTableView, NSIndexPath::indexPathForRow(0, 0)), 80);
}

TEST_F(ColumnListsTest, TheGalleryRowIsTallerAndScalesWithTheScreen)
{
    // Guards the row heights: 115 for galleries, by screen height on tall screens.
    transport().on("", "get.news.list", Reply::json(envelope(rowsFrom(7, 2))));
    UIScreen::setProfile(ScreenProfile::phone35());
    auto list = show<NewsListViewController>("NewsListViewController", {{"newsId", "31"}});
    EXPECT_EQ(*list->heightForRowAtIndexPath(*list->myTableView, NSIndexPath::indexPathForRow(0, 0)), 115);
    // The same list answers differently after the change of screen, so heights must be worked out
    // on each call: 115 * 736 / 568 is about 149.
    UIScreen::setProfile(ScreenProfile::phone55());
    EXPECT_DOUBLE_EQ(*list->heightForRowAtIndexPath(*list->myTableView, NSIndexPath::indexPathForRow(0, 0)), 115.0 * 736 / 568);
}

TEST_F(ColumnListsTest, TheMoreGridLaysThreeARowAndOpensTheMerchantList)
{
    // Guards the grid: seven entries give rows of 3, 3 and 1; the tap hands its entry and choice on.
    Json columns = Json::array();
    for (int i = 0; i < 7; ++i) columns.push_back({{"mobilecolumnid", 40 + i}, {"mobilecolumnname", "栏目" + std::to_string(i)}});
    Json opened;
    ScreenRegistry::registerScreen("SellerListViewController", [&opened](const Json& arguments) {
        opened = arguments;
        return UIViewController::make<UIViewController>();
    });
    auto grid = show<MoreChannelViewController>("MoreChannelViewController", {{"dataArray", columns}, {"title", "美食"}});
    auto seventh = grid->buttonAt(6);
    ASSERT_TRUE(seventh);
    // Tags are the index plus 100. Index 6 is the first entry of the third row, hence two row
    // steps of 55 in its y.
    EXPECT_EQ(seventh->tag, 106);
    EXPECT_EQ(seventh->frame().origin, (CGPoint{12.5, 64 + 35 + 25 + 2 * 55}));
    EXPECT_EQ(grid->buttonAt(2)->frame().origin.x, 12.5 + 200);
    EXPECT_FALSE(grid->buttonAt(7));
    // Takes the tag, not the index: 104 stands for columns[4].
    grid->choose(104);
    EXPECT_EQ(opened, (Json{{"dataDic", columns[4]}, {"isChoose", "1"}}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
