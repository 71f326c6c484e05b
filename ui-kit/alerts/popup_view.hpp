#pragma once
// A dark rounded text box that fades out over three seconds. A text shown while another is still
// fading brings the box back to full alpha with the new text; the box leaves its superview when the
// last of the overlapping fades has completed.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class PopupView : public UIView {
public:
    static constexpr double kFadeDuration = 3.0;

    // White text on a clear background.
    void initWithFrame(CGRect frame) override;
    // Green text on black, the box centred horizontally on the parent; null when there is no parent.
    static std::shared_ptr<PopupView> makeWithParentView(CGRect frame, const std::shared_ptr<UIView>& parent);

    // The view the box centres itself in and is added to. Held weakly: the box is usually a subview
    // of that very view, and a strong hold would keep both alive for ever; once it is gone the box
    // is placed as for a parent of width 0 and added nowhere.
    std::weak_ptr<UIView> ParentView;
    std::shared_ptr<UILabel> textLabel;
    // How many texts are still fading.
    std::int32_t queueCount = 0;

    // Shows the text in the box where it is and starts the fade.
    void setText(const std::string& text);
    // The same, after adding the box to the parent view.
    void showText(const std::string& text);

private:
    void present(const std::string& text, bool addToParent);
};
