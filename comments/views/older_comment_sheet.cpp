/*
 * Builds a comment-writing sheet and sends what is typed in it. `make` and `withReplyBar` finish
 * in `build`, which puts the dimmer and the sheet on the key window and lets them follow the
 * keyboard, while `inPage` puts its views in a host and leaves the keyboard to the owner, who
 * calls `reveal` and `slide`. The send button only runs the owner's callback; nothing goes out
 * until the owner calls `post`, which closes the sheet, runs the request on a background queue and
 * hands the reply to `replied` on the main queue.
 */
#include "comments/views/older_comment_sheet.hpp"

#include "comments/models/record_text.hpp"
#include "comments/views/comment_look.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"

namespace nw::comments {

namespace {

constexpr const char* kOlderSheetTitleText = "写评论";
constexpr const char* kOlderSheetEmpty = "请输入评论内容";
constexpr const char* kOlderSheetFailed = "评论失败";
constexpr const char* kOlderSheetGuest = "游客";
constexpr double kOlderSheetEmptyToast = 0.6, kOlderSheetToast = 1.0;

void olderSheetToast(const std::string& text, double duration)
{
    // The toast sits on the window, not on the sheet, so it can still be seen after `closeAtOnce`
    // has hidden the sheet. Without a key window the message is dropped.
    if (auto window = UIWindow::keyWindow()) nw::makeToast(window, text, duration, nw::ToastPosition::center());
}

}  // namespace

std::shared_ptr<OlderCommentSheet> OlderCommentSheet::make(std::function<void()> send)
{
    // The constructor is private, which rules out `make_shared`, and `build` is a separate step
    // because `weak_from_this` gives an empty pointer until a `shared_ptr` owns the object.
    std::shared_ptr<OlderCommentSheet> piece(new OlderCommentSheet());
    piece->build(std::move(send));
    return piece;
}

std::shared_ptr<OlderCommentSheet> OlderCommentSheet::withReplyBar(const std::shared_ptr<UIView>& root,
                                                                   std::function<void()> back,
                                                                   std::function<void()> send)
{
    std::shared_ptr<OlderCommentSheet> piece(new OlderCommentSheet());
    std::weak_ptr<OlderCommentSheet> weak = piece;
    const CGFloat W = mainWidth();
    piece->bar_ = TQReplyView::make(CGRectMake(0, root->bounds().size.height - kBarHeight, W, kBarHeight), 1);
    // The button keeps `back` for as long as the bar lives, and the piece keeps the bar, so a
    // callback that held the owner strongly would form a cycle.
    piece->bar_->faceButton->addTarget(
        nullptr, "back", [back = std::move(back)](const std::shared_ptr<UIControl>&) { back(); },
        UIControlEventTouchUpInside);
    // A button without a title covers the field and takes its taps, so typing starts in the
    // sheet's text view and not in the bar. It uses the field's bounds because it is placed in the
    // field's own coordinates.
    auto opener = UIButton::buttonWithType(UIButtonTypeCustom);
    opener->setFrame(piece->bar_->replyTextField->bounds());
    opener->addTarget(nullptr, "popCommentView", nw::weakCall(weak, &OlderCommentSheet::pop),
                      UIControlEventTouchUpInside);
    piece->bar_->replyTextField->addSubview(opener);
    root->addSubview(piece->bar_);
    piece->build(std::move(send));
    return piece;
}

std::shared_ptr<OlderCommentSheet> OlderCommentSheet::inPage(const std::shared_ptr<UIView>& host, const InPage& look,
                                                             std::function<void()> back, std::function<void()> endEdit,
                                                             std::function<void()> send)
{
    // `build` is not called here, so this form registers no keyboard observer.
    std::shared_ptr<OlderCommentSheet> piece(new OlderCommentSheet());
    piece->host_ = host;
    const CGRect bounds = host->bounds();
    const CGFloat W = bounds.size.width;
    // Wraps an action without arguments as a control handler, which is passed the control that was
    // tapped.
    const auto call = [](std::function<void()> action) {
        return [action = std::move(action)](const std::shared_ptr<UIControl>&) { action(); };
    };
    piece->bar_ = TQReplyView::make(CGRectMake(0, bounds.size.height - kBarHeight, W, kBarHeight), 1);
    piece->bar_->faceButton->addTarget(nullptr, "backLastViewController", call(std::move(back)),
                                       UIControlEventTouchUpInside);
    host->addSubview(piece->bar_);

    // The top is measured from the main screen, not from the host; the check at the end of `slide`
    // measures the same way.
    piece->sheet_ =
        UIView::make<TQCommentView>(CGRectMake(0, mainHeight() - OlderSheet::kHeight, W, OlderSheet::kHeight));
    piece->sheet_->setHidden(true);
    // `endEdit` is copied here because the catcher's tap below needs it too; only that last use
    // may move it.
    piece->sheet_->cancelBtn()->addTarget(nullptr, "endEdit", call(endEdit), UIControlEventTouchUpInside);
    piece->sheet_->sureBtn()->addTarget(nullptr, "sendReply", call(std::move(send)), UIControlEventTouchUpInside);
    host->addSubview(piece->sheet_);

    piece->dimmer_ = UIView::make<UIView>(bounds);
    piece->dimmer_->setBackgroundColor(look.catcherColour);
    piece->dimmer_->setHidden(true);
    piece->dimmer_->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        [endEdit = std::move(endEdit)](const std::shared_ptr<UIGestureRecognizer>&) { endEdit(); }));
    // The catcher goes in after the bar because the bar is the fallback sibling to insert below.
    // Lying under the bar, it leaves the bar's taps alone. A `catcherBelow` view must already be
    // in `host`.
    host->insertSubviewBelow(piece->dimmer_, look.catcherBelow ? look.catcherBelow : piece->bar_);
    return piece;
}

