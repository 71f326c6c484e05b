#pragma once
// The comment bar pair of the sign-up page and the older vote and survey pages, and what the three
// pages do with it alike:
//
//   - a closed bar (type 0: short field, comments button, count badge) and an input bar (type 2:
//     long field, "发送") at the bottom of the page, the input bar on top and hidden; behind them a
//     transparent full-page tap catcher (hidden) whose tap ends editing;
//   - starting to type in the closed bar shows the catcher and the input bar and moves the typing
//     there; the input bar rides on the keyboard (0.2 s) and hides with it;
//   - a field takes more text only while it holds at most 500 characters; deletions always;
//   - "发送" with an empty field only ends editing; otherwise "set.discuss.list" is sent off the
//     main thread with the page's parameters, one comment at a time ("发送" does nothing while one
//     is under way). Its reply, on the main queue: "state" 1 ends editing, clears the field, tells
//     the page (which raises its count) and refreshes the member's "itegral" and "priceNum" from
//     "get.member.information" into the stored record (on the main queue; nothing is written
//     without a stored record). Then an alert without title shows the reply's "msg", or
//     "服务器无响应，请稍后重试" without one, with "确定".
//
// The page installs the keyboard observers when it appears and removes them when it disappears.
#include <functional>
#include <memory>
#include <string>

#include "activities/votes/sign_up_reply_view.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/text_field.hpp"

namespace nw::votes {

class CommentBars : public UITextFieldDelegate, public std::enable_shared_from_this<CommentBars> {
public:
    static constexpr std::size_t kMaxLength = 500;
    static constexpr double kKeyboardMove = 0.2;
    static constexpr const char* kNoAnswer = "服务器无响应，请稍后重试";

    // The parameters of "set.discuss.list" for the text typed.
    std::function<Json(const std::string& text)> parameters;
    // The comment list, asked for by both comments buttons.
    std::function<void()> showComments;
    // A comment the server accepted.
    std::function<void()> accepted;

    // Builds the bars into `view` (the bars at its bottom, over the catcher).
    void install(const std::shared_ptr<UIView>& view);
    // The keyboard observers, while the page is visible.
    void observeKeyboard();
    void stopObservingKeyboard();
    ~CommentBars() override;

    void send();
    void endEditing();
    bool isSending() const { return sending_; }

    std::shared_ptr<SignUpReplyView> replyView;       // closed, type 0
    std::shared_ptr<SignUpReplyView> trueReplyView;   // input, type 2
    std::shared_ptr<UIView> tapCatcher;

    // ---- UITextFieldDelegate
    bool textFieldShouldBeginEditing(UITextField& textField) override;
    void textFieldDidBeginEditing(UITextField& textField) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;

private:
    void openComposer(UITextField& textField);
    void moveInputBar(CGFloat keyboardHeight);
    void keyboardHidden();
    void replied(const Json& reply);
    static void refreshMember();

    std::weak_ptr<UIView> view_;
    bool sending_ = false;
    bool observing_ = false;
};

}  // namespace nw::votes
