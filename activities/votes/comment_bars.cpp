/*
 * Hands typing from the closed bar to the input bar, keeps the input bar on top of the keyboard
 * and posts the comment. The object must be owned by a shared_ptr before install, which builds the
 * views the other methods work on. Handlers hold weak pointers, so a reply or notification that
 * comes after the object has gone does nothing. sending_ links send and replied: the first sets
 * it, the second clears it.
 */
#include "activities/votes/comment_bars.hpp"

#include "activities/votes/vote_rules.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/keyboard.hpp"

namespace nw::votes {

// Covers a page that goes away without calling stopObservingKeyboard, as the observers are
// registered under this address.
CommentBars::~CommentBars() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void CommentBars::install(const std::shared_ptr<UIView>& view)
{
    view_ = view;
    const CGRect bounds = view->bounds();
    const CGRect barFrame{{0, bounds.size.height - SignUpReplyView::kHeight}, {bounds.size.width, SignUpReplyView::kHeight}};
    std::weak_ptr<CommentBars> weak = weak_from_this();

    tapCatcher = UIView::make<UIView>(bounds);
    tapCatcher->setHidden(true);
    tapCatcher->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &CommentBars::endEditing)));
    // Added before the bars so that they lie above it; the other way round it would take the
    // touches meant for their fields and buttons.
    view->addSubview(tapCatcher);

    replyView = SignUpReplyView::make(barFrame, 0);
    trueReplyView = SignUpReplyView::make(barFrame, 2);
    trueReplyView->setHidden(true);
    for (const auto& bar : {replyView, trueReplyView}) {
        // Both fields share this delegate, so openComposer has to tell them apart by address.
        bar->replyTextField->setDelegate(shared_from_this());
        bar->commentsButton->addTarget(nullptr, "showComment", [weak](const auto&) {
            auto self = weak.lock();
            if (self && self->showComments) self->showComments();
        }, UIControlEventTouchUpInside);
        view->addSubview(bar);
    }
    trueReplyView->sendButton->addTarget(nullptr, "sendReply", nw::weakCall(weak, &CommentBars::send),
                                         UIControlEventTouchUpInside);
}

void CommentBars::observeKeyboard()
{
    // A second call without a stop in between would register the handlers twice.
    if (observing_) return;
    observing_ = true;
    auto& center = NSNotificationCenter::defaultCenter();
    std::weak_ptr<CommentBars> weak = weak_from_this();
    auto move = [weak](const NSNotification& note) {
        if (auto self = weak.lock())
            self->moveInputBar(keyboardRectFromUserInfo(note.userInfo, UIKeyboardFrameEndUserInfoKey).size.height);
    };
    // Both notifications may arrive for one keyboard change. That does no harm, because
    // moveInputBar works out an absolute position and not a step from the current one.
    center.addObserver(this, move, UIKeyboardWillShowNotification);
    center.addObserver(this, move, UIKeyboardWillChangeFrameNotification);
    center.addObserver(this, nw::weakCall(weak, &CommentBars::keyboardHidden), UIKeyboardWillHideNotification);
}

