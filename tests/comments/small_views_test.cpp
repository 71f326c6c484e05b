/*
 * Builds small comment views straight from a frame, with no screen around them, and reads back
 * their frames, texts, colours and hidden flags. Several frames passed in differ from the expected
 * ones, because those views set their own size. The pop menu and the five-button panel report taps
 * to a delegate, so two recorder classes take the owner's place and keep the arguments of the
 * calls for comparison.
 */
#include <gtest/gtest.h>

#include "comments/views/small_comment_views.hpp"
#include "comments/views/tq_comment_pop_view.hpp"
#include "comments/views/tq_reply_view.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/graphics/text_layout.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class PopRecorder : public DOVuzaCommentPopDelegate {
public:
    void newsCommentPopItemDidClicked(std::int64_t target, DOVuzaCommentPop& view, std::int64_t popType) override
    {
        calls.push_back({target, &view, popType});
    }
    struct Call {
        std::int64_t target;
        DOVuzaCommentPop* view;
        std::int64_t type;
    };
    std::vector<Call> calls;
};

class SmallViewsTest : public UiTest {};

TEST_F(SmallViewsTest, TheOlderBarsArrangementsFollowTheReplyType)
{
    // back, comment, badge, share, like, send, field: shown (1) or hidden (0).
    struct Case {
        long type;
        std::string shown;
    };
    const Case cases[] = {{0, "1101100"}, {1, "1000001"}, {2, "0000011"}, {3, "1000011"},
                          {4, "0110001"}, {5, "1101111"}, {-1, "1101111"}};
    for (const auto& c : cases) {
        // The 100 by 10 size doesn't survive: the bar keeps the origin and makes itself 320 by 49,
        // whatever its type here.
        auto bar = TQReplyView::make(CGRectMake(0, 519, 100, 10), c.type);
        std::string shown;
        // The order of this list gives the digits their meaning, so it must match the strings in
        // cases. For type 4, "0110001" means that only the comment button, the badge and the text
        // field show.
        for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
                 bar->faceButton, bar->commentButton, bar->markLabel, bar->shareButton, bar->markButton,
                 bar->sendButton, bar->replyTextField})
            shown += view->hidden() ? '0' : '1';
        EXPECT_EQ(shown, c.shown) << c.type;
        EXPECT_EQ(bar->sendPlaceImageView->hidden(), bar->sendButton->hidden());
        EXPECT_EQ(bar->frame(), CGRectMake(0, 519, 320, 49));
    }
    EXPECT_EQ(TQReplyView::make(CGRectZero, 4)->markLabel->text(), "999+");
}

TEST_F(SmallViewsTest, TheOlderBarsPencilSitsJustBeforeThePlaceholdersWords)
{
    // Guards the pencil drawn over "畅言一下": it stood at a fixed place, and the words land
    // wherever the font's spaces put them.
    auto bar = TQReplyView::make(CGRectMake(0, 519, 320, 49), 1);
    auto& field = *bar->replyTextField;
    const std::string words = "畅言一下";
    ASSERT_EQ(field.placeholder(), std::string(35, ' ') + words);
    // The width of the whole placeholder minus that of the words is the width of the 35 spaces.
    // Added to the placeholder's left edge, it gives the x where the words start.
    const CGFloat wordsAt = field.placeholderRectForBounds(field.bounds()).origin.x +
                            sizeWithFont(field.placeholder(), field.font).width - sizeWithFont(words, field.font).width;
    ASSERT_TRUE(bar->inputImg);
    // The pencil has to be a subview of the field, or its frame and wordsAt would be in different
    // coordinates.
    EXPECT_EQ(bar->inputImg->superview().get(), &field);
    EXPECT_LE(CGRectGetMaxX(bar->inputImg->frame()), wordsAt);
    // The gap is at most 6 points: with the words at 140, the pencil's right edge may lie from 134
    // to 140.
    EXPECT_GE(CGRectGetMaxX(bar->inputImg->frame()), wordsAt - 6);
}

