/*
 * Edits lists of top-level comments in memory, where the answers to a comment sit one level down
 * in its parentcomment. The two plain edit functions stop at the first match, while the Everywhere
 * forms go through the whole list. Ids are compared through two small helpers, and the returned
 * bool tells the caller whether anything changed. The lists hold shared pointers, so an edit to
 * the answers shows wherever the same comment object is held.
 */
#include "comments/screens/comment_lists.hpp"

#include <algorithm>

namespace nw::comments {

namespace {

bool commentListHasId(const std::shared_ptr<QJModel>& element, std::int64_t commentId)
{
    // The cast yields null for a null element or another record type, so both count as no match.
    auto comment = std::dynamic_pointer_cast<DOVuzaComment>(element);
    return comment && comment->commentid == commentId;
}

bool commentListHolds(const std::shared_ptr<DOVuzaComment>& comment, std::int64_t answeredId)
{
    // The comment must not be null; both callers test that first.
    const auto& answers = comment->parentcomment;
    return comment->commentid == answeredId ||
           std::any_of(answers.begin(), answers.end(),
                       [&](const auto& element) { return commentListHasId(element, answeredId); });
}

}  // namespace

CommentList commentsOf(const std::vector<std::shared_ptr<QJModel>>& records)
{
    CommentList comments;
    for (const auto& record : records)
        if (auto comment = std::dynamic_pointer_cast<DOVuzaComment>(record)) comments.push_back(comment);
    return comments;
}

bool removeComment(CommentList& list, std::int64_t commentId)
{
    // Top-level comments go first: with 5 (answers 7, 8) and 9 in the list, removing 7 finds no
    // top-level match and leaves 5 with answer 8.
    auto top = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c && c->commentid == commentId; });
    if (top != list.end()) {
        list.erase(top);
        return true;
    }
    for (auto& comment : list) {
        if (!comment) continue;
        auto& answers = comment->parentcomment;
        auto answer = std::find_if(answers.begin(), answers.end(),
                                   [&](const auto& element) { return commentListHasId(element, commentId); });
        if (answer != answers.end()) {
            answers.erase(answer);
            return true;
        }
    }
    return false;
}

bool appendReply(CommentList& list, std::int64_t answeredId, const std::shared_ptr<DOVuzaComment>& reply)
{
    for (auto& comment : list) {
        if (!comment) continue;
        if (commentListHolds(comment, answeredId)) {
            comment->parentcomment.push_back(reply);
            return true;
        }
    }
    return false;
}

bool removeCommentEverywhere(CommentList& list, std::int64_t commentId)
{
    // The size before and after shows whether erase_if removed a top-level comment.
    const auto before = list.size();
    std::erase_if(list, [&](const auto& c) { return c && c->commentid == commentId; });
    bool changed = list.size() != before;
    for (auto& comment : list) {
        if (!comment) continue;
        auto& answers = comment->parentcomment;
        auto answer = std::find_if(answers.begin(), answers.end(),
                                   [&](const auto& element) { return commentListHasId(element, commentId); });
        if (answer == answers.end()) continue;
        answers.erase(answer);
        changed = true;
    }
    return changed;
}

bool appendReplyEverywhere(CommentList& list, std::int64_t answeredId, const std::shared_ptr<DOVuzaComment>& reply)
{
    bool changed = false;
    for (auto& comment : list) {
        if (!comment || !commentListHolds(comment, answeredId)) continue;
        // The same reply object is shared by the comments that take it, not copied.
        comment->parentcomment.push_back(reply);
        changed = true;
    }
    return changed;
}

}  // namespace nw::comments
