/*
 * Checks the avatar cropping, then the older profile page with the editor and phone screens it
 * opens. The avatar test works alone on a picture it draws; the page tests start from openPage,
 * which signs in a record and builds the page by name from the screen registry. From there they
 * ask the page for cells or trigger its rows and buttons, and pump before looking at what a tap
 * led to: the top screen, alerts, sent parameters and stored defaults. A canned reply has to be
 * queued on the transport before the click that sends its request.
 */
#include <gtest/gtest.h>

#include "account/login/bind_phone_view_controller.hpp"
#include "account/profile/personal_info_view_controller.hpp"
#include "account/security/safe_check_view_controllers.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/pasteboard.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "tests/account/account_test.hpp"
#include "ui-kit/controls/tq_level_view.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

TEST(OlderProfileAvatar, AWidePictureBecomesItsCentredSquareAtMostTheScreenWide)
{
    // Guards the avatar preparation on a real 3000 x 2000 picture: 500 pixels dropped on each
    // side, then scaled to the screen's width.
    UIGraphicsBeginImageContext({3000, 2000});
    // The red and blue bars are exactly as wide as the strips the crop drops, (3000 - 2000) / 2 =
    // 500 on each side, so a crop that is off centre pulls one of them into the result.
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::colorWithHexString("#FF0000"));
    UIRectFill({{0, 0}, {500, 2000}});
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::colorWithHexString("#00FF00"));
    UIRectFill({{500, 0}, {2000, 2000}});
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::colorWithHexString("#0000FF"));
    UIRectFill({{2500, 0}, {500, 2000}});
    auto picture = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_TRUE(picture);
    // The 2000-pixel middle square shrinks to 320, so one result pixel stands for 6.25 source
    // pixels.
    auto square = account::prepareAvatar(picture, 320);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->size().width, 320);
    EXPECT_EQ(square->size().height, 320);
    // Only the green middle is left.
    for (int x : {0, 160, 319}) EXPECT_EQ(square->pixelAt(x, 160)[1], 255) << x;
    // Green alone would also pass for a mixed colour, so the left edge is checked for red and the
    // right edge for blue, each on the side where that bar was cut off.
    EXPECT_EQ(square->pixelAt(0, 160)[0], 0);
    EXPECT_EQ(square->pixelAt(319, 160)[2], 0);
}

class OlderProfileTest : public AccountTest {
protected:
    std::shared_ptr<PersonalInfoViewController> openPage(const Json& record)
    {
        // The record becomes the signed-in user's stored data, which later tests read back as
        // "infoDic".
        signIn(record);
        defaults().setObject(" 2.1.0", "APPVERSION");
        // Registration comes before the lookup by name below, which depends on it.
        account::registerAccountScreens();
        auto page = std::dynamic_pointer_cast<PersonalInfoViewController>(ScreenRegistry::make("PersonalInfoViewController"));
        return open(page);
    }

    // Collects the non-empty label texts of a cell at any depth, each parent before its children.
    static std::vector<std::string> labelsOf(const std::shared_ptr<UITableViewCell>& cell)
    {
        std::vector<std::string> texts;
        // A std::function rather than an auto lambda, because the body calls itself through the
        // captured name.
        std::function<void(const std::shared_ptr<UIView>&)> walk = [&](const std::shared_ptr<UIView>& view) {
            if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && !label->text().empty())
                texts.push_back(label->text());
            for (const auto& child : view->subviews()) walk(child);
        };
        walk(cell->contentView());
        return texts;
    }
};

TEST_F(OlderProfileTest, TheLevelRowSizesItsBadgeByTheRemainder)
{
    // Guards the level row: level 7 gives two icons (44 points) and "Lv7"; level 10 five (110).
    for (const auto& [level, width] : std::vector<std::pair<std::string, CGFloat>>{{"7", 44}, {"10", 110}}) {
        // Each level needs a fresh page because the level comes from the signed-in record. An icon
        // takes 22 points: 7 leaves 2 after a full five, so 2 x 22 = 44, while 10 leaves 0, which
        // counts as a full five, so 5 x 22 = 110.
        auto page = openPage({{"userid", 1}, {"userlevel", level}, {"usermobile", "13812345678"}});
        auto cell = page->cellForRowAtIndexPath(*page->tableView, {1, 0});
        std::shared_ptr<TQLevelView> badge;
        for (const auto& view : cell->contentView()->subviews())
            if (auto found = std::dynamic_pointer_cast<TQLevelView>(view)) badge = found;
        // Stops here when no badge was found, since the next line dereferences it.
        ASSERT_TRUE(badge) << level;
        EXPECT_EQ(badge->frame().size.width, width);
        auto texts = labelsOf(cell);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Lv" + level), texts.end());
    }
}

