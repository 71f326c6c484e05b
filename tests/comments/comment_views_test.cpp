/*
 * Checks the comment views at a width of 320 points: the bottom bar with its count mark, the
 * writing sheet that follows the keyboard, and the cells that draw a comment with its answers.
 * Records from comment() or from parsed JSON go in through setModel, and the tests read back
 * frames, texts and hidden flags. Taps go straight to the controls or click handlers, and recorder
 * delegates keep what was reported, in order. Heights that depend on text are compared with the
 * sums of their parts, not with fixed numbers.
 */
#include <gtest/gtest.h>

#include "comments/models/qj_reply_model.hpp"
#include "comments/views/dovuza_detail_comment_cell.hpp"
#include "comments/views/qj_back_bar.hpp"
#include "comments/views/qj_comment_view.hpp"
#include "platform/ui/keyboard.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

constexpr CGFloat kW = 320, kH = 568;

// Builds a record whose ids can be told apart: the author's id is id + 100 and answer i has the id
// id * 10 + i, so comment(1, ..., 3) has author 101 and answers 10, 11 and 12. More than ten
// answers would run into the next comment's ids, as the eleventh of comment 1 would be 20. Every
// answer names the comment's author as the one answered.
std::shared_ptr<DOVuzaComment> comment(std::int64_t id, const std::string& name, const std::string& text,
                                       std::size_t answers = 0)
{
    auto record = std::make_shared<DOVuzaComment>();
    record->commentid = id;
    record->username = name;
    record->userid = std::to_string(id + 100);
    record->comment = text;
    record->IPaddress = "塔恩威克市网友";
    record->support = 7;
    for (std::size_t i = 0; i < answers; ++i) {
        auto answer = std::make_shared<DOVuzaComment>();
        answer->commentid = id * 10 + static_cast<std::int64_t>(i);
        answer->username = "答" + std::to_string(i);
        answer->userid = std::to_string(i + 1);
        answer->headname = name;
        answer->comment = "回答内容";
        record->parentcomment.push_back(answer);
    }
    return record;
}

// One reported tap. The recorder fills it by position, so the fields must stay in the order of the
// delegate's arguments.
struct Tap {
    std::int64_t id;
    std::string name;
    std::int64_t userId;
    std::shared_ptr<UIView> view;
    std::int64_t kind;
};

class TapRecorder : public DOVuzaDetailCommentCellDelegate {
public:
    void newsDetailCommentCellDidClicked(std::int64_t commentId, const std::string& nameStr, std::int64_t userId,
                                         const std::shared_ptr<UIView>& view, std::int64_t cellStyle) override
    {
        taps.push_back({commentId, nameStr, userId, view, cellStyle});
    }
    // Kept in order of arrival, so a test can fire several taps and then check each by its index.
    // The stored view pointers let it check which view was handed over.
    std::vector<Tap> taps;
};

class BarRecorder : public QJBackBarDelegate {
public:
    void backBarDidClicked(QJBackBar&, long index) override { indexes.push_back(index); }
    std::vector<long> indexes;
};

class SheetRecorder : public QJCommentViewDelegate {
public:
    void commentViewButtonDidClicked(long index, const std::string& content, const std::shared_ptr<void>& object) override
    {
        calls.push_back({index, content, object});
    }
    struct Call {
        long index;
        std::string content;
        // Kept as the untyped pointer that was reported, so a test can ask whether it is the very
        // object given to becomeFirstResponder.
        std::shared_ptr<void> object;
    };
    std::vector<Call> calls;
};

class CommentViewsTest : public UiTest {
protected:
    std::shared_ptr<UITableView> table = UITableView::withStyle(CGRectMake(0, 0, kW, kH), UITableViewStylePlain);
};

