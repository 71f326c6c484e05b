/*
 * Lays out a minus button, a number and a plus button side by side when the view gets its frame.
 * It only draws: no touch is handled here, and the number stays at "1" until someone else writes
 * it.
 */
#include "mall/merchants/groupbuy/rq_buy_tool_view.hpp"

#include "platform/graphics/color.hpp"

namespace {

constexpr const char* kStepperLine = "#EEEEEE";

}  // namespace

void RQBuyToolView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // The buttons are squares as wide as the view is high, and the number takes the rest: 100 by
    // 30 gives 30, 40 and 30. The width must exceed twice the height for the number to have room.
    const CGFloat w = frame.size.width, h = frame.size.height, side = h;
    const UIColor line = UIColor::colorWithHexString(kStepperLine);
    layer()->borderWidth = 1;
    layer()->borderColor = line;
    setBackgroundColor(UIColor::whiteColor());
    auto makeButton = [&](const char* title, CGFloat x) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(x, 0, side, h));
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString("#333333"), UIControlStateNormal);
        button->titleLabel()->font = UIFont::systemFontOfSize(16);
        addSubview(button);
        return button;
    };
    cutBtn = makeButton("-", 0);
    addBtn = makeButton("+", w - side);
    numberLab = UIView::make<UILabel>(CGRectMake(side, 0, w - 2 * side, h));
    numberLab->textAlignment = NSTextAlignmentCenter;
    numberLab->font = UIFont::systemFontOfSize(14);
    numberLab->setText("1");
    numberLab->layer()->borderWidth = 1;
    numberLab->layer()->borderColor = line;
    addSubview(numberLab);
}
