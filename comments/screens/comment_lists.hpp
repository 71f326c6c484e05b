#pragma once
// The changes a newer comment list makes on the phone after the server accepted an action, on a
// list of top-level comments whose `parentcomment` holds their answers (DOVuzaComment records).
#include <cstdint>
#include <memory>
#include <vector>

#include "comments/models/dovuza_comment.hpp"

namespace nw::comments {

using CommentList = std::vector<std::shared_ptr<DOVuzaComment>>;

// The comments of a reply's records (other records left out).
CommentList commentsOf(const std::vector<std::shared_ptr<QJModel>>& records);

// Removes the top-level comment with that id, or else the first answer with that id from the
// comment that holds it. True when something was removed.
bool removeComment(CommentList& list, std::int64_t commentId);

// Appends the reply to the answers of the top-level comment with the answered id, or of the
// top-level comment holding an answer with that id; the first such comment only. True when it
// found a place.
bool appendReply(CommentList& list, std::int64_t answeredId, const std::shared_ptr<DOVuzaComment>& reply);

// The article page's forms: removes every top-level comment with that id and, from each other
// comment, the first answer with that id; appends the reply to every top-level comment that has
// the answered id or holds an answer with it. True when something changed.
bool removeCommentEverywhere(CommentList& list, std::int64_t commentId);
bool appendReplyEverywhere(CommentList& list, std::int64_t answeredId, const std::shared_ptr<DOVuzaComment>& reply);

}  // namespace nw::comments
