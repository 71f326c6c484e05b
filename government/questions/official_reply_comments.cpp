// The comment half of the question page: the comment pages, the bar and its count, the composer
// that follows the keyboard, the menu over a tapped comment and the send.
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "government/hall/hall_look.hpp"
#include "government/questions/official_reply_detail_view_controller.hpp"
#include "government/questions/question_form.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/pasteboard.hpp"
#include "platform/ui/window.hpp"

namespace {

using namespace nw::government;

constexpr const char* kReplyEmpty = "请输入回复内容";
constexpr const char* kCommentPageSize = "10";
constexpr const char* kCommentInfoType = "2";
// Compared with the length of the field's text before a change is applied, not after it.
constexpr std::size_t kFieldLimit = 500;
constexpr long kBigCount = 99;

// The pop's second and fourth places hold the two buttons a comment offers.
void showPair(TQCommentPopView& pop, const std::shared_ptr<UIButton>& second, const std::shared_ptr<UIButton>& fourth,
              const char* secondCaption)
{
    // Both places are read before anything moves. They stay right from call to call, because the
    // like and user info buttons are only ever given their own frames back, while the replay and
    // copys buttons are moved on top of them.
    const CGRect secondPlace = pop.likeButton->frame(), fourthPlace = pop.showUserInfoButton->frame();
    // Hiding the whole set first clears the pair that an earlier tap may have left showing.
    for (const auto& button : pop.buttons()) button->setHidden(true);
    second->setFrame(secondPlace);
    fourth->setFrame(fourthPlace);
    second->setHidden(false);
    fourth->setHidden(false);
    // Captions are separate labels tagged in order from kCaptionTag, so offsets 1 and 3 belong to
    // the second and fourth places.
    for (long tag = TQCommentPopView::kCaptionTag; tag < TQCommentPopView::kCaptionTag + 5; ++tag)
        if (auto caption = std::dynamic_pointer_cast<UILabel>(pop.viewWithTag(tag))) {
            const long place = tag - TQCommentPopView::kCaptionTag;
            caption->setHidden(place != 1 && place != 3);
            if (place == 1) caption->setText(secondCaption);
            if (place == 3) caption->setText("复制");
        }
}

}  // namespace

// ---- the bar, the composer, the dim layer and the menu

