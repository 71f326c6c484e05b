// The square against the stand-in on loopback, over the real HTTP transport.
#include <gtest/gtest.h>

#include "api/requests/api_request_layer.hpp"
#include "api/session/member_session.hpp"
#include "app/launch/app_models.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "community/square/discover/qj_discover_view_controller.hpp"
#include "community/square/qj_square_view_controller.hpp"
#include "community/square/recommend/rq_recom_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "standin/server.hpp"
#include "tests/api/api_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class SquareStandinTest : public StandinFixture<ApiUiTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        api::registerRequestLayer();
        app::registerModelClasses();
        posts::registerPostScreens();
        square::registerSquareScreens();
    }
    void TearDown() override
    {
        ScreenRegistry::reset();
        StandinFixture::TearDown();
    }
};

TEST_F(SquareStandinTest, TheSquareFillsEverySectionAndAPostIsLikedFromIt)
{
    auto square = std::dynamic_pointer_cast<QJSquareViewController>(ScreenRegistry::make("QJSquareViewController"));
    ASSERT_TRUE(square);
    window->setRootViewController(UINavigationController::withRootViewController(square));
    // Asking for the view comes before reading the two child pages, which are cast and checked
    // right after.
    square->view();
    auto discover = std::dynamic_pointer_cast<QJDiscoverViewController>(square->discoverVc);
    auto recommend = std::dynamic_pointer_cast<RQRecomViewController>(square->recommentVc);
    ASSERT_TRUE(discover && recommend);
    // The replies come over real HTTP in no fixed order, so the wait ends only when all six
    // collections hold something; the exact counts are compared after that.
    ASSERT_TRUE(pumpUntil(
        [&] {
            return !discover->showData().empty() && !discover->plugin.empty() && !discover->dycolumns.empty() &&
                   !recommend->otherArray.empty() && !recommend->hotArray.empty() && !recommend->caterotyArray.empty();
        },
        10.0));
    EXPECT_EQ(discover->images.size(), 4u);
    EXPECT_EQ(discover->broadcast.size(), 2u);
    EXPECT_EQ(discover->dycolumns.size(), 6u);
    EXPECT_EQ(discover->plugin.size(), 10u);
    EXPECT_TRUE(discover->aroundLoad);
    auto table = discover->tableView();
    // The last section is left out: the sections before it must have exactly one row each.
    for (long section = 0; section < QJDiscoverViewController::kSections - 1; ++section)
        EXPECT_EQ(discover->numberOfRowsInSection(*table, section), 1) << section;
    EXPECT_EQ(recommend->supportArray.size(), 5u);
    EXPECT_EQ(recommend->numberOfSectionsInTableView(*recommend->myTableView()), 4);

    // A like from the discover page, by the stand-in's member, counts on the record the row shows.
    RQUser::saveUserInfo({{"userid", "10086"}, {"userName", "王女士"}});
    const auto post = discover->showData().front()->model();
    // Copied before the like, because the same post object is read again afterwards.
    const auto before = post->praisecount;
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    discover->owner->shmShowmeCellSupportDidClick(post, button);
    // No pump follows this wait, so the count and the button must already be updated when the flag
    // turns 1.
    ASSERT_TRUE(pumpUntil([&] { return post->isparised == 1; }, 10.0));
    EXPECT_EQ(post->praisecount, before + 1);
    EXPECT_TRUE(button->selected());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
