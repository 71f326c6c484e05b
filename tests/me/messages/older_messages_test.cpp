// The older push lists and the older user centre's message lists: the two content rules, the row
// heights, paging after a failure, footers, empty rows, gone items and what rows open.
#include "me/messages/older_message_lists.hpp"
#include "me/messages/older_push_lists.hpp"
#include "me/messages/push_content.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/reachability.hpp"
#include "tests/me/me_test.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

NSIndexPath rowAt(long row) { return NSIndexPath::indexPathForRow(row, 0); }

TEST(OlderPushContentTest, BothScreensReadTheirOwnRule)
{
    // Guards the 6/7-character edge, the short full form and where each screen takes its picture.
    struct Case {
        // One content string goes through both readers, and the two sets of expected values stand
        // side by side. The targets of the second reader are checked after the loop.
        std::string content;
        std::string messageTitle, messagePicture;
        bool messageOpens;
        std::string infoTitle, infoPicture;
    };
    // For the message list the first field decides. With up to six characters it is an id, and the
    // title is the third field and the picture the fourth. With seven it is itself the title and
    // the second field is the picture, so "1234567|0|标题|p3" gives "1234567" and "0" and opens
    // nothing. The info list ignores that length: it wants at least four fields and takes the last
    // as its picture, hence "p4" where the message list has "p3".
    const std::vector<Case> cases{
        {"123456|0|六位编号", "六位编号", "", false, "暂无标题内容", ""},
        {"123456|0|六位编号|p3|p4", "六位编号", "p3", true, "六位编号", "p4"},
        {"1234567|p1", "1234567", "p1", false, "暂无标题内容", ""},
        {"晚报读者节开幕|p1", "晚报读者节开幕", "p1", false, "暂无标题内容", ""},
        {"101|0", "暂无标题内容", "", false, "暂无标题内容", ""},
        {"101|0|标题|p3", "标题", "p3", true, "标题", "p3"},
        {"1234567|0|标题|p3", "1234567", "0", false, "标题", "p3"},
    };
    for (const auto& c : cases) {
        const auto message = nw::me::readPushMessageContent(c.content);
        EXPECT_EQ(message.title, c.messageTitle) << c.content;
        EXPECT_EQ(message.picture, c.messagePicture) << c.content;
        EXPECT_EQ(message.target.has_value(), c.messageOpens) << c.content;
        const auto info = nw::me::readPushInfoContent(c.content);
        EXPECT_EQ(info.title, c.infoTitle) << c.content;
        EXPECT_EQ(info.picture, c.infoPicture) << c.content;
    }
    // Each type hands over its id differently: 11 and 0 wrap it in "dataDictionary" as "connectid"
    // or "newsid", while 5 passes it directly as "pushLiveID". In these three cases the id stays
    // text.
    const auto topic = nw::me::readPushInfoContent("31|11|港口专题|p");
    ASSERT_TRUE(topic.target);
    EXPECT_EQ(topic.target->first, "TQNewsSpecialTopicViewController1");
    EXPECT_EQ(topic.target->second["dataDictionary"]["connectid"], "31");
    EXPECT_EQ(nw::me::readPushInfoContent("710|5|直播|p").target->second["pushLiveID"], "710");
    EXPECT_EQ(nw::me::readPushInfoContent("101|0|文章|p").target->second["dataDictionary"]["newsid"], "101");
    // The height grows with the screen from 77 points at 568: 77 * 667 / 568 is about 90.42,
    // within the tolerance of 90.4. At 480 the same sum would give about 65, but the row keeps 77.
    EXPECT_NEAR(nw::me::pushRowHeight(568), 77, 1e-9);
    EXPECT_NEAR(nw::me::pushRowHeight(667), 90.4, 0.05);
    EXPECT_NEAR(nw::me::pushRowHeight(480), 77, 1e-9);
}

