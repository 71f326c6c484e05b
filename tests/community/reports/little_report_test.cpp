/*
 * Runs the post page, the list cell and the little-reporter search against scripted replies,
 * checking both what they show and which parameters they send. Records and reply bodies come from
 * post() and posts(); replies are scripted before the step that triggers the call, and pages are
 * opened through push(). Results that travel over the main loop are read after pump(), and in the
 * search test background work also waits for an explicit runAll(), which fixes the order in which
 * searches finish.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "comments/screens/comment_detail_vc.hpp"
#include "community/reports/detail/little_report_detail_vc.hpp"
#include "community/reports/list/other_cell.hpp"
#include "community/reports/models/report_records.hpp"
#include "community/reports/report_screens.hpp"
#include "community/reports/search/hot_seacher_baoliao_list_vc.hpp"
#include "community/reports/search/little_report_seacher_vc.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "api/session/member_session.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/touch.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/reports/report_screen_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Builds the record through its dictionary mapping instead of setting fields, so the key names
// take part in the tests. The ids 801 and 3101 return in the expected card calls. Without pictures
// the image key holds an empty array.
std::shared_ptr<OtherCellDataModel> post(const std::string& title, std::int64_t comments, Json pictures = Json::array())
{
    return QJModel::modelOfDictionary<OtherCellDataModel>({{"sourceid", "801"}, {"userid", "3101"}, {"title", title},
                                                            {"details", "排水口加装了新的格栅。"}, {"addtime", "2026-12-14 08:30:00"},
                                                            {"commentcount", comments}, {"image", pictures}});
}

// Numbers the rows from 801 in title order, so two titles give sourceid 801 and 802. Each row has
// one picture, which the thumbnail tap at the end of the search test depends on.
Json posts(std::initializer_list<std::string> titles)
{
    Json rows = Json::array();
    int id = 801;
    for (const auto& title : titles)
        rows.push_back({{"sourceid", id++}, {"title", title}, {"details", "正文"}, {"image", {"http://pic.test/a.jpg"}}});
    return {{"verification", 1}, {"data", rows}};
}

class LittleReportTest : public ReportScreenTest {
protected:
    void SetUp() override
    {
        ReportScreenTest::SetUp();
        // Registered before a test runs so that showComment() has a comments screen to open.
        comments::registerSourceCommentScreens();
    }

    std::vector<Json> sent(const std::string& callName) { return sentParameters(transport(), callName); }

    template <class Page>
    std::shared_ptr<Page> push(std::shared_ptr<Page> page)
    {
        return pushLoaded(*navigation, page);
    }

    // Sets the record and the reporter flag before push() loads the view: by the time this
    // returns, the card's calls have gone out and the layout has been made from both values.
    std::shared_ptr<LittleReportDetailVC> openPost(std::shared_ptr<OtherCellDataModel> record, bool littleReporter)
    {
        auto page = UIViewController::make<LittleReportDetailVC>();
        page->otherCellDataModel = std::move(record);
        page->isFromLittleReport = littleReporter;
        return push(page);
    }
};

TEST_F(LittleReportTest, TheBadgeShowsTheRecordsCountAndFollowsItOnReturn)
{
    // Guards the badge: 999+ from 1000 on, at least 16 points wide, the count written back by the
    // comments page shown when the page appears again.
    const struct {
        // 999 and 1000 sit on either side of the limit; 0 shows that an empty count is still
        // displayed, not hidden.
        std::int64_t count;
        const char* text;
    } cases[] = {{999, "999"}, {1000, "999+"}, {0, "0"}};
    for (const auto& c : cases) {
        auto page = openPost(post("标题", c.count), false);
        auto badge = page->replyView()->markLabel;
        EXPECT_EQ(badge->text(), c.text);
        EXPECT_FALSE(badge->hidden());
        // The single digit needs less than the minimum, so its badge measures exactly 16; longer
        // texts may be wider.
        if (c.count == 0) EXPECT_EQ(badge->frame().size.width, 16);
        else
            EXPECT_GE(badge->frame().size.width, 16);
    }
    // The total of 7 differs from the record's 3, so a 7 on the badge can only come from the
    // comments page's reply.
    transport().on("", "get.source.reply", Reply::json({{"verification", 1}, {"total", 7}, {"data", Json::array()}}));
    auto page = openPost(post("标题", 3), false);
    page->showComment();
    pump();
    auto comments = std::dynamic_pointer_cast<CommentDetailVC>(navigation->topViewController());
    ASSERT_TRUE(comments);
    comments->view();
    pump();
    advance(1.0);
    pump();
    navigation->popViewControllerAnimated(false);
    pump();
    // The count is checked in the record first, then on the badge: the label takes its text from
    // the record when the page appears again.
    EXPECT_EQ(page->otherCellDataModel->commentcount, 7);
    EXPECT_EQ(page->replyView()->markLabel->text(), "7");
}

TEST_F(LittleReportTest, TheReporterCardAsksTwiceAndAGuestSendsTheIdOnly)
{
    // Guards the card: a guest's detail call carries no member id, each reply fills only its own
    // lines, a refused reply leaves them empty; an ordinary post asks nothing, hides the card and
    // still counts it for the scroll height.
    transport().once("", "get.interact.detial",
                     Reply::json({{"verification", 1}, {"data", {{{"reporternum", "XJZ-0317"}, {"reporterschool", "实验小学"}}}}}));
    // This reply is refused with verification 0 while the detail reply succeeds, so number and
    // school are filled and the name stays empty.
    transport().once("", "get.member.information", Reply::json({{"verification", 0}, {"data", Json::array()}}));
    auto page = openPost(post("小记者探访", 3), true);
    ASSERT_EQ(sent("get.interact.detial").size(), 1u);
    // The whole parameter object is compared, so even an empty userid key would fail here.
    EXPECT_EQ(sent("get.interact.detial")[0], Json({{"sourceid", "801"}}));
    EXPECT_EQ(sent("get.member.information")[0], Json({{"userid", "3101"}}));
    EXPECT_EQ(page->littleReportNumber()->text(), "小记者编号:XJZ-0317");
    EXPECT_EQ(page->classLabel()->text(), "学校：实验小学");
    EXPECT_EQ(page->nameLabel()->text(), "");
    EXPECT_EQ(page->userNameImageView()->frame().size, CGSizeMake(191, 80));

    // With a saved member the same detail call gains a userid. This time only the member reply is
    // scripted, so the name is filled and the number stays empty, the reverse of the first round.
    RQUser::saveUserInfo({{"userid", "10086"}});
    transport().once("", "get.member.information", Reply::json({{"verification", 1}, {"data", {{{"realname", "周子涵"}}}}}));
    page = openPost(post("小记者探访", 3), true);
    EXPECT_EQ(sent("get.interact.detial").back(), Json({{"sourceid", "801"}, {"userid", "10086"}}));
    EXPECT_EQ(page->nameLabel()->text(), "姓名：周子涵");
    EXPECT_EQ(page->littleReportNumber()->text(), "");

    // Taken before the ordinary post opens; an unchanged total afterwards proves that it sent no
    // call of any kind.
    const auto asked = transport().requests().size();
    std::string longText;
    // Sixty repetitions make the text taller than the screen, so the page needs a scroll height at
    // all.
    for (int i = 0; i < 60; ++i) longText += "河堤路的积水终于修好了，小记者写得真仔细。";
    auto record = post("长文", 0);
    record->details = longText;
    page = openPost(record, false);
    EXPECT_EQ(transport().requests().size(), asked);
    auto card = page->userNameImageView();
    EXPECT_TRUE(card->hidden());
    // The hidden card keeps a height of 60, against 80 when it is shown, and its bottom edge still
    // sets the scroll height.
    EXPECT_EQ(card->frame().size.height, 60);
    EXPECT_EQ(page->scrollView()->contentSize().height, CGRectGetMaxY(card->frame()));
    // A text that fits leaves the content height at 0, so a short post does not scroll.
    page = openPost(post("短文", 0), false);
    EXPECT_EQ(page->scrollView()->contentSize().height, 0);
}

TEST_F(LittleReportTest, ARowWithoutPictureStartsAtTenAndRowsFitTheWidth)
{
    // Guards the row's geometry: text at x 10 without a picture, the row and its line on a
    // 375-point screen.
    UIScreen::setProfile(ScreenProfile::phone47());
    auto table = UITableView::withStyle(CGRectMake(0, 0, 375, 600), UITableViewStylePlain);
    auto cell = OtherCell::cellWithTableView(*table);
    cell->setOtherCellDataModel(post("没有图片的稿件", 0));
    cell->setFrame(CGRectMake(0, 0, 375, reports::reportRowHeight()));
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->imageLeft->hidden());
    EXPECT_EQ(cell->titleLabel->frame().origin.x, 10);
    EXPECT_EQ(cell->detailLabel->frame().origin.x, 10);
    // On a 375-point screen the scale is 375 / 320 = 1.171875. The separator is one point high at
    // the row's foot: 90.3125 - 1 = 89.3125.
    EXPECT_DOUBLE_EQ(reports::reportRowHeight(), 90.3125);
    EXPECT_DOUBLE_EQ(cell->bottomLine->frame().origin.y, 89.3125);
    // The same cell is filled again, as a table does when it reuses one, so the picture has to
    // come back after being hidden.
    cell->setOtherCellDataModel(post("有图片", 0, {"http://pic.test/a.jpg"}));
    cell->layoutIfNeeded();
    EXPECT_FALSE(cell->imageLeft->hidden());
    // The left margin of 10, the scaled picture width of 80 * 1.171875 = 93.75 and a gap of 5 put
    // the title at 108.75.
    EXPECT_DOUBLE_EQ(cell->titleLabel->frame().origin.x, 10 + 80 * 1.171875 + 5);
}

TEST_F(LittleReportTest, TheSearchAsksItsColumnDropsOlderRepliesAndATapOnAPictureOpensTheBrowser)
{
    // Guards the little-reporter search: column 5 as "sourcetype" and as the panel's "type", a
    // reply to an older search dropped, a row opening the post with its card, a thumbnail the
    // browser and not the row.
    transport().on("", "get.hotsearch.list", Reply::json({{"verification", 1}, {"data", {{{"id", 1}, {"searchkey", "积水"}}}}}));
    transport().on("", "get.interact.detial", Reply::json({{"verification", 0}}));
    transport().on("", "get.member.information", Reply::json({{"verification", 0}}));
    // Queued background work runs only on runAll(), so the test decides when each search proceeds.
    auto background = &manualBackground();
    auto screen = std::dynamic_pointer_cast<LittleReportSeacherVC>(ScreenRegistry::make("LittleReportSeacherVC", {{"columnid", "5"}}));
    push(screen);
    EXPECT_EQ(sent("get.hotsearch.list").back(), Json({{"pageIndex", "1"}, {"pageSize", "10"}, {"type", "5"}}));

    // Replies are handed out in the order of the requests: the search for "积" gets the old result,
    // the one for "积水" the two new rows.
    transport().once("", "get.interact.list", Reply::json(posts({"旧的结果"})));
    transport().once("", "get.interact.list", Reply::json(posts({"河堤路积水点已修复", "积水"})));
    screen->textField->setText("积");
    screen->textFieldDidChange();
    background->runAll();
    screen->textField->setText("积水");
    screen->textFieldDidChange();
    background->runAll();
    // The first pump() after both searches, so the older reply is handled when a newer search has
    // already begun and must be dropped.
    pump();
    EXPECT_EQ(sent("get.interact.list")[0],
              Json({{"pageIndex", "1"}, {"pageSize", "10"}, {"sourcetype", "5"}, {"searchkey", "积"}}));
    // Two rows mean that the newer reply replaced the list; the older one would have left one row
    // or added a third.
    ASSERT_EQ(screen->dataModelArray.size(), 2u);
    EXPECT_EQ(screen->dataModelArray[0]->title, "河堤路积水点已修复");

    // The hot keyword fills the field under the key that is also the notification's name.
    transport().once("", "get.interact.list", Reply::json(posts({"积水"})));
    NSNotificationCenter::defaultCenter().postNotificationName(HotSeacherLittleReportListVC::kNotification, nullptr,
                                                               Json{{"hotSeacherLittleReportListClickButtonNotification", "积水"}});
    background->runAll();
    pump();
    EXPECT_EQ(screen->textField->text(), "积水");
    ASSERT_EQ(screen->dataModelArray.size(), 1u);

    auto table = screen->myTableView();
    table->layoutIfNeeded();
    PhotoBrowser::resetRecords();
    // A null target view converts the row's rectangle to window coordinates, which tapAt() needs.
    const CGRect row = table->convertRectToView(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)), nullptr);
    // A point 30 in from the row's left edge lies on the thumbnail, which starts at 10 and ends
    // before the title.
    tapAt(CGPointMake(row.origin.x + 30, row.origin.y + 30));
    pump();
    EXPECT_EQ(PhotoBrowser::openedBrowsers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(PhotoBrowser::openedBrowsers()[0].urls, std::vector<std::string>{"http://pic.test/a.jpg"});
    PhotoBrowser::resetRecords();
    pump();
    // Selects the row directly, since a tap at the former point would open the browser again.
    screen->didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0));
    pump();
    background->runAll();
    pump();
    auto page = std::dynamic_pointer_cast<LittleReportDetailVC>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isFromLittleReport);
    // 801 is the first id that posts() gives out, so the page asks for the tapped row's post.
    EXPECT_EQ(sent("get.interact.detial").back()["sourceid"], "801");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