void OfficialReplyDetailViewController::setUpReplyView()
{
    const CGFloat width = screenWidth(), height = screenHeight();
    std::weak_ptr<OfficialReplyDetailViewController> weak = sharedAs<OfficialReplyDetailViewController>();
    auto root = view();

    // Added before the bar, the composer and the menu, so it lies beneath them: they still get
    // their touches, while a tap elsewhere on the dim layer ends the editing.
    clearColorView = UIView::make<UIView>(root->bounds());
    clearColorView->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    clearColorView->setHidden(true);
    clearColorView->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        nw::weakCall(weak, &OfficialReplyDetailViewController::endEdit)));
    root->addSubview(clearColorView);

    replyView = TQReplyView::make(CGRect{0, root->bounds().size.height - kBarHeight, width, kBarHeight}, 4);
    replyView->replyTextFieldBackgroundImageView->setFrame(CGRect{10, 10, width - 80, 29});
    replyView->replyTextField->setFrame(CGRect{10, 10, width - 70, 29});
    replyView->replyTextField->setDelegate(sharedAs<UITextFieldDelegate>());
    replyView->commentButton->setImage(UIImage::imageNamed("pinglun_new"), UIControlStateNormal);
    replyView->commentButton->setFrame(
        CGRect{CGRectGetMaxX(replyView->replyTextFieldBackgroundImageView->frame()) + 10, 10, 32, 32});
    replyView->commentButton->addTarget(
        nullptr, "submit", nw::weakCall(weak, &OfficialReplyDetailViewController::submit), UIControlEventTouchUpInside);
    if (replyView->inputImg) replyView->inputImg->setImage(nullptr);
    auto count = replyView->markLabel;
    count->setBackgroundColor(UIColor::clearColor());
    count->textColor = UIColor::colorWithHexString("#999999");
    count->textAlignment = NSTextAlignmentLeft;
    count->font = UIFont::systemFontOfSize(14);
    count->setFrame(CGRect{CGRectGetMaxX(replyView->commentButton->frame()) + 2, 12, 25, 25});
    // Stands in until mark() sets a count and fits the label's width to it.
    count->setText("999+");
    root->addSubview(replyView);

    commentView = UIView::make<TQCommentView>(CGRect{0, height - kComposerHeight, width, kComposerHeight});
    // Stays hidden until keyboardShow reveals it, since the keyboard's height decides where it
    // goes.
    commentView->setHidden(true);
    commentView->cancelBtn()->addTarget(nullptr, "endEdit",
                                        nw::weakCall(weak, &OfficialReplyDetailViewController::endEdit),
                                        UIControlEventTouchUpInside);
    commentView->sureBtn()->addTarget(nullptr, "sendReply",
                                      nw::weakCall(weak, &OfficialReplyDetailViewController::sendReply),
                                      UIControlEventTouchUpInside);
    root->addSubview(commentView);

    commentPopView = UIView::make<TQCommentPopView>(CGRect{70, 0, 20, 200});
    commentPopView->setHidden(true);
    // The helper may capture by reference because it is called just within this method. The
    // closure it installs outlives the method, so that one copies the weak pointer and the action.
    auto onButton = [&](const std::shared_ptr<UIButton>& button, const char* name,
                        void (OfficialReplyDetailViewController::*action)()) {
        button->addTarget(
            nullptr, name,
            [weak, action](const std::shared_ptr<UIControl>&) {
                if (auto self = weak.lock()) ((*self).*action)();
            },
            UIControlEventTouchUpInside);
    };
    onButton(commentPopView->replayButton, "replayComment", &OfficialReplyDetailViewController::replayComment);
    onButton(commentPopView->copysButton, "copyWord", &OfficialReplyDetailViewController::copyWord);
    // Copying is wired to two buttons because showPair offers a different one in the fourth place:
    // copysButton when isFirst is set, showUserInfoButton otherwise.
    onButton(commentPopView->showUserInfoButton, "copyWord", &OfficialReplyDetailViewController::copyWord);
    onButton(commentPopView->likeButton, "likePress", &OfficialReplyDetailViewController::likePress);
    onButton(commentPopView->nastyButton, "likePress", &OfficialReplyDetailViewController::likePress);
    root->addSubview(commentPopView);
    // A tap on the comments while the menu shows does nothing but keep the menu.
    tableViewTap =
        UIGestureRecognizer::make<UITapGestureRecognizer>([](const std::shared_ptr<UIGestureRecognizer>&) {});
}

void OfficialReplyDetailViewController::mark(const std::string& count)
{
    auto label = replyView->markLabel;
    label->setHidden(false);
    // "99" is shown as it is and "100" becomes "99+". The width is measured from this shortened
    // text, not from the count passed in.
    const std::string shown = nw::integerValue(count) >= 100 ? "99+" : count;
    const CGFloat textWidth = Unit::widthWithString(shown, label->font);
    CGRect frame = label->frame();
    // Keeps a minimum width of 16 for short counts and adds 8 points of room to longer ones: a
    // text 20 wide gives a label of 28.
    frame.size.width = textWidth > 16 ? textWidth + 8 : 16;
    label->setFrame(frame);
    label->setText(shown);
}

void OfficialReplyDetailViewController::submit()
{
    // Works as a toggle between two pages lying side by side: from the comments it scrolls back to
    // offset 0, otherwise one screen width to the right.
    BscrollerView->setContentOffset(CGPoint{showsComments() ? 0 : screenWidth(), 0}, true);
}

// ---- comment pages

