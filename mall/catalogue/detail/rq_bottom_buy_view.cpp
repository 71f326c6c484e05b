/*
 * Lays out a bottom bar with two texts and an action button whose look depends on the bar's type.
 * make creates the parts through lazy getters that read type and the frame, so both must be set
 * first. refeshData and payforGoodsPrice then fill the texts, sizing the left label before placing
 * the right one behind it.
 */
#include "mall/catalogue/detail/rq_bottom_buy_view.hpp"

#include "foundation/categories/layout_categories.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"

using namespace nw::mall;

namespace {

constexpr const char* kBarRed = "#ee0c00";
constexpr CGFloat kBarGap = 10, kAmountRightMargin = 150;

// Strings pass unchanged and numbers become their JSON text, so 12.5 gives 12.5. Other kinds give
// an empty text, which leaves the yuan sign standing alone.
std::string barTextOf(const Json& goods, const char* key)
{
    const Json value = fieldOf(goods, key);
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return value.dump();
    return {};
}

// One of the bar's two price labels at `x`: the stressed one red in the larger size, the other
// grey in the smaller.
std::shared_ptr<UILabel> barPriceLabel(CGFloat x, bool stressed)
{
    auto label = UIView::make<UILabel>(CGRectMake(x, 16, 50, 18));
    label->font =
        UIFont::systemFontOfSize(stressed ? RQBottomBuyView::largeFontSize() : RQBottomBuyView::smallFontSize());
    label->textColor = hex(stressed ? kBarRed : kGreyText);
    return label;
}

}  // namespace

// Gives 16, 15 or 14 points; largeFontSize adds 4, for 20, 19 or 18.
CGFloat RQBottomBuyView::smallFontSize()
{
    if (nw::isLargePhoneScreen()) return 16;
    return nw::isScreenMode(750, 1334) ? 15 : 14;
}

CGFloat RQBottomBuyView::largeFontSize() { return smallFontSize() + 4; }

std::shared_ptr<RQBottomBuyView> RQBottomBuyView::make(CGRect frame, long type)
{
    auto bar = UIView::make<RQBottomBuyView>(frame);
    bar->type = type;
    bar->setBackgroundColor(UIColor::whiteColor());
    bar->addSubview(RQTool::creatLineView(0, 0));
    bar->addSubview(bar->leftLab());
    bar->addSubview(bar->rightLab());
    bar->addSubview(bar->clickButton());
    return bar;
}

std::shared_ptr<RQBottomBuyView> RQBottomBuyView::atScreenBottom(long type)
{
    return make(CGRectMake(0, screenH() - kHeight, screenW(), kHeight), type);
}

std::shared_ptr<UILabel> RQBottomBuyView::leftLab()
{
    // Styled once, on first use: a later change of type does not restyle it. Type 1 stresses this
    // label, other types the right one.
    if (!leftLab_) leftLab_ = barPriceLabel(15, type == 1);
    return leftLab_;
}

std::shared_ptr<UILabel> RQBottomBuyView::rightLab()
{
    if (!rightLab_) rightLab_ = barPriceLabel(65, type != 1);
    return rightLab_;
}

std::shared_ptr<UIButton> RQBottomBuyView::clickButton()
{
    if (!clickButton_) {
        // Types other than 1 and 2 get the 120-point width and the submit title.
        const CGFloat w = screenW(), width = type == 2 ? 100 : 120;
        clickButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        clickButton_->setFrame(CGRectMake(w - width, 0, width, frame().size.height));
        clickButton_->setBackgroundColor(hex(kBarRed));
        clickButton_->setTitle(type == 1 ? "立即购买" : type == 2 ? "去付款" : "提交订单", UIControlStateNormal);
    }
    return clickButton_;
}

void RQBottomBuyView::showAmount(const char* caption, const std::string& amount)
{
    auto left = leftLab();
    left->setText(caption);
    UILabel_AutoSize::resizeLabelHorizontal(*left);
    left->font = UIFont::systemFontOfSize(smallFontSize());
    left->textColor = hex(kBodyText);
    auto right = rightLab();
    right->textColor = hex(kBarRed);
    // With a caption ending at 63 on a 375-point screen, x is 73 and the width 375 - 73 - 150 =
    // 152. The amount ends at 225, 30 points short of a 120-point button.
    const CGFloat x = CGRectGetMaxX(left->frame()) + kBarGap;
    CGRect frame = right->frame();
    frame.origin.x = x;
    frame.size.width = screenW() - x - kAmountRightMargin;
    right->setFrame(frame);
    right->font = UIFont::systemFontOfSize(largeFontSize());
    right->setText("￥" + amount);
}

void RQBottomBuyView::refeshData(const Json& goods, long barType)
{
    // The argument picks the texts, independently of the member type that styled the bar. Type 2
    // gets its amount through payforGoodsPrice.
    if (barType == 3) {
        showAmount("合计：", barTextOf(goods, "salePirce"));
        return;
    }
    if (barType != 1) return;
    auto left = leftLab();
    left->setText("￥" + barTextOf(goods, "salePirce"));
    UILabel_AutoSize::resizeLabelHorizontal(*left);
    auto right = rightLab();
    right->textColor = hex(kGreyText);
    right->setAttributedText(Unit::string("￥" + barTextOf(goods, "marketPrice")));
    CGRect frame = right->frame();
    frame.origin.x = CGRectGetMaxX(left->frame()) + kBarGap;
    right->setFrame(frame);
    UILabel_AutoSize::resizeLabelHorizontal(*right);
}

void RQBottomBuyView::payforGoodsPrice(const std::string& amount) { showAmount("应付：", amount); }
