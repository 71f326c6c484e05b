#include <gtest/gtest.h>

#include "api/session/member_session.hpp"
#include "gold/levels/level_progress.hpp"
#include "gold/levels/my_level_view_controller.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/touch.hpp"
#include "platform/web/web_view.hpp"
#include "tests/support/self_navigating_html.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/controls/tq_level_view.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class LevelBadgeTest : public UiTest {};

// Guards the badge: tier, icons shown and width for each level, a redraw that shows fewer icons,
// and the tagged badge's "Lv" text.
TEST_F(LevelBadgeTest, LevelsGiveTierIconsAndWidth)
{
    const struct {
        Json level;
        int tier, icons;
        CGFloat width;
    } cases[] = {
        {0, 0, 0, 110},    {1, 1, 1, 88},     {4, 1, 4, 22},     {5, 1, 5, 110},   {6, 2, 1, 88},
        {10, 2, 5, 110},   {26, 6, 1, 88},    {30, 6, 5, 110},   {31, 6, 5, 110},  {999, 6, 5, 110},
        {"7.9", 2, 2, 66}, {Json(), 0, 0, 110}, {"abc", 0, 0, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.dump());
        auto badge = UIView::make<TQLevelView>(CGRectMake(3, 4, 120, 16));
        badge->levelImage(c.level);
        EXPECT_EQ(badge->icons().size(), static_cast<std::size_t>(c.icons));
        EXPECT_EQ(badge->frame().size.width, c.width);
        EXPECT_EQ(badge->frame().origin.x, 3);
        if (c.icons > 0) {
            EXPECT_EQ(badge->icons()[0]->image(), UIImage::imageNamed(TQLevelView::tierImageName(c.tier)));
        }
    }
    // A negative level that is no multiple of 5 keeps what was shown; the width still follows.
    auto badge = UIView::make<TQLevelView>(CGRectMake(0, 0, 120, 16));
    badge->levelImage(5);
    badge->levelImage(-3);
    EXPECT_EQ(badge->icons().size(), 5u);
    EXPECT_EQ(badge->frame().size.width, 176);
    badge->levelImage(2);
    EXPECT_EQ(badge->icons().size(), 2u);
    EXPECT_EQ(badge->slots()[1]->frame().origin.x, 24);

    auto tagged = UIView::make<RQLevelView>(CGRectMake(0, 0, 200, 16));
    tagged->levelImage("12");
    EXPECT_EQ(tagged->levelLab()->text(), "Lv12");
    EXPECT_EQ(tagged->slots()[0]->frame().origin.x, 42);
    EXPECT_EQ(tagged->icons().size(), 2u);
    tagged->levelImage(Json());
    EXPECT_TRUE(tagged->icons().empty());
}

// Guards the tag colours by level and the progress: ratio, missing points, the text kept inside
// the screen at both edges, and a level end of 0.
TEST(LevelProgressTest, ColoursAndProgress)
{
    const struct {
        long level;
        const char* colour;
    } colours[] = {{5, "fd98c2"}, {6, "ffbc00"}, {11, "#2595e3"}, {16, "ffbc00"}, {31, "#2595e3"}, {-8, "fd98c2"}};
    for (const auto& c : colours) EXPECT_EQ(gold::levelTagColour(c.level), c.colour) << c.level;

    const auto half = gold::levelProgress("150", "200", 40, 240, 100, 320);
    EXPECT_DOUBLE_EQ(half.ratio, 0.75);
    EXPECT_DOUBLE_EQ(half.missing, 50);
    EXPECT_EQ(gold::missingPointsText(half.missing), "还有50分升级");
    EXPECT_DOUBLE_EQ(half.fillWidth, 180);
    EXPECT_DOUBLE_EQ(half.markerX, 220);

    const auto left = gold::levelProgress(0, 200, 10, 240, 100, 320);
    EXPECT_DOUBLE_EQ(left.markerX, 30);
    const auto right = gold::levelProgress(200, 200, 40, 270, 100, 320);
    EXPECT_DOUBLE_EQ(right.markerX, 290);
    const auto none = gold::levelProgress(150, "0", 40, 240, 100, 320);
    EXPECT_DOUBLE_EQ(none.ratio, 0);
    EXPECT_DOUBLE_EQ(none.fillWidth, 0);
    const auto over = gold::levelProgress(2500, 2000, 40, 240, 100, 320);
    EXPECT_DOUBLE_EQ(over.ratio, 1);
    EXPECT_EQ(gold::missingPointsText(over.missing), "还有0分升级");
}

class MyLevelScreenTest : public UiTest {
protected:
    std::shared_ptr<MyLevelViewController> open(long type)
    {
        RQUser::saveUserInfo({{"userid", "10086"}, {"userlevel", "5"}, {"itegral", "150"}, {"maxintegral", "200"},
                              {"Nolvet", "晚报读者"}});
        navigation = showNavigation();
        auto screen = UIViewController::make<MyLevelViewController>();
        screen->TQtype = type;
        navigation->pushViewController(screen, false);
        pump();
        return screen;
    }
    std::shared_ptr<UINavigationController> navigation;
};