class OlderMessagesTest : public MeTest {
protected:
    void SetUp() override
    {
        MeTest::SetUp();
        for (const char* name : {"NVRNewsDetailViewController", "HudongDetailController", "TQNewsSpecialTopicViewController1"})
            standIn(name);
        signIn({{"userid", 10086}});
    }
    // Builds a reply of the given number of identical rows, for tests where the length of a page
    // matters more than what its rows say.
    static Json pageOf(long count, const Json& record)
    {
        Json rows = Json::array();
        for (long i = 0; i < count; ++i) rows.push_back(record);
        return meEnvelope(rows);
    }
};

TEST_F(OlderMessagesTest, PushInfoAsksAgainForAPageThatFailed)
{
    // Guards the decided index rule: a failed later page is asked for again by the next pull-up.
    transport().on("", "get.mobile.pushmsg", Reply::json(pageOf(20, {{"content", "101|0|标题|p"}, {"sendtime", "t"}})));
    auto screen = open(UIViewController::make<RQPushInfoVC>());
    EXPECT_EQ(screen->numberOfRowsInSection(*screen->myTableView, 0), 20);
    // Page 1 is already in the list, so this failure hits the request for page 2. The index may
    // move on only after a success, or the next call would skip to page 3 and lose a page.
    transport().on("", "get.mobile.pushmsg", Reply::failure(nw::HttpError::Code::NotConnectedToInternet));
    screen->loadData();
    pump();
    transport().on("", "get.mobile.pushmsg", Reply::json(pageOf(1, {{"content", "1|0|t|p"}})));
    screen->loadData();
    pump();
    const auto asked = sentParameters(transport(), "get.mobile.pushmsg");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1]["pageIndex"], 2);
    EXPECT_EQ(asked[2]["pageIndex"], 2);
    // 20 rows from page 1 and one from the repeated page 2; the failed request neither added nor
    // removed rows.
    EXPECT_EQ(screen->numberOfRowsInSection(*screen->myTableView, 0), 21);
    screen->didSelectRowAtIndexPath(*screen->myTableView, rowAt(0));
    EXPECT_EQ(takeOpened(), std::vector<std::string>{"NVRNewsDetailViewController"});
}

TEST_F(OlderMessagesTest, PushMessageOfflineSaysSoAndAsksNothing)
{
    // Guards the start without network: the toast and no request until a pull.
    nw::NetworkMonitor::shared().simulate(nw::NetworkConditions::offline());
    auto screen = open(UIViewController::make<PushMessageViewController>());
    EXPECT_TRUE(sentParameters(transport(), "get.mobile.pushmsg").empty());
    bool said = false;
    // The text is looked for among the direct subviews of the screen's view, and one matching
    // label is enough.
    for (const auto& view : screen->view()->subviews())
        if (auto label = std::dynamic_pointer_cast<UILabel>(view)) said = said || label->text() == "网络不给力呀";
    EXPECT_TRUE(said);
}

