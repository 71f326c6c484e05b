/*
 * Opens the post detail page and the likers page on scripted replies and checks their rows, lists,
 * counts, toasts and requests. The fixture makes one post, 501, which the test shares with the
 * screen, so a count the screen changes can be read from post. Opening the detail page loads the
 * likers and then the comments, so their replies are queued before open(). Sending, deleting and
 * liking each take one more scripted reply, and pump() lets the result reach the page.
 */
#include <gtest/gtest.h>

#include <limits>

#include "api/cipher/request_signing.hpp"
#include "api/session/member_session.hpp"
#include "app/launch/app_models.hpp"
#include "community/posts/detail/qj_showme_detail_view_controller.hpp"
#include "community/posts/cells/qj_shm_cell.hpp"
#include "community/posts/detail/qj_showme_support_list_view_controller.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/posts/posts_test.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

Json page(const Json& records) { return {{"data", records}, {"verification", 1}}; }
// The reply to an action, a single record with a state and a message. For likes and deletes here 1
// is success and 0 a refusal; for a new comment the state carries its id.
Json action(std::int64_t state, const std::string& msg = "")
{
    return page(Json::array({{{"state", state}, {"msg", msg}}}));
}

class ShowDetailTest : public PostsTest {
protected:
    // Index 0 is the first request of that name, so the load-order test checks the opening calls
    // and not a later one.
    Json sentParams(const std::string& callName, std::size_t index)
    {
        return callParameters(transport(), callName, index);
    }

    // Made anew for each test, since the tests change its counts. The commentcount of 3 agrees
    // with comments(), where the nested answer counts too.
    std::shared_ptr<QJShmShowme> post = [] {
        auto record = std::make_shared<QJShmShowme>();
        record->sourceid = 501;
        record->userid = 21;
        record->commentcount = 3;
        record->praisecount = 5;
        record->details = "地铁三号线";
        return record;
    }();

    // Hands the screen back so that a test can create and show it in one expression.
    std::shared_ptr<QJShowmeDetailViewController> open(const std::shared_ptr<QJShowmeDetailViewController>& screen)
    {
        showAsRoot(screen);
        return screen;
    }

    // Comment 1 with the answer 2; comment 3.
    static Json comments()
    {
        // The list has two entries at the top level, because answer 2 sits inside comment 1.
        return page(Json::parse(R"([{"commentid": 1, "userid": "22", "username": "张明", "comment": "好",
                                      "parentcomment": [{"commentid": 2, "userid": "23", "username": "陈", "comment": "对"}]},
                                     {"commentid": 3, "userid": "21", "username": "李", "comment": "嗯"}])"));
    }
};

// Holds the replies back and lets them go in two steps, so the page can be examined while the
// likers are still outstanding.
TEST_F(ShowDetailTest, LikersComeFirstAndTheNoCommentRowOnlyAfterThem)
{
    // Guards the load order: likers page 1 of 6, then comments page 1 of 10; an empty post must
    // not claim "no comments" before the likers answered.
    transport().setHolding(true);
    transport().once("", "get.source.praiselist", Reply::json(page(Json::array())));
    transport().once("", "get.interact.commentlistv1", Reply::json(page(Json::array())));
    auto screen = open(QJShowmeDetailViewController::initWithModel(post));
    auto table = screen->tableView();
    // Section 2 holds the comments. Neither a comment nor the "no comments" row may stand there
    // yet.
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 2), 0);
    // The first release lets the likers' reply through, and only then does the page ask for the
    // comments; that request is held in turn and needs the second release.
    transport().releaseAll();
    pump();
    transport().releaseAll();
    pump();
    EXPECT_EQ(sentParams("get.source.praiselist", 0), Json({{"clueid", 501}, {"pageIndex", 1}, {"pageSize", 6}}));
    EXPECT_EQ(sentParams("get.interact.commentlistv1", 0),
              Json({{"sourceid", 501}, {"pageIndex", 1}, {"pageSize", 10}}));
    // Section 1 is for the likers and stays without rows when nobody has liked the post.
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 1), 0);
    ASSERT_EQ(screen->numberOfRowsInSection(*table, 2), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<QJShmNoCommentCell>(
        screen->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 2))));
}

