#pragma once
// A comment sender any screen can configure: it owns an input sheet (TQCommentViewChange, "写评论")
// and its dim cover in the key window, rides the sheet on the keyboard, and posts the typed text
// with the owner's parameters to one call:
//
//   sendNetWorkInterface        request
//   "set.interact.commentadd"   TQHTTPRequset::setInteractCommentAdd
//   "set.source.commentadd"     TQHTTPRequset::setSourceCommentAdd
//   "set.live.speak"            TQHTTPRequset::setLiveSpeak
//   anything else               nothing is sent, nobody is told
//
// The text goes under `inputTextSendFiled` ("comment" when empty). Success is "verification" 1 with
// a "data" array: the first record's "msg" is toasted and the delegate told; otherwise "评论失败".
// The request runs off the main thread; the outcome is applied on the main queue.
#include <memory>
#include <string>

#include "comments/views/tq_comment_view.hpp"
#include "platform/core/json.hpp"
#include "platform/core/notification_center.hpp"

class CommentViewHB;

class CommentViewHBDelegate {
public:
    virtual ~CommentViewHBDelegate() = default;
    virtual void commentViewHBDidCommentFinishSuccess(CommentViewHB& /*sender*/) {}
    virtual void commentViewHBDidCommentFinishFail(CommentViewHB& /*sender*/) {}
};

class CommentViewHB : public UIView {
public:
    static constexpr double kCloseDuration = 0.4;

    ~CommentViewHB() override;
    void initWithFrame(CGRect frame) override;

    std::string sendNetWorkInterface;
    Json sendDic = Json::object();
    std::string inputTextSendFiled;
    std::string placeholderComment;
    std::weak_ptr<CommentViewHBDelegate> delegate;

    std::shared_ptr<TQCommentViewChange> commentViewChange();
    std::shared_ptr<UIView> clearColorView();

    void popCommentView();
    void takeBackCommentView();
    void sendReply();

private:
    void keyboardWillChange(const NSNotification& notification);
    void finish(const Json& reply);
    std::shared_ptr<TQCommentViewChange> sheet_;
    std::shared_ptr<UIView> cover_;
};
