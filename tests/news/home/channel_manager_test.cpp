#include <gtest/gtest.h>

#include "news/home/channel_manager.hpp"
#include "news/home/list_rows.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

struct GridReports : QJNavSwipeSortViewDelegate {
    std::vector<std::tuple<long, long, long>> changes;
    std::vector<std::pair<std::string, long>> jumps;
    std::vector<bool> deleteBarCalls;
    void navSwipeSortViewDidSortIndex(long from, long to, long type) override { changes.emplace_back(from, to, type); }
    void navSwipeSortViewDidItemDidClickJump(const std::string& title, long index) override { jumps.emplace_back(title, index); }
    void navSwipeSortViewDidEventCallWithDeletebar(bool on) override { deleteBarCalls.push_back(on); }
};

struct BarReports : QJNavSwipeDeleteBarDelegate {
    std::vector<bool> edits;
    void navSwipeDeleteBarSortBtnDidClick(bool edit) override { edits.push_back(edit); }
};

std::string titleColour(const QJNavSwipeSortItem& tile)
{
    return tile.btnItem->titleColorForState(UIControlStateNormal)->hexString();
}

class ChannelManagerTest : public UiTest {
protected:
    // A grid of the news tab's kind (style 1, 头条 pinned) over the window, its reports recorded.
    std::shared_ptr<QJNavSwipeSortView> makeGrid(const std::vector<std::string>& titles)
    {
        grid = QJNavSwipeSortView::make(CGRectMake(0, 107, 320, 412), titles, true, titles.front());
        reports = std::make_shared<GridReports>();
        grid->sortDelegate = reports;
        window->addSubview(grid);
        return grid;
    }
    static void saveTop(const Json& titles) { NSUserDefaults::standardUserDefaults().setObject(titles, news::kNavColumnsKey); }
    static std::string storedSelection()
    {
        return NSUserDefaults::standardUserDefaults().stringForKey(news::kChannelsColumnsSelectedKey);
    }
    std::vector<std::string> topTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& tile : grid->topViews()) titles.push_back(tile->title());
        return titles;
    }

    std::shared_ptr<QJNavSwipeSortView> grid;
    std::shared_ptr<GridReports> reports;
};

TEST_F(ChannelManagerTest, TilesAreCapsulesWhoseTitleColourFollowsTheLastSetter)
{
    // Guards the tile look: a white capsule with a #cccccc hairline, a #909090 title in 15 points
    // (17 on the large phones), the badge hidden until deleting is allowed, and the colour rules
    // where the last setter wins; the pinned tile shows no outline.
    auto tile = QJNavSwipeSortItem::make(CGRectMake(0, 0, 63, 27), "本地", 0);
    EXPECT_DOUBLE_EQ(tile->layer()->cornerRadius, 13.5);
    EXPECT_DOUBLE_EQ(tile->btnItem->layer()->cornerRadius, 13.5);
    EXPECT_DOUBLE_EQ(tile->btnItem->layer()->borderWidth, 0.5);
    EXPECT_EQ(tile->btnItem->layer()->borderColor->hexString(), "#CCCCCC");
    EXPECT_EQ(tile->btnItem->frame(), CGRectMake(0, 0, 63, 27));
    EXPECT_DOUBLE_EQ(tile->btnItem->titleLabel()->font.pointSize(), 15);
    EXPECT_EQ(titleColour(*tile), "#909090");
    EXPECT_EQ(tile->imgDel->frame(), CGRectMake(0, -3, 14, 14));
    EXPECT_TRUE(tile->imgDel->hidden());
    tile->setAllowDeleted(true);
    EXPECT_FALSE(tile->imgDel->hidden());

    struct Step {
        bool pinned;
        const char* call;
        bool value;
        const char* colour;
    };
    for (const auto& step : {Step{false, "selected", true, "#EE0C00"}, Step{false, "selected", false, "#909090"},
                             Step{true, "selected", false, "#C1C1C1"}, Step{true, "selected", true, "#EE0C00"},
                             Step{true, "switch", true, "#C1C1C1"}, Step{true, "switch", false, "#909090"},
                             Step{false, "switch", true, "#C1C1C1"}}) {
        auto item = QJNavSwipeSortItem::make(CGRectMake(0, 0, 63, 27), "头条", 0);
        item->setKeyItem(step.pinned);
        if (std::string(step.call) == "selected") item->setSelected(step.value);
        else item->setKeyItemSwitchColor(step.value);
        EXPECT_EQ(titleColour(*item), step.colour) << step.call << " " << step.value << " pinned " << step.pinned;
    }
    auto pinned = QJNavSwipeSortItem::make(CGRectMake(0, 0, 63, 27), "头条", 0);
    pinned->setKeyItem(true);
    EXPECT_EQ(pinned->btnItem->layer()->borderColor->hexString(), "#FFFFFF");

    UIScreen::setProfile(ScreenProfile::phone55());
    auto large = QJNavSwipeSortItem::make(CGRectMake(0, 0, 86, 37), "本地", 0);
    EXPECT_DOUBLE_EQ(large->btnItem->titleLabel()->font.pointSize(), 17);
}

