/*
 * Opens action sheets in the test window and checks how their rows are stacked, what each tap
 * reports and when the sheet goes away. The fixture's helper builds a sheet, attaches the
 * recording listener, shows it and waits out the slide, so later frames are final. A tap reports
 * at once, but removal comes only after the hiding slide, which is why the tests advance the clock
 * before checking the superview.
 */
#include "ui-kit/controls/qj_action_sheet.hpp"

#include <gtest/gtest.h>

#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

// Records what the sheet reports: -1 for cancel, 0 for the title row, then 1 upwards for the other
// rows in the order given, with the destructive row last.
struct SheetListener : QJActionSheetDelegate {
    std::vector<long> indexes;
    std::shared_ptr<void> lastObject;
    void didClickedItem(QJActionSheet&, long index, const std::shared_ptr<void>& object) override
    {
        indexes.push_back(index);
        lastObject = object;
    }
};

class ActionSheetTest : public nw::test::UiTest {
protected:
    std::shared_ptr<SheetListener> listener = std::make_shared<SheetListener>();

    std::shared_ptr<QJActionSheet> shown(const std::optional<std::string>& title,
                                         const std::optional<std::string>& destructive,
                                         const std::vector<std::string>& others, std::shared_ptr<void> object = nullptr)
    {
        // The cancel text is fixed, so tests of a sheet without one call make directly.
        auto sheet = QJActionSheet::make(title, "取消", destructive, others, std::move(object));
        sheet->delegate = listener;
        sheet->show();
        advance(0.25);
        return sheet;
    }
};

TEST_F(ActionSheetTest, RowsStackUpwardsAndReportTheirIndex)
{
    auto marker = std::make_shared<int>(7);
    auto sheet = shown(std::nullopt, "删除评论", {"举报", "回复", "复制"}, marker);
    EXPECT_EQ(sheet->superview(), window);
    auto rows = sheet->others()->subviews();
    ASSERT_EQ(rows.size(), 8u);
    // From the top of the panel: destructive, third, second, first, the gap, cancel.
    std::vector<std::pair<std::string, CGFloat>> order;
    // Of the eight subviews only the QJActionSheetItem ones count as rows; the cast skips the
    // rest.
    for (const auto& view : rows)
        if (auto item = std::dynamic_pointer_cast<QJActionSheetItem>(view))
            order.emplace_back(item->titleForState(UIControlStateNormal).value_or(""), item->frame().origin.y);
    // Sorting by y makes the check independent of the order in which the rows were added. They are
    // 44 apart from -1: 43, 87, 131.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(order, (std::vector<std::pair<std::string, CGFloat>>{
                         {"删除评论", -1}, {"复制", 43}, {"回复", 87}, {"举报", 131}}));
    EXPECT_EQ(sheet->btnDestructive()->tag, 4);
    EXPECT_EQ(sheet->btnDestructive()->currentTitleColor(), UIColor::redColor());
    // Panel: four rows of 44, the 10-point gap and the cancel button, bottom on the screen's.
    EXPECT_EQ(sheet->pack()->frame(), CGRectMake(0, 568 - 176 - 54, 320, 230));
    // The rows take 4 x 44 = 176 and the gap 10, so cancel starts at 186. The separator starts one
    // point higher than the rows end, at 175, and its 11 points reach exactly to cancel.
    EXPECT_EQ(sheet->btnCancel()->frame(), CGRectMake(0, 186, 320, 44));
    EXPECT_EQ(sheet->separatorView()->frame(), CGRectMake(0, 175, 320, 11));
    EXPECT_DOUBLE_EQ(sheet->cover()->alpha(), 0.3);

    struct Case {
        std::string title;
        long index;
    };
    const Case cases[] = {{"举报", 1}, {"复制", 3}, {"删除评论", 4}, {"取消", -1}};
    // Each case opens a fresh sheet over the first one, which stays up until the end of the test.
    for (const auto& c : cases) {
        listener->indexes.clear();
        auto again = shown(std::nullopt, "删除评论", {"举报", "回复", "复制"}, marker);
        // Cancel is the starting choice and remains the target when no row has the wanted title,
        // as with 取消.
        std::shared_ptr<UIButton> target = again->btnCancel();
        for (const auto& view : again->others()->subviews())
            if (auto item = std::dynamic_pointer_cast<QJActionSheetItem>(view))
                if (item->titleForState(UIControlStateNormal) == c.title) target = item;
        nw::tapView(target);
        EXPECT_EQ(listener->indexes, std::vector<long>{c.index}) << c.title;
        EXPECT_EQ(listener->lastObject, marker);
        EXPECT_EQ(again->superview(), window);  // removed when the slide ends
        advance(0.25);
        EXPECT_FALSE(again->superview()) << c.title;
    }
    sheet->hideAnimation();
    advance(0.25);
}

TEST_F(ActionSheetTest, TitleRowCoverAndOnlyCancel)
{
    auto sheet = QJActionSheet::make("标题", std::nullopt, std::nullopt, {"一"});
    sheet->delegate = listener;
    // Sizes and font are set before show, so the first layout already uses them.
    sheet->itemHeight = 60;
    sheet->titleHeight = 30;
    sheet->itemFont = UIFont::systemFontOfSize(18);
    sheet->separHieght = 10;
    sheet->show();
    advance(0.25);
    // The title row is 30 high at the bottom of a 60-point slot; the row below it is 60.
    EXPECT_EQ(sheet->btnTitle()->frame(), CGRectMake(0, -1 + 30, 320, 30));
    EXPECT_EQ(sheet->btnCancel()->titleLabel()->font, UIFont::systemFontOfSize(18));
    // Two slots of 60 end at 120. The separator starts separHieght, here 10, above that and also
    // spans the 10-point gap: y 110, height 20.
    EXPECT_EQ(sheet->separatorView()->frame(), CGRectMake(0, 110, 320, 20));

    nw::tapView(sheet->btnTitle());
    EXPECT_EQ(listener->indexes, std::vector<long>{0});
    advance(0.25);
    EXPECT_EQ(sheet->superview(), window);  // the title row leaves the sheet up

    nw::tapAt({160, 100});  // the dimmed area hides without a report
    advance(0.25);
    EXPECT_FALSE(sheet->superview());
    EXPECT_EQ(listener->indexes.size(), 1u);

    // A title row may not be higher than its slot, so layout cuts 80 down to the item height of 60
    // and stores the result.
    sheet->titleHeight = 80;
    sheet->layoutSubviews();
    EXPECT_EQ(sheet->titleHeight, 60);

    auto lone = QJActionSheet::make(std::nullopt, std::nullopt, std::nullopt, {});
    lone->show();  // no delegate: the cancel button still hides it
    advance(0.25);
    // With no rows the panel is just the 10-point gap and the 44-point cancel button, which exists
    // even without a cancel text.
    EXPECT_EQ(lone->pack()->frame(), CGRectMake(0, 568 - 54, 320, 54));
    nw::tapView(lone->btnCancel());
    advance(0.25);
    EXPECT_FALSE(lone->superview());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
