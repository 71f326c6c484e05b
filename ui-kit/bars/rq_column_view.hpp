#pragma once
// The scrolling column bar: a horizontal strip of text buttons, one per title, that scrolls
// sideways when the titles are wider than the strip and spreads them over the whole width when
// they are narrower. One title is selected at a time; an indicator (an underline, a rounded block
// behind the title, or nothing) slides to the tapped title over 0.3 s, then the strip scrolls to
// bring it towards the middle, and the delegate hears the index.
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/color.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/scroll_view.hpp"

class RQColumnViewDelegate {
public:
    virtual ~RQColumnViewDelegate() = default;
    // `columunViewSelectItem:`; optional.
    virtual void columunViewSelectItem(long /*index*/) {}
};

class RQColumnView : public UIScrollView {
public:
    enum Style : long { Underline = 0, RoundedBlock = 1, NoIndicator = 2 };
    static constexpr long kTagBase = 100;
    static constexpr double kSlideDuration = 0.3;

    // `initWithFrame:styleType:`; UIView::make<RQColumnView>(frame) is style 0.
    static std::shared_ptr<RQColumnView> make(CGRect frame, long styleType);
    void initWithFrame(CGRect frame, long styleType);
    void initWithFrame(CGRect frame) override;

    // Each of these rebuilds the bar; a margin or font size of 0 is ignored.
    void setColumnArray(const std::vector<std::string>& titles);
    void setItemSelectColor(const UIColor& color);
    void setItemDefaultColor(const UIColor& color);
    void setItemMargin(double margin);
    void setItemFontSize(double size);
    // The indicator takes this colour at the next rebuild.
    void setRoundColor(const UIColor& color) { lineColor_ = color; }

    std::weak_ptr<RQColumnViewDelegate> columnDelegate;

    // Acts as a tap on the item of that index (nothing when there is none).
    void selectItemAtIndex(long index);
    // The items' action.
    void itemClick(const std::shared_ptr<UIButton>& button);

    // For owners and tests: the item buttons in title order, the selected one and the indicator.
    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return buttons_; }
    std::shared_ptr<UIButton> selectedButton() const { return selectbutton_; }
    std::shared_ptr<UIView> lineView();
    long columnType() const { return columnType_; }

private:
    void applyDefaults();
    void rebuild();
    void spreadItems();

    double itemMargin_ = 20;
    double itemFontSize_ = 18;
    long columnType_ = Underline;
    UIColor normalColor_ = UIColor::lightGrayColor();
    UIColor selcetColor_ = UIColor::redColor();
    UIColor lineColor_ = UIColor::redColor();
    std::shared_ptr<UIView> lineView_;
    std::shared_ptr<UIButton> selectbutton_;
    CGFloat cornerRadius_ = 0;
    CGFloat lineWidth_ = 0;
    CGFloat lineY_ = 0;
    CGFloat buttonHeigh_ = 0;
    CGFloat lineHeigh_ = 0;
    bool isClipButton_ = false;
    CGFloat maxWidth_ = 0;
    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
};
