#pragma once
// The older channel strip: one text button per title in a sideways-scrolling area, a highlight
// image sliding behind the selected title (red and bold), and an expand arrow at the right end.
// A selection is reported to the delegate when its 0.1 s slide ends; the arrow reports its tap.
// The older news home shows it under its bar; other screens reuse it with the arrow moved or
// hidden, or built without it.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/scroll_view.hpp"

class TQColumnViewDelegate {
public:
    virtual ~TQColumnViewDelegate() = default;
    virtual void currentSelcect(long /*index*/, const std::string& /*titleString*/) {}
    virtual void mustShowAddColumnView(const std::shared_ptr<UIButton>& /*button*/) {}
};

class TQColumnView : public UIView {
public:
    static constexpr long kFirstButtonTag = 1213;
    static constexpr double kSlideDuration = 0.1;

    void initWithFrame(CGRect frame) override;
    // `initWithFrame:with:`: YES builds the strip without the arrow.
    void initWithFrame(CGRect frame, bool withoutArrow);

    std::weak_ptr<TQColumnViewDelegate> delegate;
    std::shared_ptr<UIButton> addButton;
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UIImageView> buttonBackgroudImageView;

    const std::vector<std::string>& columnArray() const { return columnArray_; }
    void setColumnArray(const std::vector<std::string>& titles);
    void setCurrentPage(long index, bool runDelegate);
    void showTitleButton(const std::shared_ptr<UIButton>& button);
    void showAddColumnView(const std::shared_ptr<UIButton>& button);
    void beginAnimation(const std::shared_ptr<UIButton>& button);
    std::shared_ptr<UIButton> buttonAt(long index) const;

    static CGFloat stripHeight();
    static CGFloat titleFontSize();

private:
    void build(CGRect frame, bool withoutArrow, bool smallArrow);
    std::vector<std::string> columnArray_;
    bool isRunDelegate_ = false;
};
