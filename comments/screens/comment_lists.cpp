#include "comments/screens/comment_lists.hpp"

#include <algorithm>

namespace nw::comments {

namespace {

bool commentListHasId(const std::shared_ptr<QJModel>& element, std::int64_t commentId)
{
    auto comment = std::dynamic_pointer_cast<DOVuzaComment>(element);
    return comment && comment->commentid == commentId;
}

}  // namespace

bool removeComment(CommentList& list, std::int64_t commentId)
{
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
        auto& answers = comment->parentcomment;
        const bool holds = comment->commentid == answeredId ||
                           std::any_of(answers.begin(), answers.end(),
                                       [&](const auto& element) { return commentListHasId(element, answeredId); });
        if (holds) {
            answers.push_back(reply);
            return true;
        }
    }
    return false;
}

}  // namespace nw::comments
