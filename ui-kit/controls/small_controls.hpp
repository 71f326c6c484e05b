#pragma once
// Five small controls: the two-image sliding switch, a one-column string picker, the like button
// with its count, a slider with a thin track and a smaller thumb, and a two-colour gradient shade.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class UIPanGestureRecognizer;
class UITapGestureRecognizer;

// An on/off switch of 41 x 21 points drawn from two pictures on a sliding strip; a tap flips it,
// a drag slides it and the nearer end wins when the finger lifts. Every tap and released drag
// sends value-changed, also when the state stays.
class TQSwitch : public UIControl {
public:
    void initWithFrame(CGRect frame) override;

    bool on() const { return on_; }
    // No animation, no event.
    void setOn(bool on);
    // Animated over 0.15 s when asked; then value-changed is always sent.
    void seton(bool on, bool animation);

    std::shared_ptr<UIView> backgroundView;
    std::shared_ptr<UIImageView> onImageView;
    std::shared_ptr<UIImageView> offImageView;
    // Kept for owners that set them; the switch creates none.
    std::shared_ptr<UILabel> onLabel;
    std::shared_ptr<UILabel> offLabel;
    float onPosition_X = 32;
    float begin_X = 0;

private:
    void handlePan(UIPanGestureRecognizer& pan);
    bool on_ = false;
};

class TQSelectPickerDelegate {
public:
    virtual ~TQSelectPickerDelegate() = default;
    virtual void selectNowString(const std::string& string) = 0;
};

// A one-column picker of strings (red 14-point rows) that reports the chosen string.
class SelectPicker : public UIView, public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    static std::shared_ptr<SelectPicker> make(CGRect frame, std::vector<std::string> dataArray);
    void initWithFrame(CGRect frame, std::vector<std::string> dataArray);

    // Makes the first string the choice and tells the delegate; the array must not be empty.
    void first();

    std::vector<std::string> dataArray;
    std::shared_ptr<UIPickerView> MyPicker;
    std::string selectString;
    std::weak_ptr<TQSelectPickerDelegate> delegate;

    // ---- picker data source and delegate
    long numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    long numberOfRowsInComponent(UIPickerView&, long component) override;
    std::optional<CGFloat> widthForComponent(UIPickerView&, long) override { return 300; }
    std::optional<CGFloat> rowHeightForComponent(UIPickerView&, long) override { return 25; }
    std::shared_ptr<UIView> viewForRow(UIPickerView&, long row, long component,
                                       const std::shared_ptr<UIView>& reusing) override;
    void didSelectRow(UIPickerView& picker, long row, long component) override;

private:
    using UIView::initWithFrame;
};

// The like button: a thumb picture and a count, grey when not liked and red when selected. It
// never shows a highlighted state.
class QJSupportButton : public UIButton {
public:
    void initWithFrame(CGRect frame) override;

    // None shows "0".
    void setTitle(const std::optional<std::string>& title);
    std::string title() const;
    // Only swaps the pictures; reading it always answers false.
    void setIsBigSupport(bool big);
    bool isBigSupport() const { return false; }

    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;

    using UIButton::setTitle;
};

// A slider with a thin track (2.5 points unless set, at most 10) and a thumb 20 points smaller
// than the system's that still reaches both ends of the track.
class QJSlider : public UISlider {
public:
    double trackHeight() const { return trackHeight_; }
    void setTrackHeight(double height);

    CGRect trackRectForBounds(CGRect bounds) const override;
    CGRect thumbRectForBounds(CGRect bounds, CGRect trackRect, float value) const override;

private:
    mutable double trackHeight_ = 0;
};

// Paints a two-stop linear gradient (by style and direction) when `hasGradient` is on.
class QJGradientView : public UIView {
public:
    void initWithFrame(CGRect frame) override;

    bool hasGradient = false;
    long style = 0;
    long direction = 0;
    void setHasGradient(bool has) { hasGradient = has; }
    void setStyle(long value) { style = value; }
    void setDirection(long value) { direction = value; }

    const std::optional<UIColor>& foregroundColorRef() const { return foreground_; }
    void setForegroundColorRef(std::optional<UIColor> color);
    const std::optional<UIColor>& backgroundColorRef() const { return background_; }
    void setBackgroundColorRef(std::optional<UIColor> color);

    // The start and end of the gradient in a rectangle of that size, by style and direction.
    std::pair<CGPoint, CGPoint> gradientPoints(CGSize size) const;
    void drawRect(CGRect rect) override;

private:
    std::optional<UIColor> foreground_;
    std::optional<UIColor> background_;
};
