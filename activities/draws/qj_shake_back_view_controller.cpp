/*
 * Builds the bar of the draw screens. Each viewDidLoad runs its base class first and then puts its
 * own title or right-hand label over what the base left.
 */
#include "activities/draws/qj_shake_back_view_controller.hpp"

#include "activities/draws/draw_look.hpp"

void QJShakeBackViewController::viewDidLoad()
{
    QJBackViewController::viewDidLoad();
    setGreyTitle("我的奖品");
}

void QJShakeBackViewController::setGreyTitle(const std::string& title)
{
    setCenterTitle(title);
    setCenterTitleColor(nw::draws::hexColor(nw::draws::kBarGrey));
    setCenterTitleSize(nw::draws::kBarTitleSize);
}

std::shared_ptr<UILabel> QJShakeBackViewController::makeRightLabel(const std::string& text)
{
    auto label = UIView::make<UILabel>(CGRectMake(0, 0, 60, 35));
    label->setText(text);
    label->font = UIFont::systemFontOfSize(14);
    label->textColor = nw::draws::hexColor(nw::draws::kBarGrey);
    label->textAlignment = NSTextAlignmentRight;
    label->userInteractionEnabled = true;
    return label;
}

void QJShakeBaseViewController::viewDidLoad()
{
    QJShakeBackViewController::viewDidLoad();
    // Replaces the title the base call has just set, so it has to come after that call.
    setGreyTitle("摇一摇");
    setRightView(makeRightLabel("我的奖品"));
}
