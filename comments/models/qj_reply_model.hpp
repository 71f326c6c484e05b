#pragma once
// The reply target a comment screen makes when the member taps a comment, the member as the
// comment screens see him, and the record a screen builds right after the server accepted a post.
#include <cstdint>
#include <memory>
#include <string>

class DOVuzaComment;

// What was tapped: whose comment (state 0 own, 1 someone else's) and its id. The action sheet and
// then the input sheet carry it; a send with a non-zero state is a reply to `commentId`.
class QJReplyModel {
public:
    std::int64_t state = 0;
    std::int64_t ishot = 0;  // 1 for an answer inside another comment
    std::int64_t newsId = 0;
    std::int64_t commentId = 0;
    std::int64_t userId = 0;
    std::string userName;
    std::string userNolvet;
    std::string userIcon;
    std::string content;
};

namespace nw::comments {

inline constexpr const char* kGuestName = "游客";

// The member as a comment screen sees him, taken once when the screen loads: the stored member,
// or for a guest the id "-1" and the name "游客".
struct CommentViewer {
    std::string userid;
    std::string Nolvet;
    std::string portrait;

    static CommentViewer current();
};

// A member id given as text ("-1", "27"); 0 when it is empty or no number.
std::int64_t userIdValue(const std::string& userid);

// A comment is the viewer's own when its author's id equals the viewer's id and its author is not
// a guest: guests may reply to and report their own comments, never delete them.
bool isOwnComment(std::int64_t authorUserId, const std::string& authorName, const CommentViewer& viewer);

// The target of a tap on a comment (isAnswer: on an answer shown inside another comment).
std::shared_ptr<QJReplyModel> replyTargetFor(std::int64_t commentId, const std::string& authorName,
                                             std::int64_t authorUserId, bool isAnswer, const CommentViewer& viewer);

// The record shown at once after the server accepted a post whose new id is `newId`; a reply
// (a target) names the comment answered and its author. The time is the local time now.
std::shared_ptr<DOVuzaComment> postedComment(const CommentViewer& viewer, const std::string& text, std::int64_t newId,
                                             const QJReplyModel* target);

}  // namespace nw::comments
