/*
 * Draws alerts and action sheets with one panel view and keeps a process-wide list of those on
 * screen, so that they can be found by their text. The alert view and the action sheet show the
 * panel in a window of its own at alert level, while the alert controller puts it in its own view
 * as that appears. A button reports its index in the list it was configured from, wherever layout
 * puts it, and the alert maps that index back to a title or an action. The list holds strong
 * references, so a listed alert stays alive until it is unregistered; the panel's callbacks are
 * built on weak ones, which avoids a cycle.
 */
#include "platform/core/weak_call.hpp"
#include "platform/ui/alert.hpp"

#include <algorithm>

#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"

namespace nw {
namespace {

std::vector<std::shared_ptr<OnScreenAlert>>& registry()
{
    // Allocated and never freed, so no destructor takes the list down at exit while something may
    // still unregister an alert.
    static auto* list = new std::vector<std::shared_ptr<OnScreenAlert>>;  // lives as long as the process
    return *list;
}

}  // namespace

// Hands out a copy, so a caller can dismiss alerts while walking the result without upsetting its
// iteration.
std::vector<std::shared_ptr<OnScreenAlert>> visibleAlerts() { return registry(); }

// Searches from the newest alert back, so with two matches the one registered last wins. The match
// is a case-sensitive substring of title or message, and an empty text matches whichever alert is
// newest.
std::shared_ptr<OnScreenAlert> findAlert(const std::string& text)
{
    auto& list = registry();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->alertTitle().find(text) != std::string::npos || (*it)->alertMessage().find(text) != std::string::npos)
            return *it;
    return nullptr;
}

void registerAlert(const std::shared_ptr<OnScreenAlert>& alert)
{
    // Null and an alert already listed are both ignored, so the alert controller can register on
    // each appearance without being listed twice.
    if (alert && std::find(registry().begin(), registry().end(), alert) == registry().end()) registry().push_back(alert);
}

// Compares addresses only, so an alert can pass `this`; one that is not listed is no error.
// Erasing may release the last reference to the alert, so a method that goes on using its members
// needs a reference of its own first.
void unregisterAlert(const OnScreenAlert* alert)
{
    std::erase_if(registry(), [alert](const auto& a) { return a.get() == alert; });
}

void resetAlerts() { registry().clear(); }

// ---- what shows

namespace {

constexpr CGFloat kAlertWidth = 270;
constexpr CGFloat kAlertButtonHeight = 44;
constexpr CGFloat kSheetButtonHeight = 57;
constexpr CGFloat kSheetMargin = 8;
constexpr CGFloat kCornerRadius = 13;
constexpr CGFloat kFieldHeight = 30;
constexpr CGFloat kFieldGap = 6;

UIColor boxColour() { return UIColor::colorWithWhite(0.97, 1); }
UIColor lineColour() { return UIColor::colorWithWhite(0.8, 1); }

// One device pixel in points: 0.5 at scale 2. The lower bound of 1 keeps a zero scale from
// dividing by zero.
CGFloat hairline() { return 1 / std::max<CGFloat>(1, UIScreen::mainScreen()->scale()); }

std::shared_ptr<UIView> makeBox()
{
    auto box = UIView::make();
    box->setBackgroundColor(boxColour());
    box->layer()->cornerRadius = kCornerRadius;
    // Without clipping, the separator lines and the buttons' square corners would stick out past
    // the rounded ones.
    box->setClipsToBounds(true);
    return box;
}

// The label's height for its text at `width`, none when it has no text.
CGFloat fit(const std::shared_ptr<UILabel>& label, CGFloat width)
{
    // The huge height leaves only the width as a limit, so wrapped text is measured in full.
    return label->text().empty() ? 0 : label->sizeThatFits({width, 1e9}).height;
}

}  // namespace

void AlertPanelView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    box_ = makeBox();
    addSubview(box_);
    title_ = UIView::make<UILabel>();
    message_ = UIView::make<UILabel>();
    for (const auto& label : {title_, message_}) {
        label->numberOfLines = 0;
        label->textAlignment = NSTextAlignmentCenter;
        box_->addSubview(label);
    }
}