TEST_F(ChannelManagerTest, EachUpperSlotHasADashedOutlineUnderItsTile)
{
    // Guards the placeholder outlines: one per upper tile at its slot, under every tile, one more
    // for an addition and one fewer for a removal; a 63 x 27 capsule of width 0.5 has radius 13.
    saveTop(Json::array({"头条", "本地", "时政"}));
    makeGrid({"头条", "本地", "时政", "图集", "直播"});
    const auto& outlines = grid->topViewsBg();
    ASSERT_EQ(outlines.size(), 3u);
    for (std::size_t i = 0; i < outlines.size(); ++i) EXPECT_EQ(outlines[i]->frame(), grid->topViews()[i]->frame()) << i;
    EXPECT_DOUBLE_EQ(outlines[0]->cornerRadius(), 13);
    auto shape = outlines[0]->shapeLayer();
    EXPECT_EQ(shape->lineDashPattern, (std::vector<CGFloat>{2, 2}));
    EXPECT_DOUBLE_EQ(shape->lineWidth, 0.5);
    EXPECT_EQ(shape->strokeColor->hexString(), "#D4D4D4");
    const auto& subviews = grid->subviews();
    auto position = [&](const std::shared_ptr<UIView>& view) { return std::find(subviews.begin(), subviews.end(), view) - subviews.begin(); };
    for (const auto& outline : outlines)
        for (const auto& tile : grid->topViews()) EXPECT_LT(position(outline), position(tile));

    grid->itemClicked(grid->bottomViews()[0]);
    ASSERT_EQ(grid->topViewsBg().size(), 4u);
    EXPECT_EQ(grid->topViewsBg()[3]->frame(), CGRectMake(12 + 3 * 78, 12, 63, 27));
    grid->sortBtnDidClick(true);
    grid->itemClicked(grid->topViews()[1]);
    EXPECT_EQ(grid->topViewsBg().size(), 3u);
}

TEST_F(ChannelManagerTest, EditingBadgesTheTilesGreysThePinnedOneAndHidesTheLowerGroup)
{
    // Guards the edit switch: badges on every upper tile but the pinned one, the pinned title in
    // light grey, no selection highlight, the bar and the lower group hidden (style 1); leaving
    // edit mode brings them back and the selected tile red again.
    saveTop(Json::array({"头条", "本地", "时政"}));
    NSUserDefaults::standardUserDefaults().setObject("本地", news::kChannelsColumnsSelectedKey);
    makeGrid({"头条", "本地", "时政", "图集"});
    EXPECT_EQ(titleColour(*grid->topViews()[1]), "#EE0C00");
    EXPECT_EQ(titleColour(*grid->topViews()[0]), "#909090");

    grid->sortBtnDidClick(true);
    EXPECT_TRUE(grid->topViews()[0]->imgDel->hidden());
    EXPECT_EQ(titleColour(*grid->topViews()[0]), "#C1C1C1");
    EXPECT_FALSE(grid->topViews()[1]->imgDel->hidden());
    EXPECT_EQ(titleColour(*grid->topViews()[1]), "#909090");
    EXPECT_TRUE(grid->moreBar()->hidden());
    EXPECT_TRUE(grid->bottomViews()[0]->hidden());

    grid->sortBtnDidClick(false);
    EXPECT_TRUE(grid->topViews()[1]->imgDel->hidden());
    EXPECT_EQ(titleColour(*grid->topViews()[1]), "#EE0C00");
    EXPECT_EQ(titleColour(*grid->topViews()[0]), "#909090");
    EXPECT_FALSE(grid->moreBar()->hidden());
    EXPECT_FALSE(grid->bottomViews()[0]->hidden());
}