// Guards the level page's header from the stored record, the texts of the server, and the reload
// view of a failed load.
TEST_F(MyLevelScreenTest, TheHeaderAndTheServerTexts)
{
    transport().on("", "get.member.levelinfo",
                   ScriptedTransport::Reply::json({{"data", Json::array({{{"memberupgrade", "签到升级"},
                                                                           {"different", "积分不同于金币"},
                                                                           {"integrallevel", "<p>表</p>"}}})}}));
    auto screen = open(0);
    EXPECT_EQ(screen->levelTag->titleForState(UIControlStateNormal).value_or(""), "Lv5");
    EXPECT_EQ(screen->currentLabel->text(), "LV5");
    EXPECT_EQ(screen->nextLabel->text(), "LV6");
    EXPECT_EQ(screen->missingLabel->text(), "还有50分升级");
    EXPECT_EQ(screen->badge->icons().size(), 5u);
    EXPECT_EQ(screen->titles.size(), 3u);
    EXPECT_EQ(screen->memberupgrade, "签到升级");
    EXPECT_FALSE(screen->reloader);

    transport().on("", "get.member.levelinfo", ScriptedTransport::Reply::json({{"data", "none"}}));
    auto failed = open(0);
    ASSERT_TRUE(failed->reloader);
    EXPECT_TRUE(failed->titles.empty());
}

// Guards the level rules against the server's HTML: a script (at once or on a timer) or a frame in
// "integrallevel" replaced the rules with an outside page, with no tap.
TEST_F(MyLevelScreenTest, NothingTheRulesStartThemselvesNavigatesThemAway)
{
    for (const char* hostile : kSelfNavigatingHTML) {
        SCOPED_TRACE(hostile);
        transport().clearRecord();
        transport().on("", "get.member.levelinfo",
                       ScriptedTransport::Reply::json(
                           {{"data", Json::array({{{"integrallevel", std::string("<p>等级表</p>") + hostile}}})}}));
        auto screen = open(0);
        screen->tableView->layoutIfNeeded();
        auto cell = screen->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 2));
        ASSERT_TRUE(cell);
        std::shared_ptr<UIWebView> rules;
        for (const auto& view : cell->contentView()->subviews())
            if (auto web = std::dynamic_pointer_cast<UIWebView>(view)) rules = web;
        ASSERT_TRUE(rules);
        pump();
        advance(1);
        pump();
        expectStillShows(*rules, "<p>等级表</p>", transport());
    }
}

// Guards the drag up: the rules row was a fixed 1,350-point page whatever its length, so a drag up
// flung the list onto a screenful of white, where it stayed. The list now ends with the rules
// page whole on screen.
TEST_F(MyLevelScreenTest, ADragUpEndsWithTheRulesOnScreen)
{
    transport().on("", "get.member.levelinfo",
                   ScriptedTransport::Reply::json(
                       {{"data", Json::array({{{"memberupgrade", "签到升级"},
                                               {"different", "积分不同于金币"},
                                               {"integrallevel", "<p>积分和等级对照：</p><ul><li>Lv1-Lv5：0-2000积分</li>"
                                                                 "<li>Lv6-Lv10：2001-8000积分</li></ul>"}}})}}));
    auto screen = open(0);
    pump();
    for (int drag = 0; drag < 2; ++drag) {
        nw::drag({160, 500}, {160, 150});
        advance(3);
        pump();
    }
    auto rules = findView<UIWebView>(screen->tableView);
    ASSERT_TRUE(rules);
    const CGRect shown = rules->convertRectToView(rules->bounds(), nullptr);
    EXPECT_GT(shown.size.height, 40);
    EXPECT_GE(shown.origin.y, 64);
    EXPECT_LE(CGRectGetMaxY(shown), 568);
    EXPECT_GT(screen->tableView->contentOffset().y, 0);  // the drag did move the list
}

// Guards the gold-record mode: page 1, a further page appended, a failed page that keeps the page
// number and the records and says "获取数据失败".
TEST_F(MyLevelScreenTest, GoldRecordsPageAndKeepThePageOnFailure)
{
    const auto page = [](int count) {
        Json data = Json::array();
        for (int i = 0; i < count; ++i) data.push_back({{"Note", "签到"}, {"usetime", "2026-12-16"}, {"Score", "+5"}});
        return ScriptedTransport::Reply::json({{"data", data}});
    };
    transport().once("", "get.member.scorelog", page(20));
    auto screen = open(1);
    EXPECT_EQ(screen->scores.size(), 20u);
    transport().once("", "get.member.scorelog", page(3));
    screen->loadScores(screen->pageIndex + 1);
    pump();
    EXPECT_EQ(screen->scores.size(), 23u);
    EXPECT_EQ(screen->pageIndex, 2);
    transport().once("", "get.member.scorelog", ScriptedTransport::Reply::json({{"data", 5}}));
    screen->loadScores(screen->pageIndex + 1);
    pump();
    EXPECT_EQ(screen->pageIndex, 2);
    EXPECT_EQ(screen->scores.size(), 23u);
    EXPECT_TRUE(findAlert("获取数据失败"));
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