// Can be called again on the same panel: the old buttons, lines and cancel box are taken out
// first. New buttons are only created here; layoutSubviews gives them a parent, because that
// depends on whether a button goes into the main box or the separate cancel box.
void AlertPanelView::configure(const std::string& title, const std::string& message, const std::vector<Button>& buttons,
                               bool sheet, std::function<void(std::size_t index)> pressed)
{
    sheet_ = sheet;
    buttons_ = buttons;
    pressed_ = std::move(pressed);
    title_->setText(title);
    message_->setText(message);
    title_->font = sheet ? UIFont::boldSystemFontOfSize(13) : UIFont::boldSystemFontOfSize(17);
    message_->font = UIFont::systemFontOfSize(13);
    const UIColor text = sheet ? UIColor::colorWithWhite(0.56, 1) : UIColor::blackColor();
    title_->textColor = message_->textColor = text;
    for (const auto& old : buttonViews_) old->removeFromSuperview();
    for (const auto& old : lines_) old->removeFromSuperview();
    buttonViews_.clear();
    lines_.clear();
    if (cancelBox_) cancelBox_->removeFromSuperview();
    cancelBox_.reset();
    std::weak_ptr<AlertPanelView> weak = sharedAs<AlertPanelView>();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitle(b.title, UIControlStateNormal);
        const UIColor tint = tintColor().value_or(UIColor::blueColor());
        button->setTitleColor(b.kind == Kind::Destructive ? UIColor::colorWithRed(1, 0.23, 0.19, 1) : tint, UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithWhite(0.6, 1), UIControlStateDisabled);
        const CGFloat size = sheet ? 20 : 17;
        button->titleLabel()->font = b.kind == Kind::Cancel ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size);
        // The panel owns the button and the button owns this closure, so a strong capture would
        // keep the panel alive for good. The callback is copied before the call because its
        // handler may configure the panel again, which would replace `pressed_` while it runs.
        button->addTarget(nullptr, "press", [weak, i](const std::shared_ptr<UIControl>&) {
            if (auto self = weak.lock(); self && self->pressed_) {
                auto pressed = self->pressed_;
                pressed(i);
            }
        }, UIControlEventTouchUpInside);
        buttonViews_.push_back(button);
    }
    setNeedsLayout();
}

void AlertPanelView::setTextFields(const std::vector<std::shared_ptr<UITextField>>& fields)
{
    for (const auto& old : fields_) old->removeFromSuperview();
    fields_ = fields;
    for (const auto& field : fields_) box_->addSubview(field);
    setNeedsLayout();
}