TEST_F(OlderMessagesTest, FootersFollowThePageSizeAndEmptyListsShowTheirRow)
{
    // Guards the footer at 9 and 10 rows in the three lists, and the empty rows (the likes list
    // without the footer, the notices with it).
    const Json like = {{"UserNolvet", ""}, {"PraiseType", 1}, {"note", "n"}, {"addtime", "2026-12-14 08:12:00"}};
    const Json notice = {{"message", "通知"}, {"addtime", "2026-12-14 09:30:00"}};
    // Nine rows fall one short of a page of ten, so the list has ended and the footer shows; with
    // ten there may be more, and the table has no footer view.
    for (const long count : {9L, 10L}) {
        transport().on("", "get.member.praiselist", Reply::json(pageOf(count, like)));
        transport().on("", "get.member.notify", Reply::json(pageOf(count, notice)));
        transport().on("", "get.member.commentlist", Reply::json(pageOf(count, like)));
        auto zan = open(UIViewController::make<ZanViewController>());
        auto notify = open(UIViewController::make<RQMyNewsNotifyVC>());
        auto comments = open(UIViewController::make<RQMyNewsCommentVC>());
        for (const auto& table : {zan->pullTableView, notify->myTableView, comments->myTableView}) {
            EXPECT_EQ(table->numberOfRowsInSection(0), count);
            EXPECT_EQ(table->tableFooterView() != nullptr, count == 9) << count;
        }
    }
    // A new reply does not touch screens that are already loaded, so both lists are opened afresh
    // to get the empty answer.
    transport().on("", "get.member.praiselist", Reply::json(meEnvelope(Json::array())));
    transport().on("", "get.member.notify", Reply::json(meEnvelope(Json::array())));
    auto zan = open(UIViewController::make<ZanViewController>());
    auto notify = open(UIViewController::make<RQMyNewsNotifyVC>());
    for (const auto& [table, image] : std::vector<std::pair<std::shared_ptr<UITableView>, std::string>>{
             {zan->pullTableView, "zan_kong"}, {notify->myTableView, "tongzhi_kong"}}) {
        // The table still gives a cell for row 0 although no record came. The cast tells the empty
        // row from an ordinary one, and the assertion stops the test before a null cell is read.
        auto empty = std::dynamic_pointer_cast<nw::me::MessageEmptyCell>(table->cellForRowAtIndexPath(rowAt(0)));
        ASSERT_TRUE(empty) << image;
        EXPECT_EQ(empty->picture->image(), UIImage::imageNamed(image));
        EXPECT_EQ(*zan->heightForRowAtIndexPath(*table, rowAt(0)), 200);
    }
    // The empty likes list does have a footer view, but of height zero, so the check measures it
    // instead of comparing it with null.
    EXPECT_EQ(zan->pullTableView->tableFooterView()->bounds().size.height, 0);
    EXPECT_NE(notify->myTableView->tableFooterView()->bounds().size.height, 0);
}

TEST_F(OlderMessagesTest, LikeRowsLayOutTheirTextsAndGoneItemsTakeNoTaps)
{
    // Guards "游客", the "我：" line taking no room when empty, the 53.685 cut and taps by type.
    MyNewsZanFrameModel plain, long_;
    // With no "OtherContent" the grey box starts 5 points below the time, with no gap left for the
    // missing line. The cell ends 10 points below the box, so its height follows from the frames.
    plain.setMnZanModel(nw::modelOfDictionary<MyNewsZanModel>(
        {{"UserNolvet", ""}, {"PraiseType", 1}, {"note", "短"}, {"addtime", "2026-12-14 08:12:00"}}));
    EXPECT_EQ(plain.frames.grayBG.origin.y, CGRectGetMaxY(plain.frames.time) + 5);
    EXPECT_EQ(plain.cellHeight, CGRectGetMaxY(plain.frames.grayBG) + 10);
    // "好" fills the extra line and pushes the grey box further down. The 600 characters would need
    // far more room, but the note stops at 53.685 points and the box at 80.
    long_.setMnZanModel(nw::modelOfDictionary<MyNewsZanModel>(
        {{"UserNolvet", "王建国"}, {"OtherContent", "好"}, {"note", std::string(600, 'x')}, {"PraiseType", 3}}));
    EXPECT_NEAR(long_.frames.note.size.height, 53.685, 1e-9);
    EXPECT_EQ(long_.frames.grayBG.size.height, 80);
    EXPECT_GT(long_.frames.grayBG.origin.y, CGRectGetMaxY(long_.frames.time) + 5);

    // Row 1 has neither note nor images and so counts as deleted. Row 2 has no note either, but
    // its picture is enough to keep it alive.
    transport().on("", "get.member.praiselist",
                   Reply::json(meEnvelope({{{"UserNolvet", ""}, {"PraiseType", 1}, {"itemid", "101"}, {"note", "n"}},
                                           {{"PraiseType", 2}, {"itemid", "2699"}},
                                           {{"PraiseType", 2}, {"itemid", "2602"}, {"images", "p"}}})));
    transport().on("", "get.interact.list", Reply::json(meEnvelope({{{"sourceid", 2602}, {"title", "路灯"}}})));
    auto zan = open(UIViewController::make<ZanViewController>());
    auto first = std::dynamic_pointer_cast<MyNewsZanCell>(zan->pullTableView->cellForRowAtIndexPath(rowAt(0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->authorLabel->text(), "游客");
    EXPECT_EQ(first->kindLab->text(), "赞了这条新闻");
    auto gone = std::dynamic_pointer_cast<MyNewsZanCell>(zan->pullTableView->cellForRowAtIndexPath(rowAt(1)));
    EXPECT_EQ(gone->deleteLab->text(), "此条我秀已被删除");
    EXPECT_FALSE(gone->userInteractionEnabled);
    // The calls go straight to the delegate method, past the cell's disabled touches, so the
    // method itself has to turn row 1 away. Row 2 first fetches its item and opens on the reply,
    // which is why pump() comes before the count.
    for (long r = 0; r < 3; ++r) zan->didSelectRowAtIndexPath(*zan->pullTableView, rowAt(r));
    pump();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].second["newsDictionary"]["newsid"], "101");
    EXPECT_EQ(opened[1].first, "HudongDetailController");
    EXPECT_EQ(opened[1].second["ishuDongVC"], false);
    // The first request being for 2602 also shows that the deleted item 2699 was not asked for
    // ahead of it.
    EXPECT_EQ(sentParameters(transport(), "get.interact.list").at(0), (Json{{"sourceid", "2602"}, {"sourcetype", "0"}}));
}

