// The interaction post row and its action bar: who sees delete or report, likes and comments as
// the server answers them, the acting member read at each tap, and the report sheet's call.
#include <gtest/gtest.h>

#include "app/launch/app_models.hpp"
#include "community/interaction/wx_cell.hpp"
#include "comments/views/tq_comment_view.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

Json actionReply(int state, const std::string& msg, int verification = 1)
{
    return {{"verification", verification}, {"data", {{{"state", state}, {"msg", msg}}}}};
}

class InteractionRowTest : public ApiUiTest, public WXStatusToolBarButtonClickDelegate {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        app::registerModelClasses();
        post = WXDataModel::withDictionary({{"sourceid", 501},
                                            {"userid", 21},
                                            {"details", "地铁三号线今天试运行"},
                                            {"topics", Json::array()},
                                            {"praisecount", 26},
                                            {"commentcount", 4}});
        frame = std::make_shared<WXDataFrameModel>();
        frame->setWxDataModel(post);
        bar = UIView::make<WXStatusToolBar>(CGRectMake(0, 500, 320, 44));
        bar->statusToolBarBelongTo = 1;
        bar->wxDataFrameModel = frame;
        bar->showCounts(*post);
        window->addSubview(bar);
        listener = std::shared_ptr<WXStatusToolBarButtonClickDelegate>(this, [](auto*) {});
        bar->delegate = listener;
    }

    void signIn(const std::string& id = "77")
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(Json{{"userid", id}, {"userName", "王女士"}}, "infoDic");
        defaults.setObject(true, "isLogin");
    }
    void signOut()
    {
        NSUserDefaults::standardUserDefaults().removeObjectForKey("infoDic");
        NSUserDefaults::standardUserDefaults().setObject(false, "isLogin");
    }

    void comment(const std::string& text)
    {
        bar->buttonClick(bar->commentButton);
        ASSERT_TRUE(bar->commentView());
        bar->commentView()->textView()->setText(text);
        bar->sendReply();
        pump();
    }

    std::string lastToast() const { return toastLog().empty() ? "" : toastLog().back().text; }

    void WXStatusToolBarClickButton(WXStatusToolBar&, const std::shared_ptr<UIButton>& button) override
    {
        told.push_back(button->tag);
    }

    std::shared_ptr<WXDataModel> post;
    std::shared_ptr<WXDataFrameModel> frame;
    std::shared_ptr<WXStatusToolBar> bar;
    std::shared_ptr<WXStatusToolBarButtonClickDelegate> listener;
    std::vector<long> told;
};

TEST_F(InteractionRowTest, DeleteShowsOnTheMembersOwnPostAndReportOnEveryOther)
{
    // Guards the buttons at the top right: ids compared as numbers, a guest always reports, the
    // detail's header shows neither.
    const struct {
        const char* name;
        std::optional<std::string> member;
        const char* author;
        bool detail, deletes, reports;
    } cases[] = {
        {"own post", "77", "77", false, true, false},
        {"leading zeros", "007", "7", false, true, false},
        {"another's post", "77", "21", false, false, true},
        {"guest", std::nullopt, "77", false, false, true},
        {"detail header", "77", "77", true, false, false},
        {"detail header, another's", "77", "21", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.member)
            signIn(*c.member);
        else
            signOut();
        auto shown = WXDataModel::withDictionary({{"userid", c.author}, {"details", "x"}, {"topics", Json::array()}});
        auto rowFrame = std::make_shared<WXDataFrameModel>();
        rowFrame->setWxDataModel(shown);
        auto cell = UITableViewCell::withStyle<WXCell>(UITableViewCellStyleDefault, WXCell::kIdentifier);
        cell->isWXDetailController = c.detail;
        cell->setDataFrameModelWX(rowFrame);
        EXPECT_EQ(!cell->deleteBtn->hidden(), c.deletes);
        EXPECT_EQ(!cell->btnReport->hidden(), c.reports);
    }
}

