/*
 * Builds the common top of a search screen, a 64 point bar with a search box and a cancel button,
 * and hands out a result table that is made separately. viewDidLoad creates the bar and the field,
 * and viewDidAppear then uses that field, so a subclass that overrides viewDidLoad must call this
 * one. The table is left to the subclass, which calls myTableView and places the result.
 */
#include "community/interaction/interactiton_seacher_base_vc.hpp"

#include "foundation/tools/unit.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"

std::shared_ptr<UITableView> InteractitonSeacherBaseVC::myTableView()
{
    // Later calls return the same table; its frame comes from the view's bounds at the first call
    // and is not worked out again here.
    if (table_) return table_;
    const CGRect bounds = view()->bounds();
    table_ = UITableView::withStyle(CGRectMake(0, kBarHeight, bounds.size.width, bounds.size.height - kBarHeight),
                                    UITableViewStylePlain);
    table_->separatorStyle = UITableViewCellSeparatorStyleNone;
    table_->setBackgroundColor(UIColor::colorWithRed(236 / 255.0, 236 / 255.0, 236 / 255.0, 1));
    return table_;
}

void InteractitonSeacherBaseVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    Unit::statusWithStyle(UIStatusBarStyleDefault);
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    navigationBarImageView = UIView::make<UIImageView>(CGRectMake(0, 0, W, kBarHeight));
    navigationBarImageView->setImage(UIImage::imageNamed("top_white_WX"));
    // An image view ignores touches by default, and then neither the button nor the field inside
    // it could be tapped.
    navigationBarImageView->userInteractionEnabled = true;
    root->addSubview(navigationBarImageView);

    cancelButton = UIButton::buttonWithType(UIButtonTypeCustom);
    cancelButton->setFrame(CGRectMake(W - 52, kBarHeight - 38, 44, 30));
    cancelButton->setTitle(kCancel, UIControlStateNormal);
    cancelButton->setTitleColor(UIColor::colorWithRed(144 / 255.0, 26 / 255.0, 35 / 255.0, 1), UIControlStateNormal);
    std::weak_ptr<InteractitonSeacherBaseVC> weak = sharedAs<InteractitonSeacherBaseVC>();
    cancelButton->addTarget(nullptr, "cancelButtonClick",
                            nw::weakCall(weak, &InteractitonSeacherBaseVC::cancelButtonClick),
                            UIControlEventTouchUpInside);
    navigationBarImageView->addSubview(cancelButton);

    // With W = 375 the box runs from x 8 to 318 and the button starts at 323, which leaves 5
    // points between them.
    auto box = UIView::make<UIImageView>(CGRectMake(8, kBarHeight - 38, W - 65, 30));
    box->setImage(UIImage::imageNamed("search_box"));
    box->layer()->cornerRadius = 5;
    box->userInteractionEnabled = true;
    auto magnifier = UIView::make<UIImageView>(CGRectMake(5, 5, 20, 20));
    magnifier->setImage(UIImage::imageNamed("icon_search"));
    box->addSubview(magnifier);
    textField = UIView::make<UITextField>(CGRectMake(30, 0, W - 65 - 30, 30));
    textField->borderStyle = UITextBorderStyleNone;
    textField->setPlaceholder(kPlaceholder);
    textField->font = UIFont::systemFontOfSize(15);
    box->addSubview(textField);
    navigationBarImageView->addSubview(box);
}

void InteractitonSeacherBaseVC::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    textField->becomeFirstResponder();
}

void InteractitonSeacherBaseVC::cancelButtonClick()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
}
