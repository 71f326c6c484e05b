/*
 * Drives a collection view with a flow layout from one object that is both its data source and its
 * delegate. The fixture sets up sizes, insets and registrations; a test then changes the section
 * counts or the layout and calls reloadData before it reads positions. Expected frames are worked
 * out by hand from those settings. The other tests follow the identity of cells across a reload,
 * taps that the delegate accepts or refuses, and a sideways paged banner.
 */
#include "platform/ui/collection_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using nw::test::UiTest;

struct Cell : UICollectionViewCell {
    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};
struct Header : UICollectionReusableView {};

struct Grid : UICollectionViewDataSource, UICollectionViewDelegateFlowLayout {
    // One entry for each section, holding its number of items. The default is a single section of
    // seven.
    std::vector<long> items{7};
    std::vector<std::string> log;
    std::optional<CGSize> firstItemSize;
    bool allowSelect = true;

    long numberOfSectionsInCollectionView(UICollectionView&) override { return long(items.size()); }
    long numberOfItemsInSection(UICollectionView&, long s) override { return items[s]; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, const NSIndexPath& ip) override
    {
        // Cell requests and selections share this log, so a test that reads its last entry also
        // relies on no cell having been asked for since.
        log.push_back("cell " + std::to_string(ip.section) + "." + std::to_string(ip.item()));
        return view.dequeueReusableCellWithReuseIdentifier("support_list_cell_identifier_qj", ip);
    }
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& view,
                                                                               const std::string& kind,
                                                                               const NSIndexPath& ip) override
    {
        return view.dequeueReusableSupplementaryViewOfKind(kind, "headCollect", ip);
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&, const NSIndexPath& ip) override
    {
        // Only the first item of section 1 can get its own size. For the rest, nullopt leaves the
        // layout's itemSize in force.
        return ip.item() == 0 && ip.section == 1 ? firstItemSize : std::nullopt;
    }
    bool shouldSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) override { return allowSelect; }
    void didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& ip) override
    {
        log.push_back("select " + std::to_string(ip.item()));
    }
};

class CollectionViewTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        layout = std::make_shared<UICollectionViewFlowLayout>();
        layout->itemSize = {90, 50};
        layout->sectionInset = {10, 10, 10, 10};
        layout->minimumInteritemSpacing = 10;
        layout->minimumLineSpacing = 10;
        layout->headerReferenceSize = {320, 40};
        view = UICollectionView::withLayout(CGRectMake(0, 0, 320, 480), layout);
        // The identifiers must match those the grid dequeues with, and they are registered before
        // the grid is attached, so that no request for a cell can come too early.
        view->registerClassForCellWithReuseIdentifier<Cell>("support_list_cell_identifier_qj");
        view->registerClassForSupplementaryViewOfKind<Header>(UICollectionElementKindSectionHeader, "headCollect");
        view->setDataSource(grid);
        view->setDelegate(grid);
        window->addSubview(view);
    }

    std::shared_ptr<UICollectionViewFlowLayout> layout;
    std::shared_ptr<UICollectionView> view;
    std::shared_ptr<Grid> grid = std::make_shared<Grid>();
};

TEST_F(CollectionViewTest, FlowLayoutPlacesItemsInJustifiedLines)
{
    grid->items = {7, 2};
    grid->firstItemSize = CGSize{300, 30};
    view->reloadData();
    auto frame = [&](long s, long i) { return view->layoutAttributesForItemAtIndexPath({s, i})->frame; };
    // Room 300: three items of 90 a line, the spare 10 shared by the two gaps.
    EXPECT_EQ(frame(0, 0), CGRectMake(10, 50, 90, 50));
    // Three items and two least gaps take 270 + 20 of the 300 points. Half of the spare 10 widens
    // the gap to 15, so the second item starts at 10 + 90 + 15 = 115.
    EXPECT_EQ(frame(0, 1), CGRectMake(115, 50, 90, 50));
    EXPECT_EQ(frame(0, 2), CGRectMake(220, 50, 90, 50));
    EXPECT_EQ(frame(0, 3), CGRectMake(10, 110, 90, 50));
    EXPECT_EQ(frame(0, 6), CGRectMake(10, 170, 90, 50)) << "the last line starts at the inset";
    // Height of section 0, and so the top of section 1: header, top inset, three lines with two
    // gaps, bottom inset. That makes 230.
    CGFloat second = 40 + 10 + 3 * 50 + 2 * 10 + 10;
    EXPECT_EQ(frame(1, 0), CGRectMake(10, second + 50, 300, 30)) << "the delegate's size";
    // The first item fills the whole 300 points, so the second one drops to a new line at 280 + 30
    // + 10 = 320.
    EXPECT_EQ(frame(1, 1), CGRectMake(10, second + 50 + 30 + 10, 90, 50));
    EXPECT_EQ(view->contentSize(), CGSizeMake(320, second + 40 + 10 + 30 + 10 + 50 + 10));
    auto header = view->supplementaryViewForElementKind(UICollectionElementKindSectionHeader, {1, 0});
    ASSERT_TRUE(std::dynamic_pointer_cast<Header>(header));
    EXPECT_EQ(header->frame(), CGRectMake(0, second, 320, 40));
}

