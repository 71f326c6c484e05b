/*
 * Checks how a scrolling row of titles divides its width, moves its indicator and scrolls to the
 * chosen item. The tests set the columns, then read the frames of the buttons and of the line
 * view; the fixed text metric set in SetUp() makes every expected width exact. Selections come by
 * tap or by selectItemAtIndex, and both reach the delegate that Recorder stands in for. Indicator
 * and scroll position are animated, so the clock must be advanced before they are read.
 */
#include <gtest/gtest.h>

#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/bars/rq_column_view.hpp"

namespace {
namespace NW_UNITY_ID {

class Recorder : public RQColumnViewDelegate {
public:
    std::vector<long> indices;
    void columunViewSelectItem(long index) override { indices.push_back(index); }
};

// Titles are measured with the fixed metric: a Chinese character is as wide as the font size, so
// two characters at 18 points measure 36.
class RQColumnViewTest : public nw::test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useFixedTextMetric();
    }

    static std::vector<CGFloat> xs(const RQColumnView& bar)
    {
        std::vector<CGFloat> result;
        for (const auto& b : bar.buttons()) result.push_back(b->frame().origin.x);
        return result;
    }
};

TEST_F(RQColumnViewTest, NarrowTitlesAreSpreadOverTheWholeBar)
{
    auto bar = UIView::make<RQColumnView>(CGRect{{0, 64}, {320, 44}});
    bar->setColumnArray({"要闻", "本地", "体育", "财经"});
    // Five margins of 20 leave 220 points, a fair share of 55 for each of four items. The titles
    // measure only 36, so all are widened to 55 and start 55 + 20 = 75 apart.
    EXPECT_EQ(xs(*bar), (std::vector<CGFloat>{20, 95, 170, 245}));
    for (const auto& b : bar->buttons()) EXPECT_EQ(b->frame().size, (CGSize{55, 44}));
    EXPECT_EQ(bar->contentSize(), (CGSize{320, -4}));
    EXPECT_EQ(bar->selectedButton(), bar->buttons()[0]);
    EXPECT_TRUE(bar->buttons()[0]->selected());
    EXPECT_EQ(bar->lineView()->frame(), (CGRect{{20, 42}, {55, 2}}));
    EXPECT_FALSE(bar->showsHorizontalScrollIndicator);

    // An item wider than the fair 55 keeps its width and the others share what is left:
    // 320 - 5 x 20 - 108 = 112 over 3.
    bar->setColumnArray({"要闻", "本地新闻头条", "体育", "财经"});
    // Six characters at 18 points measure 108, more than the fair share.
    EXPECT_EQ(bar->buttons()[1]->frame().size.width, 108);
    EXPECT_NEAR(bar->buttons()[0]->frame().size.width, 112.0 / 3, 1e-9);
    // The last item must end one margin before the bar's edge, 320 - 20 = 300, which shows that
    // the shared widths use up the whole bar.
    EXPECT_NEAR(bar->buttons()[3]->frame().origin.x + bar->buttons()[3]->frame().size.width, 300, 1e-9);
}

TEST_F(RQColumnViewTest, WideTitlesScrollTheTappedItemTowardsTheMiddleWithinTheContent)
{
    auto bar = UIView::make<RQColumnView>(CGRect{{0, 64}, {320, 44}});
    window->addSubview(bar);
    auto recorder = std::make_shared<Recorder>();
    bar->columnDelegate = recorder;
    bar->setColumnArray({"一二三四", "一二三四", "一二三四", "一二三四", "一二三四", "一二三四", "一二三四", "一二三四"});
    ASSERT_EQ(bar->buttons().size(), 8u);
    EXPECT_EQ(bar->contentSize().width, 756);  // 20 + 8 x (72 + 20)
    EXPECT_EQ(bar->buttons()[7]->frame().origin.x + 72, bar->contentSize().width - 20);

    // Item 1 starts at 20 + 72 + 20 = 112, so its middle is 148; putting that in the middle of the
    // bar would need a negative offset.
    nw::tapView(bar->buttons()[1]);
    EXPECT_EQ(recorder->indices, std::vector<long>{1});
    EXPECT_EQ(bar->selectedButton(), bar->buttons()[1]);
    EXPECT_FALSE(bar->buttons()[0]->selected());
    // The line is read after 0.31 seconds and the offset only after another 0.5, so that each
    // animation has ended when its result is checked.
    advance(0.31);
    EXPECT_EQ(bar->lineView()->frame(), (CGRect{{112, 42}, {72, 2}}));
    advance(0.5);
    EXPECT_EQ(bar->contentOffset().x, 0);  // 148 - 160 is held at the start

    // Item 7 starts at 20 + 7 x 92 = 664 and has its middle at 700; the largest offset that keeps
    // the view within the content is 756 - 320 = 436.
    bar->selectItemAtIndex(7);
    advance(0.31);
    advance(0.5);
    EXPECT_EQ(bar->contentOffset().x, 436);  // 700 - 160 is held at 756 - 320

    bar->selectItemAtIndex(3);
    advance(0.81);
    EXPECT_EQ(bar->contentOffset().x, 172);  // 332 - 160
    EXPECT_EQ(recorder->indices, (std::vector<long>{1, 7, 3}));

    bar->selectItemAtIndex(3);   // the selected item: nothing
    bar->selectItemAtIndex(42);  // no such item: nothing
    EXPECT_EQ(recorder->indices, (std::vector<long>{1, 7, 3}));
}

