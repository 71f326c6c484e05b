/*
 * Drives the purse picker through a navigation stack and checks the number it hands to its
 * callback. The fixture opens a fresh picker for each case and gathers what it reports in one
 * list, so a missing or repeated answer shows up as a wrong list length.
 */
#include <gtest/gtest.h>

#include "gold/mall/rq_glod_select_view_controller.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class GoldPickerTest : public UiTest {
protected:
    // The picker pushed over a root screen; its answers are collected.
    std::shared_ptr<RQGlodSelectViewController> open(bool master)
    {
        navigation = showNavigation();
        auto picker = UIViewController::make<RQGlodSelectViewController>();
        picker->goldFamily = 1200;
        picker->goldUser = 300;
        picker->isMaster = master;
        picker->getGlodNum([this](long type) { answers.push_back(type); });
        navigation->pushViewController(picker, false);
        loop().runUntilIdle();
        return picker;
    }
    void tapRow(RQGlodSelectViewController& picker, long row)
    {
        // Calls the selection handler directly, so a row whose cell has interaction switched off
        // can still be chosen; the non-master family case relies on this.
        picker.didSelectRowAtIndexPath(*picker.tableView, NSIndexPath::indexPathForRow(row, 0));
    }

    std::shared_ptr<UINavigationController> navigation;
    std::vector<long> answers;
};

// Guards the gold picker's one answer: the marked purse on "确定" (the family purse only for the
// family's master), 0 on back, and nothing more when it is left again or dragged away.
TEST_F(GoldPickerTest, ItAnswersOnceWithTheMarkedPurse)
{
    const struct {
        const char* what;
        bool master;
        long row;  // -1: none tapped
        bool confirm;
        // Row 1 confirmed gives 1, row 0 confirmed by a master gives 2, and 0 means no purse was
        // chosen.
        long answer;
    } cases[] = {
        {"personal, confirmed", false, 1, true, 1},
        {"family as master, confirmed", true, 0, true, 2},
        {"family not as master, confirmed", false, 0, true, 0},
        {"none tapped, confirmed", false, -1, true, 0},
        {"personal, then back", false, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list outlives each picker, so answers from the previous case must go first.
        answers.clear();
        auto picker = open(c.master);
        EXPECT_EQ(picker->navView->titleLabel->text(), RQGlodSelectViewController::kTitle);
        auto family = picker->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
        ASSERT_TRUE(family);
        EXPECT_EQ(family->userInteractionEnabled, c.master);
        EXPECT_EQ(family->detailTextLabel()->text(), "1200金币");
        if (c.row >= 0) tapRow(*picker, c.row);
        if (c.confirm)
            picker->confirm();
        else
            picker->back();
        loop().runUntilIdle();
        // Leaves a second time after the picker has already answered; a repeated callback would
        // make the list two long and fail the comparison below.
        picker->back();
        loop().runUntilIdle();
        EXPECT_EQ(answers, std::vector<long>{c.answer});
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
    }

    answers.clear();
    auto dragged = open(false);
    tapRow(*dragged, 1);
    // Pops without calling back() or confirm(), as a drag would; row 1 is marked, yet the answer
    // must be 0, not 1.
    navigation->popViewControllerAnimated(false);
    loop().runUntilIdle();
    EXPECT_EQ(answers, std::vector<long>{0});
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