TEST_F(ChannelManagerTest, RemovalsAdditionsAndTapsInEditMode)
{
    // Guards the taps: removing the selected channel makes the pinned one the stored selection
    // (in light grey); a removed tile is hidden with the lower group and shows again at its head
    // after editing; the pinned tile in edit mode selects and jumps instead of going; an addition
    // joins the end unselected. Each change is saved before it is reported.
    saveTop(Json::array({"头条", "本地", "时政"}));
    NSUserDefaults::standardUserDefaults().setObject("本地", news::kChannelsColumnsSelectedKey);
    makeGrid({"头条", "本地", "时政", "图集"});
    grid->sortBtnDidClick(true);
    auto local = grid->topViews()[1];
    grid->itemClicked(local);
    EXPECT_EQ(storedSelection(), "头条");
    EXPECT_EQ(titleColour(*grid->topViews()[0]), "#C1C1C1");
    EXPECT_TRUE(local->hidden());
    EXPECT_EQ(grid->bottomViews().front(), local);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().objectForKey(news::kNavColumnsKey), Json::array({"头条", "时政"}));
    using Change = std::tuple<long, long, long>;
    EXPECT_EQ(reports->changes, (std::vector<Change>{{1, 0, 0}}));

    grid->itemClicked(grid->topViews()[0]);
    EXPECT_EQ(topTitles(), (std::vector<std::string>{"头条", "时政"}));
    EXPECT_EQ(reports->jumps, (std::vector<std::pair<std::string, long>>{{"头条", 0}}));

    grid->sortBtnDidClick(false);
    EXPECT_FALSE(local->hidden());
    advance(0.3);
    EXPECT_DOUBLE_EQ(local->frame().origin.y, CGRectGetMaxY(grid->moreBar()->frame()) + 12);
    grid->itemClicked(local);
    EXPECT_EQ(topTitles(), (std::vector<std::string>{"头条", "时政", "本地"}));
    EXPECT_EQ(titleColour(*local), "#909090");
    EXPECT_EQ(reports->changes.back(), (Change{0, 2, 1}));
}

TEST_F(ChannelManagerTest, WithoutAPinnedTileTheLastChannelOfTheBarStays)
{
    // Guards the saved list: without a pinned tile every upper tile could go, and the empty list
    // saved then left the bar with nothing to show.
    saveTop(Json::array({"本地", "时政"}));
    grid = QJNavSwipeSortView::make(CGRectMake(0, 107, 320, 412), {"本地", "时政", "图集"}, true, "");
    reports = std::make_shared<GridReports>();
    grid->sortDelegate = reports;
    window->addSubview(grid);
    ASSERT_FALSE(grid->keyItem());
    grid->sortBtnDidClick(true);
    grid->itemClicked(grid->topViews()[0]);
    ASSERT_EQ(topTitles(), std::vector<std::string>{"时政"});
    LogCapture log;
    grid->itemClicked(grid->topViews()[0]);
    EXPECT_EQ(topTitles(), std::vector<std::string>{"时政"});
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().objectForKey(news::kNavColumnsKey), Json::array({"时政"}));
    EXPECT_EQ(reports->changes.size(), 1u);
    EXPECT_TRUE(log.contains("the last channel of the bar stays"));
}

TEST_F(ChannelManagerTest, TheFifthChannelMovesTheBarAndTheLowerGroupARowDownAndTheContentFollows)
{
    // Guards the layout moves and the content size: adding the fifth upper channel moves the bar
    // and the lower group down by one row pitch (42 on 320 points) within 0.3 s, removing it moves
    // them back, and the content always reaches below the last lower tile.
    saveTop(Json::array({"头条", "本地", "时政", "图集"}));
    makeGrid({"头条", "本地", "时政", "图集", "直播", "视频", "财经", "体育", "汽车", "房产"});
    const CGFloat barY = grid->moreBar()->frame().origin.y;
    EXPECT_DOUBLE_EQ(barY, 12 + 42);
    const CGFloat lowerY = grid->bottomViews()[1]->frame().origin.y;
    auto reachesTheLastTile = [&] {
        return grid->contentSize().height >= CGRectGetMaxY(grid->bottomViews().back()->frame());
    };
    EXPECT_TRUE(reachesTheLastTile());

    grid->itemClicked(grid->bottomViews()[0]);
    advance(0.3);
    EXPECT_DOUBLE_EQ(grid->moreBar()->frame().origin.y, barY + 42);
    EXPECT_DOUBLE_EQ(grid->bottomViews()[0]->frame().origin.y, lowerY + 42);
    EXPECT_TRUE(reachesTheLastTile());

    grid->sortBtnDidClick(true);
    grid->itemClicked(grid->topViews()[4]);
    grid->sortBtnDidClick(false);
    advance(0.3);
    EXPECT_DOUBLE_EQ(grid->moreBar()->frame().origin.y, barY);
    EXPECT_TRUE(reachesTheLastTile());
}