// Stacks text, fields and buttons downwards with `y` as the running height, which ends up as the
// box's height. Only then can the box be placed: centred for an alert, against the bottom edge for
// a sheet. The separators are made anew on each pass, since their number and place follow from the
// layout.
void AlertPanelView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGRect b = bounds();
    const CGFloat hair = hairline();
    for (const auto& line : lines_) line->removeFromSuperview();
    lines_.clear();
    auto line = [&](const std::shared_ptr<UIView>& in, CGRect frame) {
        auto view = UIView::make(frame);
        view->setBackgroundColor(lineColour());
        in->addSubview(view);
        lines_.push_back(view);
    };
    // A sheet fills the view less a margin on each side, so 320 points give 304; an alert keeps
    // its fixed width. The 32 taken off for text are the 16 point insets left and right.
    const CGFloat width = sheet_ ? std::max<CGFloat>(0, b.size.width - 2 * kSheetMargin) : kAlertWidth;
    const CGFloat textWidth = std::max<CGFloat>(0, width - 32);
    const CGFloat titleHeight = fit(title_, textWidth), messageHeight = fit(message_, textWidth);
    const CGFloat margin = sheet_ ? 14 : 20;
    CGFloat y = 0;
    if (titleHeight > 0 || messageHeight > 0) {
        // For an alert with a title 20 high and a message 16 high, the title sits at 20, the
        // message at 20 + 20 + 4 = 44, and `y` ends at 44 + 16 + 20 = 80. The gap of 4 is added
        // only when both are there.
        y = margin;
        title_->setFrame({16, y, textWidth, titleHeight});
        y += titleHeight + (titleHeight > 0 && messageHeight > 0 ? 4 : 0);
        message_->setFrame({16, y, textWidth, messageHeight});
        y += messageHeight + margin;
    } else {
        title_->setFrame(CGRectZero);
        message_->setFrame(CGRectZero);
    }
    if (!fields_.empty()) {
        // With no text above them the fields still need a top margin, which the text block would
        // otherwise have left.
        if (y <= 0) y = margin;
        for (const auto& field : fields_) {
            field->setFrame({16, y, textWidth, kFieldHeight});
            y += kFieldHeight + kFieldGap;
        }
        // The loop added a gap after the last field too, so it is taken back. Two alert fields
        // starting at 80 lie at 80 and 116, `y` reaches 152, and 152 + 20 - 6 = 166 leaves the
        // full margin of 20 below the last one.
        y += margin - kFieldGap;
    }

    // Which buttons go where: the cancel one apart (last, or on the left of two, or below a sheet).
    std::vector<std::size_t> order;
    // Only the first cancel button is set apart; a further one is placed like an ordinary button.
    std::optional<std::size_t> cancel;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].kind == Kind::Cancel && !cancel) cancel = i;
        else order.push_back(i);
    }
    const CGFloat rowHeight = sheet_ ? kSheetButtonHeight : kAlertButtonHeight;
    if (!sheet_ && buttons_.size() == 2) {
        // `order` maps a position to a button index. With the cancel button at index 1 it goes
        // from {0} to {1, 0}, so cancel is on the left yet still reports 1 when pressed. Without a
        // cancel button the two keep their given order.
        if (cancel) order.insert(order.begin(), *cancel);
        line(box_, {0, y, width, hair});
        for (std::size_t k = 0; k < 2; ++k) {
            auto& button = buttonViews_[order[k]];
            box_->addSubview(button);
            button->setFrame({k * width / 2, y, width / 2, rowHeight});
        }
        line(box_, {width / 2 - hair / 2, y, hair, rowHeight});
        y += rowHeight;
    } else {
        // A sheet's cancel button is left out of `order`, because it gets its own box further
        // down.
        if (cancel && !sheet_) order.push_back(*cancel);
        for (std::size_t i : order) {
            // The first row gets no separator when neither text nor fields lie above it.
            if (y > 0) line(box_, {0, y, width, hair});
            auto& button = buttonViews_[i];
            box_->addSubview(button);
            button->setFrame({0, y, width, rowHeight});
            y += rowHeight;
        }
    }
    const CGFloat boxHeight = y;
    if (!sheet_) {
        box_->setFrame({(b.size.width - width) / 2, (b.size.height - boxHeight) / 2, width, boxHeight});
        return;
    }
    // A sheet is built from the bottom up. In a view 568 high `bottom` starts at 560, the cancel
    // box takes 503 to 560, and `bottom` moves to 495, so a main box 114 high starts at 381.
    CGFloat bottom = b.size.height - kSheetMargin;
    if (cancel) {
        if (!cancelBox_) {
            cancelBox_ = makeBox();
            addSubview(cancelBox_);
        }
        cancelBox_->setFrame({kSheetMargin, bottom - rowHeight, width, rowHeight});
        auto& button = buttonViews_[*cancel];
        cancelBox_->addSubview(button);
        button->setFrame({0, 0, width, rowHeight});
        bottom -= rowHeight + kSheetMargin;
    }
    // A sheet with only a cancel button and no title has nothing to put in the main box.
    box_->setHidden(boxHeight <= 0);
    box_->setFrame({kSheetMargin, bottom - boxHeight, width, boxHeight});
}

// Lays the panel out before returning, so the frames of its buttons are set without waiting for
// the next layout pass.
std::shared_ptr<UIWindow> showInAlertWindow(const std::shared_ptr<AlertPanelView>& panel)
{
    auto window = UIView::make<UIWindow>(UIScreen::mainScreen()->bounds());
    window->windowLevel = UIWindowLevelAlert;
    panel->setFrame(window->bounds());
    window->addSubview(panel);
    window->setHidden(false);
    panel->layoutIfNeeded();
    return window;
}

// ---- alerts in a window of their own

template <class Alert, class Delegate> long WindowAlert<Alert, Delegate>::addButtonWithTitle(const std::string& title)
{
    // The returned index identifies the button from here on, in delegate calls and in the cancel
    // and destructive indices. A button added while the alert shows gets no view until the next
    // show, as the panel was configured from a list made earlier.
    buttons_.push_back(title);
    return static_cast<long>(buttons_.size()) - 1;
}

