/*
 * Shows a bare BaseGroupedTableVc as the root screen and checks the table it builds by itself and
 * the row count and cell it derives from arrData.
 */
#include <gtest/gtest.h>

#include "mall/catalogue/home/base_grouped_table_vc.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class GroupedTableTest : public UiTest {};

TEST_F(GroupedTableTest, TheGroupedTableFillsTheScreenBelowTheBarWithOnePlainRowPerElement)
{
    auto screen = UIViewController::make<BaseGroupedTableVc>();
    showAsRoot(screen);
    auto& table = *screen->tableViewDefault;
    // The table starts at y 64 and is 504 pt high, so it ends exactly at the screen's bottom edge.
    EXPECT_EQ(table.frame(), CGRectMake(0, 64, 320, 568 - 64));
    EXPECT_EQ(table.style(), UITableViewStyleGrouped);
    EXPECT_EQ(table.separatorStyle, UITableViewCellSeparatorStyleNone);
    EXPECT_TRUE(screen->arrData.empty());
    // Plain ints serve as elements, because neither the count nor the "Cell" identifier may depend
    // on what the std::any holds.
    screen->arrData = {std::any(1), std::any(2)};
    EXPECT_EQ(screen->numberOfRowsInSection(table, 0), 2);
    EXPECT_EQ(screen->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0))->reuseIdentifier(), "Cell");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
