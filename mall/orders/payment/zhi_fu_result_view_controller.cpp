/*
 * Builds the page that tells how a mall payment went and routes its buttons. viewDidLoad puts up
 * the bar and the header, then the buttons for the outcome, and paid() decides the texts, the
 * picture and which buttons exist. strType and backType must therefore be set before the view
 * loads. The actions move within the navigation stack, and the paid ones can also post a
 * notification that tells the web mall what to do.
 */
#include "mall/orders/payment/zhi_fu_result_view_controller.hpp"

#include "foundation/screens/screen_registry.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"

using nw::orders::byHeight;
using nw::orders::byWidth;
using nw::orders::largeOr;

namespace {

// The bar and button sizes are used as they stand, while the header height goes through byHeight.
constexpr CGFloat kResultBarHeight = 64, kHeaderHeight = 100, kResultButtonWidth = 100, kButtonHeight = 35;
constexpr const char* kPaidNote = "您的包裹已整装待发~";
constexpr const char* kUnpaidNote = "请继续支付试试看吧~";
constexpr const char* kSeeOrder = "查看订单";
constexpr const char* kGoOnShopping = "继续购物";
constexpr const char* kGoOnPay = "继续支付";
// Compared with backType, which the payment screen fills from its own strType, so both screens
// must use the same text.
constexpr const char* kResultMallOrder = "mallOrder";
// A name looked up in the screen registry, which spares this page a dependency on the order list's
// class.
constexpr const char* kOrderList = "WMMyOrderViewController";

CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

std::shared_ptr<KWNavigationBar> ZhiFuResultViewController::navBar()
{
    // Built once and then reused. The title is chosen at that moment, so changing strType
    // afterwards does not change it.
    if (navBar_) return navBar_;
    navBar_ = UIView::make<KWNavigationBar>(CGRectMake(0, 0, screenWidth(), kResultBarHeight));
    navBar_->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    navBar_->leftBtn->setHidden(false);
    navBar_->leftBtn->setImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    navBar_->leftBtn->setImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    // The page owns the bar and the bar owns the button, so a strong pointer in the button's
    // action would keep the page alive in a cycle.
    std::weak_ptr<ZhiFuResultViewController> weak = sharedAs<ZhiFuResultViewController>();
    navBar_->leftBtn->addTarget(nullptr, "back", nw::weakCall(weak, &ZhiFuResultViewController::back),
                                UIControlEventTouchUpInside);
    navBar_->titleLable->setHidden(false);
    navBar_->titleLable->textColor = UIColor::blackColor();
    // The bar says how it went, like the header below it.
    navBar_->titleLable->setText(paid() ? kPaidTitle : kUnpaidTitle);
    return navBar_;
}

std::shared_ptr<UIView> ZhiFuResultViewController::headerView()
{
    if (header_) return header_;
    const CGFloat W = screenWidth();
    // The top edge is the bar's fixed height, so the header starts right below the bar on any
    // screen size.
    header_ = UIView::make<UIView>(CGRectMake(0, kResultBarHeight, W, byHeight(kHeaderHeight)));
    header_->setBackgroundColor(UIColor::colorWithRed(214 / 255.0, 75 / 255.0, 73 / 255.0, 1));
    auto title = UIView::make<UILabel>(CGRectMake(byWidth(25), byHeight(30), byWidth(75), byHeight(25)));
    title->textColor = UIColor::whiteColor();
    title->font = UIFont::systemFontOfSize(largeOr(20, 18));
    title->setText(paid() ? kPaidTitle : kUnpaidTitle);
    header_->addSubview(title);
    // Placed from the title's lower edge, so the note moves along when the title's frame changes.
    auto note = UIView::make<UILabel>(
        CGRectMake(byWidth(25), CGRectGetMaxY(title->frame()) + byHeight(10), byWidth(150), byHeight(15)));
    note->textColor = UIColor::whiteColor();
    note->font = UIFont::systemFontOfSize(largeOr(16, 14));
    note->setText(paid() ? kPaidNote : kUnpaidNote);
    header_->addSubview(note);
    // Measured from the right edge: it starts byWidth(120) before it and is byWidth(100) wide, and
    // the rest stays as a margin.
    auto picture = UIView::make<UIImageView>(CGRectMake(W - byWidth(120), 0, byWidth(100), byHeight(100)));
    picture->contentMode = UIViewContentModeScaleAspectFit;
    picture->setImage(UIImage::imageNamed(paid() ? "fukuanchenggong" : "fukuanshibai"));
    header_->addSubview(picture);
    return header_;
}

// ---- UIViewController

void ZhiFuResultViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(navBar());
    view()->addSubview(headerView());
    // The buttons hang below the header's real frame, which already includes the scaling.
    const CGFloat W = screenWidth(), top = CGRectGetMaxY(headerView()->frame()) + byHeight(30);
    std::weak_ptr<ZhiFuResultViewController> weak = sharedAs<ZhiFuResultViewController>();
    // Buttons of the other outcome are not made, so their members stay null.
    if (paid()) {
        // Two buttons of width 100 share the row with three equal gaps. With W = 375 a gap is
        // 58.3, so they start at 58.3 and 216.7. The 200 and 100 here repeat kResultButtonWidth
        // and must change with it.
        seeOrderButton = makeButton(kSeeOrder, "btn_zhifu", (W - 200) / 3, top);
        seeOrderButton->addTarget(nullptr, "seeOrder", nw::weakCall(weak, &ZhiFuResultViewController::seeOrder),
                                  UIControlEventTouchUpInside);
        goOnShoppingButton = makeButton(kGoOnShopping, "btn_zhifu", 2 * (W - 200) / 3 + 100, top);
        goOnShoppingButton->addTarget(nullptr, "goOnShopping",
                                      nw::weakCall(weak, &ZhiFuResultViewController::goOnShopping),
                                      UIControlEventTouchUpInside);
    } else {
        // The single button is centred: with W = 375 it starts at 137.5.
        goOnPayButton = makeButton(kGoOnPay, "btn_chenggong_chakan", (W - 100) / 2, top);
        // The outlined background takes a red title.
        goOnPayButton->setTitleColor(UIColor::colorWithRed(214 / 255.0, 75 / 255.0, 73 / 255.0, 1),
                                     UIControlStateNormal);
        goOnPayButton->addTarget(nullptr, "goOnPay", nw::weakCall(weak, &ZhiFuResultViewController::goOnPay),
                                 UIControlEventTouchUpInside);
    }
}