TEST_F(CommentViewsTest, TheCountMarkShowsUpTo9999AndThenAPlus)
{
    // Guards the count texts: 0 leaves the mark empty, 10000 and more read " 9999+".
    struct Case {
        long number;
        std::string title;
    };
    // 9999 and 10000 stand on the two sides of the limit. The leading blank is part of the mark's
    // text.
    const Case cases[] = {{0, ""}, {1, " 1"}, {9999, " 9999"}, {10000, " 9999+"}, {123456, " 9999+"}};
    for (const auto& c : cases) {
        auto bar = QJBackBar::make(CGRectMake(0, 0, kW, 49), 0);
        bar->setCommentNumber(c.number);
        // A title that was never set counts as empty here, so the row for 0 accepts either form.
        EXPECT_EQ(bar->btnCommentMark()->titleForState(UIControlStateNormal).value_or(""), c.title) << c.number;
        // Only the shown text is capped; the bar still returns the real number, such as 123456.
        EXPECT_EQ(bar->commentNumber(), c.number);
    }
}

TEST_F(CommentViewsTest, TheFieldGivesWayToTheMarkOnlyInStyleZero)
{
    // The last argument is the bar's style: 0 has the field and the mark, 1 the field alone, 2 a
    // notice in place of the field.
    auto plain = QJBackBar::make(CGRectMake(0, 0, kW, 49), 0);
    // No count has been set on this bar, so the layout is run by hand. The counted bar below is
    // read straight after setCommentNumber, which therefore has to leave the frames up to date.
    plain->layoutSubviews();
    // Without a count the mark is its picture's 36 points.
    EXPECT_DOUBLE_EQ(plain->btnCommentMark()->frame().size.width, 36);
    // 320 less 15 points at each side and 36 for the mark leaves 254 for the field.
    EXPECT_DOUBLE_EQ(plain->btnComment()->frame().size.width, kW - 30 - 36);

    auto counted = QJBackBar::make(CGRectMake(0, 0, kW, 49), 0);
    counted->setCommentNumber(10000);
    const CGFloat mark = counted->btnCommentMark()->frame().size.width;
    EXPECT_GT(mark, 36);
    // The mark's width depends on the measured text, so the sum is checked: what the mark gains
    // the field loses, and together they fill 290 points.
    EXPECT_DOUBLE_EQ(counted->btnComment()->frame().size.width + mark, kW - 30);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(counted->btnCommentMark()->frame()), kW - 15);

    auto fieldOnly = QJBackBar::make(CGRectMake(0, 0, kW, 49), 1);
    fieldOnly->setCommentNumber(10000);
    // A count must not narrow the field in style 1, where no mark is shown: it keeps the full 290
    // points.
    EXPECT_DOUBLE_EQ(fieldOnly->btnComment()->frame().size.width, kW - 30);
    EXPECT_TRUE(fieldOnly->btnCommentMark()->hidden());
    EXPECT_TRUE(fieldOnly->lblDisable()->hidden());

    auto disabled = QJBackBar::make(CGRectMake(0, 0, kW, 49), 2);
    EXPECT_TRUE(disabled->btnComment()->hidden());
    EXPECT_FALSE(disabled->lblDisable()->hidden());
    EXPECT_EQ(disabled->lblDisable()->text(), "抱歉，本文不支持评论");
}

TEST_F(CommentViewsTest, BarTapsReportTheirButtonsTag)
{
    auto bar = QJBackBar::make(CGRectMake(0, 0, kW, 49), 0);
    auto recorder = std::make_shared<BarRecorder>();
    bar->delegate = recorder;
    bar->btnComment()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    bar->btnCommentMark()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // 0 is the field and 1 the mark; the number is what tells a delegate which of the two was
    // tapped.
    EXPECT_EQ(recorder->indexes, (std::vector<long>{0, 1}));
}