TEST_F(RQColumnViewTest, ZeroMarginOrFontSizeIsIgnoredWithoutRebuilding)
{
    auto bar = UIView::make<RQColumnView>(CGRect{{0, 0}, {320, 44}});
    bar->setColumnArray({"要闻", "本地"});
    bar->selectItemAtIndex(1);
    // auto makes a copy of the list, so the comparisons below tell whether the bar still has the
    // same button objects or has built new ones.
    const auto before = bar->buttons();
    bar->setItemMargin(0);
    bar->setItemFontSize(0);
    EXPECT_EQ(bar->buttons(), before);
    // The selection on item 1 is a second sign that nothing was rebuilt, since a rebuild goes back
    // to item 0, as the margin of 10 shows below.
    EXPECT_EQ(bar->selectedButton(), before[1]);

    bar->setItemMargin(10);
    EXPECT_NE(bar->buttons(), before);
    EXPECT_EQ(bar->selectedButton(), bar->buttons()[0]);
    EXPECT_EQ(bar->buttons()[0]->frame().origin.x, 10);

    bar->setItemFontSize(9);
    // Three margins of 100 leave 20 points, a fair share of 10, while each title measures 18 at 9
    // points; the margin is applied although the content is then wider than the bar.
    bar->setItemMargin(100);
    EXPECT_EQ(bar->buttons()[0]->frame().origin.x, 100);
}

TEST_F(RQColumnViewTest, RoundedBlockKeepsTheNormalTitleColourAndSitsInsideTheBar)
{
    auto bar = RQColumnView::make(CGRect{{0, 0}, {320, 44}}, RQColumnView::RoundedBlock);
    bar->setRoundColor(UIColor::blueColor());
    bar->setColumnArray({"要闻", "本地", "体育", "财经", "娱乐", "科技"});
    auto first = bar->buttons()[0];
    EXPECT_EQ(first->titleColorForState(UIControlStateSelected), UIColor::lightGrayColor());
    EXPECT_EQ(first->titleColorForState(UIControlStateNormal), UIColor::lightGrayColor());
    auto line = bar->lineView();
    // The block keeps 8 points free above and below: 44 - 2 x 8 = 28.
    EXPECT_EQ(line->frame().origin.y, 8);
    EXPECT_EQ(line->frame().size.height, 28);
    EXPECT_EQ(line->layer()->cornerRadius, 6);
    EXPECT_TRUE(line->clipsToBounds());
    EXPECT_EQ(line->backgroundColor(), UIColor::blueColor());
    // 6 x (36 + 16) + 7 x 20 = 452: wider than the bar, so the widths stay measured.
    EXPECT_EQ(first->frame().size.width, 52);
    EXPECT_EQ(line->frame().size.width, 52);
    // Subviews are drawn in list order, so the first one lies behind the rest; later in the list,
    // the filled block would cover titles.
    EXPECT_EQ(bar->subviews().front(), line);  // behind the titles

    auto plain = RQColumnView::make(CGRect{{0, 0}, {320, 44}}, RQColumnView::NoIndicator);
    plain->setColumnArray({"要闻"});
    // Even without an indicator the line view exists, with height 0, so callers of lineView() get
    // an object in this style too.
    EXPECT_EQ(plain->lineView()->frame().size.height, 0);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
