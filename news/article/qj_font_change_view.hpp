#pragma once
// The reading settings panel: a white panel with a title ("阅读设置"), a slider with one stop per
// size and the size names under the stops (小, 中, 大, 特大). It keeps no setting: a choice of a
// different size (a name, a drag from stop to stop, a tap on the slider) is reported to the
// delegate by its index. The article page shows it from its bar's font button.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"
#include "ui-kit/controls/small_controls.hpp"

class QJFontChangeViewDelegate {
public:
    virtual ~QJFontChangeViewDelegate() = default;
    virtual void fontChangeViewDidChange(std::int64_t /*index*/) {}
};

class QJFontChangeView : public UIView {
public:
    // `initWithFrame:title:items:`; the plain form has the title "阅读设置" and 小, 中, 大, 特大.
    void initWithFrame(CGRect frame) override;
    void initWithFrame(CGRect frame, const std::string& title, const std::vector<std::string>& items);

    // Selects the item as if chosen (reported when a delegate is set); out of range only stores it.
    void setCurrentIndex(std::int64_t index);
    std::int64_t currentIndex() const { return currentIndex_; }
    void layoutSubviews() override;

    std::weak_ptr<QJFontChangeViewDelegate> delegate;
    double itemNormalFontSize = 12;
    double itemSelectedFontSize = 16;
    std::shared_ptr<UILabel> lblTitle;
    std::vector<std::shared_ptr<UIButton>> itemButtons;  // tag 100 + index
    std::shared_ptr<QJSlider> slider;

    // The named picture becomes the slider's thumb.
    void setSliderTouchImage(const std::string& name);

    // The common end of every choice.
    void btnItemClicked(const std::shared_ptr<UIButton>& button);
    // The slider moved: to the nearest stop, and that size chosen.
    void sliderValueChanged();
    // A tap at x points into the slider chooses the nearest stop; left of the 15-point inset, the first.
    void tapAction(CGFloat x);

private:
    std::vector<std::string> items_;
    std::int64_t currentIndex_ = 0;
    std::weak_ptr<UIButton> selectedBtn_;
};