TEST_F(CommentViewsTest, TheSheetRidesOnTheKeyboardAndKeepsItsTextWhileUp)
{
    // Guards the sheet's two resting places and the text typed before an input-mode change.
    auto sheet = UIView::make<QJCommentView>(CGRectMake(0, kH, kW, 180));
    // Hidden and clear, with the sheet at y = 568 just below the screen: the state before the
    // keyboard first rises.
    auto cover = UIView::make<UIView>(CGRectMake(0, 0, kW, kH));
    cover->setHidden(true);
    cover->setAlpha(0);
    window->addSubview(cover);
    window->addSubview(sheet);
    EXPECT_EQ(sheet->txtView()->lblPlaceHolder()->text(), "我来说两句...");
    EXPECT_DOUBLE_EQ(sheet->txtView()->frame().size.height, 103);

    // Plays one keyboard change by passing the sheet a notification with the keyboard's end frame.
    // A top equal to kH means that the keyboard leaves the screen, even though its height is still
    // given.
    auto keyboard = [&](CGFloat top, CGFloat height) {
        NSNotification note;
        note.name = UIKeyboardWillChangeFrameNotification;
        note.userInfo = {{UIKeyboardFrameEndUserInfoKey, {0, top, kW, height}}};
        sheet->beginShowWith(note, cover, 0.3);
    };
    sheet->txtView()->setText(std::string("旧的文字"));
    keyboard(kH - 216, 216);
    // Checked before time advances: the old text goes when the rise begins, not when it ends.
    EXPECT_EQ(sheet->text(), "") << "rising from below starts a new text";
    EXPECT_FALSE(cover->hidden());
    advance(0.3);
    // 568 - 216 - 180 = 172, which puts the sheet's lower edge on the keyboard's upper edge.
    EXPECT_DOUBLE_EQ(sheet->frame().origin.y, kH - 216 - 180);
    EXPECT_DOUBLE_EQ(cover->alpha(), 0.3);

    // The sheet is already up when the keyboard grows from 216 to 252 points, so this change may
    // only move it, to 568 - 252 - 180 = 136. Clearing here would lose what the user has typed.
    sheet->txtView()->setText(std::string("地铁真方便"));
    keyboard(kH - 252, 252);
    advance(0.3);
    EXPECT_EQ(sheet->text(), "地铁真方便");
    EXPECT_DOUBLE_EQ(sheet->frame().origin.y, kH - 252 - 180);

    // The keyboard's end frame starts at the screen's lower edge, so the sheet goes back to 568
    // over the time advanced below, while the cover is hidden without waiting for it.
    keyboard(kH, 252);
    EXPECT_TRUE(cover->hidden()) << "the cover goes at once";
    advance(0.3);
    EXPECT_DOUBLE_EQ(sheet->frame().origin.y, kH);
    EXPECT_DOUBLE_EQ(cover->alpha(), 0);
}

TEST_F(CommentViewsTest, SheetButtonsReportTheTextAndTheObjectUnchecked)
{
    auto sheet = UIView::make<QJCommentView>(CGRectMake(0, kH, kW, 180));
    window->addSubview(sheet);
    auto recorder = std::make_shared<SheetRecorder>();
    sheet->delegate = recorder;
    auto target = std::make_shared<QJReplyModel>();
    sheet->setPlaceHolder(std::string("回复：读者"));
    EXPECT_EQ(sheet->txtView()->lblPlaceHolder()->text(), "回复：读者");
    // The object given here is remembered by the sheet and comes back with the button taps that
    // follow.
    sheet->becomeFirstResponder(target);
    // Tapped while the text is still empty: the sheet reports "" and does not refuse it, so
    // checking the text is left to the delegate.
    sheet->btnConfirm()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    sheet->txtView()->setText(std::string("好"));
    sheet->btnCancel()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // No value brings the default prompt back, so the prompt of an earlier reply does not stay on
    // the sheet.
    sheet->setPlaceHolder(std::nullopt);
    EXPECT_EQ(sheet->txtView()->lblPlaceHolder()->text(), "我来说两句...");
    // Null replaces the earlier target; otherwise the next new comment would be reported as a
    // reply to it.
    sheet->becomeFirstResponder(nullptr);
    sheet->btnConfirm()->sendActionsForControlEvents(UIControlEventTouchUpInside);

    ASSERT_EQ(recorder->calls.size(), 3u);
    // Index 1 is the confirm button and 0 the cancel button.
    EXPECT_EQ(recorder->calls[0].index, 1);
    EXPECT_EQ(recorder->calls[0].content, "");
    EXPECT_EQ(recorder->calls[0].object, target);
    EXPECT_EQ(recorder->calls[1].index, 0);
    EXPECT_EQ(recorder->calls[1].content, "好");
    EXPECT_EQ(sheet->text(), "好") << "cancel clears nothing";
    EXPECT_EQ(recorder->calls[2].object, nullptr);
}

