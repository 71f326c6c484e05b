#pragma once
// Button set-up in one call: per-state titles, title colours and images (by picture name), title
// alignment, rounded corners, the image placed on any side of the title, a tap block, and a
// "submitting" overlay (a spinner and a text over a hidden button).
//
// Operations added to UIButton live in the namespace UIButton_Utility, the button first. The tap
// block and the overlay's parts are kept per button in a side table that lives as long as the
// button.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/label.hpp"

namespace UIButton_Utility {

void normalTitleColor(UIButton& button, std::optional<UIColor> color);
void highltTitleColor(UIButton& button, std::optional<UIColor> color);
void selectTitleColor(UIButton& button, std::optional<UIColor> color);
void normalTitle(UIButton& button, const std::string& title);
void highltTitle(UIButton& button, const std::string& title);
void selectTitle(UIButton& button, const std::string& title);
// Pictures by name; an unknown name clears that state's picture.
void normalImage(UIButton& button, const std::string& name);
void highltImage(UIButton& button, const std::string& name);
void selectImage(UIButton& button, const std::string& name);
void bgNormalImage(UIButton& button, const std::string& name);
void bgHighltImage(UIButton& button, const std::string& name);
void bgSelectImage(UIButton& button, const std::string& name);

// Content to the left with the title 10 points in; to the right with the title 10 points short.
void left(UIButton& button);
void right(UIButton& button);
// Clips to the bounds and rounds the corners.
void setCornerRadius(UIButton& button, double radius);

enum ImagePosition : long {
    ImagePositionLeft = 0,
    ImagePositionRight = 1,
    ImagePositionTop = 2,
    ImagePositionBottom = 3,
};
// Sets the image and title insets so that the image sits on that side of the title with `spacing`
// points between them, from the current image and title (call again after changing either). Any
// other position changes nothing.
void setImagePosition(UIButton& button, long position, double spacing);

// Keeps the block (replacing an earlier one) and calls it with the button's tag on every
// touch-up-inside.
void addActionHandler(const std::shared_ptr<UIButton>& button, std::function<void(long tag)> handler);

// Hides the button and lays an overlay of its frame into its superview: its background at alpha
// 0.6, its corners and border, a spinner at the left and the title in the middle. A second call
// replaces the first overlay.
void beginSubmitting(const std::shared_ptr<UIButton>& button, const std::string& title);
// Takes the overlay away and shows the button again; nothing when not submitting.
void endSubmitting(const std::shared_ptr<UIButton>& button);
bool isSubmitting(const UIButton& button);
// The overlay's parts while submitting; null otherwise.
std::shared_ptr<UIView> modalView(const UIButton& button);
std::shared_ptr<UIActivityIndicatorView> spinnerView(const UIButton& button);
std::shared_ptr<UILabel> spinnerTitleLabel(const UIButton& button);

}  // namespace UIButton_Utility
