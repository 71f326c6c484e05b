#pragma once
// The smaller controls: switch, slider, page control, progress bar, activity indicator, segmented
// control, stepper, picker and date picker. Each keeps its state, answers touches as the member
// would use it, and sends value-changed when the member (not the code) changes the value.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date.hpp"
#include "platform/graphics/image_ref.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/label.hpp"

class UISwitch : public UIControl {
public:
    void initWithFrame(CGRect frame) override;  // always 51 x 31
    bool on() const { return on_; }
    // Sends nothing, as when code sets it.
    void setOn(bool on, bool animated = false);
    std::optional<UIColor> onTintColor;
    std::optional<UIColor> thumbTintColor;
    std::shared_ptr<UIImage> onImage;
    std::shared_ptr<UIImage> offImage;

    // The state's picture when one is set, else a rounded track (the on tint, or white with a grey
    // edge) with the thumb at the end the state puts it.
    void drawRect(CGRect rect) override;

protected:
    void endTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;

private:
    bool on_ = false;
};

class UISlider : public UIControl {
public:
    static constexpr CGFloat kThumbSize = 31;
    void initWithFrame(CGRect frame) override;

    float value() const { return value_; }
    void setValue(float value, bool animated = false);  // clamped to min...max; sends nothing
    float minimumValue = 0;
    float maximumValue = 1;
    bool continuous = true;
    std::optional<UIColor> minimumTrackTintColor;
    std::optional<UIColor> maximumTrackTintColor;
    std::optional<UIColor> thumbTintColor;
    void setThumbImage(std::shared_ptr<UIImage> image, unsigned state);
    std::shared_ptr<UIImage> thumbImageForState(unsigned state) const;
    std::shared_ptr<UIImage> currentThumbImage() const { return thumbImageForState(state()); }
    void setMinimumTrackImage(std::shared_ptr<UIImage> image, unsigned state) { minTrack_[state] = std::move(image); }
    void setMaximumTrackImage(std::shared_ptr<UIImage> image, unsigned state) { maxTrack_[state] = std::move(image); }

    // Overridable geometry; the thumb's centre is track.x + f * (track.w - thumb.w) + thumb.w / 2.
    virtual CGRect trackRectForBounds(CGRect bounds) const;
    virtual CGRect thumbRectForBounds(CGRect bounds, CGRect trackRect, float value) const;
    // The track, tinted left and right of the thumb, and the thumb (its picture, or a white disc
    // with the thumb tint as its ring).
    void drawRect(CGRect rect) override;

protected:
    bool beginTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;
    bool continueTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;
    void endTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;

private:
    void track(const std::shared_ptr<UITouch>& touch, bool send);
    float value_ = 0;
    std::map<unsigned, std::shared_ptr<UIImage>> thumbs_, minTrack_, maxTrack_;
};

class UIPageControl : public UIControl {
public:
    static constexpr CGFloat kDotSize = 7;
    static constexpr CGFloat kDotSpacing = 9;

    long numberOfPages() const { return pages_; }
    void setNumberOfPages(long pages);
    long currentPage() const { return current_; }
    void setCurrentPage(long page);  // clamped; sends nothing
    bool hidesForSinglePage = false;
    std::optional<UIColor> pageIndicatorTintColor;
    std::optional<UIColor> currentPageIndicatorTintColor;
    CGSize sizeForNumberOfPages(long pages) const;
    // One subview per dot, in page order.
    void layoutSubviews() override;

protected:
    void endTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;

private:
    void rebuild();
    void restyle();
    long pages_ = 0;
    long current_ = 0;
};

enum UIProgressViewStyle { UIProgressViewStyleDefault, UIProgressViewStyleBar };

class UIProgressView : public UIView {
public:
    float progress() const { return progress_; }
    void setProgress(float progress, bool animated = false);  // clamped to 0...1
    UIProgressViewStyle progressViewStyle = UIProgressViewStyleDefault;
    std::optional<UIColor> progressTintColor;
    std::optional<UIColor> trackTintColor;

private:
    float progress_ = 0;
};

enum UIActivityIndicatorViewStyle {
    UIActivityIndicatorViewStyleWhiteLarge,
    UIActivityIndicatorViewStyleWhite,
    UIActivityIndicatorViewStyleGray,
};

class UIActivityIndicatorView : public UIView {
public:
    static std::shared_ptr<UIActivityIndicatorView> withStyle(UIActivityIndicatorViewStyle style);
    void initWithFrame(CGRect frame) override;
    UIActivityIndicatorViewStyle style() const { return style_; }
    void setStyle(UIActivityIndicatorViewStyle style);
    std::optional<UIColor> color;
    bool hidesWhenStopped = true;
    // Spinning shows as the layer animation kSpinKey (twelve steps a second) while it animates.
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // Twelve spokes round the centre in the colour (white, or grey for the grey style).
    void drawRect(CGRect rect) override;
    static constexpr const char* kSpinKey = "spin";

private:
    static constexpr int kSpokes = 12;
    UIActivityIndicatorViewStyle style_ = UIActivityIndicatorViewStyleWhite;
    bool animating_ = false;
};

