/*
 * Checks the comment records and the free functions over them, without opening a screen. The list
 * tests build small lists with commentWith, let removeComment or appendReply change them in place,
 * and read the answer ids back in order. Ownership and posting take their viewer as an argument,
 * while the test of the current viewer depends on the stored defaults and so on the order of its
 * reads and writes.
 */
#include <gtest/gtest.h>

#include "app/launch/app_models.hpp"
#include "comments/models/dovuza_comment.hpp"
#include "comments/models/qj_reply_model.hpp"
#include "comments/screens/comment_lists.hpp"
#include "platform/core/user_defaults.hpp"
#include "tests/comments/comment_records_support.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using comments::CommentViewer;

// Builds a record with an id and answers that carry ids alone: commentWith(1, {11, 12}) is comment
// 1 holding answers 11 and 12. The answers must be DOVuzaComment objects, since answerIdsOf casts
// each one back to that type to read its id.
std::shared_ptr<DOVuzaComment> commentWith(std::int64_t id, std::vector<std::int64_t> answerIds = {})
{
    auto comment = std::make_shared<DOVuzaComment>();
    comment->commentid = id;
    for (auto answerId : answerIds) {
        auto answer = std::make_shared<DOVuzaComment>();
        answer->commentid = answerId;
        comment->parentcomment.push_back(answer);
    }
    return comment;
}

std::vector<std::int64_t> answerIds(const DOVuzaComment& comment) { return answerIdsOf(comment); }

class CommentRecordsTest : public PlatformTest {};

TEST_F(CommentRecordsTest, OwnCommentsAreTheViewersByIdValueAndNeverAGuests)
{
    // Guards the delete offer: ids compare by value whatever their form, and "游客" never owns.
    struct Case {
        std::int64_t authorId;
        std::string authorName;
        std::string viewerId;
        bool own;
    };
    // Id and name both decide: author -1 is own for viewer "-1" under the name "读者" but not under
    // "游客". The row with " 27" has a leading blank that a plain text comparison would reject.
    const Case cases[] = {
        {27, "陈晓梅", "27", true},
        {27, "陈晓梅", " 27", true},
        {27, "陈晓梅", "28", false},
        {-1, "游客", "-1", false},   // a guest's comment seen by a guest
        {-1, "读者", "-1", true},    // an author id -1 that is not named as a guest
        {27, "游客", "27", false},
        {0, "陈晓梅", "", true},      // no stored id reads as 0
    };
    for (const auto& c : cases) {
        CommentViewer viewer{c.viewerId, "我", ""};
        EXPECT_EQ(comments::isOwnComment(c.authorId, c.authorName, viewer), c.own) << c.authorId << " " << c.viewerId;
        // The reply target is made from the same author and viewer, so its state has to agree with
        // isOwnComment: 0 for an own comment, 1 for somebody else's. The true passed in comes back
        // as ishot 1.
        auto target = comments::replyTargetFor(5, c.authorName, c.authorId, true, viewer);
        EXPECT_EQ(target->state, c.own ? 0 : 1);
        EXPECT_EQ(target->ishot, 1);
        EXPECT_EQ(target->commentId, 5);
        EXPECT_EQ(target->userNolvet, c.authorName);
    }
}

TEST_F(CommentRecordsTest, AGuestViewerIsMinusOneNamedGuestAndAMemberIsTheStoredRecord)
{
    // Guards the viewer a list takes at load: a guest's own posts show "游客" and id -1.
    auto guest = CommentViewer::current();
    // Read before the defaults below are written, because this half needs the state without a
    // login.
    EXPECT_EQ(guest.userid, "-1");
    EXPECT_EQ(guest.Nolvet, "游客");

    auto& defaults = NSUserDefaults::standardUserDefaults();
    // Nolvet and userName hold different names, so taking the member's name from the wrong key
    // would show.
    defaults.setObject(Json{{"userid", "27"}, {"Nolvet", "老陈"}, {"userName", "chen"}, {"portrait", "p.png"}}, "infoDic");
    defaults.setBool(true, "isLogin");
    auto member = CommentViewer::current();
    EXPECT_EQ(member.userid, "27");
    EXPECT_EQ(member.Nolvet, "老陈");
    EXPECT_EQ(member.portrait, "p.png");
}