template <class Alert, class Delegate> std::string WindowAlert<Alert, Delegate>::buttonTitleAtIndex(long index) const
{
    if (index < 0 || index >= numberOfButtons()) return "";
    return buttons_[static_cast<std::size_t>(index)];
}

// Makes a new panel for each showing. The callers set `visible_` first, without which pressButton
// and the dismissal would do nothing. Registering comes last, when the panel is already in its
// window, and from then on the list keeps the alert alive even if its creator lets go of it.
template <class Alert, class Delegate>
void WindowAlert<Alert, Delegate>::showPanel(const std::string& title, const std::string& message,
                                             const std::vector<AlertPanelView::Button>& buttons, bool sheet,
                                             const std::vector<std::shared_ptr<UITextField>>& fields)
{
    panel_ = UIView::make<AlertPanelView>();
    panel_->setTintColor(tintColor());
    std::weak_ptr<WindowAlert> weak = sharedAs<WindowAlert>();
    panel_->configure(title, message, buttons, sheet, weakForward(weak, &WindowAlert::pressButton));
    panel_->setTextFields(fields);
    window_ = showInAlertWindow(panel_);
    registerAlert(std::dynamic_pointer_cast<OnScreenAlert>(shared_from_this()));
}

// Tells the delegate before and after the alert leaves the screen, passing the index on unchecked.
// Locking the delegate once keeps it alive for both calls. The animation flag is ignored.
template <class Alert, class Delegate>
void WindowAlert<Alert, Delegate>::dismissWithClickedButtonIndex(long index, bool)
{
    if (!visible_) return;
    // Unregistering may drop the last reference to this alert, and the members are still needed
    // after that.
    auto keep = shared_from_this();
    auto d = delegate.lock();
    auto& self = static_cast<Alert&>(*this);
    if (d) d->willDismissWithButtonIndex(self, index);
    visible_ = false;
    unregisterAlert(this);
    // Has to run while the panel is still in its window, so that an alert view can give up the
    // keyboard focus of its fields.
    willTakeOffScreen();
    if (auto w = window_.lock()) w->setHidden(true);
    if (panel_) panel_->removeFromSuperview();
    panel_.reset();
    window_.reset();
    if (d) d->didDismissWithButtonIndex(self, index);
}

// Runs the delegate, then `onClick`, then the dismissal. If one of the first two dismisses the
// alert itself, the closing call finds `visible_` false and returns, so the delegate is not told
// twice.
template <class Alert, class Delegate> void WindowAlert<Alert, Delegate>::pressButton(std::size_t index)
{
    if (!visible_ || index >= buttons_.size()) return;
    auto keep = shared_from_this();
    long i = static_cast<long>(index);
    auto& self = static_cast<Alert&>(*this);
    if (auto d = delegate.lock()) d->clickedButtonAtIndex(self, i);
    if (onClick) onClick(self, i);
    dismissWithClickedButtonIndex(i, true);
}

// The template's members are defined in this source file, so each alert type built on it has to be
// instantiated here for other files to link.
template class WindowAlert<UIAlertView, UIAlertViewDelegate>;
template class WindowAlert<UIActionSheet, UIActionSheetDelegate>;

}  // namespace nw

// ---- alert view

std::shared_ptr<UIAlertView> UIAlertView::make(const std::string& title, const std::string& message,
                                               std::shared_ptr<UIAlertViewDelegate> delegate,
                                               const std::string& cancelButtonTitle,
                                               const std::vector<std::string>& otherButtonTitles)
{
    auto alert = UIView::make<UIAlertView>();
    alert->title = title;
    alert->message = message;
    alert->delegate = delegate;
    // Cancel goes in first and so has index 0, with the other titles from 1 on. An empty cancel
    // title adds no button and leaves `cancelButtonIndex` at its default.
    if (!cancelButtonTitle.empty()) alert->cancelButtonIndex = alert->addButtonWithTitle(cancelButtonTitle);
    for (auto& t : otherButtonTitles) alert->addButtonWithTitle(t);
    return alert;
}

long UIAlertView::firstOtherButtonIndex() const
{
    // With cancel at 0 and one more button the result is 1; with cancel alone, 1 is not below the
    // count of 1, so it is -1.
    long first = cancelButtonIndex == 0 ? 1 : 0;
    return first < numberOfButtons() ? first : -1;
}