TEST_F(InteractionRowTest, ALikeCountsOnlyWhenTheServerTookIt)
{
    // Guards the like: state 1 selects and counts once, another state shows its message and
    // changes nothing, a failure says "点赞失败"; the listener hears every accepted reply.
    const struct {
        const char* name;
        bool liked;
        Json reply;
        bool selected;
        std::int64_t count;
        const char* toast;
        bool toldListener;
    } cases[] = {
        {"taken", false, actionReply(1, "点赞成功"), true, 27, "点赞成功", true},
        {"refused", false, actionReply(0, "今天已经赞过了"), false, 26, "今天已经赞过了", true},
        {"failed", false, actionReply(0, "", 0), false, 26, "点赞失败", false},
        {"already liked", true, actionReply(1, "点赞成功"), true, 26, "点赞成功", true},
    };
    signIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        post->praisecount = 26;
        post->isparised = c.liked ? 1 : 0;
        bar->showCounts(*post);
        told.clear();
        transport().clearRecord();
        transport().once("", "set.source.sharepraise", Reply::json(c.reply));
        bar->buttonClick(bar->zanButton);
        pump();
        EXPECT_EQ(bar->zanButton->selected(), c.selected);
        EXPECT_EQ(post->praisecount, c.count);
        EXPECT_EQ(bar->zanButton->titleForState(UIControlStateNormal), std::to_string(c.count));
        EXPECT_EQ(lastToast(), c.toast);
        EXPECT_EQ(told, c.toldListener ? std::vector<long>{2} : std::vector<long>{});
        EXPECT_TRUE(bar->zanButton->enabled());
        EXPECT_EQ(sentParameters(transport(), "set.source.sharepraise"),
                  (std::vector<Json>{{{"clueid", "501"}, {"operationtype", "2"}, {"userid", "77"}}}));
    }
}

TEST_F(InteractionRowTest, ALateReplyCountsOnThePostItAnswersNotOnTheOneTheReusedRowShows)
{
    // Guards the binding: the row is reused for another post while the like and the comment are
    // on their way; each reply counts on the post tapped and leaves the shown post and bar alone.
    signIn();
    auto other = WXDataModel::withDictionary({{"sourceid", 502},
                                              {"details", "老城区停车难"},
                                              {"topics", Json::array()},
                                              {"praisecount", 8},
                                              {"commentcount", 1}});
    auto otherFrame = std::make_shared<WXDataFrameModel>();
    otherFrame->setWxDataModel(other);
    auto reuse = [&] {
        bar->wxDataFrameModel = otherFrame;
        bar->showCounts(*other);
    };
    // The reply is posted to the main queue; the row is reused before that turn runs.
    transport().once("", "set.source.sharepraise", Reply::json(actionReply(1, "点赞成功")));
    bar->layoutIfNeeded();
    tapView(bar->zanButton);
    reuse();
    pump();
    EXPECT_EQ(post->praisecount, 27);
    EXPECT_EQ(post->isparised, 1);
    EXPECT_EQ(other->praisecount, 8);
    EXPECT_FALSE(bar->zanButton->selected());
    EXPECT_EQ(bar->zanButton->titleForState(UIControlStateNormal), "8");
    EXPECT_TRUE(told.empty()) << "the listener shows the other post";

    bar->wxDataFrameModel = frame;
    bar->showCounts(*post);
    tapView(bar->commentButton);
    ASSERT_TRUE(bar->commentView());
    bar->commentView()->textView()->setText("这条路早该修了");
    transport().once("", "set.interact.commentadd", Reply::json(actionReply(1, "评论成功，审核后显示")));
    bar->sendReply();
    reuse();
    pump();
    EXPECT_EQ(post->commentcount, 5);
    EXPECT_EQ(other->commentcount, 1);
    EXPECT_EQ(bar->commentButton->titleForState(UIControlStateNormal), "1");
    EXPECT_EQ(sentParameters(transport(), "set.interact.commentadd").back().value("clueid", ""), "501");
}