class UISegmentedControl : public UIControl {
public:
    static constexpr long kNoSegment = -1;
    static std::shared_ptr<UISegmentedControl> withItems(const std::vector<std::string>& titles);

    long numberOfSegments() const { return static_cast<long>(titles_.size()); }
    void insertSegmentWithTitle(const std::string& title, long index, bool animated = false);
    void removeSegmentAtIndex(long index, bool animated = false);
    void removeAllSegments();
    void setTitle(const std::string& title, long segment);
    std::string titleForSegmentAtIndex(long segment) const;
    void setEnabledForSegment(bool enabled, long segment);
    bool isEnabledForSegment(long segment) const;
    long selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(long index);  // sends nothing
    bool momentary = false;
    // The segment under a point of the control's bounds (segments share the width equally).
    long segmentAtPoint(CGPoint point) const;
    // A rounded frame in the tint with lines between the segments; the selected segment filled
    // with the tint and its title white, the others' titles in the tint; disabled ones faded.
    void drawRect(CGRect rect) override;

protected:
    void endTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;

private:
    std::vector<std::string> titles_;
    std::vector<bool> enabled_;
    long selected_ = kNoSegment;
};

class UIStepper : public UIControl {
public:
    void initWithFrame(CGRect frame) override;  // 94 x 29
    double value() const { return value_; }
    void setValue(double value);  // clamped (or wrapped); sends nothing
    double minimumValue = 0;
    double maximumValue = 100;
    double stepValue = 1;
    bool wraps = false;
    bool continuous = true;

protected:
    void endTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;

private:
    double value_ = 0;
};

class UIPickerView;

class UIPickerViewDataSource {
public:
    virtual ~UIPickerViewDataSource() = default;
    virtual long numberOfComponentsInPickerView(UIPickerView&) = 0;
    virtual long numberOfRowsInComponent(UIPickerView&, long component) = 0;
};

class UIPickerViewDelegate {
public:
    virtual ~UIPickerViewDelegate() = default;
    virtual std::optional<std::string> titleForRow(UIPickerView&, long /*row*/, long /*component*/) { return std::nullopt; }
    virtual std::shared_ptr<UIView> viewForRow(UIPickerView&, long /*row*/, long /*component*/,
                                               const std::shared_ptr<UIView>& /*reusing*/)
    {
        return nullptr;
    }
    virtual std::optional<CGFloat> widthForComponent(UIPickerView&, long /*component*/) { return std::nullopt; }
    virtual std::optional<CGFloat> rowHeightForComponent(UIPickerView&, long /*component*/) { return std::nullopt; }
    virtual void didSelectRow(UIPickerView&, long /*row*/, long /*component*/) {}
};

class UIPickerView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    std::weak_ptr<UIPickerViewDataSource> dataSource;
    std::weak_ptr<UIPickerViewDelegate> delegate;
    bool showsSelectionIndicator = true;

    long numberOfComponents() const;
    long numberOfRowsInComponent(long component) const;
    void reloadAllComponents();
    void reloadComponent(long component);
    // As code does it: the delegate hears nothing.
    void selectRow(long row, long component, bool animated = false);
    long selectedRowInComponent(long component) const;
    // What the data source and delegate show for a row (title, or the row's view).
    std::optional<std::string> titleForRow(long row, long component);
    std::shared_ptr<UIView> viewForRow(long row, long component);
    // As the member does it: the wheel settles on the row and the delegate hears it.
    void pickRow(long row, long component);

    // The wheel: each component shows the rows around its chosen one, the chosen row in the middle
    // between the selection lines. A tap on a row above or below picks it; a drag turns the wheel and
    // it settles on the row nearest the middle.
    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    // The height of a row of the component: the delegate's, else 36 points.
    CGFloat rowHeightForComponent(long component);
    // The component's column: the delegate's widths from the left, else equal shares.
    CGRect rectForComponent(long component);

private:
    void clampSelection();
    long componentAt(CGFloat x);
    std::vector<long> selected_;
    std::vector<std::shared_ptr<UIView>> wheelViews_;
    long dragComponent_ = -1;
    CGFloat dragStartY_ = 0;
    CGFloat dragOffset_ = 0;
};

enum UIDatePickerMode {
    UIDatePickerModeTime,
    UIDatePickerModeDate,
    UIDatePickerModeDateAndTime,
    UIDatePickerModeCountDownTimer,
};

class UIDatePicker : public UIControl {
public:
    void initWithFrame(CGRect frame) override;
    UIDatePickerMode datePickerMode = UIDatePickerModeDateAndTime;
    NSDate date() const { return date_; }
    void setDate(NSDate date, bool animated = false);  // clamped to the limits; sends nothing
    std::optional<NSDate> minimumDate;
    std::optional<NSDate> maximumDate;
    std::string locale = "zh_CN";
    int minuteInterval = 1;
    // As the member does it: the value changes and value-changed is sent.
    void pickDate(NSDate date);

private:
    NSDate date_;
};