TEST_F(CollectionViewTest, ReloadReusesRegisteredCells)
{
    auto before = view->visibleCells();
    // The content is 230 high in a view of 480, so all seven cells are on screen at once.
    ASSERT_EQ(before.size(), 7u);
    view->reloadData();
    auto after = view->visibleCells();
    ASSERT_EQ(after.size(), 7u);
    std::set<UICollectionViewCell*> old;
    // Comparing plain addresses works because the earlier list still holds the cells. None can be
    // freed and have its address taken by a new one.
    for (auto& c : before) old.insert(c.get());
    for (auto& c : after) {
        EXPECT_TRUE(old.count(c.get()));
        // The first use of a cell does not count as a reuse, so one reload leaves the counter at
        // exactly 1.
        EXPECT_EQ(std::static_pointer_cast<Cell>(c)->reuses, 1);
        EXPECT_EQ(c->reuseIdentifier(), "support_list_cell_identifier_qj");
    }
    EXPECT_EQ(view->dequeueReusableCellWithReuseIdentifier("unknown", {0, 0}), nullptr);
}

TEST_F(CollectionViewTest, TapSelectsUnlessRefused)
{
    pump();
    // Item 1 covers x from 115 to 205 and y from 50 to 100. The view sits at the window's origin,
    // so window and content points agree.
    nw::tapAt({160, 75});
    EXPECT_EQ(grid->log.back(), "select 1");
    EXPECT_EQ(view->indexPathsForSelectedItems(), std::vector<NSIndexPath>{NSIndexPath::indexPathForItem(1, 0)});
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 1})->selected());
    grid->allowSelect = false;
    nw::tapAt({50, 75});
    EXPECT_EQ(grid->log.back(), "select 1");
    // Shows that the second tap did land on item 0, so it was the delegate's refusal and not a
    // miss that kept the log unchanged.
    EXPECT_EQ(view->indexPathForItemAtPoint({50, 75}), NSIndexPath::indexPathForItem(0, 0));
}

TEST_F(CollectionViewTest, HorizontalPagedBannerJumpsToAMiddleSection)
{
    auto banner = std::make_shared<UICollectionViewFlowLayout>();
    banner->scrollDirection = UICollectionViewScrollDirectionHorizontal;
    banner->itemSize = {320, 160};
    banner->minimumLineSpacing = 0;
    banner->minimumInteritemSpacing = 0;
    view->setFrame(CGRectMake(0, 0, 320, 160));
    view->setCollectionViewLayout(banner);
    view->pagingEnabled = true;
    // Fifty sections of three items, each as wide as the view, make 150 pages. Item 0 of section
    // 25 is page 75, at 75 * 320 = 24000.
    grid->items = std::vector<long>(50, 3);
    view->reloadData();
    EXPECT_EQ(view->contentSize(), CGSizeMake(50 * 3 * 320, 160));
    view->scrollToItemAtIndexPath({25, 0}, UICollectionViewScrollPositionLeft, false);
    EXPECT_EQ(view->contentOffset().x, 25 * 3 * 320);
    // indexPathForItem takes the item first and the section second, the reverse of the braced form
    // used in the scroll call above.
    EXPECT_EQ(view->indexPathsForVisibleItems(), std::vector<NSIndexPath>{NSIndexPath::indexPathForItem(0, 25)});

    view->beginDragging();
    // Moves the offset from 24000 to 24200, which is past the middle of the 320-point page, so
    // paging is expected to settle on the next item at 24320.
    view->dragBy({-200, 0});
    view->endDragging();
    // Gives the released view time to come to rest. Before that, two neighbouring pages could both
    // be visible.
    advance(1);
    EXPECT_EQ(view->indexPathsForVisibleItems(), std::vector<NSIndexPath>{NSIndexPath::indexPathForItem(1, 25)});
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