TEST_F(OlderProfileTest, RowsThatLeadOnShowTheirArrowUnderGreyBands)
{
    // Guards the rows' looks: the nickname, level, phone and password rows show the disclosure
    // chevron, the others none; each section opens with its grey band and its line.
    auto page = openPage({{"userid", 1}, {"userlevel", "3"}, {"usermobile", "13812345678"}, {"referralcode", "TW1"}});
    struct Case {
        NSIndexPath row;
        bool arrow;
    };
    // Each row is written as {section, row}.
    const Case cases[] = {{{0, 0}, false}, {{0, 1}, true}, {{0, 2}, false}, {{1, 0}, true},
                          {{2, 0}, true},  {{2, 1}, true}, {{3, 0}, false}, {{4, 0}, false}};
    for (const auto& c : cases) {
        // A table returns cells only for rows on screen, so the row is scrolled into view first.
        // The level test avoids this by asking the page itself for the cell.
        page->tableView->scrollToRowAtIndexPath(c.row, UITableViewScrollPositionNone, false);
        auto cell = page->tableView->cellForRowAtIndexPath(c.row);
        ASSERT_TRUE(cell) << c.row.section << "." << c.row.row;
        // Layout has to be done before the snapshot, or subviews may not yet be at their final
        // places.
        cell->layoutIfNeeded();
        // The chevron's point, 15 points in from the right edge, half-way down the row.
        const auto tip = snapshotView(cell, 1)->pixelAt(static_cast<int>(nw::screenWidth()) - 17,
                                                         static_cast<int>(cell->bounds().size.height / 2));
        // Only the red channel decides: a value under 230 counts as a drawn chevron.
        EXPECT_EQ(tip[0] < 230, c.arrow) << c.row.section << "." << c.row.row;
    }
    for (long section = 0; section < 5; ++section) {
        page->tableView->scrollToRowAtIndexPath({section, 0}, UITableViewScrollPositionNone, false);
        auto band = page->tableView->headerViewForSection(section);
        ASSERT_TRUE(band) << section;
        EXPECT_EQ(band->frame().size.height, 10);
        EXPECT_EQ(band->backgroundColor(), UIColor::colorWithHexString("#F4F4F4"));
        ASSERT_EQ(band->subviews().size(), 1u);
        // The line takes the last point of the 10-point band: 9 + 1 = 10.
        EXPECT_EQ(band->subviews()[0]->frame(), CGRectMake(0, 9, nw::screenWidth(), 1));
        EXPECT_EQ(band->subviews()[0]->backgroundColor(), UIColor::colorWithHexString("#EEEEEE"));
    }
}

TEST_F(OlderProfileTest, ThePhoneRowChecksOrPromptsTheBinding)
{
    // Guards the phone row: a bound phone opens the SMS check, none the binding prompt.
    auto page = openPage({{"userid", 1}, {"usermobile", ""}});
    page->didSelectRowAtIndexPath(*page->tableView, {2, 0});
    auto alerts = visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->alertMessage(), "你还未绑定手机,请先绑定手机号");
    // Button indexes start at 0, so this presses the second button, the one that leads to the
    // binding screen.
    alerts[0]->pressButton(1);
    pump();
    EXPECT_TRUE(std::dynamic_pointer_cast<BindPhoneViewController>(top()));

    // Back to the root first, so that the second page does not open on top of the binding screen.
    navigation->popToRootViewControllerAnimated(false);
    page = openPage({{"userid", 1}, {"usermobile", "13812345678"}});
    page->didSelectRowAtIndexPath(*page->tableView, {2, 0});
    pump();
    auto check = std::dynamic_pointer_cast<SafeCaptchaViewController>(top());
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->isChange);
}

TEST_F(OlderProfileTest, TheSexEditorStartsOnTheStoredValueAndStoresOnlyOnStateOne)
{
    // Guards the one-field editor: "女士" selected for "usersex" 0, "0" sent unchanged, the
    // state-1 rule with "修改信息失败", and the write-back with "login".
    auto page = openPage({{"userid", 1}, {"usersex", "0"}, {"usermobile", "13812345678"}});
    page->didSelectRowAtIndexPath(*page->tableView, {0, 2});
    pump();
    auto editor = std::dynamic_pointer_cast<ModifyInfoViewController>(top());
    ASSERT_TRUE(editor);
    // Guards the two index accesses below; choice 0 stands for "usersex" 0 and choice 1 for 1.
    ASSERT_EQ(editor->choices.size(), 2u);
    EXPECT_TRUE(editor->choices[0]->selected());
    EXPECT_FALSE(editor->choices[1]->selected());
    transport().once("", "set.member.information", Reply::json(recordReply({{"state", 0}})));
    editor->btn_modifyClick();
    pump();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"修改信息失败"});
    // The sex goes out as a string while "userid" keeps the number type of the signed-in record.
    EXPECT_EQ(sentParameters("set.member.information"), Json({{"usersex", "0"}, {"userid", 1}}));
    EXPECT_EQ(top(), editor);

    // 1001 picks the second choice, as the stored "1" below shows.
    editor->btn_chooseClick(1001);
    // Reset just before the save, so the count of 1 covers this save alone and not earlier posts.
    loginPosts = 0;
    transport().once("", "set.member.information", Reply::json(recordReply({{"state", 1}})));
    editor->btn_modifyClick();
    pump();
    EXPECT_EQ(defaults().objectForKey("infoDic")["usersex"], "1");
    EXPECT_EQ(loginPosts, 1);
    EXPECT_EQ(top(), page);
}

TEST_F(OlderProfileTest, TheCodeIsCopiedAndLogoutSignsOutOnce)
{
    // Guards the referral copy and the logout: "login" once, "APPVERSION" kept, the page gone.
    auto page = openPage({{"userid", 1}, {"referralcode", "TW10086"}, {"usermobile", "13812345678"}});
    page->longPressToCopy();
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "TW10086");
    loginPosts = 0;
    page->btn_exitClick();
    pump();
    EXPECT_EQ(loginPosts, 1);
    EXPECT_FALSE(defaults().boolForKey("isLogin"));
    EXPECT_TRUE(defaults().objectForKey("infoDic").is_null());
    // The value openPage stored, leading space included, so logout clears the user's record but
    // not every default.
    EXPECT_EQ(defaults().stringForKey("APPVERSION"), " 2.1.0");
    EXPECT_EQ(top(), root);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
