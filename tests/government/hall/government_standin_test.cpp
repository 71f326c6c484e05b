// The government tab against the stand-in on loopback, over the real HTTP transport.
#include <gtest/gtest.h>

#include "foundation/screens/screen_registry.hpp"
#include "government/hall/cells/institution_rows.hpp"
#include "government/hall/channel_home_view_controller.hpp"
#include "government/hall/ding_yue_view_controller.hpp"
#include "government/hall/detail_channel_view_controller.hpp"
#include "government/hall/rq_governor_detail_vc.hpp"
#include "government/hall/top_detail_tab_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "standin/server.hpp"
#include "tests/government/hall/government_screen_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The stand-in's fixture member: a write must name a member it knows.
constexpr const char* kMember = "10086";

class GovernmentStandinTest : public StandinFixture<GovernmentScreenTest> {
protected:
    static void signIn()
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(true, "isLogin");
        defaults.setObject(Json{{"userid", kMember}}, "infoDic");
    }
    // The institution directory as the root of a navigation, its first class's rows arrived.
    void openDirectory()
    {
        directory = UIViewController::make<DingYueViewController>();
        window->setRootViewController(UINavigationController::withRootViewController(directory));
        directory->view();
        ASSERT_TRUE(pumpUntil([&] { return !directory->rightDatas.empty(); }, 10.0));
    }
    std::shared_ptr<RightCell> rowAt(long index)
    {
        directory->rightTabView->layoutIfNeeded();
        return std::dynamic_pointer_cast<RightCell>(
            directory->rightTabView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    }
    std::shared_ptr<DingYueViewController> directory;
};

TEST_F(GovernmentStandinTest, TheTabFillsItsPagesAndASubscriptionShowsAfterTheReload)
{
    auto home = std::dynamic_pointer_cast<ChannelHomeViewController>(ScreenRegistry::make("ChannelHomeViewController"));
    ASSERT_TRUE(home);
    window->setRootViewController(UINavigationController::withRootViewController(home));
    home->view();
    ASSERT_TRUE(pumpUntil(
        [&] {
            return home->govermentArray.size() == 10 && !home->tabTopArray.empty() && !home->tabMidArray.empty() &&
                   !home->tabbotArray.empty() && !home->rightDatas.empty();
        },
        10.0));
    EXPECT_EQ(home->govermentArray[0]->governorname, "王建国");
    EXPECT_EQ(home->tabMidArray.size(), 8u);
    EXPECT_EQ(home->tabbotArray.size(), 20u);
    EXPECT_EQ(home->leftDatas.size(), 6u);
    EXPECT_EQ(home->rightDatas.size(), 20u);
    EXPECT_EQ(home->numberOfSectionsInTableView(*home->officialsTable), 10);
    // The first official's page, on the news, then the résumé.
    auto header =
        std::dynamic_pointer_cast<RQGoverOfficalHeader>(home->viewForHeaderInSection(*home->officialsTable, 0));
    ASSERT_TRUE(header);
    home->clickBtn(*header, header->moreNews);
    auto official = std::dynamic_pointer_cast<RQGovernorDetailVC>(home->navigationController()->topViewController());
    ASSERT_TRUE(official);
    official->view();
    ASSERT_TRUE(pumpUntil([&] { return official->news.size() == 10; }, 10.0));
    EXPECT_FALSE(official->myTableView->visibleCells().empty());
    official->clickBtn(*official->headerView, official->headerView->resumeBtn);
    ASSERT_TRUE(pumpUntil([&] { return official->resumes.size() == 10; }, 10.0));
    EXPECT_EQ(official->resumes[1].positions,
              "塔恩威克市副市长\n分管交通运输、城市建设\n兼任市重点项目建设指挥部总指挥");
    EXPECT_EQ(official->news[2].visitcount, "");

    // The hall's questions page on: 20, 20, then an empty page.
    home->loadMoreAction(ChannelHomeViewController::kHallTag);
    ASSERT_TRUE(pumpUntil([&] { return home->tabbotArray.size() == 40; }, 10.0));

    // A member subscribes to the first institution of the first class.
    signIn();
    Json subscribed = {{"data", home->rightDatas}, {"verification", 1}};
    subscribed["data"][0]["isorder"] = 1;
    server->answerOnce("news", "get.institutions.list", subscribed);
    server->clearCalls();
    home->rightTabView->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<RightCell>(
        home->rightTabView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(row);
    ASSERT_EQ(row->buton->currentTitle(), "+订阅");
    row->buton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(pumpUntil(
        [&] { return !callsNamed("get.institutions.list").empty() && home->rightDatas[0].value("isorder", 0) == 1; },
        10.0));
    const auto orders = callsNamed("set.institutions.memberorder");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]["params"].value("type", ""), "1");
    EXPECT_EQ(orders[0]["params"].value("institutionid", ""), "11");
    EXPECT_EQ(orders[0]["params"].value("userid", ""), kMember);
    home->rightTabView->layoutIfNeeded();
    row = std::dynamic_pointer_cast<RightCell>(
        home->rightTabView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->buton->currentTitle(), "-退订");
    ASSERT_FALSE(toastLog().empty());
    EXPECT_EQ(toastLog().back().text, "订阅成功");
}

