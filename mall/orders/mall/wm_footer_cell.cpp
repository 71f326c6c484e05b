/*
 * Lays out the closing row of an order once in build() and then adapts it to an order's state in
 * refershCellUI(). The table's data source sets the texts, the tags and the delegate on top of
 * that. A tap runs from the control through the cell to the delegate, which gets both the control
 * and the cell and can read the section from the tag.
 */
#include "mall/orders/mall/wm_footer_cell.hpp"

#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "mall/orders/mall/order_list_records.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr CGFloat kFooterRowHeight = 80, kControlWidth = 70, kControlHeight = 30, kGap = 10;
constexpr const char* kFooterGrey = "#cccccc";

UIColor footerColour(const std::string& hex) { return UIColor::colorWithHexString(hex); }

}  // namespace

std::shared_ptr<WMFooterCell> WMFooterCell::cellWithTableView(UITableView& tableView)
{
    return nw::orders::reusedCell<WMFooterCell>(tableView, kReuseIdentifier,
                                                [](const std::shared_ptr<WMFooterCell>& cell) { cell->build(); });
}

CGFloat WMFooterCell::height() { return nw::orders::byHeight(kFooterRowHeight); }

void WMFooterCell::build()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width, H = height();
    setFrame(CGRectMake(0, 0, W, H));
    selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = contentView();
    const UIFont font = UIFont::systemFontOfSize(nw::orders::largeOr(16, 14));
    labGoodsNum = UIView::make<UILabel>(CGRectMake(kGap, kGap, 200, 20));
    labGoodsNum->font = font;
    labGoodsNum->textColor = footerColour("#333333");
    content->addSubview(labGoodsNum);
    labTotalPrice = UIView::make<UILabel>(CGRectMake(W - 110, kGap, 100, 20));
    labTotalPrice->font = font;
    labTotalPrice->textAlignment = NSTextAlignmentRight;
    labTotalPrice->textColor = footerColour("#ee0c00");
    content->addSubview(labTotalPrice);
    // Places both actions against the bottom edge: in a row 80 high they start at 80 - 30 - 10 =
    // 40.
    const CGFloat controlY = H - kControlHeight - kGap;
    rightView = UIView::make<UIControl>(CGRectMake(W - kControlWidth - kGap, controlY, kControlWidth, kControlHeight));
    labRight = UIView::make<UILabel>(CGRectMake(0, 0, kControlWidth, kControlHeight));
    labRight->font = UIFont::systemFontOfSize(13);
    labRight->textAlignment = NSTextAlignmentCenter;
    // The label covers the whole control, so it must let touches through for the control to get
    // the tap.
    labRight->userInteractionEnabled = false;
    rightView->addSubview(labRight);
    content->addSubview(rightView);
    btnLeft = UIButton::buttonWithType(UIButtonTypeCustom);
    // Two widths and two gaps from the right edge: at a width of 375 the left button starts at 215
    // and ends at 285, ten points before the control at 295.
    btnLeft->setFrame(CGRectMake(W - 2 * (kControlWidth + kGap), controlY, kControlWidth, kControlHeight));
    btnLeft->titleLabel()->font = UIFont::systemFontOfSize(13);
    btnLeft->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    btnLeft->setBackgroundColor(UIColor::whiteColor());
    content->addSubview(btnLeft);
    // The two have different types, so both are cast to the base class to share one list.
    for (const std::shared_ptr<UIView>& control :
         {std::static_pointer_cast<UIView>(rightView), std::static_pointer_cast<UIView>(btnLeft)}) {
        control->layer()->cornerRadius = 4;
        control->layer()->borderWidth = 1;
        control->layer()->borderColor = footerColour(kFooterGrey);
        control->setClipsToBounds(true);
    }
    // The delegate is looked up at the moment of the tap, so it may be set after build(). It is
    // held weakly, and once it has gone a tap does nothing.
    nw::mall::onTouchUp(rightView, sharedAs<WMFooterCell>(), "controlClicked", [](WMFooterCell& self, const auto&) {
        if (auto listener = self.delegate.lock()) listener->controlClicked(*self.rightView, self);
    });
    nw::mall::onTouchUp(btnLeft, sharedAs<WMFooterCell>(), "btnClicked", [](WMFooterCell& self, const auto&) {
        if (auto listener = self.delegate.lock()) listener->btnClicked(*self.btnLeft, self);
    });
}

void WMFooterCell::refershCellUI(long state)
{
    // No look means an unknown state, and nothing below may run because each line reads from it.
    const auto look = nw::orders::footerLook(state);
    if (!look) return;
    labRight->setText(look->rightText);
    labRight->textColor = footerColour(look->textColour);
    rightView->setBackgroundColor(footerColour(look->background));
    rightView->layer()->borderWidth = 1;
    // Replaces the grey border from build(), since the border colour of this control depends on
    // the state.
    rightView->layer()->borderColor = footerColour(look->border);
    btnLeft->setHidden(!look->leftShown);
    // A hidden button keeps its former title, which does not show; the title is set again as soon
    // as a state needs the button.
    if (look->leftShown) btnLeft->setTitle(look->leftText, UIControlStateNormal);
}