void OlderCommentSheet::build(std::function<void()> send)
{
    const CGFloat W = mainWidth(), H = mainHeight();
    std::weak_ptr<OlderCommentSheet> weak = weak_from_this();
    dimmer_ = UIView::make<UIView>(CGRectMake(0, 0, W, H));
    dimmer_->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    dimmer_->setHidden(true);
    dimmer_->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &OlderCommentSheet::takeBack)));
    // Starts with its top edge at the screen's foot, so it is wholly out of sight even once
    // unhidden, until the keyboard moves it up.
    sheet_ = UIView::make<TQCommentView>(CGRectMake(0, H, W, OlderSheet::kHeight));
    sheet_->titleLab()->setText(kOlderSheetTitleText);
    sheet_->setHidden(true);
    sheet_->cancelBtn()->addTarget(nullptr, "takeBackCommentView", nw::weakCall(weak, &OlderCommentSheet::takeBack),
                                   UIControlEventTouchUpInside);
    sheet_->sureBtn()->addTarget(
        nullptr, "sendReply", [send = std::move(send)](const std::shared_ptr<UIControl>&) { send(); },
        UIControlEventTouchUpInside);
    // Without a key window both views are still created, so the other methods have objects to work
    // on, but they are on no window.
    if (auto window = UIWindow::keyWindow()) {
        window->addSubview(dimmer_);
        window->addSubview(sheet_);
    }
    // `this` is the key under which the destructor takes the observer off again; the handler
    // itself holds the piece weakly.
    NSNotificationCenter::defaultCenter().addObserver(
        this, nw::weakForward(weak, &OlderCommentSheet::keyboardWillChange), UIKeyboardWillChangeFrameNotification);
}

OlderCommentSheet::~OlderCommentSheet()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    // The superview holds these views strongly, so they would stay on screen after the piece is
    // gone. The reply bar is not removed here and stays with its parent view.
    if (sheet_) sheet_->removeFromSuperview();
    if (dimmer_) dimmer_->removeFromSuperview();
}

void OlderCommentSheet::pop()
{
    dimmer_->setHidden(false);
    sheet_->setHidden(false);
    // Taking the focus brings up the keyboard, and its frame notification is what moves the sheet
    // through `keyboardWillChange`.
    sheet_->textView()->becomeFirstResponder();
}

void OlderCommentSheet::keyboardWillChange(const NSNotification& notification) { followKeyboard(sheet_, notification); }

void OlderCommentSheet::takeBack()
{
    std::weak_ptr<TQCommentView> weakSheet = sheet_;
    lowerCommentSheet(
        sheet_, dimmer_,
        [weakSheet] {
            if (auto sheet = weakSheet.lock()) sheet->textView()->resignFirstResponder();
        },
        kCloseDuration);
}

