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

TEST_F(QJNavSwipeTest, WideBarsScrollToTheEntryCentreOrEdgeAndKeepTheHairlineStill)
{
    // Guards the scrolling rules and the rebuild: content 2 paddings wider than the entries; type 1
    // insets the scroller by half its width and centres the selected entry; other types scroll
    // only to show it whole; the hairline sits on the bar itself; a rebuild reports the kept index.
    useFixedTextMetric();
    auto reports = std::make_shared<SwipeReports>();
    std::vector<QJNavSwipe::Item> items;
    for (const char* title : {"要闻", "本地", "时政", "财经", "体育", "文娱", "健康", "汽车"}) items.push_back({title, nullptr});
    const CGFloat entry = measureText("要闻", UIFont::systemFontOfSize(12)).width + 16;

    auto plain = QJNavSwipe::make(CGRectMake(0, 0, 100, 40));
    plain->bottomLine = true;
    plain->setItems(items);
    EXPECT_DOUBLE_EQ(plain->scroller()->contentSize().width, std::max<CGFloat>(8 * entry + 16, 100));
    auto hairline = plain->subviews().back();
    EXPECT_NE(hairline, plain->scroller());
    EXPECT_EQ(hairline->frame(), CGRectMake(0, 39, 100, 1));
    plain->setSelectedIndex(5);
    advance(0.3);
    const CGRect fifth = plain->entryAt(5)->frame();
    EXPECT_NEAR(plain->scroller()->contentOffset().x, CGRectGetMaxX(fifth) - 100, 0.01);
    plain->setSelectedIndex(1);
    advance(0.3);
    EXPECT_NEAR(plain->scroller()->contentOffset().x, plain->entryAt(1)->frame().origin.x, 0.01);

    auto centred = QJNavSwipe::make(CGRectMake(0, 0, 100, 40), 0, 1);
    centred->delegate = reports;
    centred->setItems(items);
    EXPECT_DOUBLE_EQ(centred->scroller()->contentInset().left, 50);
    EXPECT_DOUBLE_EQ(centred->scroller()->contentInset().right, 50);
    centred->setSelectedIndex(3);
    advance(0.3);
    const CGRect third = centred->entryAt(3)->frame();
    EXPECT_NEAR(centred->scroller()->contentOffset().x, CGRectGetMidX(third) - 50, 0.01);
    centred->setItems(items);
    EXPECT_EQ(reports->indexes, (std::vector<long>{0, 3, 3}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