TEST_F(InteractionRowTest, AGuestsLikeAsksForTheLoginByTheBarsPlace)
{
    // Guards the guest's like: nothing is sent; the row's bar and the detail's bar post their own
    // notification, a bar of no place posts none.
    signOut();
    for (const auto& [place, expected] : std::vector<std::pair<int, std::string>>{
             {1, interaction::kListNeedLoginNotification}, {2, interaction::kDetailNeedLoginNotification}, {0, ""}}) {
        SCOPED_TRACE(place);
        std::vector<std::string> heard;
        for (const char* name : {interaction::kListNeedLoginNotification, interaction::kDetailNeedLoginNotification})
            NSNotificationCenter::defaultCenter().addObserver(
                this, [&heard, name](const NSNotification&) { heard.push_back(name); }, name);
        bar->statusToolBarBelongTo = place;
        bar->buttonClick(bar->zanButton);
        pump();
        NSNotificationCenter::defaultCenter().removeObserver(this);
        EXPECT_EQ(heard, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
    }
    EXPECT_TRUE(transport().requestsNamed("set.source.sharepraise").empty());
}

TEST_F(InteractionRowTest, CommentsActForWhoeverIsSignedInAtTheTap)
{
    // Guards the acting member: after a logout the comment goes as "游客" without the id of the
    // member who commented before.
    transport().on("", "set.interact.commentadd", Reply::json(actionReply(1, "评论成功")));
    signIn();
    comment("站台真亮堂");
    signOut();
    comment("期待开通");
    const auto sent = sentParameters(transport(), "set.interact.commentadd");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Json{{"clueid", "501"}, {"userid", "77"}, {"username", "王女士"}, {"comment", "站台真亮堂"}}));
    EXPECT_EQ(sent[1], (Json{{"clueid", "501"}, {"username", "游客"}, {"comment", "期待开通"}}));
    EXPECT_EQ(post->commentcount, 6);
}

TEST_F(InteractionRowTest, ACommentCountsByItsStateAndAFailedOneKeepsItsText)
{
    // Guards the comment: state 0 keeps the count, a failure keeps the text for the next sheet,
    // an empty text stays in the open sheet, and the sheet leaves the window when it is sent.
    const struct {
        const char* name;
        Json reply;
        std::int64_t count;
        const char* toast;
        std::vector<long> toldListener;
        const char* reopened;
    } cases[] = {
        {"taken", actionReply(1, "评论成功，审核后显示"), 5, "评论成功，审核后显示", {1}, ""},
        {"state 0", actionReply(0, "评论过于频繁"), 4, "评论过于频繁", {1}, ""},
        {"failed", actionReply(0, "", 0), 4, "评论失败", {}, "老街的照片拍得真好"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        post->commentcount = 4;
        bar->showCounts(*post);
        told.clear();
        transport().once("", "set.interact.commentadd", Reply::json(c.reply));
        comment("老街的照片拍得真好");
        EXPECT_FALSE(bar->commentView()) << "the sheet is off the window once sent";
        EXPECT_EQ(post->commentcount, c.count);
        EXPECT_EQ(lastToast(), c.toast);
        EXPECT_EQ(told, c.toldListener);
        bar->buttonClick(bar->commentButton);
        EXPECT_EQ(bar->commentView()->textView()->text(), c.reopened);
        bar->takeBackCommentView();
        advance(1);
        EXPECT_FALSE(bar->commentView());
    }
    bar->buttonClick(bar->commentButton);
    bar->commentView()->textView()->setText("");
    bar->sendReply();
    EXPECT_EQ(lastToast(), "请输入评论内容");
    EXPECT_TRUE(bar->commentView());
}

TEST_F(InteractionRowTest, TheReportSheetSendsTheReasonAndThanksOnlyWhenTaken)
{
    // Guards the report: the post's id with type 1 and the reason go to "set.discussreport.add";
    // "感谢您的举报" only for state 1, else "举报失败".
    for (const auto& [state, expected] :
         std::vector<std::pair<int, std::string>>{{1, "感谢您的举报"}, {0, "举报失败"}}) {
        SCOPED_TRACE(state);
        resetAlerts();
        transport().clearRecord();
        transport().once("", "set.discussreport.add", Reply::json(actionReply(state, "")));
        interaction::showReportSheet(window, "501", 1);
        auto sheet = findAlert("选择举报理由");
        ASSERT_TRUE(sheet);
        sheet->pressButton(1);  // "淫秽色情"
        pump();
        const auto sent = sentParameters(transport(), "set.discussreport.add");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].value("comment", ""), "淫秽色情");
        EXPECT_EQ(sent[0].value("headid", Json()).dump(), "501");
        EXPECT_EQ(sent[0].value("reporttype", Json()).dump(), "1");
        EXPECT_TRUE(findAlert(expected));
    }
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