// Adds an answer, deletes one and has a delete refused on the same page, following the comment
// tree, the post's count and the notifications through all three.
TEST_F(ShowDetailTest, AnswersJoinTheirTopCommentAndDeletesLowerTheCount)
{
    RQUser::saveUserInfo({{"userid", "21"}, {"Nolvet", "李"}});
    transport().once("", "get.source.praiselist", Reply::json(page(Json::array())));
    transport().once("", "get.interact.commentlistv1", Reply::json(comments()));
    auto screen = open(QJShowmeDetailViewController::initWithModel(post));
    // Read right after opening, so the likers' and the comments' replies have both been handled by
    // the time open() returns.
    ASSERT_EQ(screen->commentNewsArray.size(), 2u);
    int notices = 0;
    // Counts the notifications over the whole test. The block refers to the local notices, so it
    // must be removed before the test ends.
    NSNotificationCenter::defaultCenter().addObserver(
        this, [&](const NSNotification&) { ++notices; }, "kShowmeCommentNotification");

    // An answer to the answer 2 joins comment 1; the server's id comes back as "state".
    auto target = std::make_shared<QJReplyModel>();
    target->state = 1;
    target->commentId = 2;
    target->userNolvet = "陈";
    transport().once("", "set.interact.commentadd", Reply::json(action(88)));
    screen->sendComment(target, "");
    pump();
    // Comment 1 already had one answer; the new one is appended after it, at index 1.
    ASSERT_EQ(screen->commentNewsArray[0]->parentcomment.size(), 2u);
    auto reply = std::dynamic_pointer_cast<DOVuzaComment>(screen->commentNewsArray[0]->parentcomment[1]);
    EXPECT_EQ(reply->commentid, 88);
    // The answer keeps the name of the person it replies to, taken from the target.
    EXPECT_EQ(reply->headname, "陈");
    // An answer raises the post's count just as a top-level comment does: 3 becomes 4.
    EXPECT_EQ(post->commentcount, 4);

    // An empty comment is refused before any call.
    const auto sentBefore = transport().requestsNamed("set.interact.commentadd").size();
    screen->sendComment(nullptr, "");
    EXPECT_TRUE(toastShown("评论内容不能为空"));
    EXPECT_EQ(transport().requestsNamed("set.interact.commentadd").size(), sentBefore);

    // Deleting the nested answer 2 and a refused delete.
    transport().once("", "set.interact.commentdelete", Reply::json(action(1)));
    // Id 2 isn't in the top-level list, so the delete has to look inside the comments' answers as
    // well. The count drops from 4 back to 3.
    screen->deleteComment(2);
    pump();
    EXPECT_EQ(screen->commentNewsArray[0]->parentcomment.size(), 1u);
    EXPECT_EQ(post->commentcount, 3);
    // State 0 is a refusal: the server's own message is shown and both top-level comments stay.
    transport().once("", "set.interact.commentdelete", Reply::json(action(0, "不能删除")));
    screen->deleteComment(3);
    pump();
    EXPECT_TRUE(toastShown("不能删除"));
    EXPECT_EQ(screen->commentNewsArray.size(), 2u);
    // One for the answer added and one for the answer deleted; the refused actions announce
    // nothing.
    EXPECT_EQ(notices, 2);
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// Sends three likes from one screen with one button: refused, failed and accepted.
TEST_F(ShowDetailTest, ALikePutsTheMemberFirstAndARefusalChangesNothing)
{
    RQUser::saveUserInfo({{"userid", "21"}, {"Nolvet", "李"}});
    // One liker, member 30, is there from the start, which is why the unsuccessful cases expect a
    // list of 1.
    transport().once("", "get.source.praiselist",
                     Reply::json(page(Json::parse(R"([{"supportlist": [{"userid": 30, "userName": "甲"}]}])"))));
    transport().once("", "get.interact.commentlistv1", Reply::json(page(Json::array())));
    auto screen = open(QJShowmeDetailViewController::initWithModel(post));
    // Takes the place of the button in the post's cell. Its title starts at the post's count of 5,
    // so the change to "6" can be seen.
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle("5", UIControlStateNormal);
    struct Case {
        const char* name;
        Reply reply;
        const char* toast;
        std::int64_t likes;
        std::size_t likers;
    };
    // The order matters, since post, button and list carry over between cases: the two that change
    // nothing come first, and only the last moves 5 likes to 6 and 1 liker to 2. A failed call
    // brings no message, so the page shows a text of its own.
    const std::vector<Case> cases = {{"refused", Reply::json(action(0, "今天已赞过")), "今天已赞过", 5, 1},
                                     {"failed", Reply::failure(HttpError::TimedOut), "点赞出错了", 5, 1},
                                     {"liked", Reply::json(action(1, "点赞成功")), "点赞成功", 6, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport().once("", "set.source.sharepraise", c.reply);
        screen->shmShowmeCellSupportDidClick(post, button);
        pump();
        EXPECT_TRUE(toastShown(c.toast));
        EXPECT_EQ(post->praisecount, c.likes);
        EXPECT_EQ(screen->supportData.size(), c.likers);
    }
    // The member goes in front of member 30, who was there before.
    EXPECT_EQ(screen->supportData.front()->userid, 21);
    EXPECT_EQ(button->currentTitle(), "6");
    EXPECT_TRUE(button->selected());
    // A selected button never reaches the server again.
    const auto sent = transport().requestsNamed("set.source.sharepraise").size();
    // The accepted like left the button selected, and that state alone decides this click.
    screen->shmShowmeCellSupportDidClick(post, button);
    pump();
    EXPECT_TRUE(toastShown("已经点赞"));
    EXPECT_EQ(transport().requestsNamed("set.source.sharepraise").size(), sent);
}

TEST_F(ShowDetailTest, ALikeOnTheLargestCountStaysAtIt)
{
    // Guards the like count against the server's numbers: a post of 9223372036854775807 likes
    // (and a button showing them) wrapped to a negative count on the next like.
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    RQUser::saveUserInfo({{"userid", "21"}, {"Nolvet", "李"}});
    transport().on("", "get.source.praiselist", Reply::json(page(Json::array())));
    transport().on("", "get.interact.commentlistv1", Reply::json(page(Json::array())));
    post->praisecount = most;
    auto screen = open(QJShowmeDetailViewController::initWithModel(post));
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    // The title and praisecount both start at the largest value, so neither the number in the
    // record nor the one on the button may go past it.
    button->setTitle(std::to_string(most), UIControlStateNormal);
    transport().once("", "set.source.sharepraise", Reply::json(action(1, "点赞成功")));
    screen->shmShowmeCellSupportDidClick(post, button);
    pump();
    // Adding 1 here would overflow a signed integer, which C++ leaves undefined, so the count has
    // to stay where it is.
    EXPECT_EQ(post->praisecount, most);
    EXPECT_EQ(button->currentTitle(), std::to_string(most));
}

// Opens the page by id while the detail call gets no answer, so it is the page's time limit that
// has to take the HUD away.
TEST_F(ShowDetailTest, APageOpenedByIdHidesItsHudWithinThreeSeconds)
{
    transport().once("", "get.interact.detialv1", Reply::timeout());
    auto screen = open(QJShowmeDetailViewController::initWithId(501));
    // Looked up afresh at each check, and on the network HUD's window rather than on the page's
    // own view.
    auto hud = [] { return ProgressHud::HUDForView(QJNetworkHUD::window()); };
    // Just short of the three seconds, when the HUD must still be there.
    advance(2.9);
    pump();
    EXPECT_TRUE(hud());
    // The first 0.1 completes the three seconds; the fade then has to run out, and the last 0.1 is
    // a margin.
    advance(0.1 + ProgressHud::kFadeDuration + 0.1);
    pump();
    EXPECT_FALSE(hud());
    EXPECT_TRUE(screen->showData.empty());
}

TEST_F(ShowDetailTest, ALongPostShowsWhatCanBeReadAndCostsNoMore)
{
    // Guards the detail page of a long post: 40,000 characters froze it (the whole text measured
    // again per character to lay its lines out). A post of 100,000 characters shows its first
    // thousand lines, laid out from about as much text as those hold, and a reader can scroll
    // through them to the comments.
    std::u16string units;
    while (units.size() < 100000) units += u"塔恩威克晚报今日报道市民议事厅加装电梯的投票结果，";
    // The loop appends whole sentences and can overshoot, so the text is cut to exactly 100,000
    // units. Its characters take one UTF-16 unit each, so the cut can't split one.
    units.resize(100000);
    post->details = utf8(units);
    transport().on("", "get.source.praiselist", Reply::json(page(Json::array())));
    transport().on("", "get.interact.commentlistv1", Reply::json(comments()));
    // A running total, so the cost of this page is the difference from the value taken before it
    // opened.
    const std::size_t before = realEngineUnitsLaidOut();
    auto screen = open(QJShowmeDetailViewController::initWithModel(post));
    pump();
    auto table = screen->tableView();
    auto cell = std::dynamic_pointer_cast<QJShmCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    // Laying out the full text twice would already cost 200,000 units and fail.
    EXPECT_LT(realEngineUnitsLaidOut() - before, 150000u);

    const auto& shown = cell->lblContent->attributedText().utf16();
    // The two bounds show that the text was shortened, but not to a mere excerpt. The next check
    // requires an exact prefix, so not even an ellipsis may be added at the end.
    ASSERT_GT(shown.size(), 10000u);
    EXPECT_LT(shown.size(), 40000u);
    EXPECT_EQ(shown, units.substr(0, shown.size()));
    // The height of one line in the 16 point font. The label must be as tall as kWholeTextLines of
    // them, give or take one point.
    const CGFloat line = nw::measureText("大小", UIFont::systemFontOfSize(16)).height;
    EXPECT_NEAR(cell->lblContent->frame().size.height, QJShmFrameModel::kWholeTextLines * line, 1);

    // Dragging up through the post reaches the comments below it.
    const auto commentsShown = [&] {
        // Any visible row of section 2 means that the comments have been reached.
        for (const auto& path : table->indexPathsForVisibleRows())
            if (path.section == 2) return true;
        return false;
    };
    // A drag moves the finger up by 350 points, so 400 of them cover up to 140,000 points. The
    // limit ends the loop if the page stops scrolling before the comments.
    for (int i = 0; i < 400 && !commentsShown(); ++i) {
        drag(CGPointMake(160, 450), CGPointMake(160, 100));
        advance(0.5);
        pump();
    }
    EXPECT_TRUE(commentsShown());
}

// Covers the separate likers page, which is opened by post id and makes its request a little after
// it appears.
TEST_F(ShowDetailTest, TheLikersPageAsksOnePageSizedForTheScreen)
{
    transport().once("", "get.source.praiselist",
                     Reply::json(page(Json::parse(R"([{"supportlist": [{"userid": 30}, {"userid": 31}]}])"))));
    auto screen = QJShowmeSupportListViewController::initWithId(501);
    showAsRoot(screen);
    // Nothing may be sent at the moment the page is shown; the request must follow within the next
    // half second.
    EXPECT_TRUE(transport().requestsNamed("get.source.praiselist").empty());
    advance(0.5);
    pump();
    // The page size is 72 here, against 6 for the short list of likers on the detail page.
    EXPECT_EQ(sentParams("get.source.praiselist", 0), Json({{"clueid", 501}, {"pageIndex", 1}, {"pageSize", 72}}));
    // Both likers come from the "supportlist" of the single record in the reply.
    EXPECT_EQ(screen->supportData.size(), 2u);
    EXPECT_FALSE(screen->btnSupport()->hidden());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
