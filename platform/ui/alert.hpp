#pragma once
// Alerts and action sheets. Whatever is on screen is listed by nw::visibleAlerts(), oldest first,
// with its texts and buttons, and a test can press a button by index as the member would: the
// delegate (or the action's handler) hears it and the alert goes away.
//
// On screen an alert view or action sheet shows in a window of its own at the alert level, over
// the key window (which stays key); an alert controller shows in its presented view. Each is an
// AlertPanelView: the dimmed screen with the box of the title, the message and the buttons, which
// a tap presses as pressButton does; a tap beside them does nothing.
//
// Button indexes: an alert view's cancel button is 0 when it has one, the others follow in order;
// an action sheet lists the destructive button first, then the others, then cancel.
//
// An alert view of a text style shows its text fields (textFieldAtIndex) between the message and
// the buttons; the first takes the keyboard when the alert shows and gives it up when it goes.
// An alert controller runs the pressed action's handler once it has been dismissed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/attributed_string.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view.hpp"
#include "platform/ui/view_controller.hpp"

class UIWindow;

namespace nw {

class OnScreenAlert {
public:
    virtual ~OnScreenAlert() = default;
    virtual std::string alertTitle() const = 0;
    virtual std::string alertMessage() const = 0;
    virtual std::vector<std::string> buttonTitles() const = 0;
    virtual long alertTag() const = 0;
    // Presses button `index` (in buttonTitles() order); out of range does nothing.
    virtual void pressButton(std::size_t index) = 0;
};

// Alerts on screen now, oldest first.
std::vector<std::shared_ptr<OnScreenAlert>> visibleAlerts();
// The newest alert whose title or message contains `text`, if any.
std::shared_ptr<OnScreenAlert> findAlert(const std::string& text);
void registerAlert(const std::shared_ptr<OnScreenAlert>& alert);
void unregisterAlert(const OnScreenAlert* alert);
void resetAlerts();

// What an alert shows, as the phone draws it. The alert form: a box 270 points wide in the middle
// of the screen, the title (bold 17) over the message (13), then the buttons 44 points high, side
// by side when there are two (the cancel button on the left), else one under the other with
// cancel last. The sheet form: at the bottom, the title and message (13, grey) over the buttons
// 57 points high (20), cancel in a box of its own below. Cancel titles are bold, destructive ones
// red, the others in the tint. `pressed` hears the button's index in the list given. Text fields
// (the alert form only) sit one under the other, 30 points high, between the message and the
// buttons.
class AlertPanelView : public UIView {
public:
    enum class Kind { Default, Cancel, Destructive };
    struct Button {
        std::string title;
        Kind kind = Kind::Default;
    };
    void initWithFrame(CGRect frame) override;
    void configure(const std::string& title, const std::string& message, const std::vector<Button>& buttons, bool sheet,
                   std::function<void(std::size_t index)> pressed);
    void setTextFields(const std::vector<std::shared_ptr<UITextField>>& fields);
    void layoutSubviews() override;

    // The box (the sheet's first box), its labels and the buttons in list order.
    std::shared_ptr<UIView> box() const { return box_; }
    std::shared_ptr<UILabel> titleLabel() const { return title_; }
    std::shared_ptr<UILabel> messageLabel() const { return message_; }
    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return buttonViews_; }
    const std::vector<std::shared_ptr<UITextField>>& textFields() const { return fields_; }

private:
    std::shared_ptr<UIView> box_;
    std::shared_ptr<UIView> cancelBox_;
    std::shared_ptr<UILabel> title_;
    std::shared_ptr<UILabel> message_;
    std::vector<Button> buttons_;
    std::vector<std::shared_ptr<UIButton>> buttonViews_;
    std::vector<std::shared_ptr<UIView>> lines_;
    std::vector<std::shared_ptr<UITextField>> fields_;
    std::function<void(std::size_t)> pressed_;
    bool sheet_ = false;
};

// A window at the alert level over the screen, showing `panel` in the whole of it.
std::shared_ptr<UIWindow> showInAlertWindow(const std::shared_ptr<AlertPanelView>& panel);

// What an alert view and an action sheet share: their list of button titles, the panel they show
// in a window of their own, and a press that tells the delegate and the block, then dismisses.
// `Alert` is the alert's own class and `Delegate` its delegate.
template <class Alert, class Delegate> class WindowAlert : public UIView, public OnScreenAlert {
public:
    // Held weakly, as on the phone; keep the delegate alive elsewhere.
    std::weak_ptr<Delegate> delegate;
    // A block alternative to the delegate's click.
    std::function<void(Alert&, long index)> onClick;

    long addButtonWithTitle(const std::string& title);
    long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
    std::string buttonTitleAtIndex(long index) const;
    long cancelButtonIndex = -1;
    bool visible() const { return visible_; }

    void dismissWithClickedButtonIndex(long index, bool animated);

    std::vector<std::string> buttonTitles() const override { return buttons_; }
    long alertTag() const override { return tag; }
    void pressButton(std::size_t index) override;
    // What shows while it is visible (null before).
    std::shared_ptr<AlertPanelView> panel() const { return panel_; }

protected:
    // Shows a panel of `buttons` and `fields` in a window of its own and lists the alert. The
    // buttons take the alert's own tint when it has one (the process-wide one otherwise).
    void showPanel(const std::string& title, const std::string& message,
                   const std::vector<AlertPanelView::Button>& buttons, bool sheet,
                   const std::vector<std::shared_ptr<UITextField>>& fields = {});
    // Runs while the alert is dismissed, before the panel goes off the screen.
    virtual void willTakeOffScreen() {}

    std::vector<std::string> buttons_;
    bool visible_ = false;

private:
    std::shared_ptr<AlertPanelView> panel_;
    std::weak_ptr<UIWindow> window_;
};

}  // namespace nw

