/*
 * Shows the page after a successful payment, with one button back and one to the review form, and
 * registers both screens by name. The order travels as Json: evaluate() passes it under "model",
 * and the factory in registerReviewScreens() hands it to the new screen. Registration therefore
 * has to happen before evaluate() is used.
 */
#include "mall/catalogue/reviews/wm_evaluate_view_controller.hpp"

#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/catalogue/reviews/wm_discuss_view_controller.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/controls/button_utility.hpp"

using namespace nw::mall;

namespace {
constexpr CGFloat kEvaluateButtonWidth = 100, kEvaluateButtonHeight = 35;
}  // namespace

void WMEvaluateViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGFloat w = screenW();
    view()->setBackgroundColor(hex(kPageGrey));
    navBar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, w, kBar));
    navBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    navBar->leftBtn->setHidden(false);
    navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    onTouchUp(navBar->leftBtn, sharedAs<WMEvaluateViewController>(), "back",
              [](WMEvaluateViewController& self, const auto&) { self.back(); });
    navBar->titleLable->setText("付款成功");
    navBar->titleLable->textColor = hex("#000000");
    view()->addSubview(navBar);

    // The note as the interface file lays it out, then the two buttons 60 points below it.
    goldLabel = UIView::make<UILabel>(CGRectMake(0, kBar + H(80), w, 24));
    goldLabel->setText(kNote);
    goldLabel->textAlignment = NSTextAlignmentCenter;
    goldLabel->textColor = hex(kBodyText);
    goldLabel->font = plusFont(18, 16);
    view()->addSubview(goldLabel);
    // The space left over is split into three equal gaps. At a width of 320 the gap is (320 - 200)
    // / 3 = 40, which puts the buttons at 40 and 180 and leaves 40 at the right edge.
    const CGFloat gap = (w - 2 * kEvaluateButtonWidth) / 3;
    // On screens taller than 480 points the distance of 60 grows with the height: 60 at 568, about
    // 70 at 667. At 480 or less it stays 60.
    const CGFloat top = CGRectGetMaxY(goldLabel->frame()) + (screenH() > 480 ? 60 * screenH() / 568 : 60);
    // Captures by reference, which holds because it is called only within this method. Each button
    // is already in the view when it is returned; the caller adds just the action.
    auto button = [&](CGFloat x, const char* title) {
        auto made = UIButton::buttonWithType(UIButtonTypeCustom);
        made->setFrame(CGRectMake(x, top, kEvaluateButtonWidth, kEvaluateButtonHeight));
        UIButton_Utility::bgNormalImage(*made, "btn_chenggong_chakan");
        made->setTitle(title, UIControlStateNormal);
        made->setTitleColor(hex(kBodyText), UIControlStateNormal);
        made->titleLabel()->font = plusFont(16, 14);
        view()->addSubview(made);
        return made;
    };
    btnSeeOrder = button(gap, "查看订单");
    btnEvaluate = button(gap + kEvaluateButtonWidth + gap, "评价订单");
    onTouchUp(btnSeeOrder, sharedAs<WMEvaluateViewController>(),
              "seeOrder:", [](WMEvaluateViewController& self, const auto&) { self.seeOrder(); });
    onTouchUp(btnEvaluate, sharedAs<WMEvaluateViewController>(),
              "evaluate:", [](WMEvaluateViewController& self, const auto&) { self.evaluate(); });
}

void WMEvaluateViewController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Does the same as the back button: it pops this page and shows the screen below it.
void WMEvaluateViewController::seeOrder() { back(); }

void WMEvaluateViewController::evaluate()
{
    pushScreen(*this, registeredScreen(WMDiscussViewController::kClassName, {{"model", Model}}));
}

namespace nw::mall {

void registerReviewScreens()
{
    for (const char* name : {WMDiscussViewController::kClassName, WMEvaluateViewController::kClassName})
        ScreenRegistry::registerScreen(name, [name](const Json& arguments) -> std::shared_ptr<UIViewController> {
            // Missing or malformed arguments give an empty order instead of an error; the review
            // form then has no sections, and its submit button does nothing.
            const Json order = arguments.is_object() ? arguments.value("model", Json::object()) : Json::object();
            // Wrapping the name in std::string compares the characters; comparing two char
            // pointers would compare addresses.
            if (std::string(name) == WMEvaluateViewController::kClassName) {
                auto page = UIViewController::make<WMEvaluateViewController>();
                page->setModel(order);
                page->hidesBottomBarWhenPushed = true;
                return page;
            }
            auto form = UIViewController::make<WMDiscussViewController>();
            // The order is set before the form is returned, so `reviews` has its size by the time
            // the table asks for sections.
            form->setModel(order);
            form->hidesBottomBarWhenPushed = true;
            return form;
        });
}

}  // namespace nw::mall
