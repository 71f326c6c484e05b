/*
 * Drives an institution row from its JSON record to the tap on its button. A record enters through
 * RowRegistry::row or directly through refershCell, and the labels, button title and frames are
 * read back from the cell. A tap then leaves through the report callback, or through block in ask
 * mode. The row registry and the screen profile are shared beyond one test, so the fixture resets
 * the registry on both sides and the tests that change the profile end by setting phone4.
 */
#include <gtest/gtest.h>

#include "foundation/screens/row_registry.hpp"
#include "government/hall/cells/institution_rows.hpp"
#include "government/hall/subscribe_table_view_cell.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class SubscribeCellTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Drops earlier registrations first, so kRowName can only resolve to what
        // registerSubscribeRow adds.
        RowRegistry::reset();
        government::registerSubscribeRow();
    }
    void TearDown() override
    {
        RowRegistry::reset();
        UiTest::TearDown();
    }
};

TEST_F(SubscribeCellTest, TheRegisteredRowIsTheInstitutionPillThatFollowsTheOrderFlagAndReportsWhichItWas)
{
    // Guards the registered row: the institution row's pill over its subscription count; a followed
    // institution offers "-退订" and reports an unsubscribe, any other "+订阅"; a reused row must not
    // keep the last record's state.
    auto table = UITableView::withStyle(CGRectMake(0, 0, 320, 400), UITableViewStylePlain);
    window->addSubview(table);
    struct Case {
        // The number 1 and the text "1" both mean followed. Null is a marker for the loop, which
        // then leaves the key out of the record altogether.
        Json isorder;
        const char* title;
        const char* action;
    } cases[] = {{1, "-退订", "unsubscribe"},
                 {"1", "-退订", "unsubscribe"},
                 {0, "+订阅", "subscribe"},
                 {nullptr, "+订阅", "subscribe"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + std::string(" ") + c.isorder.dump());
        std::string action;
        Json tapped;
        Json record = {{"id", "31"}, {"name", "塔恩伯里发布"}, {"ordernum", 12000}, {"icon", ""}};
        if (!c.isorder.is_null()) record["isorder"] = c.isorder;
        // The callback writes to action and tapped by reference, so both are declared ahead of the
        // row and outlive the tap.
        auto row =
            RowRegistry::row(SubscribeTableViewCell::kRowName, *table,
                             RowRequest{"dingyueCell", record, {}, [&](const std::string& name, const Json& shown) {
                                            action = name;
                                            tapped = shown;
                                        }});
        auto cell = std::dynamic_pointer_cast<DingyueCell>(row);
        ASSERT_TRUE(cell);
        cell->setFrame(CGRectMake(0, 0, 320, 80));
        window->addSubview(cell);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->titleLab->text(), "塔恩伯里发布");
        EXPECT_EQ(cell->addressLab->text(), "订阅量： 12000");
        EXPECT_EQ(cell->buton->titleForState(UIControlStateNormal), c.title);
        tapView(cell->buton);
        EXPECT_EQ(action, c.action);
        // The record must come back unchanged, so the case without isorder may not gain one.
        EXPECT_EQ(tapped, record);
        // The next pass places its row at the same frame in the same window.
        cell->removeFromSuperview();
    }
}

TEST_F(SubscribeCellTest, AskModeGoesToTheBlockAndTheHeightFollowsThePhone)
{
    // Guards the ask button of the institution lists: it never reaches the delegate.
    struct Case {
        ScreenProfile profile;
        double height;
    } cases[] = {{ScreenProfile::phone4(), 80}, {ScreenProfile::phone55(), 100}};
    for (const auto& c : cases) {
        UIScreen::setProfile(c.profile);
        auto cell = UITableViewCell::withStyle<SubscribeTableViewCell>(UITableViewCellStyleDefault, "dingyueCell");
        int asked = 0, reported = 0;
        // Both receivers are connected, so the counts 1 and 0 show that an ask tap reaches block
        // alone. The record has isorder 1, yet the title is "提问": the ask flag wins over the
        // subscription state.
        cell->reportTo([&](const std::string&, const Json&) { ++reported; });
        cell->block = [&](const std::shared_ptr<SubscribeTableViewCell>&) { ++asked; };
        cell->refershCell({{"name", "市公安局"}, {"isorder", 1}}, true);
        EXPECT_EQ(cell->buton->currentTitle(), "提问");
        EXPECT_EQ(cell->cellHeigh, c.height);
        cell->buton->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(reported, 0);
    }
    UIScreen::setProfile(ScreenProfile::phone4());
}

