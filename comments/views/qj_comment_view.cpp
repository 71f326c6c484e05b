/*
 * Builds an input sheet and moves it with the keyboard. initWithFrame creates the text view and
 * both buttons and then lays them out. becomeFirstResponder stores the caller's object and focuses
 * the text view, and beginShowWith turns the keyboard's end frame into a position for the sheet.
 * Both buttons end in btnConfirmClicked, which hands the delegate an index, the typed text and the
 * stored object. A click does not move the sheet; it goes down when beginShowWith receives a
 * keyboard frame that starts at or below the screen height.
 */
#include "comments/views/qj_comment_view.hpp"

#include "comments/views/comment_look.hpp"
#include "platform/ui/keyboard.hpp"

namespace {

constexpr const char* kSheetBorder = "#cccccc";
constexpr const char* kSheetButtonText = "#909090";
constexpr CGFloat kSheetSide = 12, kSheetTop = 22, kSheetButtonWidth = 65, kSheetButtonHeight = 30;

}  // namespace

std::shared_ptr<QJCommentView> QJCommentView::make(CGRect frame, const std::string& placeholder,
                                                   const std::string& cancel, const std::string& confirm)
{
    auto sheet = std::make_shared<QJCommentView>();
    sheet->initWithFrame(frame, placeholder, cancel, confirm);
    return sheet;
}

void QJCommentView::initWithFrame(CGRect frame) { initWithFrame(frame, kDefaultPlaceholder, "取消", "发送"); }

void QJCommentView::initWithFrame(CGRect frame, const std::string& placeholder, const std::string& cancel,
                                  const std::string& confirm)
{
    UIView::initWithFrame(frame);
    UIView::setBackgroundColor(UIColor::whiteColor());
    placeHolder_ = placeholder;
    // The zero height is provisional: layoutSubviews sets the real frame at the end of this
    // method.
    auto text = QJTextView::make(CGRectMake(0, 0, frame.size.width, 0), placeholder);
    text->setPlaceHolder(placeholder);
    text->layer()->borderWidth = 1;
    text->layer()->borderColor = UIColor::colorWithHexString(kSheetBorder);
    text->setTextColor(UIColor::blackColor());
    text->setKeyboardType(UIKeyboardTypeDefault);
    text->setTextFontSize(15);
    addSubview(text);
    txtView_ = text;
    auto cancelButton = makeButton(cancel, 1);
    btnCancel_ = cancelButton;
    auto confirmButton = makeButton(confirm, 2);
    btnConfirm_ = confirmButton;
    // This has to come after both buttons exist, because layoutSubviews uses them unchecked as
    // soon as there is a text view.
    layoutSubviews();
}

std::shared_ptr<UIButton> QJCommentView::makeButton(const std::string& title, long tag)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->tag = tag;
    button->layer()->borderWidth = 1;
    button->layer()->borderColor = UIColor::colorWithHexString(kSheetBorder);
    button->layer()->cornerRadius = 4;
    button->setClipsToBounds(true);
    button->titleLabel()->font = nw::comments::fontByPhone(17, 15);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithHexString(kSheetButtonText), UIControlStateNormal);
    // The sheet owns the button and the button keeps this handler, so a strong reference here
    // would form a cycle and the sheet would never be freed.
    std::weak_ptr<QJCommentView> weak = sharedAs<QJCommentView>();
    button->addTarget(nullptr, tag == 1 ? "btnCancel:" : "btnConfirm:",
                      [weak, tag](const std::shared_ptr<UIControl>& sender) {
                          auto self = weak.lock();
                          if (!self) return;
                          // A sender that is not a UIButton becomes null here, and
                          // btnConfirmClicked then ignores it.
                          auto pressed = std::dynamic_pointer_cast<UIButton>(sender);
                          if (tag == 1) self->btnCancelClicked(pressed);
                          else self->btnConfirmClicked(pressed);
                      },
                      UIControlEventTouchUpInside);
    addSubview(button);
    return button;
}

// Only a missing value falls back to the default; an empty string is kept as an empty placeholder.
void QJCommentView::setPlaceHolder(const std::optional<std::string>& placeHolder)
{
    placeHolder_ = placeHolder.value_or(kDefaultPlaceholder);
    if (auto text = txtView()) text->setPlaceHolder(placeHolder_);
}

void QJCommentView::becomeFirstResponder(std::shared_ptr<void> context)
{
    // The object stays stored after a click and is replaced at the next call, so passing null
    // drops the earlier one.
    object = std::move(context);
    if (auto text = txtView()) text->becomeFirstResponder(nullptr);
}

std::string QJCommentView::text() const
{
    auto view = txtView();
    return view ? view->text() : std::string();
}

// Serves both buttons, since btnCancelClicked forwards here. The tag tells them apart: 1 (cancel)
// is reported as index 0, 2 (send) as index 1. Cancel therefore also delivers the text typed so
// far.
void QJCommentView::btnConfirmClicked(const std::shared_ptr<UIButton>& sender)
{
    if (!sender) return;
    if (auto listener = delegate.lock()) listener->commentViewButtonDidClicked(sender->tag - 1, text(), object);
}

void QJCommentView::beginShowWith(const NSNotification& notification, const std::shared_ptr<UIView>& coverView,
                                  CGFloat coverAlpha)
{
    const CGFloat S = nw::comments::mainHeight();
    const CGRect keyboard = nw::keyboardRectFromUserInfo(notification.userInfo, UIKeyboardFrameEndUserInfoKey);
    CGFloat targetY = S, targetAlpha = 0;
    if (keyboard.origin.y < S) {
        // Rising from below the screen starts a new text; moving while up keeps what is typed.
        if (frame().origin.y >= S)
            if (auto text = txtView()) text->setText(std::nullopt);
        if (coverView) coverView->setHidden(false);
        // Puts the sheet's bottom edge on the keyboard's top edge. With a screen height of 667, a
        // keyboard of 258 and a sheet of 180, the sheet's top goes to 229.
        targetY = S - keyboard.size.height - frame().size.height;
        targetAlpha = coverAlpha;
    } else if (coverView) {
        coverView->setHidden(true);
    }
    // The animation block holds weak references, so it does not keep the sheet or the cover alive.
    std::weak_ptr<QJCommentView> weak = sharedAs<QJCommentView>();
    std::weak_ptr<UIView> weakCover = coverView;
    UIView::animateWithDuration(kMoveDuration, [weak, weakCover, targetY, targetAlpha] {
        if (auto self = weak.lock()) {
            CGRect frame = self->frame();
            self->setFrame(CGRectMake(0, targetY, frame.size.width, frame.size.height));
        }
        if (auto cover = weakCover.lock()) cover->setAlpha(targetAlpha);
    });
}

void QJCommentView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    auto text = txtView();
    if (!text) return;
    // The 77 is the top margin 22, the gap 10, the button height 30 and 15 left below. A sheet of
    // 180 gives a text height of 103, buttons at y 135 and their bottom at 165.
    text->setFrame(CGRectMake(kSheetSide, kSheetTop, W - 2 * kSheetSide, H - 77));
    const CGFloat y = CGRectGetMaxY(text->frame()) + 10;
    btnCancel()->setFrame(CGRectMake(kSheetSide, y, kSheetButtonWidth, kSheetButtonHeight));
    btnConfirm()->setFrame(CGRectMake(W - kSheetSide - kSheetButtonWidth, y, kSheetButtonWidth, kSheetButtonHeight));
}
