#pragma once
// The title switch in the older square page's bar: a horizontal strip of title buttons, the
// chosen one underlined in #B6292F. A button of a title wider than 120 points is 80 points wide
// (narrower than its title, as the page always had it), any other the title's width + 30; a
// strip narrower than the view is centred in it, a wider one scrolls and keeps the chosen title
// as near its centre as the content allows. A tap that changes the choice tells the delegate;
// `selectTitle` (the page following its pager) does not.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/scroll_view.hpp"

class RQTitleDelegete {
public:
    virtual ~RQTitleDelegete() = default;
    virtual void TitleSelected(long index) = 0;
};

class RQSquareTitleView : public UIView, public UIScrollViewDelegate {
public:
    static constexpr const char* kSelectedLine = "#B6292F";
    static constexpr const char* kLine = "#ffffff";

    void initWithFrame(CGRect frame) override;

    bool isTop() const { return isTop_; }
    void setIsTop(bool isTop);
    std::shared_ptr<UIScrollView> bgSrollView();
    const std::vector<std::string>& columnArray() const { return columnArray_; }
    void setColumnArray(const std::vector<std::string>& titles);
    void selectTitle(long index);
    void clicked(const std::shared_ptr<UIButton>& button);
    void moveColumn(const std::shared_ptr<UIButton>& button);

    std::weak_ptr<RQTitleDelegete> delegete;
    std::shared_ptr<UIButton> selectedButton() const { return selectedButton_; }
    std::shared_ptr<UIView> selectedLine() const { return selectedLine_; }

private:
    // Makes the button the chosen one; false when it already was.
    bool choose(const std::shared_ptr<UIButton>& button);

    bool isTop_ = false;
    std::shared_ptr<UIScrollView> bgSrollView_;
    std::vector<std::string> columnArray_;
    std::shared_ptr<UIButton> selectedButton_;
    std::shared_ptr<UIView> selectedLine_;
};