TEST_F(CommentViewsTest, AnswersShowInAGreyBlockWithDashesBetweenThem)
{
    auto cell = DOVuzaDetailCommentCell::cellWithTableView(*table, 1);
    // Set before setModel, which builds the answer block and may itself turn the style back to 0.
    cell->cellStyle = 1;
    cell->setModel(comment(1, "陈晓梅", "地铁开通了", 3));
    auto block = cell->commentSubView();
    ASSERT_TRUE(block);
    EXPECT_DOUBLE_EQ(block->frame().origin.x, 10);
    EXPECT_DOUBLE_EQ(block->frame().size.width, kW - 20);
    // The block starts right where the comment's own part ends, inset 10 points on both sides.
    EXPECT_DOUBLE_EQ(block->frame().origin.y, CGRectGetMaxY(cell->commentView()->frame()));
    ASSERT_EQ(block->subviews().size(), 3u);
    std::vector<bool> dashesHidden;
    CGFloat rows = 0;
    for (const auto& view : block->subviews()) {
        auto row = std::dynamic_pointer_cast<DOVuzaDetailCommentSub>(view);
        ASSERT_TRUE(row);
        // Each row has to start where the one before it ended. The summed heights must then equal
        // the block's height and, with the comment's part and 10 points more, the cell's.
        EXPECT_DOUBLE_EQ(row->frame().origin.y, rows);
        rows += row->cellHeight();
        dashesHidden.push_back(row->lineView()->hidden());
    }
    // A dash separates a row from the next one, so the last of the three rows hides its own.
    EXPECT_EQ(dashesHidden, (std::vector<bool>{false, false, true}));
    EXPECT_DOUBLE_EQ(block->frame().size.height, rows);
    EXPECT_DOUBLE_EQ(cell->cellHeight(), cell->commentView()->frame().size.height + rows + 10);

    auto first = std::dynamic_pointer_cast<DOVuzaDetailCommentSub>(block->subviews().front());
    // An answer uses two labels: the first holds its author and "回复：", the second the person
    // answered, taken from headname.
    EXPECT_EQ(first->commentView()->lblReName()->text(), "答0 回复：");
    EXPECT_EQ(first->commentView()->lblName()->text(), "陈晓梅");

    // The same cell given a comment without answers drops the block and turns to style 0.
    cell->setModel(comment(2, "李建国", "好"));
    // A reused cell must not keep the previous comment's answers, so the block has to be gone and
    // not merely empty.
    EXPECT_FALSE(cell->commentSubView());
    EXPECT_EQ(cell->cellStyle, 0);
    EXPECT_DOUBLE_EQ(cell->cellHeight(), cell->commentView()->frame().size.height + 10);
}

TEST_F(CommentViewsTest, TheCommentShowsItsAddressWithoutANameAndGrowsWithItsText)
{
    auto cell = DOVuzaDetailCommentCell::cellWithTableView(*table);
    // The empty name makes the cell fall back to IPaddress, which comment() fills in for each
    // record.
    auto nameless = comment(3, "", "短");
    cell->setModel(nameless);
    EXPECT_EQ(cell->commentView()->lblName()->text(), "塔恩威克市网友");
    EXPECT_EQ(cell->commentView()->btnSupport()->title(), "7");
    const CGFloat shortHeight = cell->cellHeight();
    const CGFloat textHeight = cell->commentView()->lblContent()->frame().size.height;
    // The comment's part is 50 points above the text, the text's own height, and 10 points below
    // it.
    EXPECT_DOUBLE_EQ(cell->commentView()->frame().size.height, 50 + textHeight + 10);

    std::string longText;
    for (int i = 0; i < 12; ++i) longText += "塔恩威克地铁三号线今日全线贯通，";
    cell->setModel(comment(4, "读者", longText));
    // The margin of 40 points asks for real growth with the text, more than a rounding difference
    // in its measured height.
    EXPECT_GT(cell->cellHeight(), shortHeight + 40);

    cell->setHasSupport(false);
    EXPECT_TRUE(cell->commentView()->btnSupport()->hidden());
    // Hiding the like button holds for one cell only; another cell starts with the button shown,
    // so an owner has to switch it off on each.
    auto fresh = DOVuzaDetailCommentCell::cellWithTableView(*table);
    EXPECT_FALSE(fresh->commentView()->btnSupport()->hidden());
}