long UIAlertView::textFieldCount() const
{
    switch (alertViewStyle) {
    case UIAlertViewStyleDefault: return 0;
    case UIAlertViewStyleSecureTextInput:
    case UIAlertViewStylePlainTextInput: return 1;
    case UIAlertViewStyleLoginAndPasswordInput: return 2;
    }
    return 0;
}

// Fields are made on first request, so a caller can fill them in before the alert shows and read
// them after it has gone. Asking for index 1 first makes field 0 as well. An index the current
// style has no field for gives null.
std::shared_ptr<UITextField> UIAlertView::textFieldAtIndex(long index)
{
    if (index < 0 || index >= textFieldCount()) return nullptr;
    while (static_cast<long>(fields_.size()) <= index) {
        auto field = UIView::make<UITextField>();
        field->font = UIFont::systemFontOfSize(14);
        field->borderStyle = UITextBorderStyleRoundedRect;
        fields_.push_back(field);
    }
    return fields_[static_cast<std::size_t>(index)];
}

void UIAlertView::show()
{
    if (visible_) return;
    visible_ = true;
    std::vector<nw::AlertPanelView::Button> buttons;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons.push_back({buttons_[i], static_cast<long>(i) == cancelButtonIndex ? nw::AlertPanelView::Kind::Cancel
                                                                                  : nw::AlertPanelView::Kind::Default});
    std::vector<std::shared_ptr<UITextField>> fields;
    for (long i = 0; i < textFieldCount(); ++i) {
        auto field = textFieldAtIndex(i);
        // Set again on each showing, so it follows the current style: the only field of a secure
        // alert, or the second of a login alert.
        field->secureTextEntry = (alertViewStyle == UIAlertViewStyleSecureTextInput && i == 0) ||
                                 (alertViewStyle == UIAlertViewStyleLoginAndPasswordInput && i == 1);
        fields.push_back(field);
    }
    showPanel(title, message, buttons, false, fields);
    // A field can take the focus only once it is in a window, so this follows showPanel.
    if (!fields.empty()) fields.front()->becomeFirstResponder();
}

void UIAlertView::willTakeOffScreen()
{
    for (const auto& field : fields_)
        if (field->isFirstResponder()) field->resignFirstResponder();
}

// ---- action sheet

std::shared_ptr<UIActionSheet> UIActionSheet::make(const std::string& title, std::shared_ptr<UIActionSheetDelegate> delegate,
                                                   const std::string& cancelButtonTitle,
                                                   const std::string& destructiveButtonTitle,
                                                   const std::vector<std::string>& otherButtonTitles)
{
    auto sheet = UIView::make<UIActionSheet>();
    sheet->title = title;
    sheet->delegate = delegate;
    // Indices follow the order of adding: destructive, others, cancel. With "Delete", "Copy",
    // "Share" and "Cancel" they are 0, 1, 2 and 3, and the first other button is 1.
    if (!destructiveButtonTitle.empty()) sheet->destructiveButtonIndex = sheet->addButtonWithTitle(destructiveButtonTitle);
    for (auto& t : otherButtonTitles) {
        long i = sheet->addButtonWithTitle(t);
        if (sheet->firstOtherButtonIndex < 0) sheet->firstOtherButtonIndex = i;
    }
    if (!cancelButtonTitle.empty()) sheet->cancelButtonIndex = sheet->addButtonWithTitle(cancelButtonTitle);
    return sheet;
}

void UIActionSheet::showInView(const std::shared_ptr<UIView>& view)
{
    if (visible_) return;
    visible_ = true;
    // The view is only noted; the sheet itself appears in its own window, whatever view is passed.
    shownIn_ = view;
    std::vector<nw::AlertPanelView::Button> buttons;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const long index = static_cast<long>(i);
        // Cancel is tested first, so a button that has both indices is shown as the cancel button.
        buttons.push_back({buttons_[i], index == cancelButtonIndex        ? nw::AlertPanelView::Kind::Cancel
                                        : index == destructiveButtonIndex ? nw::AlertPanelView::Kind::Destructive
                                                                          : nw::AlertPanelView::Kind::Default});
    }
    showPanel(title, "", buttons, true);
}

// ---- alert controller