TEST_F(SubscribeCellTest, TheRowIsLaidOutByThePhoneAndTheNameTakesItsTextsHeight)
{
    // Guards the row's frames on each phone class: the large phones' bigger picture and lower
    // button and second line, the name's width from three quarters of the screen, and the height
    // that follows the picture.
    useFixedTextMetric();
    struct Case {
        ScreenProfile profile;
        // The numbers follow the screen width W. The button's x is W - 63 (320 gives 257, 414
        // gives 351) and the name's width is 0.75 W - 103 (375 gives 178.25). The height is the
        // picture plus 20, and the button is centred in it: (100 - 26) / 2 = 37. The name's height
        // of 0 is a filler that is not compared.
        CGRect icon, button, name;
        CGFloat subtitleY, height;
    } cases[] = {
        {ScreenProfile::phone35(), {10, 10, 60, 60}, {257, 27, 48, 26}, {80, 10, 137, 0}, 51, 80},
        {ScreenProfile::phone4(), {10, 10, 60, 60}, {257, 27, 48, 26}, {80, 10, 137, 0}, 51, 80},
        {ScreenProfile::phone47(), {10, 10, 60, 60}, {312, 27, 48, 26}, {80, 10, 178.25, 0}, 51, 80},
        {ScreenProfile::phone55(), {10, 10, 80, 80}, {351, 37, 48, 26}, {100, 10, 207.5, 0}, 71, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile.points.width);
        UIScreen::setProfile(c.profile);
        auto cell = UITableViewCell::withStyle<SubscribeTableViewCell>(UITableViewCellStyleDefault, "dingyueCell");
        cell->refershCell({{"name", "市公安局"}, {"subtitle", "平安塔恩伯里"}}, false);
        EXPECT_EQ(cell->imgView->frame(), c.icon);
        EXPECT_EQ(cell->buton->frame(), c.button);
        const CGRect name = cell->titleLab->frame();
        EXPECT_EQ(name.origin, c.name.origin);
        EXPECT_DOUBLE_EQ(name.size.width, c.name.size.width);
        EXPECT_EQ(cell->organizationSubmitLab->frame(),
                  CGRectMake(c.name.origin.x - 2, c.subtitleY, c.name.size.width, 16));
        EXPECT_EQ(cell->cellHeigh, c.height);
        EXPECT_EQ(cell->titleLab->numberOfLines, 2);

        // A name too long for one line gets a label two lines high; the next short one shrinks it.
        const CGFloat oneLine = name.size.height;
        // Half a line of slack tells two lines from one without fixing the line height.
        cell->refershCell({{"name", "塔恩伯里市人力资源和社会保障局信息中心"}}, false);
        EXPECT_GT(cell->titleLab->frame().size.height, 1.5 * oneLine);
        cell->refershCell({{"name", "市公安局"}}, false);
        EXPECT_EQ(cell->titleLab->frame().size.height, oneLine);
        // Without this, a label of height zero would satisfy the equality above.
        EXPECT_GT(oneLine, 0);
    }
    UIScreen::setProfile(ScreenProfile::phone4());
}

TEST_F(SubscribeCellTest, ATapWithoutADelegateDoesNothing)
{
    // Neither reportTo nor block is set, so the tap has no receiver.
    auto cell = UITableViewCell::withStyle<SubscribeTableViewCell>(UITableViewCellStyleDefault, "dingyueCell");
    cell->refershCell({{"name", "晚报"}, {"isorder", 1}}, false);
    cell->setFrame(CGRectMake(0, 0, 320, 80));
    window->addSubview(cell);
    cell->layoutIfNeeded();
    EXPECT_TRUE(tapView(cell->buton));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
