#pragma once
// The reading settings panel: a white panel with a title ("阅读设置") and one button per size
// name (小, 中, 大, 特大). It keeps no setting: a choice of a different name is reported to the
// delegate by its index. The article page shows it from its bar's font button.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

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

    // The common end of every choice.
    void btnItemClicked(const std::shared_ptr<UIButton>& button);

private:
    std::vector<std::string> items_;
    std::int64_t currentIndex_ = 0;
    std::weak_ptr<UIButton> selectedBtn_;
};
