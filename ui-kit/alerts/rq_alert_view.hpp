#pragma once
// The one-second notice: a white card with a bold title and a message, centred over the key window
// dimmed to black at alpha 0.5. It pops in with a scale animation and takes itself away after 1.0 s
// on the main run loop. Every `shareView` is a new alert, so notices shown close together stack.
#include <memory>
#include <string>

#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class RQAlertView : public UIView {
public:
    static constexpr double kShowDuration = 1.0;
    static constexpr double kPopInDuration = 0.3;

    // A new alert sized to the key window's bounds (not a shared one).
    static std::shared_ptr<RQAlertView> shareView();

    void showTitle(const std::string& title, const std::string& message);
    // Sized to the key window, black at alpha 0.5, added to the key window.
    void show();
    // Takes the alert and its card out of the tree.
    void dismiss();
    // The pop-in on the card's layer, under the key "showAlert".
    void showAlertAnimation();
    // Keeps the frame equal to the key window's bounds.
    void layoutSubviews() override;

    // Made on first access and kept.
    std::shared_ptr<UIView> showView();
    std::shared_ptr<UILabel> titleLab();
    std::shared_ptr<UILabel> detailLab();

private:
    std::shared_ptr<UIView> showView_;
    std::shared_ptr<UILabel> titleLab_;
    std::shared_ptr<UILabel> detailLab_;
};
