// The favourites against the stand-in on loopback, over the real HTTP transport.
#include <gtest/gtest.h>

#include "api/requests/api_request_layer.hpp"
#include "me/favourites/rq_collection_vc.hpp"
#include "me/favourites/rq_news_collection_cell.hpp"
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
    }
};

// A removed news favourite: the removal names the row's item, the server's success reloads the
// list from page 1, and the member sees the list again with the toast.
TEST_F(MeFavouritesStandinTest, ARemovedFavouriteReloadsTheList)
{
    signIn({{"userid", "10086"}});
    auto screen = open(UIViewController::make<RQCollectionVC>());
    ASSERT_TRUE(pumpUntil([&] { return screen->news.rows().size() == 5; }, 10.0));
    const Json first = *screen->news.row(0);
    server->clearCalls();
    resetToasts();

    screen->btnRightClicked();
    auto cell = std::dynamic_pointer_cast<RQNewsCollectionCell>(
        screen->cellForRowAtIndexPath(*screen->table(0), NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    cell->btnEdit->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(pumpUntil([&] { return !callsNamed("get.member.collection").empty(); }, 10.0));
    ASSERT_TRUE(pumpUntil([&] { return screen->news.rows().size() == 5; }, 10.0));

    const auto removed = callsNamed("set.delete.collection");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0]["params"]["connectid"], first["connectid"]);
    const auto reloaded = callsNamed("get.member.collection");
    ASSERT_EQ(reloaded.size(), 1u);
    const Json& page = reloaded[0]["params"]["pageindex"];
    EXPECT_EQ(page.is_string() ? page.get<std::string>() : page.dump(), "1");
    ASSERT_FALSE(toastLog().empty());
    EXPECT_EQ(toastLog().back().text, "取消收藏成功");
    EXPECT_EQ(screen->table(0)->numberOfRowsInSection(0), 5);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