TEST_F(CommentViewsTest, AnswersGivenAsDictionariesShowLikeRecords)
{
    // The answers come in as nested dictionaries here, and the second has neither a name nor a
    // headname, which exercises both fallbacks.
    auto record = QJModel::modelOfDictionary<DOVuzaComment>(Json::parse(
        R"({"commentid": 5, "username": "甲", "comment": "正文", "parentcomment": [
            {"commentid": 51, "username": "乙", "headname": "甲", "comment": "回答"},
            {"commentid": 52, "username": "", "IPaddress": "河滨区网友", "comment": "再答"}]})"));
    auto cell = DOVuzaDetailCommentCell::cellWithTableView(*table, 1);
    cell->cellStyle = 1;
    cell->setModel(record);
    ASSERT_TRUE(cell->commentSubView());
    ASSERT_EQ(cell->commentSubView()->subviews().size(), 2u);
    auto second = std::dynamic_pointer_cast<DOVuzaDetailCommentSub>(cell->commentSubView()->subviews()[1]);
    // The missing author leaves only the blank and "回复：", and with nobody named as answered the
    // second label shows the answer's own address.
    EXPECT_EQ(second->commentView()->lblReName()->text(), " 回复：");
    EXPECT_EQ(second->commentView()->lblName()->text(), "河滨区网友");
}

TEST_F(CommentViewsTest, TapsReportTheirKindWithTheTappedCommentsOwnIds)
{
    // Guards the menu's target: an answer reports its own id, the like button kind -1.
    auto cell = DOVuzaDetailCommentCell::cellWithTableView(*table, 1);
    auto recorder = std::make_shared<TapRecorder>();
    cell->delegate = recorder;
    cell->cellStyle = 1;
    cell->setModel(comment(6, "陈晓梅", "正文", 2));
    cell->commentCellClicked();
    auto answerRow = std::dynamic_pointer_cast<DOVuzaDetailCommentSub>(cell->commentSubView()->subviews()[1]);
    // The handler takes the tapped row itself, here the second answer, whose id is 6 * 10 + 1 =
    // 61.
    answerRow->commentSubClicked(answerRow);
    cell->commentView()->btnSupport()->sendActionsForControlEvents(UIControlEventTouchUpInside);

    ASSERT_EQ(recorder->taps.size(), 3u);
    EXPECT_EQ(recorder->taps[0].id, 6);
    EXPECT_EQ(recorder->taps[0].userId, 106);
    // The kind tells the taps apart: 0 for the comment, 1 for an answer, -1 for the like button.
    // The view passed along is the comment's part or the button, not the whole cell.
    EXPECT_EQ(recorder->taps[0].kind, 0);
    EXPECT_EQ(recorder->taps[0].view, cell->commentView());
    EXPECT_EQ(recorder->taps[1].id, 61);
    EXPECT_EQ(recorder->taps[1].name, "答1");
    EXPECT_EQ(recorder->taps[1].userId, 2);
    EXPECT_EQ(recorder->taps[1].kind, 1);
    EXPECT_EQ(recorder->taps[2].kind, -1);
    EXPECT_EQ(recorder->taps[2].view, cell->commentView()->btnSupport());
}

TEST_F(CommentViewsTest, TheClosingRowDrawsTwoShortLinesAroundItsText)
{
    auto cell = DOVuzaDetailCommentMoreCell::cellWithTableView(*table, "", UIColor::blueColor(), true);
    // The size is set before the lines are asked for; their y of 20 is half of this height of 40.
    cell->setFrame(CGRectMake(0, 0, kW, 40));
    cell->setShowLine(true);
    ASSERT_TRUE(cell->line1() && cell->line2());
    // L is (320 - 160) / 2 = 80, so the lines run from 10 to 90 and from 230 to 310 and leave 140
    // points between them for the text.
    const CGFloat L = (kW - 160) / 2;
    EXPECT_EQ(cell->line1()->frame(), CGRectMake(10, 20, L, 1));
    EXPECT_EQ(cell->line2()->frame(), CGRectMake(L + 150, 20, L, 1));
    cell->setShowLine(false);
    // Switching the lines off drops the view altogether, so callers must expect null here.
    EXPECT_FALSE(cell->line1());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