void OfficialReplyDetailViewController::getInstutionComment(bool loadMore)
{
    Json parameters = {{"infoid", questionId()}, {"infotype", kCommentInfoType}, {"pageSize", kCommentPageSize}};
    // Before any page has come back a pull-up asks for the first.
    const Json* next = nw::objectForKey(pageDictionary, "comment");
    if (loadMore && next)
        parameters["pageIndex"] = nw::integerValue(next);
    else
        parameters["pageIndex"] = "1";
    // Differs from loadMore when a pull-up comes before any page has arrived. Page 1 is requested
    // then, and its reply has to replace the list instead of being appended.
    const bool more = loadMore && next;
    std::weak_ptr<OfficialReplyDetailViewController> weak = sharedAs<OfficialReplyDetailViewController>();
    TQHTTPRequest::post(parameters, "get.institutions.comment", "Method",
                        [weak, more, loadMore](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // Uses the gesture, not the kind of page, to pick the indicator to
                            // stop. It does so before the reply is checked, so a failed call ends
                            // the indicator as well.
                            if (loadMore)
                                self->comemtTableView->setPullTableIsLoadingMore(false);
                            else
                                self->comemtTableView->setPullTableIsRefreshing(false);
                            self->commentPageArrived(reply, error.has_value(), more);
                        });
}

void OfficialReplyDetailViewController::commentPageArrived(const Json& reply, bool failed, bool loadMore)
{
    const Json* data = failed ? nullptr : nw::objectForKey(reply, "data");
    // Leaves the list and the stored page number untouched, so the next pull-up asks for the same
    // page again.
    if (!data || !data->is_array()) return failedToast(view());
    if (loadMore) {
        for (const auto& comment : *data) commentArray.push_back(comment);
        // The stored number is the next page to ask for and moves on only after a page has
        // arrived: a refresh leaves 2, a pull-up then requests page 2 and leaves 3.
        pageDictionary["comment"] = nw::integerValue(nw::objectForKey(pageDictionary, "comment")) + 1;
    } else {
        commentArray = *data;
        pageDictionary["comment"] = 2;
    }
    myTableView->reloadData();
    comemtTableView->reloadData();
}

void OfficialReplyDetailViewController::pullTableViewDidTriggerRefresh(PullTableView&) { getInstutionComment(false); }

void OfficialReplyDetailViewController::pullTableViewDidTriggerLoadMore(PullTableView&) { getInstutionComment(true); }

// ---- the bar's field

bool OfficialReplyDetailViewController::textFieldShouldBeginEditing(UITextField&)
{
    // The bar's field serves as the way into the composer. Editing it brings up the keyboard, and
    // keyboardShow then moves the focus to the composer's text view, whose text is what sendReply
    // reads.
    clearColorView->setHidden(false);
    return true;
}

bool OfficialReplyDetailViewController::textFieldShouldReturn(UITextField&) { return true; }

bool OfficialReplyDetailViewController::shouldChangeCharactersInRange(UITextField& textField, NSRange,
                                                                      const std::string& replacement)
{
    // A deletion arrives as an empty replacement and is let through whatever the length, so a full
    // field can still be shortened.
    return replacement.empty() || nw::length(textField.text()) <= kFieldLimit;
}

// ---- the composer and the keyboard

void OfficialReplyDetailViewController::viewDidAppear(bool animated)
{
    BaseNavViewController::viewDidAppear(animated);
    // This method runs again whenever the screen comes back into view; registering a second time
    // would make each keyboard notification run its handler twice.
    if (observesKeyboard_) return;
    observesKeyboard_ = true;
    std::weak_ptr<OfficialReplyDetailViewController> weak = sharedAs<OfficialReplyDetailViewController>();
    auto& centre = NSNotificationCenter::defaultCenter();
    centre.addObserver(this, nw::weakForward(weak, &OfficialReplyDetailViewController::keyboardShow),
                       UIKeyboardWillShowNotification);
    centre.addObserver(this, nw::weakForward(weak, &OfficialReplyDetailViewController::keyboardHide),
                       UIKeyboardWillHideNotification);
    centre.addObserver(this, nw::weakForward(weak, &OfficialReplyDetailViewController::keyboardChange),
                       UIKeyboardWillChangeFrameNotification);
}

