#pragma once
// What a member does with the comments of a newer comment list, shared by every screen that shows
// hot and latest comments of an article (the comment list, the article page):
//
//   a tap on a comment or an answer   the action sheet: "删除评论" for the member's own comment,
//                                     else "回复" and "举报" (the report form by the registry)
//   a tap on a comment's like         "set.discuss.top" once per comment per screen
//   send in the input sheet           "set.discuss.list": a new comment on top of the latest, or
//                                     an answer under the comment answered; blanks are refused
//   "删除评论"                         "set.discuss.del": counts only when the reply's state is
//                                     non-zero; a refusal shows the server's message
//
// The screen lends its lists, its member, its like register and its sheets through the host, and
// hears of every change (to reload, resize, count) through it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "comments/models/qj_reply_model.hpp"
#include "comments/screens/comment_lists.hpp"
#include "comments/views/qj_comment_view.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

class UIViewController;

namespace nw::comments {

class CommentActionsHost : public QJActionSheetDelegate {
public:
    virtual std::int64_t commentNewsId() const = 0;
    virtual const CommentViewer& commentViewer() const = 0;
    // Comment id to 1 for the comments liked on this screen.
    virtual std::map<std::int64_t, int>& commentLikes() = 0;
    virtual CommentList& hotComments() = 0;
    virtual CommentList& latestComments() = 0;
    virtual std::shared_ptr<UIViewController> commentScreen() = 0;
    virtual std::shared_ptr<QJCommentView> commentInputSheet() = 0;
    // A comment or answer was removed.
    virtual void commentsChanged() = 0;
    // The server took a comment (or an answer) and the lists hold it; the gold it earned shows a
    // second later.
    virtual void commentPosted() = 0;
    // The article page changes every comment that quotes the one deleted or answered; the comment
    // list only the first.
    virtual bool changesEveryQuote() const { return false; }
};

// A comment cell's tap: kind 0 the comment, 1 an answer inside it, -1 its like button (`view`).
void commentCellTapped(const std::shared_ptr<CommentActionsHost>& host, std::int64_t commentId,
                       const std::string& nameStr, std::int64_t userId, const std::shared_ptr<UIView>& view,
                       std::int64_t kind);
// The action sheet that commentCellTapped opened: `object` is its reply target.
void commentSheetItemChosen(const std::shared_ptr<CommentActionsHost>& host, long index,
                            const std::shared_ptr<void>& object);
// The input sheet's send: a reply when the target is someone else's comment, else a new comment.
void commentSent(const std::shared_ptr<CommentActionsHost>& host, const std::string& content,
                 const std::shared_ptr<QJReplyModel>& target);
void likeComment(const std::shared_ptr<CommentActionsHost>& host, std::int64_t commentId,
                 const std::shared_ptr<UIView>& likeButton);
void deleteComment(const std::shared_ptr<CommentActionsHost>& host, std::int64_t commentId);
void postComment(const std::shared_ptr<CommentActionsHost>& host, const std::shared_ptr<QJReplyModel>& target,
                 const std::string& content);
void postReply(const std::shared_ptr<CommentActionsHost>& host, const std::shared_ptr<QJReplyModel>& target,
               const std::string& content);

// The gold toast of an accepted action: only a non-empty text while the network is up.
void showGoldToast(const std::string& gift);

}  // namespace nw::comments
