#pragma once
// A dark rounded box with a spinning indicator and a text, which sizes itself to the text and
// centres itself horizontally in its parent view. The caller adds it to a view and shows or hides it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/controls.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class AlertView : public UIView {
public:
    void initWithFrame(CGRect frame) override;

    // The view the box centres itself in; without one (or once it is gone) the box is placed as for
    // a parent of width 0. Held weakly: the box is usually a subview of that very view, and a strong
    // hold would keep both alive for ever.
    std::weak_ptr<UIView> ParentView;
    void setParentView(const std::shared_ptr<UIView>& parent) { ParentView = parent; }

    std::shared_ptr<UILabel> textLabel;
    std::shared_ptr<UIActivityIndicatorView> aiv;
    // Set to 0 at creation and otherwise left to the caller.
    std::int32_t queueCount = 0;

    // Sets the text and resizes the box around it; the box keeps its y.
    void setText(const std::string& text);
    void show() { setAlpha(1); }
    void hide() { setAlpha(0); }
};