TEST_F(CommentRecordsTest, APostedReplyCarriesTheServersIdAndNamesTheCommentAnswered)
{
    CommentViewer viewer{"27", "老陈", "p.png"};
    QJReplyModel target;
    target.commentId = 41;
    target.userNolvet = "读者";
    auto reply = comments::postedComment(viewer, "同意", 5001, &target);
    EXPECT_EQ(reply->commentid, 5001);
    EXPECT_EQ(reply->headid, 41);
    EXPECT_EQ(reply->headname, "读者");
    EXPECT_EQ(reply->userid, "27");
    EXPECT_EQ(reply->username, "老陈");
    EXPECT_EQ(reply->support, 0);
    // Only the length is compared, 19 characters, so the test does not depend on the time at which
    // it runs.
    EXPECT_EQ(reply->discusstime.size(), std::string("2026-12-14 08:00:00").size());

    // Without a target the record is a comment of its own: headid 0 and an empty headname say that
    // it answers nobody.
    auto comment = comments::postedComment(viewer, "好", 5002, nullptr);
    EXPECT_EQ(comment->headid, 0);
    EXPECT_EQ(comment->headname, "");
}

TEST_F(CommentRecordsTest, NullNumbersReadAsZero)
{
    // The nulls must not fail the conversion of the whole record: newsid, given as the text "12",
    // still arrives as the number 12 beside them.
    auto comment = QJModel::modelOfDictionary<DOVuzaComment>(
        Json::parse(R"({"commentid": null, "support": null, "ishot": null, "newsid": "12", "comment": "好"})"));
    EXPECT_EQ(comment->commentid, 0);
    EXPECT_EQ(comment->support, 0);
    EXPECT_FALSE(comment->ishot);
    EXPECT_EQ(comment->newsid, 12);
}

TEST_F(CommentRecordsTest, DeletingRemovesATopLevelCommentOrOnlyTheAnswer)
{
    comments::CommentList list = {commentWith(1, {11, 12}), commentWith(2, {21})};
    // 12 is an answer, so it alone leaves comment 1; answer 11 and both comments stay.
    EXPECT_TRUE(comments::removeComment(list, 12));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(answerIds(*list[0]), (std::vector<std::int64_t>{11}));
    // 2 is a top-level id, so the comment goes together with its answer 21.
    EXPECT_TRUE(comments::removeComment(list, 2));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(comments::removeComment(list, 99));
}

TEST_F(CommentRecordsTest, AReplyLandsUnderTheCommentThatHoldsTheAnswered)
{
    // Guards where a reply shows: under the answered comment, or under the comment holding the
    // answered answer; never under a later comment too.
    comments::CommentList list = {commentWith(1, {11}), commentWith(2, {21}), commentWith(3)};
    auto reply = commentWith(500);
    // 21 is itself an answer, so the reply joins it in comment 2's answers, behind it; replies do
    // not nest a level deeper.
    EXPECT_TRUE(comments::appendReply(list, 21, reply));
    EXPECT_EQ(answerIds(*list[1]), (std::vector<std::int64_t>{21, 500}));
    EXPECT_TRUE(comments::appendReply(list, 3, commentWith(501)));
    EXPECT_EQ(answerIds(*list[2]), (std::vector<std::int64_t>{501}));
    // 77 is the id of no comment and no answer, so nothing is added and the caller learns it from
    // the false. Comment 1 is read last to show that none of the three calls touched it.
    EXPECT_FALSE(comments::appendReply(list, 77, commentWith(502)));
    EXPECT_EQ(answerIds(*list[0]), (std::vector<std::int64_t>{11}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
