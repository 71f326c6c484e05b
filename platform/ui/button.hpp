/*
 * A control that shows one image and one title, each chosen from values stored under control state
 * bits. The ForState getters resolve a given state with the fallback, and the current ones do the
 * same for the state the control is in. The private refresh() carries the resolved values into the
 * two subviews after a setter or a state change. Subclasses can move the parts by overriding the
 * title and image rect methods, which layoutSubviews() calls.
 */
#pragma once
// Buttons: a title label and an image view laid out from per-state values. A state without a
// value of its own shows the normal one; a combined state (selected and highlighted) first tries
// the exact state, then highlighted, selected or disabled alone, then normal.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/image_ref.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

// System buttons get a smaller title font, and custom ones fall back to a white title. The
// remaining types share the larger font and the tinted title.
enum UIButtonType {
    UIButtonTypeCustom = 0,
    UIButtonTypeSystem = 1,
    UIButtonTypeDetailDisclosure = 2,
    UIButtonTypeInfoLight = 3,
    UIButtonTypeInfoDark = 4,
    UIButtonTypeContactAdd = 5,
};

class UIButton : public UIControl {
public:
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);
    void initWithFrame(CGRect frame) override;

    UIButtonType buttonType() const { return type_; }

    // The state is a mask of control state bits, and each combination is an entry of its own.
    void setTitle(const std::string& title, unsigned state);
    void setTitleColor(std::optional<UIColor> color, unsigned state);
    void setImage(std::shared_ptr<UIImage> image, unsigned state);
    void setBackgroundImage(std::shared_ptr<UIImage> image, unsigned state);
    void setAttributedTitle(std::optional<NSAttributedString> title, unsigned state);
    void setTitleShadowColor(std::optional<UIColor> color, unsigned state);

    // These return the value after fallback, so a result does not prove that the state has a value
    // of its own.
    std::optional<std::string> titleForState(unsigned state) const;
    std::optional<UIColor> titleColorForState(unsigned state) const;
    std::shared_ptr<UIImage> imageForState(unsigned state) const;
    std::shared_ptr<UIImage> backgroundImageForState(unsigned state) const;
    std::optional<NSAttributedString> attributedTitleForState(unsigned state) const;

    std::string currentTitle() const;
    std::optional<UIColor> currentTitleColor() const;
    std::shared_ptr<UIImage> currentImage() const;
    std::shared_ptr<UIImage> currentBackgroundImage() const;
    std::optional<NSAttributedString> currentAttributedTitle() const;

    // Both are null until initWithFrame() has run. Text and colour set straight on the label are
    // overwritten by the next refresh; use the setters for those.
    std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }
    std::shared_ptr<UIImageView> imageView() const { return imageView_; }

    // The content insets shrink the area both parts share and count in sizeThatFits(); the other
    // two shift a part after it has been placed.
    UIEdgeInsets contentEdgeInsets;
    UIEdgeInsets titleEdgeInsets;
    UIEdgeInsets imageEdgeInsets;
    bool adjustsImageWhenHighlighted = true;
    bool adjustsImageWhenDisabled = true;
    bool showsTouchWhenHighlighted = false;
    bool reversesTitleShadowWhenHighlighted = false;

    // Image then title, side by side, centred (or aligned) within the content rect after insets.
    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;
    CGRect contentRectForBounds(CGRect bounds) const;
    virtual CGRect titleRectForContentRect(CGRect contentRect) const;
    virtual CGRect imageRectForContentRect(CGRect contentRect) const;

protected:
    void stateChanged() override;

private:
    template <class T>
    static const T* lookup(const std::map<unsigned, T>& map, unsigned state);
    void refresh();

    UIButtonType type_ = UIButtonTypeCustom;
    // In these maps a missing key means "fall back", which is why setters given nothing erase the
    // entry.
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, UIColor> titleColors_;
    std::map<unsigned, UIColor> titleShadowColors_;
    std::map<unsigned, std::shared_ptr<UIImage>> images_;
    std::map<unsigned, std::shared_ptr<UIImage>> backgroundImages_;
    std::map<unsigned, NSAttributedString> attributedTitles_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> imageView_;
};
