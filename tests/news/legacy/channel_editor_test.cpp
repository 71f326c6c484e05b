#include <gtest/gtest.h>

#include "foundation/screens/screen_registry.hpp"
#include "news/home/dovuza_view_controller.hpp"
#include "news/legacy/tq_my_custom_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/touch.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using news::legacy::ChannelGrid;

Json channelList(const std::vector<std::string>& titles)
{
    Json rows = Json::array();
    int id = 20;
    for (const auto& title : titles) rows.push_back({{"mobilecolumnid", id++}, {"mobilecolumnname", title}});
    return rows;
}

std::vector<std::string> titlesOf(const std::vector<std::shared_ptr<UIButton>>& tiles)
{
    std::vector<std::string> titles;
    for (const auto& tile : tiles) titles.push_back(tile->currentTitle());
    return titles;
}

std::vector<std::string> titlesOf(const Json& records)
{
    std::vector<std::string> titles;
    for (const auto& record : records) titles.push_back(record["mobilecolumnname"].get<std::string>());
    return titles;
}

TEST(LegacyChannelGrid, GapsStepsLinesAndSlots)
{
    // Guards the grid's numbers on a 320-point screen and the slot under a dragged tile.
    const ChannelGrid grid{320};
    EXPECT_NEAR(grid.gap(), 4.8, 1e-9);
    EXPECT_NEAR(grid.step(), 78.8, 1e-9);
    EXPECT_EQ(ChannelGrid::moreLabelY(4), 60);
    EXPECT_EQ(ChannelGrid::moreLabelY(5), 105);
    struct Case {
        CGPoint origin;
        long slot;
    } cases[] = {{{0, 10}, 0}, {{80, 10}, 1}, {{160, 10}, 2}, {{4.8, 55}, 4}, {{240, 32}, 5}, {{83.6, 55}, 5}};
    for (const auto& c : cases) EXPECT_EQ(ChannelGrid::slot(c.origin), c.slot) << c.origin.x << "," << c.origin.y;
}

class LegacyEditorTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useTestHosts();
        news::registerNewsScreens();
        transport().on("", "get.media.list", Reply::json(Json{{"data", Json::array({{{"name", "塔恩威克发布"}}})}}));
    }

    void TearDown() override
    {
        ScreenRegistry::reset();
        UiTest::TearDown();
    }

    std::shared_ptr<TQMyCustomViewController> open()
    {
        auto root = UIViewController::make<UIViewController>();
        auto navigation = UINavigationController::withRootViewController(root);
        window->setRootViewController(navigation);
        auto editor = std::dynamic_pointer_cast<TQMyCustomViewController>(ScreenRegistry::make("TQMyCustomViewController"));
        editor->setCallback("userSetCustomArray", [this](const Json& list) { reported = list; });
        navigation->pushViewController(editor, false);
        pump();
        advance(1);
        return editor;
    }

    static CGPoint centreOf(const std::shared_ptr<UIView>& tile)
    {
        const CGRect frame = tile->convertRectToView(tile->bounds(), nullptr);
        return CGPoint{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    }

    Json reported;
};

TEST_F(LegacyEditorTest, TapsMoveTilesBetweenTheGridsAndSavingStoresTheMembersOrder)
{
    // Guards the pinned first tile, the tap moves and the saved list handed to the home.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(channelList({"头条", "财经", "体育"}), "NEWS");
    defaults.setObject(channelList({"头条", "财经", "体育", "文娱"}), "NEWS1");
    auto editor = open();
    EXPECT_EQ(titlesOf(editor->selectedButtonMutableArray), (std::vector<std::string>{"头条", "财经", "体育"}));
    EXPECT_EQ(titlesOf(editor->noSelectButtonMutableArray), (std::vector<std::string>{"文娱"}));
    EXPECT_EQ(editor->moreLabel->frame().origin.y, 60);
    tapAt(centreOf(editor->selectedButtonMutableArray[0]));
    tapAt(centreOf(editor->selectedButtonMutableArray[1]));
    advance(0.5);
    EXPECT_EQ(titlesOf(editor->selectedMutableArray), (std::vector<std::string>{"头条", "体育"}));
    EXPECT_EQ(titlesOf(editor->noSelectButtonMutableArray), (std::vector<std::string>{"文娱", "财经"}));
    tapAt(centreOf(editor->noSelectButtonMutableArray[0]));
    advance(0.5);
    EXPECT_EQ(titlesOf(editor->selectedMutableArray), (std::vector<std::string>{"头条", "体育", "文娱"}));
    editor->saveChannel();
    pump();
    EXPECT_EQ(titlesOf(reported), (std::vector<std::string>{"头条", "体育", "文娱"}));
    EXPECT_EQ(defaults.objectForKey("NEWS"), reported);
    EXPECT_EQ(editor->myTableView->numberOfRowsInSection(0), 1);
}

TEST_F(LegacyEditorTest, DragsReorderAndADragEndingBeforeAnySlotPutsTheTileBack)
{
    // Guards the drag: a tile dropped on slot 1 goes there; one that never passed a slot of 1 or
    // more returns to where it started instead of being lost; the pinned tile stays first.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(channelList({"头条", "财经", "体育", "文娱"}), "NEWS");
    defaults.setObject(channelList({"头条", "财经", "体育", "文娱"}), "NEWS1");
    auto editor = open();
    const auto slot1 = centreOf(editor->selectedButtonMutableArray[1]);
    drag(centreOf(editor->selectedButtonMutableArray[3]), slot1, 0.5, 10);
    advance(0.5);
    EXPECT_EQ(titlesOf(editor->selectedButtonMutableArray), (std::vector<std::string>{"头条", "文娱", "财经", "体育"}));
    EXPECT_EQ(titlesOf(editor->selectedMutableArray), (std::vector<std::string>{"头条", "文娱", "财经", "体育"}));
    drag(centreOf(editor->selectedButtonMutableArray[2]), centreOf(editor->selectedButtonMutableArray[0]), 0.5, 10);
    advance(0.5);
    EXPECT_EQ(editor->selectedButtonMutableArray.size(), 4u);
    EXPECT_EQ(editor->selectedButtonMutableArray[0]->currentTitle(), "头条");
}

TEST_F(LegacyEditorTest, AFailedChannelListNeverReplacesTheMembersChoice)
{
    // Guards "NEWS" on failure: the stored reply only stands in for a missing "NEWS1".
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(channelList({"财经", "头条"}), "NEWS");
    transport().on("", "get.nextcolumn.list", Reply::failure(HttpError::Code::TimedOut));
    auto editor = open();
    EXPECT_EQ(titlesOf(defaults.objectForKey("NEWS")), (std::vector<std::string>{"财经", "头条"}));
    EXPECT_EQ(titlesOf(editor->selectedMutableArray), (std::vector<std::string>{"财经", "头条"}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
