#pragma once
// The input sheet of the newer screens: a white panel as wide as the screen with a text view, a
// cancel and a send button. It waits below the screen and rides on the keyboard when its owner
// passes it the keyboard's frame changes (beginShowWith), fading the owner's cover in and out.
// It only collects text: both buttons go to the delegate with the text and the object attached
// when the sheet was opened; the owner checks, sends and closes.
//
// The text is cleared when the sheet rises from below the screen, so each opening starts empty; a
// change of the keyboard while the sheet is up (another input mode) moves it and keeps the text.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/notification_center.hpp"
#include "platform/ui/button.hpp"
#include "ui-kit/text/qj_text_view.hpp"

class QJCommentView;

class QJCommentViewDelegate {
public:
    virtual ~QJCommentViewDelegate() = default;
    // index 0 cancel, 1 send.
    virtual void commentViewButtonDidClicked(long /*index*/, const std::string& /*content*/,
                                             const std::shared_ptr<void>& /*object*/) {}
};

class QJCommentView : public UIView {
public:
    static constexpr const char* kDefaultPlaceholder = "我来说两句...";
    static constexpr CGFloat kHeight = 180;
    static constexpr double kMoveDuration = 0.25;

    // `initWithFrame:` ("我来说两句...", "取消", "发送").
    void initWithFrame(CGRect frame) override;
    void initWithFrame(CGRect frame, const std::string& placeholder, const std::string& cancel,
                       const std::string& confirm);
    static std::shared_ptr<QJCommentView> make(CGRect frame, const std::string& placeholder, const std::string& cancel,
                                               const std::string& confirm);

    // None shows "我来说两句...".
    void setPlaceHolder(const std::optional<std::string>& placeHolder);
    const std::string& placeHolder() const { return placeHolder_; }
    // Keeps the object and gives the text view the keyboard.
    using UIView::becomeFirstResponder;
    void becomeFirstResponder(std::shared_ptr<void> object);
    // Moves the sheet and the cover for the keyboard frame of a will-change-frame notification.
    void beginShowWith(const NSNotification& notification, const std::shared_ptr<UIView>& coverView, CGFloat coverAlpha);

    std::shared_ptr<void> object;
    std::weak_ptr<QJCommentViewDelegate> delegate;

    std::shared_ptr<QJTextView> txtView() const { return txtView_.lock(); }
    std::shared_ptr<UIButton> btnCancel() const { return btnCancel_.lock(); }
    std::shared_ptr<UIButton> btnConfirm() const { return btnConfirm_.lock(); }
    std::string text() const;

    void btnCancelClicked(const std::shared_ptr<UIButton>& sender) { btnConfirmClicked(sender); }
    void btnConfirmClicked(const std::shared_ptr<UIButton>& sender);
    void layoutSubviews() override;

private:
    std::shared_ptr<UIButton> makeButton(const std::string& title, long tag);
    std::string placeHolder_ = kDefaultPlaceholder;
    std::weak_ptr<QJTextView> txtView_;
    std::weak_ptr<UIButton> btnCancel_, btnConfirm_;
};
