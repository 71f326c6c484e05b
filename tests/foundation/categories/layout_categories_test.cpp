/*
 * Checks the frame accessors, the corner and border helpers, label sizing, text measuring and the
 * view that follows the keyboard. SetUp() switches to a fixed text metric, so expected widths and
 * heights can be worked out by hand and don't depend on installed fonts. The helpers change views
 * in place, and several tests run a chain of calls on one view, so an expected frame often rests
 * on the calls before it.
 */
#include "foundation/categories/layout_categories.hpp"

#include <cmath>

#include "platform/core/notification_center.hpp"
#include "platform/graphics/text_layout.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class LayoutCategoryTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // This comes after the base set-up, so that nothing done there can replace the fixed
        // metric.
        useFixedTextMetric();
    }
};

TEST_F(LayoutCategoryTest, FrameAccessorsReadAndChangeOneValue)
{
    using namespace UIView_Frame;
    auto view = UIView::make(CGRectMake(10, 20, 100, 50));
    EXPECT_EQ(x(*view), 10);
    EXPECT_EQ(TopY(*view), 20);
    EXPECT_EQ(Width(*view), 100);
    EXPECT_EQ(Heigh(*view), 50);
    EXPECT_EQ(RightX(*view), 110);
    EXPECT_EQ(bottomY(*view), 70);
    EXPECT_EQ(centerX(*view), 60);
    EXPECT_EQ(centerY(*view), 45);

    // Setting an edge moves the view and keeps its size: right edge 300 less width 100 gives x =
    // 200. The bottom works alike, 100 - 50 = 50.
    setRight(*view, 300);
    EXPECT_EQ(view->frame(), CGRectMake(200, 20, 100, 50));
    setBottom(*view, 100);
    EXPECT_EQ(view->frame(), CGRectMake(200, 50, 100, 50));
    // A centre of (50, 25) on a 100 x 50 view puts the origin at (0, 0).
    setCenterX(*view, 50);
    setCenterY(*view, 25);
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 100, 50));
    setSize(*view, CGSizeMake(40, 30));
    setOrigin(*view, CGPointMake(5, 6));
    EXPECT_EQ(view->frame(), CGRectMake(5, 6, 40, 30));
    setWidth(*view, 10);
    setHeight(*view, 11);
    setX(*view, 1);
    setY(*view, 2);
    EXPECT_EQ(view->frame(), CGRectMake(1, 2, 10, 11));
}

TEST_F(LayoutCategoryTest, CornersAndBordersSetClipping)
{
    using namespace UIView_Corner;
    auto view = UIView::make(CGRectMake(0, 0, 50, 50));
    // A radius above zero turns clipping on, and zero turns it off again.
    setCornerRadius(*view, 8);
    EXPECT_EQ(cornerRadius(*view), 8);
    EXPECT_TRUE(view->clipsToBounds());
    setCornerRadius(*view, 0);
    EXPECT_FALSE(view->clipsToBounds());
    setBorderWidth(*view, 0);
    EXPECT_FALSE(view->clipsToBounds());
    setBorderColor(*view, UIColor::redColor());
    EXPECT_TRUE(view->clipsToBounds());
    EXPECT_EQ(borderColor(*view), UIColor::redColor());

    auto other = UIView::make(CGRectMake(0, 0, 50, 50));
    // Width and colour set together leave clipping off, unlike the colour alone above.
    setBorderWidth(*other, 2, UIColor::blueColor());
    EXPECT_EQ(borderWidth(*other), 2);
    EXPECT_EQ(borderColor(*other), UIColor::blueColor());
    EXPECT_FALSE(other->clipsToBounds());
}

TEST_F(LayoutCategoryTest, LabelsSizeThemselvesToTheirText)
{
    using namespace UILabel_AutoSize;
    // Fixed metric: ASCII advances half the font size, a line is 1.193 times the size.
    auto label = UIView::make<UILabel>(CGRectMake(5, 6, 100, 10));
    label->font = UIFont::systemFontOfSize(10);
    label->setText("abcd");
    // The helper returns the label it was given, not a copy, so calls can be chained.
    EXPECT_EQ(&resizeLabelVertical(*label), label.get());
    // One line of 11.93 is rounded up to 12, while origin and width stay.
    EXPECT_EQ(label->frame(), CGRectMake(5, 6, 100, 12));
    // The 40 wins over the 12 that the text needs, as the 300 further down wins over 175.
    resizeLabelVertical(*label, 40);
    EXPECT_EQ(label->frame().size.height, 40);
    // Four words of 40 points wrap two to a line of 100 points.
    label->setText("abcdefgh abcdefgh abcdefgh abcdefgh");
    resizeLabelVertical(*label);
    // Two words and a space take 85 points and a third would need 130, hence two lines: 23.86,
    // rounded up to 24.
    EXPECT_EQ(label->frame().size.height, std::ceil(2 * 11.93));
    resizeLabelHorizontal(*label);
    // On a single line, four words of 40 and three spaces of 5 make 175.
    EXPECT_EQ(label->frame().size.width, 175);
    resizeLabelHorizontal(*label, 300);
    EXPECT_EQ(label->frame().size.width, 300);
    label->setText("");
    resizeLabelVertical(*label);
    // An empty text collapses the label to nothing, not to the height of one line.
    EXPECT_EQ(label->frame().size.height, 0);
}