TEST_F(ChannelManagerTest, ALongPressStartsEditingAndTheTileFollowsTheFingerWhereItWasHeld)
{
    // Guards the tile's gestures: a long press (1 s) on an upper tile starts edit mode and tells
    // the delete bar; the tile grows by 1.1 and then keeps the finger on the same point of it
    // (its pan does not move it a second time) while it crosses slots; it settles into its slot
    // when lifted; a long press on a lower tile neither edits nor moves it.
    saveTop(Json::array({"头条", "本地", "时政", "图集"}));
    makeGrid({"头条", "本地", "时政", "图集", "直播"});
    auto lower = grid->bottomViews()[0];
    const CGRect lowerFrame = lower->frame();
    {
        Finger finger(grid->convertPointToView(CGPointMake(CGRectGetMidX(lowerFrame), CGRectGetMidY(lowerFrame)), nullptr));
        advance(1.1);
        finger.moveTo(grid->convertPointToView(CGPointMake(CGRectGetMidX(lowerFrame) + 40, CGRectGetMidY(lowerFrame)), nullptr), 0.2, 4);
        finger.lift();
    }
    EXPECT_FALSE(grid->editStatus());
    EXPECT_EQ(lower->frame(), lowerFrame);

    auto dragged = grid->topViews()[3];  // 图集 in slot 3
    const CGRect start = dragged->frame();
    // Held 10 points right of its centre.
    const CGPoint held = CGPointMake(CGRectGetMidX(start) + 10, CGRectGetMidY(start));
    Finger finger(grid->convertPointToView(held, nullptr));
    advance(1.1);
    EXPECT_TRUE(grid->editStatus());
    EXPECT_EQ(reports->deleteBarCalls, std::vector<bool>{false});
    EXPECT_DOUBLE_EQ(dragged->transform().a, 1.1);
    const CGPoint target = CGPointMake(12 + 78 + 31.5 + 10, 12 + 13.5);
    // Over slot 1 in small steps: the tile's centre stays 10 points left of the finger (within the
    // lag the 1.1 lift gives each step).
    finger.moveTo(grid->convertPointToView(target, nullptr), 0.6, 30);
    EXPECT_NEAR(dragged->center().x, target.x - 10, 1);
    EXPECT_NEAR(dragged->center().y, target.y, 0.01);
    EXPECT_EQ(topTitles(), (std::vector<std::string>{"头条", "图集", "本地", "时政"}));
    finger.lift();
    advance(0.3);
    EXPECT_DOUBLE_EQ(dragged->transform().a, 1);
    EXPECT_EQ(dragged->frame(), CGRectMake(12 + 78, 12, 63, 27));
}

TEST_F(ChannelManagerTest, TheDeleteBarSwitchesItsLookAndReportsOnlyRealChanges)
{
    // Guards the delete bar: two presses return to the normal look and report NO the second time;
    // a reset in the normal look reports nothing; a long title is cut at half the bar; without
    // the hint replacing the title, the hint shows beside it while editing.
    auto bar = UIView::make<QJNavSwipeDeleteBar>(CGRectMake(0, 0, 285, 43));
    auto listener = std::make_shared<BarReports>();
    bar->delegate = listener;
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->button->frame(), CGRectMake(285 - 89, 10, 65, 23));
    EXPECT_DOUBLE_EQ(bar->button->titleLabel()->font.pointSize(), 12);
    EXPECT_EQ(bar->button->titleColorForState(UIControlStateNormal)->hexString(), "#EE0C00");
    bar->resetDeleteItem(true);
    EXPECT_TRUE(listener->edits.empty());
    bar->buttonClicked();
    EXPECT_EQ(bar->titleLabel->text(), "拖拽排序");
    EXPECT_EQ(bar->button->currentTitle(), "完成");
    bar->buttonClicked();
    EXPECT_EQ(bar->titleLabel->text(), "切换栏目");
    EXPECT_EQ(listener->edits, (std::vector<bool>{true, false}));

    bar->titleLabel->setText("一个比这条编辑栏一半还要宽得多的标题");
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(bar->titleLabel->frame().size.width, 285 / 2.0);

    auto beside = UIView::make<QJNavSwipeDeleteBar>(CGRectMake(0, 0, 285, 43));
    beside->hintForTitle = false;
    beside->switchDeleteItem(false);
    EXPECT_EQ(beside->titleLabel->text(), "切换栏目");
    EXPECT_FALSE(beside->hintLabel->hidden());
    beside->resetDeleteItem(false);
    EXPECT_TRUE(beside->hintLabel->hidden());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
