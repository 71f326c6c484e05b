/*
 * Shows the outcome of a payment and offers the ways on from it. viewDidLoad() reads payState once
 * and builds the whole page from it, so payState must be set before the view loads. All three
 * buttons are created for either outcome and then shown or hidden, and their handlers just move
 * through the navigation stack.
 */
#include "mall/orders/groupbuy/rq_pay_state_vc.hpp"

#include "foundation/screens/screen_class.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"

using nw::mall::hex;
using nw::mall::screenW;

namespace {

constexpr CGFloat kStateHeaderHeight = 120, kStateButtonWidth = 100, kStateButtonHeight = 35;

}  // namespace

void RQPayStateVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    addBackEventTouch();
    const CGFloat W = screenW();
    const bool paid = payState == 0;
    auto header = UIView::make<UIView>(CGRectMake(0, nw::mall::kBar, W, kStateHeaderHeight));
    header->setBackgroundColor(UIColor::colorWithRed(214 / 255.0, 75 / 255.0, 73 / 255.0, 1));
    view()->addSubview(header);
    titleLab = UIView::make<UILabel>(CGRectMake(25, 35, W / 2, 26));
    titleLab->font = UIFont::systemFontOfSize(nw::orders::bySizeClass(20, 19, 18));
    titleLab->textColor = UIColor::whiteColor();
    titleLab->setText(paid ? "付款成功" : "付款失败");
    header->addSubview(titleLab);
    describLab = UIView::make<UILabel>(CGRectMake(25, 70, W / 2 + 20, 20));
    describLab->font = UIFont::systemFontOfSize(nw::orders::bySizeClass(16, 15, 14));
    describLab->textColor = UIColor::whiteColor();
    describLab->setText(paid ? "您的包裹已整装待发～" : "请继续支付试试看吧～");
    header->addSubview(describLab);
    imgView = UIView::make<UIImageView>(CGRectMake(W - 120, 10, 100, 100));
    imgView->contentMode = UIViewContentModeScaleAspectFit;
    imgView->setImage(UIImage::imageNamed(paid ? "fukuanchenggong" : "fukuanshibai"));
    header->addSubview(imgView);

    const CGFloat top = nw::mall::kBar + kStateHeaderHeight + 30;
    // Adds the button to the view and returns it, so the fields below keep a handle for the
    // actions and the hiding. A filled button is red with white text, an unfilled one the reverse;
    // both keep the red border.
    auto makeButton = [&](const char* title, CGFloat x, bool filled) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(x, top, kStateButtonWidth, kStateButtonHeight));
        button->setTitle(title, UIControlStateNormal);
        button->titleLabel()->font = UIFont::systemFontOfSize(nw::orders::bySizeClass(16, 15, 14));
        button->layer()->cornerRadius = 4;
        button->layer()->borderWidth = 1;
        button->layer()->borderColor = hex(nw::mall::kMallRed);
        button->setBackgroundColor(filled ? hex(nw::mall::kMallRed) : UIColor::whiteColor());
        button->setTitleColor(filled ? UIColor::whiteColor() : hex(nw::mall::kMallRed), UIControlStateNormal);
        view()->addSubview(button);
        return button;
    };
    // The two buttons of the paid page leave three equal gaps: at W = 375 each gap is about 58.3,
    // so they start at 58.3 and 216.7. The literals 200 and 100 are two and one button widths and
    // must follow kStateButtonWidth.
    showMoreBtn = makeButton("查看订单", (W - 200) / 3, true);
    goshopBtn = makeButton("继续购物", 2 * (W - 200) / 3 + 100, true);
    // Centred, at 137.5 for W = 375, where it would overlap both others; the hiding below keeps it
    // from appearing together with them.
    goBuyBtn = makeButton("继续支付", (W - kStateButtonWidth) / 2, false);
    auto self = sharedAs<RQPayStateVC>();
    nw::mall::onTouchUp(showMoreBtn, self, "gotoOrderList", [](RQPayStateVC& s, const auto&) { s.gotoOrderList(); });
    nw::mall::onTouchUp(goshopBtn, self, "goShoping", [](RQPayStateVC& s, const auto&) { s.goShoping(); });
    nw::mall::onTouchUp(goBuyBtn, self, "payOrder", [](RQPayStateVC& s, const auto&) { s.payOrder(); });
    goBuyBtn->setHidden(paid);
    showMoreBtn->setHidden(!paid);
    goshopBtn->setHidden(!paid);
}

// Passes no state, so the order page keeps its default 0 and comes up without a pay or review
// button.
void RQPayStateVC::gotoOrderList()
{
    nw::mall::pushScreen(*this, nw::mall::registeredScreen("RQOrderStateVC", {{"orderid", orderid}}));
}

// Goes back one level. Pushed by the pay screen, this page lies directly above it, so the user
// returns to the same object with its order and selection intact.
void RQPayStateVC::payOrder()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void RQPayStateVC::goShoping()
{
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}
