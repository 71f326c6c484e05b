/*
 * Runs one round of writing a comment, from opening the sheet to reporting the outcome. Opening
 * shows the cover and sheet and gives the text view the focus; the keyboard notification that
 * follows moves the sheet. Sending reads the text, closes the sheet, adds the text to the owner's
 * parameters and hands a copy to a background call, whose reply goes to the finishing step. Sheet
 * and cover are built once and live in the key window, not in this view. A shared pointer must own
 * the object before it is initialised, since its callbacks hold weak references to it.
 */
#include "comments/views/comment_view_hb.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "comments/views/comment_look.hpp"
#include "comments/views/tq_comment_cell.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/background_call.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"

namespace {

constexpr const char* kSenderEmpty = "请输入评论内容";
constexpr const char* kSenderFailed = "评论失败";
constexpr double kSenderEmptyToast = 0.6, kSenderToast = 1.0;

// With no key window the message is dropped.
void senderToast(const std::string& text, double duration)
{
    if (auto window = UIWindow::keyWindow()) nw::makeToast(window, text, duration, nw::ToastPosition::center());
}

// The request of a call name; none for a name this sender does not make.
Json (*senderRequest(const std::string& name))(const Json&)
{
    if (name == "set.interact.commentadd") return &TQHTTPRequset::setInteractCommentAdd;
    if (name == "set.source.commentadd") return &TQHTTPRequset::setSourceCommentAdd;
    if (name == "set.live.speak") return &TQHTTPRequset::setLiveSpeak;
    return nullptr;
}

}  // namespace

CommentViewHB::~CommentViewHB()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    // The window holds these two views as well, so letting go of the members alone would leave
    // them there.
    if (sheet_) sheet_->removeFromSuperview();
    if (cover_) cover_->removeFromSuperview();
}

void CommentViewHB::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // Built before the observer is added, so a keyboard change finds a sheet to move.
    commentViewChange();
    std::weak_ptr<CommentViewHB> weak = sharedAs<CommentViewHB>();
    NSNotificationCenter::defaultCenter().addObserver(this, nw::weakForward(weak, &CommentViewHB::keyboardWillChange),
                                                      UIKeyboardWillChangeFrameNotification);
}

std::shared_ptr<UIView> CommentViewHB::clearColorView()
{
    if (cover_) return cover_;
    cover_ = UIView::make<UIView>(CGRectMake(0, 0, nw::comments::mainWidth(), nw::comments::mainHeight()));
    cover_->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    cover_->setHidden(true);
    std::weak_ptr<CommentViewHB> weak = sharedAs<CommentViewHB>();
    cover_->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &CommentViewHB::takeBackCommentView)));
    return cover_;
}

std::shared_ptr<TQCommentViewChange> CommentViewHB::commentViewChange()
{
    if (sheet_) return sheet_;
    const CGFloat W = nw::comments::mainWidth(), H = nw::comments::mainHeight();
    // Starts at y = H, just below the screen, so the first keyboard change slides it up into view.
    sheet_ = UIView::make<TQCommentViewChange>(CGRectMake(0, H, W, nw::comments::OlderSheet::kHeight));
    sheet_->titleLab()->setText("写评论");
    sheet_->setHidden(true);
    std::weak_ptr<CommentViewHB> weak = sharedAs<CommentViewHB>();
    sheet_->cancelBtn()->addTarget(nullptr, "takeBackCommentView",
                                   nw::weakCall(weak, &CommentViewHB::takeBackCommentView),
                                   UIControlEventTouchUpInside);
    sheet_->sureBtn()->addTarget(nullptr, "sendReply", nw::weakCall(weak, &CommentViewHB::sendReply),
                                 UIControlEventTouchUpInside);
    // The first call needs a key window, as later calls return the existing sheet above and skip
    // this step. The cover goes in first, so the sheet lies over it and its buttons get their
    // taps.
    if (auto window = UIWindow::keyWindow()) {
        window->addSubview(clearColorView());
        window->addSubview(sheet_);
    }
    return sheet_;
}

void CommentViewHB::popCommentView()
{
    auto sheet = commentViewChange();
    clearColorView()->setHidden(false);
    sheet->setHidden(false);
    auto text = sheet->customTextView();
    if (placeholderComment.empty()) text->setText("");
    else text->setPlacehoder(placeholderComment);
    // Taking the focus brings up the keyboard, and its notification raises the sheet; no frame is
    // set here.
    text->becomeFirstResponder();
}

void CommentViewHB::takeBackCommentView()
{
    std::weak_ptr<CommentViewHB> weak = sharedAs<CommentViewHB>();
    // Giving up the focus sends the keyboard away, and followKeyboard then lowers the sheet.
    // Hiding both views waits for the completion, so the descent can be seen.
    UIView::animateWithDuration(
        kCloseDuration,
        [weak] {
            if (auto self = weak.lock()) self->sheet_->customTextView()->resignFirstResponder();
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            self->cover_->setHidden(true);
            self->sheet_->setHidden(true);
        });
}

void CommentViewHB::keyboardWillChange(const NSNotification& notification)
{
    nw::comments::followKeyboard(sheet_, notification);
}

void CommentViewHB::sendReply()
{
    const std::string text = commentViewChange()->customTextView()->text();
    if (text.empty()) {
        senderToast(kSenderEmpty, kSenderEmptyToast);
        return;
    }
    // An empty text has returned above with the sheet still open; from here on the sheet closes
    // without waiting for the reply.
    takeBackCommentView();
    // A key can be set on an object alone, so an owner's value of another kind is replaced.
    if (!sendDic.is_object()) sendDic = Json::object();
    sendDic[inputTextSendFiled.empty() ? std::string("comment") : inputTextSendFiled] = text;
    auto request = senderRequest(sendNetWorkInterface);
    if (!request) return;
    // The copy lets the owner change sendDic while the request runs on another thread.
    const Json parameters = sendDic;
    std::weak_ptr<CommentViewHB> weak = sharedAs<CommentViewHB>();
    nw::callInBackground([request, parameters] { return request(parameters); },
                    nw::weakForward(weak, &CommentViewHB::finish));
}

void CommentViewHB::finish(const Json& reply)
{
    // By its integer value: the number 1 and the text "1" alike.
    const bool verified = nw::integerValue(nw::objectForKey(reply, "verification")) == 1;
    // Locked once, so the delegate stays alive through its callback.
    auto listener = delegate.lock();
    if (verified && TQTool::checkData(reply)) {
        const Json& data = reply["data"];
        std::string message;
        // A first record that is no object leaves the message empty, yet the delegate is still
        // told of success.
        if (!data.empty() && data[0].is_object()) message = nw::comments::textOfValue(data[0], "msg");
        senderToast(message, kSenderToast);
        if (listener) listener->commentViewHBDidCommentFinishSuccess(*this);
    } else {
        senderToast(kSenderFailed, kSenderToast);
        if (listener) listener->commentViewHBDidCommentFinishFail(*this);
    }
}
