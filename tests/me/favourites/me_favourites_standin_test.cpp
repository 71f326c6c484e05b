// The favourites against the stand-in on loopback, over the real HTTP transport.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/requests/api_request_layer.hpp"
#include "me/favourites/rq_collection_vc.hpp"
#include "me/favourites/rq_news_collection_cell.hpp"
#include "platform/ui/touch.hpp"
#include "tests/me/me_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class MeFavouritesStandinTest : public StandinFixture<MeTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        api::registerRequestLayer();
        // The member centre's tab has no navigation bar; the screen draws its own.
        navigation->setNavigationBarHidden(true, false);
    }
};

// The titles of the news rows the member sees, top first.
std::vector<std::string> shownTitles(UITableView& table)
{
    std::vector<std::string> titles;
    for (const auto& cell : table.visibleCells())
        if (auto row = std::dynamic_pointer_cast<RQNewsCollectionCell>(cell))
            if (auto title = row->labTitle.lock()) titles.push_back(title->text());
    return titles;
}

// A removed news favourite: the member taps "编辑" and the first row's red button; the removal names
// the row's item, the server's success reloads the list from page 1, and the member sees the list
// without the item, with the toast. The removal's log entry comes before its reply, so the test
// waits for the reloaded rows on screen.
TEST_F(MeFavouritesStandinTest, ARemovedFavouriteReloadsTheList)
{
    signIn({{"userid", "10086"}});
    auto screen = open(UIViewController::make<RQCollectionVC>());
    auto table = screen->table(0);
    ASSERT_TRUE(pumpUntil([&] { return shownTitles(*table).size() == 5; }, 10.0));
    const std::vector<Json> before = screen->news.rows();
    std::vector<std::string> remaining = shownTitles(*table);
    remaining.erase(remaining.begin());
    advance(1.0);  // the loading HUD has faded and lets touches through
    pump();
    server->clearCalls();
    resetToasts();

    ASSERT_EQ(tapView(screen->btnRight), screen->btnRight);
    pump();
    ASSERT_TRUE(table->editing());
    auto cell = std::dynamic_pointer_cast<RQNewsCollectionCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    ASSERT_EQ(tapView(cell->btnEdit), cell->btnEdit);
    ASSERT_TRUE(pumpUntil([&] { return shownTitles(*table) == remaining; }, 10.0))
        << "the screen shows " << testing::PrintToString(shownTitles(*table));

    const auto removed = callsNamed("set.delete.collection");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0]["params"]["connectid"], before[0]["connectid"]);
    const auto reloaded = callsNamed("get.member.collection");
    ASSERT_EQ(reloaded.size(), 1u);
    const Json& page = reloaded[0]["params"]["pageindex"];
    EXPECT_EQ(page.is_string() ? page.get<std::string>() : page.dump(), "1");
    EXPECT_EQ(screen->news.rows(), std::vector<Json>(before.begin() + 1, before.end()));
    ASSERT_FALSE(toastLog().empty());
    EXPECT_EQ(toastLog().back().text, "取消收藏成功");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
