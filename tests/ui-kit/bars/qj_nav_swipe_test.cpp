#include <gtest/gtest.h>

#include "tests/support/ui_test.hpp"
#include "ui-kit/bars/qj_nav_swipe.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

struct SwipeReports : QJNavSwipeDelegate {
    std::vector<long> indexes;
    void didScroll(QJNavSwipe&, long index) override { indexes.push_back(index); }
};

class QJNavSwipeTest : public UiTest {};

TEST_F(QJNavSwipeTest, TheSquareBarHasTwoEvenEntriesWithItsUnderline)
{
    // Guards the square tab's switch: 75 x 44 entries, a 59 x 3 underline from x 8 and 83, a
    // report at every build and selection, none for the selected entry.
    useFixedTextMetric();
    auto bar = QJNavSwipe::make(CGRectMake(0, 0, 150, 44));
    auto reports = std::make_shared<SwipeReports>();
    bar->delegate = reports;
    bar->fontSize = UIFont::systemFontOfSize(19);
    bar->itemAvg = true;
    bar->showLine = true;
    bar->setItems({{"发现", nullptr}, {"推荐", nullptr}});
    EXPECT_EQ(reports->indexes, (std::vector<long>{0}));
    EXPECT_EQ(bar->entryAt(0)->frame(), CGRectMake(0, 0, 75, 44));
    EXPECT_EQ(bar->entryAt(1)->frame(), CGRectMake(75, 0, 75, 44));
    advance(0.3);
    EXPECT_EQ(bar->underline()->frame(), CGRectMake(8, 41, 59, 3));

    bar->setSelectedIndex(1);
    advance(0.3);
    EXPECT_EQ(bar->underline()->frame(), CGRectMake(83, 41, 59, 3));
    bar->btnClicked(bar->entryAt(1));
    bar->setSelectedIndex(2);
    EXPECT_EQ(reports->indexes, (std::vector<long>{0, 1}));
}

TEST_F(QJNavSwipeTest, EntriesByTitleWidthStartAtThePaddingAndFillTheBar)
{
    auto bar = QJNavSwipe::make(CGRectMake(0, 0, 320, 40));
    bar->setItems({{"一", nullptr}, {"二", nullptr}});
    const CGFloat first = measureText("一", UIFont::systemFontOfSize(12)).width + 16;
    EXPECT_DOUBLE_EQ(bar->entryAt(0)->frame().origin.x, 8);
    EXPECT_DOUBLE_EQ(bar->entryAt(1)->frame().origin.x, 8 + first);
    // Narrower than the bar: the content is the bar's width.
    EXPECT_DOUBLE_EQ(bar->scroller()->contentSize().width, 320);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