class UIAlertView;

class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(UIAlertView&, long /*index*/) {}
    virtual void willDismissWithButtonIndex(UIAlertView&, long /*index*/) {}
    virtual void didDismissWithButtonIndex(UIAlertView&, long /*index*/) {}
    virtual void alertViewCancel(UIAlertView&) {}
};

enum UIAlertViewStyle {
    UIAlertViewStyleDefault,
    UIAlertViewStyleSecureTextInput,
    UIAlertViewStylePlainTextInput,
    UIAlertViewStyleLoginAndPasswordInput,
};

class UIAlertView : public nw::WindowAlert<UIAlertView, UIAlertViewDelegate> {
public:
    static std::shared_ptr<UIAlertView> make(const std::string& title, const std::string& message,
                                             std::shared_ptr<UIAlertViewDelegate> delegate,
                                             const std::string& cancelButtonTitle,
                                             const std::vector<std::string>& otherButtonTitles);

    std::string title;
    std::string message;
    UIAlertViewStyle alertViewStyle = UIAlertViewStyleDefault;
    // The text fields of the text styles: index 0 (the login of the login style) and 1 (its
    // password); null for any other index or style. Made on first ask, a field keeps its text and
    // what the caller set on it (placeholder, keyboard type, clear button) from one show to the
    // next; the secure style's field and the login style's second one hide what is typed.
    std::shared_ptr<UITextField> textFieldAtIndex(long index);

    long firstOtherButtonIndex() const;

    void show();

    std::string alertTitle() const override { return title; }
    std::string alertMessage() const override { return message; }

protected:
    // The fields give up the keyboard.
    void willTakeOffScreen() override;

private:
    long textFieldCount() const;

    std::vector<std::shared_ptr<UITextField>> fields_;
};

class UIActionSheet;

class UIActionSheetDelegate {
public:
    virtual ~UIActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(UIActionSheet&, long /*index*/) {}
    virtual void willDismissWithButtonIndex(UIActionSheet&, long /*index*/) {}
    virtual void didDismissWithButtonIndex(UIActionSheet&, long /*index*/) {}
};

class UIActionSheet : public nw::WindowAlert<UIActionSheet, UIActionSheetDelegate> {
public:
    static std::shared_ptr<UIActionSheet> make(const std::string& title, std::shared_ptr<UIActionSheetDelegate> delegate,
                                               const std::string& cancelButtonTitle,
                                               const std::string& destructiveButtonTitle,
                                               const std::vector<std::string>& otherButtonTitles);
    std::string title;

    long destructiveButtonIndex = -1;
    long firstOtherButtonIndex = -1;
    // The view it was shown in.
    std::shared_ptr<UIView> shownInView() const { return shownIn_.lock(); }

    void showInView(const std::shared_ptr<UIView>& view);

    std::string alertTitle() const override { return title; }
    std::string alertMessage() const override { return ""; }

private:
    std::weak_ptr<UIView> shownIn_;
};

enum UIAlertActionStyle { UIAlertActionStyleDefault, UIAlertActionStyleCancel, UIAlertActionStyleDestructive };
enum UIAlertControllerStyle { UIAlertControllerStyleActionSheet, UIAlertControllerStyleAlert };

class UIAlertAction {
public:
    using Handler = std::function<void(const std::shared_ptr<UIAlertAction>& action)>;
    static std::shared_ptr<UIAlertAction> actionWithTitle(const std::string& title, UIAlertActionStyle style, Handler handler);
    std::string title;
    UIAlertActionStyle style = UIAlertActionStyleDefault;
    bool enabled = true;
    Handler handler;
};

class UIAlertController : public UIViewController, public nw::OnScreenAlert {
public:
    static std::shared_ptr<UIAlertController> alertControllerWithTitle(const std::string& title,
                                                                       const std::string& message,
                                                                       UIAlertControllerStyle style);
    std::string alertTitleText;
    std::string message;
    std::optional<NSAttributedString> attributedTitle;
    std::optional<NSAttributedString> attributedMessage;
    UIAlertControllerStyle preferredStyle = UIAlertControllerStyleAlert;

    void addAction(const std::shared_ptr<UIAlertAction>& action);
    const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return actions_; }
    // Text inputs (as texts): each added input starts with the configured text.
    void addTextField(const std::string& initialText = "") { textFieldTexts.push_back(initialText); }
    std::vector<std::string> textFieldTexts;
    // The tint the alert's buttons take (the process-wide tint unless set).
    std::optional<UIColor> buttonTintColor() const;

    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    std::vector<std::string> buttonTitles() const override;
    long alertTag() const override { return isViewLoaded() ? const_cast<UIAlertController*>(this)->view()->tag : 0; }
    void pressButton(std::size_t index) override;
    std::shared_ptr<nw::AlertPanelView> panel() const { return panel_; }

private:
    std::vector<std::shared_ptr<UIAlertAction>> actions_;
    bool pressed_ = false;
    std::shared_ptr<nw::AlertPanelView> panel_;
};