TEST_F(SmallViewsTest, ThePopUpsButtonsSitAtScaledFifths)
{
    auto pop = UIView::make<TQCommentPopView>(CGRectMake(70, 40, 20, 200));
    EXPECT_EQ(pop->frame(), CGRectMake(10, 40, 320.0 / 320 * 300, 69));
    std::vector<CGFloat> xs;
    for (const auto& button : pop->buttons()) xs.push_back(button->frame().origin.x);
    // A fifth of the 300 points is 60 and the first button starts at 15, so the last is at 15 + 4
    // * 60 = 255.
    EXPECT_EQ(xs, (std::vector<CGFloat>{15, 75, 135, 195, 255}));
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(pop->viewWithTag(666))->text(), "回复");
}

TEST_F(SmallViewsTest, AReasonRowTurnsRedWhileChosen)
{
    auto row = QJReportUserItem::make(CGRectMake(0, 0, 320, 55));
    EXPECT_EQ(row->title(), "");
    row->setTitle("营销诈骗");
    EXPECT_EQ(row->currentTitleColor(), UIColor::blackColor());
    row->setSelected(true);
    EXPECT_EQ(row->currentTitleColor(), UIColor::colorWithHexString("#ee0c00"));
    row->setSelected(false);
    EXPECT_EQ(row->currentTitleColor(), UIColor::blackColor());
}

TEST_F(SmallViewsTest, ThePopMenuReportsItsTargetAndTheItemsTag)
{
    auto pop = DOVuzaCommentPop::make(CGRectMake(0, 0, 200, 81), 42, 1);
    auto recorder = std::make_shared<PopRecorder>();
    pop->delegate = recorder;
    // The pop-up is in no window here, so the test runs the layout itself before it reads which
    // items are hidden.
    pop->layoutSubviews();
    EXPECT_TRUE(pop->itemReplay()->hidden());
    EXPECT_FALSE(pop->itemCopy()->hidden());
    pop->itemTap(2);
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0].target, 42);
    EXPECT_EQ(recorder->calls[0].view, pop.get());
    // The type is the tapped item's tag, 2, and not the 1 given to make.
    EXPECT_EQ(recorder->calls[0].type, 2);
}

TEST_F(SmallViewsTest, ACommentItemIsItsTextHeightPlus36AndShowsTheAddressWithoutAName)
{
    auto view = UIView::make<CommentView>(CGRectMake(0, 0, 320, 50));
    for (const std::string text : {"短", "塔恩威克地铁三号线今日全线贯通，塔恩威克地铁三号线今日全线贯通，塔恩威克地铁三号线今日全线贯通"}) {
        view->cellFrame({{"username", ""}, {"IPaddress", "河滨区网友"}, {"comment", text}});
        EXPECT_DOUBLE_EQ(view->cellHeight(), Unit::heightWithString(text, UIFont::systemFontOfSize(15), 270) + 36);
        EXPECT_EQ(view->userNameLabel->text(), "河滨区网友");
    }
}

class ShowRecorder : public ShowViewDelegate {
public:
    void clickButton(long index) override { indexes.push_back(index); }
    std::vector<long> indexes;
};

TEST_F(SmallViewsTest, TheFiveButtonPanelReportsItsButtonsOnlyToADelegate)
{
    auto panel = UIView::make<ShowView>(CGRectMake(0, 0, 300, 69));
    auto tapButton = [&](long tag) {
        std::dynamic_pointer_cast<UIButton>(panel->viewWithTag(tag))->sendActionsForControlEvents(UIControlEventTouchUpInside);
    };
    tapButton(103);  // without a delegate nothing happens
    auto recorder = std::make_shared<ShowRecorder>();
    panel->delegate = recorder;
    tapButton(100);
    tapButton(104);
    // Tags 100 and 104 are reported as 0 and 4, and the tap on 103 made before the delegate was
    // set isn't delivered later.
    EXPECT_EQ(recorder->indexes, (std::vector<long>{0, 4}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
