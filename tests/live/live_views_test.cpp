// The hosts' posting bar and the title strip on the 320 x 568 screen.
#include <gtest/gtest.h>

#include "live/views/rq_bottom_view.hpp"
#include "live/views/rq_live_title_column_view.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class LiveViewsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useFixedTextMetric();
    }
};

struct Listener : TitleDelegete {
    std::vector<long> told;
    bool TitleSelected(long index) override
    {
        told.push_back(index);
        return true;
    }
};

TEST_F(LiveViewsTest, TheBottomBarSplitsTheScreenWidthWhateverItsOwnFrame)
{
    auto bar = UIView::make<RQBottomView>(CGRectMake(0, 500, 200, 50));
    ASSERT_EQ(bar->subviews().size(), 3u);
    const std::shared_ptr<UIButton> buttons[] = {bar->imageButton(), bar->videoButton(), bar->faceButton()};
    for (int i = 0; i < 3; ++i) {
        const CGRect frame = buttons[i]->frame();
        EXPECT_NEAR(frame.origin.x, i * 320 / 3.0, 1e-9);
        EXPECT_NEAR(frame.size.width, 320 / 3.0, 1e-9);
        EXPECT_EQ(frame.origin.y, 8);
        EXPECT_EQ(frame.size.height, 35);
    }
    EXPECT_EQ(bar->lineView()->frame(), CGRectMake(0, 500, 320, 0.5));
    EXPECT_FALSE(bar->lineView()->superview());
    EXPECT_EQ(bar->imageButton(), bar->imageButton());
}

TEST_F(LiveViewsTest, TheTitleStripCentresShortTitlesAndScrollsLongOnesToTheMiddle)
{
    auto strip = UIView::make<RQLiveTitleColumnView>(CGRectMake(0, 0, 320, 44));
    strip->setColumnArray({"直播", "互动", "嘉宾"});
    auto scroll = strip->bgSrollView();
    auto last = std::dynamic_pointer_cast<UIButton>(scroll->viewWithTag(102));
    ASSERT_TRUE(last);
    const CGFloat right = CGRectGetMaxX(last->frame());
    EXPECT_EQ(scroll->frame().size.width, right + 20);
    EXPECT_EQ(scroll->frame().origin.x, (320 - right - 20) / 2);
    EXPECT_TRUE(strip->midBtn->selected());
    EXPECT_EQ(strip->midBtn->tag, 100);

    auto listener = std::make_shared<Listener>();
    strip->delegete = listener;
    strip->clicked(strip->midBtn);
    EXPECT_TRUE(listener->told.empty());
    strip->clicked(last);
    EXPECT_EQ(listener->told, std::vector<long>{2});
    EXPECT_EQ(strip->midView->tag, 202);
    strip->selectTitle(1);
    EXPECT_EQ(listener->told.size(), 1u);
    EXPECT_EQ(strip->midBtn->tag, 101);
    EXPECT_FALSE(last->selected());

    auto many = UIView::make<RQLiveTitleColumnView>(CGRectMake(0, 0, 320, 44));
    std::vector<std::string> titles;
    for (int i = 0; i < 8; ++i) titles.push_back("频道" + std::to_string(i));
    titles.push_back(std::string(60, 'W'));
    many->setColumnArray(titles);
    auto wide = std::dynamic_pointer_cast<UIButton>(many->bgSrollView()->viewWithTag(108));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->frame().size.width, 80);
    const CGFloat content = many->bgSrollView()->contentSize().width;
    EXPECT_GT(content, 320);
    many->clicked(wide);
    loop().advance(1);
    EXPECT_EQ(many->bgSrollView()->contentOffset().x, std::min(wide->center().x - 160, content - 320));

    auto none = UIView::make<RQLiveTitleColumnView>(CGRectMake(0, 0, 320, 44));
    none->setColumnArray({});
    EXPECT_EQ(none->bgSrollView()->frame().size.width, 20);
    EXPECT_EQ(none->bgSrollView()->frame().origin.x, 150);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
