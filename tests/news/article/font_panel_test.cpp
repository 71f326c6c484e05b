#include <gtest/gtest.h>

#include "news/article/qj_font_change_view.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class FontPanelListener : public QJFontChangeViewDelegate {
public:
    void fontChangeViewDidChange(std::int64_t index) override { reported.push_back(index); }
    std::vector<std::int64_t> reported;
};

class FontPanelTest : public UiTest {
protected:
    std::shared_ptr<QJFontChangeView> panelAt(std::int64_t index)
    {
        auto panel = UIView::make<QJFontChangeView>(CGRectMake(10, 64, 300, 150));
        panel->itemSelectedFontSize = 18;
        panel->setCurrentIndex(index);
        panel->delegate = listener;
        panel->layoutIfNeeded();
        return panel;
    }

    void slideTo(QJFontChangeView& panel, float value)
    {
        panel.slider->setValue(value);
        panel.slider->sendActionsForControlEvents(UIControlEventValueChanged);
    }

    std::shared_ptr<FontPanelListener> listener = std::make_shared<FontPanelListener>();
};

TEST_F(FontPanelTest, TheStartingSizeIsShownWithoutBeingReported)
{
    // Guards the page's order: the index set before the delegate selects 大 at 18 points in red,
    // reports nothing, and a tap on the selected name reports nothing either.
    auto panel = panelAt(2);
    EXPECT_TRUE(panel->itemButtons[2]->selected());
    EXPECT_DOUBLE_EQ(panel->itemButtons[2]->titleLabel()->font.pointSize(), 18);
    EXPECT_FLOAT_EQ(panel->slider->value(), 2);
    panel->btnItemClicked(panel->itemButtons[2]);
    EXPECT_TRUE(listener->reported.empty());
    EXPECT_DOUBLE_EQ(panel->slider->frame().origin.y, 68);
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(panel->slider->frame()), 102);
}

TEST_F(FontPanelTest, DraggingMovesFromStopToStopReportingEachOnce)
{
    // Guards the drag: values round to the nearest stop (halves to the even one), each stop is
    // reported once however many events it gets, and a name chosen between drags is left again.
    auto panel = panelAt(0);
    for (float value : {0.2f, 0.6f, 0.9f, 1.5f, 1.7f, 2.6f, 3.0f}) slideTo(*panel, value);
    EXPECT_EQ(listener->reported, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_FLOAT_EQ(panel->slider->value(), 3);
    panel->btnItemClicked(panel->itemButtons[0]);
    slideTo(*panel, 2.8f);
    EXPECT_EQ(listener->reported, (std::vector<std::int64_t>{1, 2, 3, 0, 3}));
}

TEST_F(FontPanelTest, TapsOnTheSliderPickTheNearestStop)
{
    // Guards the tap rule (x - 15) / width x 3: left of the inset is the first stop, the far end
    // the last.
    auto panel = panelAt(1);
    const CGFloat width = panel->slider->bounds().size.width;
    struct Case {
        CGFloat x;
        std::int64_t index;
    };
    const Case cases[] = {{0, 0}, {5, 0}, {15 + width / 3, 1}, {15 + width * 2 / 3, 2}, {width, 3}};
    for (const auto& c : cases) {
        panel->tapAction(c.x);
        EXPECT_EQ(panel->currentIndex(), c.index) << c.x;
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