// ---- the page's own actions

void ZhiFuResultViewController::back()
{
    auto navigation = navigationController();
    if (!navigation) return;
    // After a paid order the payment screen below must not come back, so the whole stack is left.
    // After a failed one that screen is where the member tries again.
    if (paid())
        navigation->popToRootViewControllerAnimated(true);
    else
        navigation->popViewControllerAnimated(true);
}

void ZhiFuResultViewController::seeOrder()
{
    // Held in a local because the pop below may take this page off the stack before the list is
    // pushed on the same controller.
    auto navigation = navigationController();
    if (!navigation) return;
    // For a web mall payment the stack is emptied first, so going back from the order list leads
    // to the root. For other payments the list is pushed on top of this page.
    if (backType == kResultMallOrder) {
        NSNotificationCenter::defaultCenter().postNotificationName(kRefreshMallNotification, nullptr,
                                                                   Json{{"reloadPage", 1}});
        navigation->popToRootViewControllerAnimated(true);
    }
    // A name the registry cannot make a screen for gives null, and then nothing is pushed.
    if (auto list = nw::ScreenRegistry::make(kOrderList)) navigation->pushViewController(list, true);
}

void ZhiFuResultViewController::goOnShopping()
{
    // Posted before the pop and without regard to the navigation controller, so the mall is told
    // even when there is no stack to return through.
    NSNotificationCenter::defaultCenter().postNotificationName(kRefreshMallNotification, nullptr,
                                                               Json{{"goOnShopping", 1}});
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

void ZhiFuResultViewController::goOnPay()
{
    // Pops this page alone, which uncovers the payment screen with its parameters still loaded.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

std::shared_ptr<UIButton> ZhiFuResultViewController::makeButton(const std::string& title, const char* background,
                                                                CGFloat x, CGFloat y)
{
    // The button is added to the view here, so callers need just its title, place and action.
    // White is the starting title colour, and the unpaid button replaces it.
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(x, y, kResultButtonWidth, kButtonHeight));
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(largeOr(16, 14));
    button->setBackgroundImage(UIImage::imageNamed(background), UIControlStateNormal);
    view()->addSubview(button);
    return button;
}
