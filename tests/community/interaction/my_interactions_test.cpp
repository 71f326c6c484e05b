// "我的互动": the row frames (date part of the time, "【column】", grid or none), taps by kind,
// paging that asks a failed page again, the reload from page 1 on coming back, and removal of a
// deleted item's row by its "sourceid".
#include <gtest/gtest.h>

#include <map>

#include "community/interaction/hu_dong_view_controller.hpp"
#include "community/interaction/interaction_vc.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/interaction/interaction_screen_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

Json item(int id, int kind, int pictures = 0)
{
    Json images = Json::array();
    for (int i = 0; i < pictures; ++i) images.push_back("http://pic.test/" + std::to_string(i) + ".jpg");
    return {{"sourceid", std::to_string(id)},
            {"sourceType", std::to_string(kind)},
            {"columname", "爆料"},
            {"details", "路灯不亮"},
            {"addtime", "2026-12-13 21:05:00"},
            {"image", images},
            {"commentcount", 5},
            {"praisecount", 4}};
}

Json page(std::initializer_list<Json> items) { return {{"verification", 1}, {"data", Json(items)}}; }

class MyInteractionsTest : public InteractionScreenTest {
protected:
    void SetUp() override
    {
        InteractionScreenTest::SetUp();
        registerNotingScreens({"HudongDetailController", "LittleReportDetailVC"}, opened);
    }
    void TearDown() override
    {
        ScreenRegistry::unregisterScreen("HudongDetailController");
        InteractionScreenTest::TearDown();
    }

    std::shared_ptr<HuDongViewController> open(bool member = true)
    {
        if (member) {
            NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "10086"}, {"userName", "王女士"}},
                                                             "infoDic");
            NSUserDefaults::standardUserDefaults().setObject(true, "isLogin");
        }
        auto screen =
            std::dynamic_pointer_cast<HuDongViewController>(ScreenRegistry::make(HuDongViewController::kClassName));
        return push(screen);
    }

    std::vector<Json> opened;
};

TEST_F(MyInteractionsTest, RowFramesShowTheDateColumnAndGrid)
{
    // Guards the row layout: the column line sits 10 pt under the grid (or the text when there is
    // no picture), the date part alone ends at the text's right edge, and the row ends 5 pt under
    // the column name.
    for (const int pictures : {0, 4}) {
        SCOPED_TRACE(pictures);
        InteractionFrameModel frame;
        frame.setHdDataModel(HuDongModel::withDictionary(item(1, 1, pictures)));
        EXPECT_EQ(frame.contentLabelF.origin, CGPointMake(10, 10));
        const CGFloat gridBottom =
            pictures ? CGRectGetMaxY(frame.contentLabelF) + 10 + WXPhotosView::sizeWithPhotosCount(4, 320).height
                     : CGRectGetMaxY(frame.contentLabelF);
        EXPECT_DOUBLE_EQ(CGRectGetMaxY(frame.photosF), gridBottom);
        const CGSize column = nw::sizeWithFont("【爆料】", UIFont::systemFontOfSize(14));
        EXPECT_EQ(frame.sourceTypeF, CGRectMake(5, gridBottom + 10, column.width, column.height));
        EXPECT_EQ(frame.commentCountF, CGRectMake(CGRectGetMaxX(frame.sourceTypeF) + 1, gridBottom + 10, 65, 19));
        const CGSize date = nw::sizeWithFont("2026-12-13", UIFont::systemFontOfSize(13));
        EXPECT_EQ(frame.timeLabF, CGRectMake(310 - date.width, gridBottom + 10, date.width, date.height));
        EXPECT_DOUBLE_EQ(frame.cellHeight, CGRectGetMaxY(frame.sourceTypeF) + 5);
    }
    EXPECT_EQ(interaction::datePart("2026-12-13"), "2026-12-13");
}

TEST_F(MyInteractionsTest, ATapOpensByKind)
{
    // Guards the taps: kinds 1 to 3 are fetched again and open the little-reporter detail, kind 4
    // opens the older detail with the item and deletion, any other kind opens nothing.
    transport().on("", "get.interact.list", Reply::json(page({item(1, 2), item(2, 4), item(3, 7)})));
    auto screen = open();
    ASSERT_EQ(screen->dataArr.size(), 3u);
    for (long row : {0, 1, 2}) {
        screen->didSelectRowAtIndexPath(*screen->tableView, NSIndexPath::indexPathForRow(row, 0));
        pump();
    }
    ASSERT_EQ(opened.size(), 2u);
    std::map<std::string, Json> byScreen;
    for (const auto& screenOpened : opened) byScreen[screenOpened["screen"]] = screenOpened["arguments"];
    EXPECT_EQ(byScreen["HudongDetailController"]["dataModelHD"]["sourceid"], "2");
    EXPECT_EQ(byScreen["HudongDetailController"]["ishuDongVC"], true);
    EXPECT_EQ(byScreen["LittleReportDetailVC"]["otherCellDataModel"]["sourceid"], "1");
    const auto sent = sentParameters(transport(), "get.interact.list");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(
        sent[0],
        (Json{{"pageIndex", 1}, {"pageSize", "10"}, {"sourcetype", "0"}, {"userid", "10086"}, {"ownerid", "10086"}}));
    EXPECT_EQ(sent[1], (Json{{"sourcetype", "0"}, {"sourceid", "1"}}));
}

TEST_F(MyInteractionsTest, PagesReloadsAndDeletionsKeepTheRightRows)
{
    // Guards the list state: a failed page is asked again, coming back reloads from page 1, and a
    // deletion removes the row of the item it names, not the row at a stale position.
    transport().on("", "get.interact.list", Reply::json(page({item(1, 4), item(2, 4)})));
    auto screen = open();
    transport().clearRecord();
    transport().once("", "get.interact.list", Reply::failure(HttpError::Code::TimedOut));
    transport().once("", "get.interact.list", Reply::json(page({item(3, 4)})));
    for (int pull = 0; pull < 2; ++pull) {
        screen->pullTableViewDidTriggerLoadMore(*screen->tableView);
        pump();
        EXPECT_FALSE(screen->tableView->pullTableIsLoadingMore());
    }
    auto sent = sentParameters(transport(), "get.interact.list");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["pageIndex"], 2);
    EXPECT_EQ(sent[1]["pageIndex"], 2);
    ASSERT_EQ(screen->dataArr.size(), 3u);

    NSNotificationCenter::defaultCenter().postNotificationName("deleteCellFinish", nullptr,
                                                               {{"index", 0}, {"sourceid", "2"}});
    ASSERT_EQ(screen->dataArr.size(), 2u);
    EXPECT_EQ(screen->dataArr[0]->hdDataModel()->sourceid, "1");
    EXPECT_EQ(screen->dataArr[1]->hdDataModel()->sourceid, "3");

    transport().clearRecord();
    navigation->pushViewController(UIViewController::make<UIViewController>(), false);
    navigation->popViewControllerAnimated(false);
    pump();
    sent = sentParameters(transport(), "get.interact.list");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["pageIndex"], 1);
    EXPECT_EQ(screen->dataArr.size(), 2u);
}

TEST_F(MyInteractionsTest, WithoutAMemberNothingIsAsked)
{
    // Guards the screen opened without a stored member: no call with an empty member id.
    auto screen = open(false);
    EXPECT_TRUE(sentParameters(transport(), "get.interact.list").empty());
    EXPECT_TRUE(screen->dataArr.empty());
    EXPECT_FALSE(screen->tableView->pullTableIsRefreshing());
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