void CommentBars::stopObservingKeyboard()
{
    observing_ = false;
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// ---- the text fields

bool CommentBars::textFieldShouldBeginEditing(UITextField& textField)
{
    openComposer(textField);
    return true;
}

void CommentBars::textFieldDidBeginEditing(UITextField& textField) { openComposer(textField); }

void CommentBars::openComposer(UITextField& textField)
{
    // The input bar's own field also arrives here when it gains focus. The address check ends that
    // round; without it the field would ask again for the focus it is just receiving.
    if (!replyView || &textField != replyView->replyTextField.get()) return;
    tapCatcher->setHidden(false);
    trueReplyView->setHidden(false);
    trueReplyView->replyTextField->becomeFirstResponder();
}

bool CommentBars::textFieldShouldReturn(UITextField&)
{
    endEditing();
    return true;
}

bool CommentBars::shouldChangeCharactersInRange(UITextField& textField, NSRange, const std::string& replacement)
{
    // Looks at the length before the edit, in UTF-16 units, so an emoji outside the basic plane
    // counts as two. A field holding 500 units still accepts an insertion, one holding 501 refuses
    // it, and an empty replacement, which is a deletion, passes at any length.
    return replacement.empty() || utf16(textField.text()).size() <= kMaxLength;
}

void CommentBars::endEditing()
{
    // The null checks allow a call before install has built the views.
    if (tapCatcher) tapCatcher->setHidden(true);
    if (trueReplyView) trueReplyView->replyTextField->resignFirstResponder();
    if (replyView) replyView->replyTextField->resignFirstResponder();
}

void CommentBars::moveInputBar(CGFloat keyboardHeight)
{
    auto view = view_.lock();
    if (!view) return;
    const CGFloat height = view->bounds().size.height;
    std::weak_ptr<SignUpReplyView> bar = trueReplyView;
    UIView::animateWithDuration(kKeyboardMove, [bar, height, keyboardHeight] {
        if (auto shown = bar.lock()) {
            CGRect frame = shown->frame();
            // Measured from the bottom of the view: with a view 568 high, a keyboard of 216 and a
            // bar of 44, the top lands at 568 - 216 - 44 = 308.
            frame.origin.y = height - keyboardHeight - frame.size.height;
            shown->setFrame(frame);
        }
    });
}

void CommentBars::keyboardHidden()
{
    auto view = view_.lock();
    if (!view) return;
    const CGFloat height = view->bounds().size.height;
    std::weak_ptr<SignUpReplyView> bar = trueReplyView;
    UIView::animateWithDuration(
        kKeyboardMove,
        [bar, height] {
            if (auto shown = bar.lock()) {
                CGRect frame = shown->frame();
                frame.origin.y = height - frame.size.height;
                shown->setFrame(frame);
            }
        },
        [bar](bool) {
            // Hidden only on completion, so the bar is still seen sliding down to the bottom.
            if (auto shown = bar.lock()) shown->setHidden(true);
        });
}

// ---- sending

void CommentBars::send()
{
    if (sending_ || !trueReplyView) return;
    const std::string text = trueReplyView->replyTextField->text();
    if (text.empty()) {
        trueReplyView->replyTextField->resignFirstResponder();
        return;
    }
    // Comes before sending_ is set; set earlier, the flag would stay up with no reply to clear it,
    // and sending would be blocked from then on.
    if (!parameters) return;
    sending_ = true;
    std::weak_ptr<CommentBars> weak = weak_from_this();
    TQHTTPRequest::post(parameters(text), "set.discuss.list", "Method",
                        [weak](const Json& reply, const std::optional<HttpError>&) {
                            if (auto self = weak.lock()) self->replied(reply);
                        });
}

void CommentBars::replied(const Json& reply)
{
    // Cleared before the reply is examined, so a refused or unreadable answer also lets the member
    // send again.
    sending_ = false;
    const Json* data = reply.is_object() ? objectForKey(reply, "data") : nullptr;
    // Stays null unless "data" is a non-empty array. A failed request that brings no such array
    // thus ends in the kNoAnswer alert, and the typed text stays in the field.
    const Json* first = data && data->is_array() && !data->empty() ? &(*data)[0] : nullptr;
    if (first && integerValue(objectForKey(*first, "state")) == 1) {
        endEditing();
        trueReplyView->replyTextField->setText("");
        if (accepted) accepted();
        refreshMember();
    }
    std::string message = first ? nw::votes::textOf(*first, "msg") : std::string();
    if (message.empty()) message = kNoAnswer;
    UIAlertView::make("", message, nullptr, "确定", {})->show();
}

void CommentBars::refreshMember()
{
    const std::string memberId = TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string();
    TQHTTPRequest::post(Json{{"userid", memberId}}, "get.member.information", "Method",
                        [](const Json& reply, const std::optional<HttpError>& error) {
                            if (error || !reply.is_object()) return;
                            const Json* data = objectForKey(reply, "data");
                            if (!data || !data->is_array() || data->empty() || !(*data)[0].is_object()) return;
                            // Read when the reply arrives and not when the request is sent, so
                            // changes made to the stored record in the meantime are kept.
                            auto stored = UserInfoToolHB::userLoginInfoDictionary();
                            if (!stored || !stored->is_object()) return;
                            Json record = *stored;
                            // Copies just these two keys; one that the reply lacks keeps its
                            // stored value.
                            for (const char* key : {"itegral", "priceNum"})
                                if (const Json* value = objectForKey((*data)[0], key)) record[key] = *value;
                            api::storeMemberRecord(record);
                        });
}

}  // namespace nw::votes
