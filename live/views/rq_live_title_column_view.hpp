#pragma once
// A strip of title buttons with a red bar under the selected one: it scrolls sideways when the
// titles do not fit and stands centred when they do. A tap selects a title, moves the bar, scrolls
// the title towards the middle and tells the delegate its index (from 0); choosing from code
// tells nobody. Button i has the tag 100 + i and its bar 200 + i.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/view.hpp"

class TitleDelegete {
public:
    virtual ~TitleDelegete() = default;
    // Optional: answered when overridden to return true.
    virtual bool TitleSelected(long /*index*/) { return false; }
};

class RQLiveTitleColumnView : public UIView {
public:
    static constexpr long kButtonTag = 100, kBarTag = 200;

    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UIButton> midBtn;
    std::shared_ptr<UIView> midView;
    std::weak_ptr<TitleDelegete> delegete;

    bool isTop() const { return isTop_; }
    void setIsTop(bool isTop);
    std::shared_ptr<UIScrollView> bgSrollView();
    const std::vector<std::string>& columnArray() const { return columnArray_; }
    void setColumnArray(std::vector<std::string> titles);

    void selectTitle(long index);
    void clicked(const std::shared_ptr<UIButton>& button);
    void moveColumn(const std::shared_ptr<UIButton>& button);

private:
    void choose(const std::shared_ptr<UIButton>& button);

    bool isTop_ = false;
    std::shared_ptr<UIScrollView> scroll_;
    std::vector<std::string> columnArray_;
};