void OfficialReplyDetailViewController::keyboardShow(const NSNotification& notification)
{
    // A notification may come before setUpReplyView has created the composer.
    if (!commentView) return;
    commentView->setHidden(false);
    // Takes the focus over from the bar's field, if that is what opened the keyboard, so typing
    // goes into the composer.
    commentView->textView()->becomeFirstResponder();
    placeForKeyboard(nw::keyboardRectFromUserInfo(notification.userInfo, UIKeyboardFrameEndUserInfoKey).size.height,
                     kComposerRise);
}

void OfficialReplyDetailViewController::keyboardChange(const NSNotification& notification)
{
    // With the composer closed there is nothing to keep above the keyboard, so the change is
    // ignored and the bar stays where it is.
    if (!commentView || commentView->hidden()) return;
    placeForKeyboard(nw::keyboardRectFromUserInfo(notification.userInfo, UIKeyboardFrameEndUserInfoKey).size.height,
                     kComposerMove);
    settleComposer();
}

void OfficialReplyDetailViewController::keyboardHide(const NSNotification&)
{
    if (!commentView) return;
    // A height of 0 sends the composer and the bar back to the bottom edge, which is the position
    // settleComposer looks for.
    placeForKeyboard(0, kComposerMove);
    settleComposer();
}

// Puts the bottom edges of the composer and the bar on the top edge of the keyboard. In a view 667
// high with a keyboard of 258 that edge is at 409, so a composer 150 high starts at 259 and a bar
// 44 high at 365.
void OfficialReplyDetailViewController::placeForKeyboard(CGFloat keyboardHeight, double duration)
{
    const CGFloat viewHeight = view()->bounds().size.height;
    std::weak_ptr<OfficialReplyDetailViewController> weak = sharedAs<OfficialReplyDetailViewController>();
    UIView::animateWithDuration(duration, [weak, viewHeight, keyboardHeight] {
        auto self = weak.lock();
        if (!self) return;
        CGRect composer = self->commentView->frame();
        composer.origin.y = viewHeight - keyboardHeight - composer.size.height;
        self->commentView->setFrame(composer);
        CGRect bar = self->replyView->frame();
        bar.origin.y = viewHeight - keyboardHeight - bar.size.height;
        self->replyView->setFrame(bar);
    });
}

void OfficialReplyDetailViewController::settleComposer()
{
    // Closes the composer only when it rests at the bottom: 150 high on a screen of 667, it closes
    // at 517 and stays open at 259. The test is exact and uses the screen's height where
    // placeForKeyboard uses the view's, so the two heights must be equal. It also relies on the
    // animation block having already set the frame, as UIKit does.
    if (commentView->frame().origin.y != screenHeight() - commentView->frame().size.height) return;
    commentView->setHidden(true);
    commentView->textView()->resignFirstResponder();
}

void OfficialReplyDetailViewController::endEdit()
{
    // Cancelling keeps the typed text and drops the comment chosen for a reply.
    isReply = false;
    clearColorView->setHidden(true);
    commentView->setHidden(true);
    commentView->textView()->resignFirstResponder();
    // Either field can hold the focus, depending on whether keyboardShow has moved it yet, so both
    // give it up. When the keyboard leaves, keyboardHide moves the composer and the bar back down.
    replyView->replyTextField->resignFirstResponder();
}

// ---- the menu over a comment

void OfficialReplyDetailViewController::commentCellTapPoint(TQCommentCell& cell, CGPoint tapPoint,
                                                            const Json& dataDictionary, bool isFirst)
{
    // Remembered for the menu's buttons, which get no record of their own: sendReply takes the
    // "commentid" from here and copyWord uses copysString.
    currentDictionary = dataDictionary;
    copysString = textOf(dataDictionary, "comment");
    // A tap toggles the menu, so a second one closes it. The buttons and the position are updated
    // in both cases.
    setCommentPopViewHidden(!commentPopView->hidden());
    if (isFirst)
        showPair(*commentPopView, commentPopView->replayButton, commentPopView->copysButton, "回复");
    else
        showPair(*commentPopView, commentPopView->likeButton, commentPopView->showUserInfoButton, "赞");
    // The tap is given in the cell's coordinates, but the menu is a subview of the screen's view,
    // so its frame needs the converted point.
    const CGPoint inView = cell.convertPointToView(tapPoint, view());
    CGRect frame = commentPopView->frame();
    // Centres the menu on the tap vertically and leaves its x alone: for a tap at 300 a menu 200
    // high starts at 200.
    frame.origin.y = inView.y - frame.size.height / 2;
    commentPopView->setFrame(frame);
}