std::shared_ptr<UIAlertAction> UIAlertAction::actionWithTitle(const std::string& title, UIAlertActionStyle style,
                                                              Handler handler)
{
    auto action = std::make_shared<UIAlertAction>();
    action->title = title;
    action->style = style;
    action->handler = std::move(handler);
    return action;
}

std::shared_ptr<UIAlertController> UIAlertController::alertControllerWithTitle(const std::string& title,
                                                                               const std::string& message,
                                                                               UIAlertControllerStyle style)
{
    auto alert = UIViewController::make<UIAlertController>();
    alert->alertTitleText = title;
    alert->message = message;
    alert->preferredStyle = style;
    // Leaves the presenting screen in place behind the panel, whose dimmed background lets it show
    // through.
    alert->modalPresentationStyle = UIModalPresentationOverFullScreen;
    return alert;
}

void UIAlertController::addAction(const std::shared_ptr<UIAlertAction>& action)
{
    // Null is dropped here because the rest of the class dereferences each action without a check.
    if (action) actions_.push_back(action);
}

std::optional<UIColor> UIAlertController::buttonTintColor() const
{
    // Asking for `view()` would load the view as a side effect, so before that a temporary view
    // supplies the default tint.
    return isViewLoaded() ? const_cast<UIAlertController*>(this)->view()->tintColor() : UIView::make()->tintColor();
}

// Configures the panel from the current actions on each appearance, so the controller can be
// presented again: `pressed_` is cleared and the panel view is reused. Changes to the actions'
// titles or order made later show only at the next appearance.
void UIAlertController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    pressed_ = false;
    std::vector<nw::AlertPanelView::Button> buttons;
    for (const auto& action : actions_)
        buttons.push_back({action->title, action->style == UIAlertActionStyleCancel        ? nw::AlertPanelView::Kind::Cancel
                                          : action->style == UIAlertActionStyleDestructive ? nw::AlertPanelView::Kind::Destructive
                                                                                           : nw::AlertPanelView::Kind::Default});
    if (!panel_) {
        panel_ = UIView::make<nw::AlertPanelView>(view()->bounds());
        view()->setBackgroundColor(UIColor::clearColor());
        view()->addSubview(panel_);
    }
    panel_->setFrame(view()->bounds());
    std::weak_ptr<UIAlertController> weak = sharedAs<UIAlertController>();
    panel_->configure(alertTitle(), alertMessage(), buttons, preferredStyle == UIAlertControllerStyleActionSheet,
                      nw::weakForward(weak, &UIAlertController::pressButton));
    // Relies on configure having just made one button per action, in the same order.
    for (std::size_t i = 0; i < actions_.size(); ++i) panel_->buttons()[i]->setEnabled(actions_[i]->enabled);
    nw::registerAlert(std::dynamic_pointer_cast<nw::OnScreenAlert>(shared_from_this()));
}

void UIAlertController::viewDidDisappear(bool animated)
{
    UIViewController::viewDidDisappear(animated);
    // Covers a dismissal that did not come from a button; after a press the alert has already left
    // the list and this does nothing.
    nw::unregisterAlert(this);
}

std::string UIAlertController::alertTitle() const
{
    // An attributed title wins over the plain one, but only its characters are used, not its
    // styling.
    return attributedTitle ? attributedTitle->string() : alertTitleText;
}

std::string UIAlertController::alertMessage() const
{
    return attributedMessage ? attributedMessage->string() : message;
}

std::vector<std::string> UIAlertController::buttonTitles() const
{
    std::vector<std::string> out;
    for (auto& a : actions_) out.push_back(a->title);
    return out;
}

// `pressed_` stops a second tap during the dismissal animation from running another action. A
// disabled action returns before it is set, so the other buttons still work.
void UIAlertController::pressButton(std::size_t index)
{
    if (pressed_ || index >= actions_.size() || !actions_[index]->enabled) return;
    pressed_ = true;
    auto action = actions_[index];
    // Done now rather than on disappearing, so that findAlert does not return an alert that is
    // already on its way out.
    nw::unregisterAlert(this);
    // The handler runs once the dismissal is complete, which lets it present something else. The
    // closure holds the action itself, so it does not depend on the controller still being alive.
    dismissViewControllerAnimated(true, [action] {
        if (action->handler) action->handler(action);
    });
}
