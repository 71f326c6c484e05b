/*
 * Gives seller screens their bar and holds their loading back until a seller answer is there.
 * `requireSeller` runs the continuation at once when an answer is kept, else asks the server, and
 * after a failure puts up a reload view that enters `requireSeller` again with the same
 * continuation. `makeBar` has to come before `showRightTitle` and `replaceBack`, which alter the
 * buttons it made. The seller check, the picture sheet and the standard back button hold the
 * screen weakly, so a late reply or tap does nothing once it has gone.
 */
#include "mall/merchants/seller/seller_screen.hpp"

#include <utility>

#include "foundation/categories/image_categories.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/base_screens.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::seller {

// `reloadOn` registers under the raw `this`, which the centre must not keep once the screen is
// destroyed.
SellerScreen::~SellerScreen() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void SellerScreen::reloadOn(const std::string& name, NSNotificationCenter::Block reload)
{
    NSNotificationCenter::defaultCenter().addObserver(this, std::move(reload), name);
}

void SellerScreen::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

std::shared_ptr<KWNavigationBar> SellerScreen::makeBar(const std::string& title, const std::string& backImage,
                                                       const std::string& backHighlighted)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // The screen owns the bar and the bar its button, so a strong pointer in the button's action
    // would keep all three alive for good.
    std::weak_ptr<SellerScreen> weak = self<SellerScreen>();
    navBar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, W, 64));
    navBar->backgroudView->setImage(nw::namedImage("top_white_64"));
    navBar->titleLable->setText(title);
    navBar->titleLable->textColor = UIColor::blackColor();
    navBar->leftBtn->setHidden(false);
    navBar->leftBtn->setImage(nw::namedImage(backImage), UIControlStateNormal);
    navBar->leftBtn->setImage(nw::namedImage(backHighlighted), UIControlStateHighlighted);
    // `replaceBack` removes this action by the name "back", so the two strings have to stay equal.
    navBar->leftBtn->addTarget(nullptr, "back", nw::weakCall(weak, &SellerScreen::back), UIControlEventTouchUpInside);
    navBar->rightBtn->setHidden(true);
    view()->addSubview(navBar);
    return navBar;
}

void SellerScreen::showRightTitle(const std::string& title, std::function<void()> action)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // Ends 10 points from the right edge: on a screen 320 wide the button runs from 260 to 310.
    navBar->rightBtn->setFrame(CGRectMake(W - 60, 26, 50, 32));
    navBar->rightBtn->setHidden(false);
    navBar->rightBtn->setImage(nullptr, UIControlStateNormal);
    navBar->rightBtn->setTitle(title, UIControlStateNormal);
    navBar->rightBtn->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
    navBar->rightBtn->titleLabel()->font = UIFont::systemFontOfSize(15);
    // The button keeps `action` as long as it lives, so an action that needs the screen should
    // capture it weakly.
    navBar->rightBtn->addTarget(
        nullptr, "right", [action](const auto&) { action(); }, UIControlEventTouchUpInside);
}

void SellerScreen::replaceBack(std::function<void()> action)
{
    // Without the removal a tap would both pop the screen and run `action`. As with the right
    // button, `action` should not hold the screen strongly.
    navBar->leftBtn->removeTarget(nullptr, "back", UIControlEventTouchUpInside);
    navBar->leftBtn->addTarget(
        nullptr, "leave", [action](const auto&) { action(); }, UIControlEventTouchUpInside);
}

void SellerScreen::withSeller(std::function<void()> then) { requireSeller(self<UIViewController>(), std::move(then)); }

void requireSeller(const std::shared_ptr<UIViewController>& screen, std::function<void()> then)
{
    // The tag lets a later call find the reload view in the screen's view tree, so a screen of any
    // base class can be used without a field for it.
    constexpr long kReloaderTag = 6901;
    auto cover = [](const std::shared_ptr<UIViewController>& owner) {
        return std::dynamic_pointer_cast<XTNetReloader>(owner->view()->viewWithTag(kReloaderTag));
    };
    // With a kept answer `then` runs before this function returns, otherwise after the reply.
    // Callers must therefore have everything `then` uses ready beforehand. A cover left by an
    // earlier failure is taken down first.
    if (keptSellerRecord()) {
        if (auto shown = cover(screen)) shown->dismiss();
        then();
        return;
    }
    std::weak_ptr<UIViewController> weak = screen;
    checkSeller(screen->view(), [weak, then, cover](std::optional<Json> record) {
        auto me = weak.lock();
        if (!me) return;
        if (record) {
            if (auto shown = cover(me)) shown->dismiss();
            then();
            return;
        }
        TQTool::showAlert(kSellerCheckFailed);
        // A repeated failure shows the alert again but does not stack a second cover on one that
        // is still up.
        if (cover(me)) return;
        const CGSize size = UIScreen::mainScreen()->bounds().size;
        // Starts under the bar so the back button stays reachable: on a screen 568 high the cover
        // is 504 high from y 64.
        auto reloader = XTNetReloader::make(CGRectMake(0, 64, size.width, size.height - 64), [weak, then] {
            if (auto again = weak.lock()) requireSeller(again, then);
        });
        reloader->tag = kReloaderTag;
        reloader->showInView(me->view());
    });
}

void showPictureSourceSheet(const std::shared_ptr<UIViewController>& screen, const std::string& title,
                            const std::vector<std::string>& buttons, UIImagePickerControllerSourceType album)
{
    std::weak_ptr<UIViewController> weak = screen;
    auto sheet = UIActionSheet::make(title, nullptr, "取消", "", buttons);
    sheet->onClick = [weak, album](UIActionSheet&, long index) {
        auto me = weak.lock();
        // Index 0 is the camera button and 1 the album button; any other index opens no picker.
        if (!me || index < 0 || index > 1) return;
        auto picker = UIViewController::make<UIImagePickerController>();
        picker->sourceType = index == 1 ? album
                             : UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera)
                                 ? UIImagePickerControllerSourceTypeCamera
                                 : UIImagePickerControllerSourceTypePhotoLibrary;
        picker->allowsEditing = true;
        // The cast gives null unless the screen implements UIImagePickerControllerDelegate, so a
        // screen using this sheet must do so to receive the picture.
        picker->pickerDelegate = std::dynamic_pointer_cast<UIImagePickerControllerDelegate>(me);
        me->presentViewController(picker, true);
    };
    sheet->showInView(screen->view());
}

}  // namespace nw::seller