// Ties the recognizer on the comment table to the menu's visibility. Later changes should go
// through here, because hiding the menu directly would leave the recognizer attached and catching
// taps.
void OfficialReplyDetailViewController::setCommentPopViewHidden(bool hidden)
{
    commentPopView->setHidden(hidden);
    if (hidden)
        comemtTableView->removeGestureRecognizer(tableViewTap);
    else
        comemtTableView->addGestureRecognizer(tableViewTap);
}

void OfficialReplyDetailViewController::replayComment()
{
    // Makes sendReply address the comment in currentDictionary. The flag lasts until endEdit
    // clears it or a send succeeds.
    isReply = true;
    clearColorView->setHidden(false);
    // The composer is still hidden at this point; the keyboard that this call brings up makes
    // keyboardShow reveal and place it.
    commentView->textView()->becomeFirstResponder();
    setCommentPopViewHidden(true);
}

void OfficialReplyDetailViewController::copyWord()
{
    UIPasteboard::generalPasteboard()->setString(copysString);
    setCommentPopViewHidden(true);
}

void OfficialReplyDetailViewController::likePress() { setCommentPopViewHidden(true); }

// ---- sending

void OfficialReplyDetailViewController::sendReply()
{
    const std::string text = commentView->textView()->text();
    // A text that fails the check is not sent, and the composer stays open with what was typed.
    if (!nw::questions::checkSpacing(text)) {
        toast(UIWindow::keyWindow(), kReplyEmpty);
        return;
    }
    auto member = TQUser::sharedUser();
    // Built before endEdit, which clears isReply; built later, a reply would go out with an empty
    // "headid" like a new comment. Without a member the id and the name are sent as empty strings.
    const Json parameters = {{"infoid", questionId()},
                             {"infotype", kCommentInfoType},
                             {"headid", isReply ? textOf(currentDictionary, "commentid") : std::string()},
                             {"userid", member ? member->userid : std::string()},
                             {"username", member ? member->userName : std::string()},
                             {"comment", text}};
    const bool replying = isReply;
    endEdit();
    // The composer's text waits for the answer; the reply target is the one the send carried.
    isReply = replying;
    // The screen may be closed while the comment is on its way; the answer is then ignored.
    std::weak_ptr<OfficialReplyDetailViewController> weak = sharedAs<OfficialReplyDetailViewController>();
    TQHTTPRequest::post(parameters, "set.institutions.comment", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            if (auto self = weak.lock()) self->replyAnswered(reply, error.has_value());
                        });
}

void OfficialReplyDetailViewController::replyAnswered(const Json& reply, bool failed)
{
    const Json* data = failed ? nullptr : nw::objectForKey(reply, "data");
    // The composer's text and isReply are left as they are, so opening the composer again lets the
    // member resend the same reply without retyping it.
    if (!data || !data->is_array()) return failedToast(view());
    const Json first = recordAt(*data, 0);
    toast(view(), textOf(first, "msg"));
    // A refusal shows its own "msg" and likewise keeps the text and the reply target; the clearing
    // below is for state 1.
    if (nw::integerValue(nw::objectForKey(first, "state")) != 1) return;
    isReply = false;
    commentView->textView()->setText("");
    // Fetches page 1 again, which replaces the pages loaded so far and resets the next page to 2.
    getInstutionComment(false);
    const std::string shown = replyView->markLabel->text();
    const std::int64_t count = nw::integerValue(shown);
    // The new count is worked out from the label rather than fetched: "41" becomes "42", "98"
    // becomes "99", and from 99 on it reads "99+".
    mark(count < kBigCount ? std::to_string(count + 1) : "99+");
}