TEST_F(GovernmentStandinTest, AnInstitutionSubscribesAndItsNewsTakesAComment)
{
    // End to end: an institution page whose toggle the stand-in records, then one of its news
    // items, whose comment goes out as institution news and brings the list again.
    signIn();
    auto root = UIViewController::make<UIViewController>();
    auto nav = UINavigationController::withRootViewController(root);
    window->setRootViewController(nav);
    auto page = std::dynamic_pointer_cast<DetailChannelViewController>(ScreenRegistry::make(
        "DetailChannelViewController", {{"dataDic", {{"id", "11"}, {"name", "市公安局"}, {"isorder", 0}}}}));
    ASSERT_TRUE(page);
    nav->pushViewController(page, false);
    page->view();
    ASSERT_TRUE(pumpUntil([&] { return page->newsArray.size() == 4 && page->questionArray.size() == 20; }, 10.0));
    page->dingyueBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(pumpUntil([&] { return page->dingyueBtn->currentTitle() == "-退订"; }, 10.0));
    const auto orders = callsNamed("set.institutions.memberorder");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]["params"].value("type", ""), "1");

    auto detail = std::dynamic_pointer_cast<TopDetailTabViewController>(
        ScreenRegistry::make("TopDetailTabViewController", {{"dataDic", page->newsArray[0]}}));
    ASSERT_TRUE(detail);
    nav->pushViewController(detail, false);
    detail->view();
    ASSERT_TRUE(pumpUntil([&] { return detail->newsDic && detail->commentArray.size() == 4; }, 10.0));
    EXPECT_EQ(detail->titleLab->text(), "市公安局户政窗口推出周末预约办理服务");
    server->clearCalls();
    detail->commentView->textView()->setText("周末办证真方便");
    detail->sendReply();
    ASSERT_TRUE(pumpUntil([&] { return !callsNamed("get.institutions.comment").empty(); }, 10.0));
    const auto sent = callsNamed("set.institutions.comment");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"].value("infotype", ""), "1");
    EXPECT_EQ(sent[0]["params"].value("infoid", ""), "9101");
    EXPECT_EQ(sent[0]["params"].value("comment", ""), "周末办证真方便");
    EXPECT_EQ(detail->replyView->markLabel->text(), "99+");
}

TEST_F(GovernmentStandinTest, TheDirectorysPillTurnsToUnsubscribeAfterTheTapAndAfterTheInstitutionPage)
{
    // Guards what the member sees after subscribing: the server's next list carries the new order,
    // so the row's pill reads "-退订", in the directory and back from an institution page.
    signIn();
    openDirectory();
    ASSERT_TRUE(rowAt(0));
    ASSERT_EQ(rowAt(0)->buton->currentTitle(), "+订阅");
    server->clearCalls();
    tapView(rowAt(0)->buton);
    EXPECT_TRUE(pumpUntil([&] { return rowAt(0)->buton->currentTitle() == "-退订"; }, 10.0));
    EXPECT_FALSE(callsNamed("get.institutions.list").empty());
    EXPECT_EQ(toastLog().back().text, "订阅成功");

    // The fourth institution (not yet subscribed), subscribed on its own page: back in the
    // directory its row has turned.
    ASSERT_EQ(rowAt(3)->buton->currentTitle(), "+订阅");
    directory->didSelectRowAtIndexPath(*directory->rightTabView, NSIndexPath::indexPathForRow(3, 0));
    auto page =
        std::dynamic_pointer_cast<DetailChannelViewController>(directory->navigationController()->topViewController());
    ASSERT_TRUE(page);
    page->view();
    pump();
    server->clearCalls();
    tapView(page->dingyueBtn);
    ASSERT_TRUE(pumpUntil([&] { return page->dingyueBtn->currentTitle() == "-退订"; }, 10.0));
    directory->navigationController()->popViewControllerAnimated(false);
    EXPECT_TRUE(pumpUntil([&] { return rowAt(3)->buton->currentTitle() == "-退订"; }, 10.0));
}

TEST_F(GovernmentStandinTest, AnInstitutionsPageCountsAsItsRowAfterSubscribeAndUnsubscribe)
{
    // Guards 订阅量 on the institution's page, which stayed while its row in the directory moved
    // with 订阅 / 退订 (the page's -退订 then named a count without the member).
    signIn();
    openDirectory();
    auto digits = [](const std::string& text) {
        std::string number;
        for (const char c : text)
            if (c >= '0' && c <= '9') number += c;
        return number;
    };
    // The member taps the row (left of its button) and, once the page's request HUD has faded,
    // the page's back button.
    auto openPage = [&] {
        auto row = rowAt(3);
        if (!row) return std::shared_ptr<DetailChannelViewController>();
        const CGRect bounds = row->bounds();
        tapAt(row->convertPointToView(CGPoint{bounds.size.width / 4, bounds.size.height / 2}, nullptr));
        advance(1.0);
        pump();
        auto page = std::dynamic_pointer_cast<DetailChannelViewController>(
            directory->navigationController()->topViewController());
        if (page) page->view();
        pump();
        return page;
    };
    ASSERT_TRUE(rowAt(3));
    const std::string before = digits(rowAt(3)->addressLab->text());
    ASSERT_FALSE(before.empty());
    const std::string after = std::to_string(std::stoll(before) + 1);

    struct Step {
        const char* title;
        std::string count;
    } steps[] = {{"-退订", after}, {"+订阅", before}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.title);
        auto page = openPage();
        ASSERT_TRUE(page);
        ASSERT_NE(page->dingyueBtn->currentTitle(), step.title);
        tapView(page->dingyueBtn);
        ASSERT_TRUE(pumpUntil([&] { return page->dingyueBtn->currentTitle() == step.title; }, 10.0));
        EXPECT_EQ(digits(page->countLab->text()), step.count) << "the page counts the member";
        advance(1.0);
        pump();
        ASSERT_EQ(tapView(page->backBtn), page->backBtn);
        advance(1.0);
        pump();
        EXPECT_TRUE(pumpUntil([&] { return digits(rowAt(3)->addressLab->text()) == step.count; }, 10.0))
            << "the row counts as the page did";
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