void OlderCommentSheet::closeAtOnce()
{
    sheet_->textView()->resignFirstResponder();
    // The bar is null when the piece came from `make`.
    if (bar_) bar_->replyTextField->resignFirstResponder();
    dimmer_->setHidden(true);
    sheet_->setHidden(true);
}

// Needs the bar, so it is for pieces made by `inPage`.
void OlderCommentSheet::endEditInPage()
{
    dimmer_->setHidden(true);
    bar_->replyTextField->resignFirstResponder();
    sheet_->setHidden(true);
    sheet_->textView()->resignFirstResponder();
}

// Leaves the catcher as it is; an owner who wants it shown unhides it through `dimmer()`.
void OlderCommentSheet::reveal()
{
    sheet_->setHidden(false);
    sheet_->textView()->becomeFirstResponder();
}

void OlderCommentSheet::slide(CGFloat covered, double duration, AtFoot atFoot)
{
    auto host = host_.lock();
    if (!host) return;
    const CGFloat height = host->bounds().size.height;
    std::weak_ptr<TQCommentView> weakSheet = sheet_;
    std::weak_ptr<TQReplyView> weakBar = bar_;
    // Puts a view's lower edge `covered` points above the host's foot. With a host 667 high, 258
    // covered and a bar of 49, the bar's top is 667 - 258 - 49 = 360.
    const auto stand = [height, covered](UIView& view) {
        CGRect frame = view.frame();
        frame.origin.y = height - covered - frame.size.height;
        view.setFrame(frame);
    };
    std::function<void(bool)> settled;
    if (atFoot != AtFoot::stay)
        settled = [weakSheet, atFoot](bool) {
            auto sheet = weakSheet.lock();
            // Looks at where the sheet stands when the animation ends, so a sheet that has been
            // raised again meanwhile stays visible. The comparison is exact: it holds when the
            // host's height less `covered` equals the main screen's height.
            if (!sheet || sheet->frame().origin.y != mainHeight() - sheet->frame().size.height) return;
            sheet->setHidden(true);
            if (atFoot == AtFoot::hideAndEndTyping) sheet->textView()->resignFirstResponder();
        };
    UIView::animateWithDuration(
        duration,
        [weakSheet, weakBar, stand] {
            auto sheet = weakSheet.lock();
            auto bar = weakBar.lock();
            if (!sheet || !bar) return;
            stand(*sheet);
            stand(*bar);
        },
        std::move(settled));
}

std::string OlderCommentSheet::typedText() const { return sheet_->textView()->text(); }

void OlderCommentSheet::sayEmpty() const { olderSheetToast(kOlderSheetEmpty, kOlderSheetEmptyToast); }

void OlderCommentSheet::post(Request request, const std::string& clueid, const std::string& text,
                             std::function<void()> posted)
{
    closeAtOnce();
    Json parameters = {{"clueid", clueid}};
    const Json info = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    // Anything but an object here, such as no stored record, posts as a guest.
    if (info.is_object()) {
        parameters["userid"] = textOfValue(info, "userid");
        parameters["username"] = textOfValue(info, "userName");
    } else {
        parameters["username"] = kOlderSheetGuest;
    }
    parameters["comment"] = text;
    std::weak_ptr<OlderCommentSheet> weak = weak_from_this();
    // The request gets its own copy of the parameters and runs even if the piece is gone by then;
    // only the reply is dropped in that case, and `posted` with it.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, request, parameters, posted = std::move(posted)] {
        Json reply = request(parameters);
        dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &OlderCommentSheet::replied, reply, posted));
    });
}

void OlderCommentSheet::replied(const Json& reply, const std::function<void()>& then)
{
    // By its integer value: the number 1 and the text "1" alike.
    if (nw::integerValue(nw::objectForKey(reply, "verification")) == 1) {
        // `value` needs an object, which the "verification" found above already implies. Missing
        // or empty "data" gives a toast with empty text, and `then` still runs.
        const Json data = reply.value("data", Json());
        olderSheetToast(data.is_array() && !data.empty() ? textOfValue(data[0], "msg") : std::string(),
                        kOlderSheetToast);
        if (then) then();
    } else {
        olderSheetToast(kOlderSheetFailed, kOlderSheetToast);
    }
}

}  // namespace nw::comments