TEST_F(LayoutCategoryTest, TextMeasuringAndLineSplitting)
{
    UIFont font = UIFont::systemFontOfSize(10);
    EXPECT_EQ(NSString_QJExt::sizeOfTextWithFont("abcd", font).width, 20);
    // A Chinese character advances the full 10 points, so two fit in 25 and the text wraps into
    // two lines. Unlike the label helpers, measuring doesn't round the height up.
    EXPECT_EQ(NSString_QJExt::sizeOfTextWithMaxSize("晚报晚报", CGSizeMake(25, 1000), font).width, 20);
    EXPECT_NEAR(NSString_QJExt::sizeOfTextWithMaxSize("晚报晚报", CGSizeMake(25, 1000), font).height, 2 * 11.93, 0.01);

    EXPECT_EQ(GetEachLineText::getSeparatedLines("", font, 100), std::vector<std::string>{});
    // The width is less than one character, yet each line still takes one, so the split always
    // moves forward.
    EXPECT_EQ(GetEachLineText::getSeparatedLines("晚报晚报", font, 5),
              (std::vector<std::string>{"晚", "报", "晚", "报"}));
    // The line break stays at the end of its line, so the joined lines give back the text.
    EXPECT_EQ(GetEachLineText::getSeparatedLines("ab\ncd", font, 100), (std::vector<std::string>{"ab\n", "cd"}));
}

// What the keyboard posts when its frame is about to change.
void keyboard(CGRect begin, CGRect end)
{
    // Rectangles travel in the notification as arrays of x, y, width and height.
    auto rect = [](CGRect r) { return Json::array({r.origin.x, r.origin.y, r.size.width, r.size.height}); };
    NSNotificationCenter::defaultCenter().postNotificationName(
        "UIKeyboardWillChangeFrameNotification", nullptr,
        Json{{"UIKeyboardFrameBeginUserInfoKey", rect(begin)},
             {"UIKeyboardFrameEndUserInfoKey", rect(end)},
             {"UIKeyboardAnimationDurationUserInfoKey", 0.25}});
}

TEST_F(LayoutCategoryTest, ViewRidesOnTheKeyboard)
{
    auto view = UIView::make(CGRectMake(0, 0, 320, 568));
    UIView_Frame::jianpan(view);
    keyboard(CGRectMake(0, 568, 320, 168),
                                           CGRectMake(0, 400, 320, 168));
    // The view ends at 568 and the keyboard starts at 400, so the view rises by 168. The frame is
    // already final right after the post, without waiting for the animation.
    EXPECT_EQ(view->frame().origin.y, -168);
    keyboard(CGRectMake(0, 400, 320, 168),
                                           CGRectMake(0, 568, 320, 168));
    EXPECT_EQ(view->frame().origin.y, 0);
    view->setFrame(CGRectMake(0, 0, 320, 500));
    // A view 500 high is covered only from 400 to 500, so it rises by 100, not by the keyboard's
    // full 168.
    keyboard(CGRectMake(0, 568, 320, 168),
                                           CGRectMake(0, 400, 320, 168));
    EXPECT_EQ(view->frame().origin.y, -100);
    // The keyboard now starts at 600, below the view's bottom edge, and the view returns to 0
    // instead of sinking to 100.
    keyboard(CGRectMake(0, 400, 320, 168),
                                           CGRectMake(0, 600, 320, 168));
    EXPECT_EQ(view->frame().origin.y, 0);
    // Following the keyboard must not keep the view alive. Once the last owner lets go it has to
    // be freed, and the post that follows must cope with its absence.
    std::weak_ptr<UIView> gone = view;
    view.reset();
    EXPECT_TRUE(gone.expired());
    keyboard(CGRectMake(0, 568, 320, 168),
                                           CGRectMake(0, 400, 320, 168));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
