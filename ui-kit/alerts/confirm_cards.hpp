#pragma once
// Confirm card dialogs: a white card with a "确定" and a "取消" button over the screen, slid up from
// the bottom edge. DeOrderView carries a message; BaseAlertView is the same card without one, for
// screens that put their own content into `bgView`. The screen adds its own target to "确定", adds
// the dialog to a view of its choice and shows it; "取消" closes the dialog by itself.
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/view.hpp"

namespace nw {

// The card's resting top: 176 points on screens up to 480 points high, else scaled by height / 568.
CGFloat confirmCardTop();

// The card, its lines and buttons, and the slide shared by both dialogs.
class ConfirmCard : public UIView {
public:
    std::shared_ptr<UIView> bgView() const { return bgView_; }
    std::shared_ptr<UIButton> btnSure() const { return btnSure_; }
    std::shared_ptr<UIButton> btnCancle() const { return btnCancle_; }

    // Hides the card, then removes the dialog 0.6 s later.
    void closeView();
    // Removes the dialog from its superview.
    void removeView();

protected:
    // The card at its resting place, of that height.
    void makeCard(CGFloat height);
    // The hairlines and the two buttons at the bottom of the card.
    void makeButtons();
    // "View Flip", 0.5 s, ease-out: the card from below the dialog to its resting place.
    void slideIn();
    // The same animation back below the dialog's bottom edge.
    void slideOut();
    virtual void hideCard() = 0;

private:
    std::shared_ptr<UIView> bgView_;
    std::shared_ptr<UIButton> btnSure_;
    std::shared_ptr<UIButton> btnCancle_;
};

}  // namespace nw

class DeOrderView : public nw::ConfirmCard {
public:
    // `labCenter` 0 centres the message; any other value keeps the label's own alignment.
    static std::shared_ptr<DeOrderView> initWithFrame(CGRect frame, const std::string& message, int labCenter);
    using nw::ConfirmCard::initWithFrame;

    void showDeOrderView();
    // Slides the card out; the dialog (and its dimming) stays in the view tree.
    void hiddenDeOrderView();

protected:
    void hideCard() override { hiddenDeOrderView(); }
};

class BaseAlertView : public nw::ConfirmCard {
public:
    // The lines and buttons exist only for `type` 1; other types give an empty card.
    static std::shared_ptr<BaseAlertView> initWithFrame(CGRect frame, std::optional<UIColor> bgColor, double Height,
                                                        long type);
    using nw::ConfirmCard::initWithFrame;

    void showBaseAlertView();
    // Starts the slide out and removes the dialog at once.
    void hiddenBaseAlertView();

protected:
    void hideCard() override { hiddenBaseAlertView(); }
};
