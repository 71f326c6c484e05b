#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "community/reports/report_screens.hpp"
#include "community/reports/search/baoliao_seacher_vc.hpp"
#include "community/reports/search/hot_seacher_baoliao_list_vc.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/reports/report_screen_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

Json found(std::initializer_list<std::string> titles)
{
    Json rows = Json::array();
    int id = 1;
    for (const auto& title : titles) rows.push_back({{"sourceid", id++}, {"title", title}});
    return {{"verification", 1}, {"data", rows}};
}

Json keywords(int n)
{
    Json rows = Json::array();
    for (int i = 0; i < n; ++i) rows.push_back({{"id", i + 1}, {"searchkey", i == 3 ? "路灯" : "词" + std::to_string(i)}});
    return {{"verification", 1}, {"data", rows}};
}

class ReportSearchTest : public ReportScreenTest {
protected:
    std::shared_ptr<BaoLiaoSeacherVC> open()
    {
        navigation->popToRootViewControllerAnimated(false);
        pump();
        auto screen = std::dynamic_pointer_cast<BaoLiaoSeacherVC>(ScreenRegistry::make("BaoLiaoSeacherVC", {{"columnid", "7"}}));
        return pushLoaded(*navigation, screen);
    }

    std::vector<Json> searches() { return sentParameters(transport(), "get.source.list"); }

    void type(BaoLiaoSeacherVC& screen, const std::string& text)
    {
        screen.textField->setText(text);
        screen.textFieldDidChange();
    }
};

TEST_F(ReportSearchTest, EachChangeSearchesAndALateReplyToAnOlderSearchIsDropped)
{
    // Guards the order of replies: "a" answered after "ab" must not replace the results for "ab".
    transport().on("", "get.hotsearch.list", Reply::json(keywords(4)));
    auto screen = open();
    EXPECT_TRUE(searches().empty());
    EXPECT_TRUE(screen->showsPanel());

    transport().once("", "get.source.list", Reply::json(found({"旧的结果"}), 1.0));
    transport().once("", "get.source.list", Reply::json(found({"东街路灯", "南街路灯"})));
    type(*screen, "a");
    type(*screen, "ab");
    pump();
    advance(1.0);
    pump();
    const auto sent = searches();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Json({{"pageIndex", "1"}, {"pageSize", "10"}, {"sourcetype", "3"}, {"searchkey", "a"}}));
    EXPECT_EQ(sent[1]["searchkey"], "ab");
    EXPECT_FALSE(screen->showsPanel());
    ASSERT_EQ(screen->dataModelArray.size(), 2u);
    EXPECT_EQ(screen->dataModelArray[0]->title, "东街路灯");

    // An emptied field brings a new panel back and searches without a key.
    transport().once("", "get.source.list", Reply::json(found({"全部"})));
    type(*screen, "");
    pump();
    EXPECT_TRUE(screen->showsPanel());
    EXPECT_FALSE(searches().back().contains("searchkey"));
}

TEST_F(ReportSearchTest, TheKeywordPanelRowsTwoAPageAndATapFillsTheField)
{
    const struct {
        int keywords;
        CGFloat height;
    } cases[] = {{10, 220}, {7, 176}, {0, 0}};
    for (const auto& c : cases) {
        transport().once("", "get.hotsearch.list", Reply::json(keywords(c.keywords)));
        auto screen = open();
        auto panel = std::dynamic_pointer_cast<HotSeacherBaoLiaoListVC>(screen->childViewControllers().front());
        ASSERT_TRUE(panel);
        auto table = panel->myTableView();
        EXPECT_EQ(panel->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0)), c.height);
        if (c.keywords != 7) continue;
        auto cell = std::dynamic_pointer_cast<HotSeacherBaoLiaoListCell>(
            panel->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0)));
        cell->setFrame(CGRectMake(0, 0, 320, 176));
        cell->layoutIfNeeded();
        ASSERT_EQ(cell->btns.size(), 7u);
        EXPECT_EQ(cell->btns[6]->frame(), CGRectMake(0, 132, 160, 44));
        EXPECT_EQ(cell->btns[3]->frame(), CGRectMake(160, 44, 160, 44));
        transport().once("", "get.source.list", Reply::json(found({"东街路灯"})));
        cell->topButtonClick(cell->btns[3]);
        pump();
        EXPECT_EQ(screen->textField->text(), "路灯");
        EXPECT_FALSE(screen->showsPanel());
        EXPECT_EQ(searches().back()["searchkey"], "路灯");
        EXPECT_EQ(screen->dataModelArray.size(), 1u);
    }
}

TEST_F(ReportSearchTest, ALaterPageThatFailsKeepsTheRowsAndThePage)
{
    transport().on("", "get.hotsearch.list", Reply::json(keywords(2)));
    auto screen = open();
    transport().once("", "get.source.list", Reply::json(found({"一", "二"})));
    type(*screen, "路");
    pump();
    const struct {
        Reply reply;
        std::string asked;
        std::size_t rows;
    } pulls[] = {{Reply::failure(HttpError::TimedOut), "2", 2},
                 {Reply::json({{"verification", 1}, {"data", Json::array()}}), "2", 2},
                 {Reply::json(found({"三"})), "2", 3},
                 {Reply::json(found({"四"})), "3", 4}};
    for (const auto& pull : pulls) {
        transport().once("", "get.source.list", pull.reply);
        screen->loadMoreData();
        pump();
        EXPECT_EQ(searches().back()["pageIndex"], pull.asked);
        EXPECT_EQ(screen->dataModelArray.size(), pull.rows);
    }
    // A search that finds nothing shows the empty view; one that fails with no rows the reload
    // view, whose button searches again.
    transport().once("", "get.source.list", Reply::json({{"verification", 1}, {"data", Json::array()}}));
    type(*screen, "无");
    pump();
    EXPECT_TRUE(screen->dataModelArray.empty());
    EXPECT_TRUE(screen->emptyView && screen->emptyView->superview());
    transport().once("", "get.source.list", Reply::failure(HttpError::TimedOut));
    type(*screen, "无人");
    pump();
    EXPECT_FALSE(screen->emptyView);
    ASSERT_TRUE(screen->reloader && screen->reloader->superview());
    transport().once("", "get.source.list", Reply::json(found({"五"})));
    screen->reloader->reloadButtonClicked();
    pump();
    EXPECT_EQ(searches().back()["searchkey"], "无人");
    EXPECT_EQ(screen->dataModelArray.size(), 1u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