TEST_F(OlderMessagesTest, CommentTabsKeepTheirRowsPagesAndKinds)
{
    // Guards the kinds in both tabs, taps by kind, and each tab's own page index (decided).
    const Json received = {{{"CommentType", 1}, {"itemid", "101"}, {"note", "n"}},
                           {{"CommentType", 4}, {"itemid", "2603"}, {"note", "n"}},
                           {{"CommentType", 5}, {"itemid", "2698"}}};
    transport().on("", "get.member.commentlist", Reply::json(meEnvelope(received)));
    auto screen = open(UIViewController::make<RQMyNewsCommentVC>());
    const std::vector<std::string> kinds0{"评论了这条新闻", "回复了你的评论", ""};
    for (long r = 0; r < 3; ++r) {
        auto cell = std::dynamic_pointer_cast<RQMyNewsCommentCell>(screen->myTableView->cellForRowAtIndexPath(rowAt(r)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->kindLab->text(), kinds0[static_cast<std::size_t>(r)]);
    }
    EXPECT_FALSE(screen->myTableView->cellForRowAtIndexPath(rowAt(2))->userInteractionEnabled);
    screen->loadData();  // page 2 of the received tab
    pump();
    // Despite its name, receiveBtn leads here to the sent comments: the cells become
    // RQSendCommentCell and the next request has direction "2".
    screen->RQCommentToolBar_andClickSubButton(*screen->toolBar, *screen->toolBar->receiveBtn);
    pump();
    auto sent = std::dynamic_pointer_cast<RQSendCommentCell>(screen->myTableView->cellForRowAtIndexPath(rowAt(1)));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->kindLab->text(), "您回复了别人的评论");
    screen->loadData();
    pump();
    // The order is received page 1, received page 2, sent page 1, sent page 2. The last must ask
    // for page 2 even though the other tab had already moved its own index on.
    const auto asked = sentParameters(transport(), "get.member.commentlist");
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[2]["direction"], "2");
    EXPECT_EQ(asked[3]["pageIndex"], 2);
    screen->didSelectRowAtIndexPath(*screen->myTableView, rowAt(0));
    pump();
    EXPECT_EQ(takeOpened(), std::vector<std::string>{"NVRNewsDetailViewController"});
}

}  // namespace NW_UNITY_ID
}  // namespace
