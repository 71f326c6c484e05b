/*
 * Works out who is looking at the comments and whether a comment is theirs, then builds the two
 * records that follow from it: the target of a tap and the comment just posted. The ownership
 * result is stored in the target's state, which later decides between deleting and replying.
 */
#include "comments/models/qj_reply_model.hpp"

#include <charconv>

#include "api/news/dovuza_tool.hpp"
#include "api/session/member_session.hpp"
#include "comments/models/dovuza_comment.hpp"

namespace nw::comments {

CommentViewer CommentViewer::current()
{
    CommentViewer viewer;
    auto member = QJUser::share();
    if (member) {
        viewer.userid = member->userid;
        viewer.Nolvet = member->Nolvet;
        viewer.portrait = member->portrait;
    }
    // Must follow the member copy: a stored member who is logged out keeps the portrait but gets
    // the guest id and name.
    if (!QJUser::isLogin()) {
        viewer.userid = "-1";
        viewer.Nolvet = kGuestName;
    }
    return viewer;
}

std::int64_t userIdValue(const std::string& userid)
{
    std::int64_t value = 0;
    const char* begin = userid.data();
    while (begin != userid.data() + userid.size() && *begin == ' ') ++begin;
    // from_chars skips no spaces itself, hence the loop above. It stops at the first non-digit, so
    // " 27a" gives 27; a number too big for 64 bits gives 0.
    auto [end, error] = std::from_chars(begin, userid.data() + userid.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

bool isOwnComment(std::int64_t authorUserId, const std::string& authorName, const CommentViewer& viewer)
{
    // Guests share the id "-1", so equal ids alone would make one guest's comment belong to every
    // guest; the name test prevents that.
    return authorUserId == userIdValue(viewer.userid) && authorName != kGuestName;
}

std::shared_ptr<QJReplyModel> replyTargetFor(std::int64_t commentId, const std::string& authorName,
                                             std::int64_t authorUserId, bool isAnswer, const CommentViewer& viewer)
{
    auto target = std::make_shared<QJReplyModel>();
    target->commentId = commentId;
    target->userNolvet = authorName;
    target->ishot = isAnswer ? 1 : 0;
    target->state = isOwnComment(authorUserId, authorName, viewer) ? 0 : 1;
    return target;
}

std::shared_ptr<DOVuzaComment> postedComment(const CommentViewer& viewer, const std::string& text, std::int64_t newId,
                                             const QJReplyModel* target)
{
    auto record = std::make_shared<DOVuzaComment>();
    record->userid = viewer.userid;
    record->username = viewer.Nolvet;
    record->portrait = viewer.portrait;
    record->comment = text;
    record->support = 0;
    record->discusstime = DOVuzaTool::dateStr(std::nullopt);
    record->commentid = newId;
    if (target) {
        record->headid = target->commentId;
        record->headname = target->userNolvet;
    }
    return record;
}

}  // namespace nw::comments
