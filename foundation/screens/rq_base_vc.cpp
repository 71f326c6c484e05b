/*
 * The bar's pieces are built lazily: each getter makes its view on first use and then returns the
 * same one, so the title or theme may be set before the screen loads. viewDidLoad stacks the
 * pieces in the view, and both left-hand buttons lead to back(), which chooses between dismissing
 * and popping.
 */
#include "foundation/screens/rq_base_vc.hpp"

#include "foundation/tools/unit.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/controls/button_utility.hpp"

namespace {


// Adding and removing the back action must use this same key, or the removal would not match.
constexpr const char* kBackSelector = "back";

}  // namespace

CGFloat RQBaseVC::titleFontSize()
{
    switch (nw::screenClass()) {
    case nw::ScreenClass::large: return 22;
    case nw::ScreenClass::medium: return 21;
    default: return 20;
    }
}

// Follows the title size: 17, 16 or 15 points for titles of 22, 21 or 20.
CGFloat RQBaseVC::buttonFontSize() { return titleFontSize() - 5; }

void RQBaseVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(customBarView());
    view()->addSubview(leftBtn());
    view()->addSubview(rightBtn());
    view()->addSubview(otherBtn());
    view()->addSubview(titleLable());
    // Added last because it has the same frame as leftBtn: it lies on top and takes the touches
    // there, which is why both buttons carry the back action.
    view()->addSubview(titleLeftButton());
}

void RQBaseVC::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    view()->endEditing(true);
}

void RQBaseVC::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIViewController::touchesBegan(touches, event);
    view()->endEditing(true);
}

void RQBaseVC::willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&)
{
    if (!cell) return;
    // Zero margins together with a zero inset let the separator run the full width of the row.
    cell->layoutMargins = UIEdgeInsets{};
    cell->separatorInset = UIEdgeInsets{};
}

std::shared_ptr<UIImageView> RQBaseVC::customBarView()
{
    if (customBarView_) return customBarView_;
    const CGFloat W = nw::screenWidth();
    customBarView_ = UIView::make<UIImageView>(CGRect{{0, 0}, {W, 64}});
    customBarView_->userInteractionEnabled = true;
    customBarView_->setBackgroundColor(UIColor::whiteColor());
    // At y 63 and 1 point high, the line fills the last point inside the 64-point bar.
    customBarView_->addSubview(Unit::createImgLine(CGRect{{0, 63}, {W, 1}}));
    return customBarView_;
}

std::shared_ptr<UILabel> RQBaseVC::titleLable()
{
    if (titleLable_) return titleLable_;
    // Equal margins of 64 on both sides keep the text centred on the screen: a width of 375 gives
    // a label 247 wide.
    titleLable_ = UIView::make<UILabel>(CGRect{{64, 20}, {nw::screenWidth() - 128, 44}});
    titleLable_->textColor = UIColor::colorWithHexString("#999999");
    titleLable_->textAlignment = NSTextAlignmentCenter;
    titleLable_->font = UIFont::systemFontOfSize(titleFontSize());
    return titleLable_;
}

std::shared_ptr<UIButton> RQBaseVC::leftBtn()
{
    if (leftBtn_) return leftBtn_;
    leftBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    leftBtn_->setFrame(CGRect{{5, 22}, {40, 40}});
    UIButton_Utility::normalImage(*leftBtn_, "fanhui_new");
    // This calls leftBtn() and titleLeftButton() in turn, and the latter calls it again. The
    // recursion ends because each getter stores its button before coming here, so the nested calls
    // return at once. Keep that order when changing either getter.
    addBackEventTouch();
    return leftBtn_;
}

std::shared_ptr<UIButton> RQBaseVC::titleLeftButton()
{
    if (titleLeftButton_) return titleLeftButton_;
    titleLeftButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    titleLeftButton_->setFrame(CGRect{{5, 22}, {40, 40}});
    titleLeftButton_->titleLabel()->font = UIFont::systemFontOfSize(buttonFontSize());
    addBackEventTouch();
    return titleLeftButton_;
}

std::shared_ptr<UIButton> RQBaseVC::rightBtn()
{
    if (rightBtn_) return rightBtn_;
    rightBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    // rightBtn_ is already assigned when view() is called, so if that loads the view, viewDidLoad
    // gets this same button instead of making a second.
    rightBtn_->setFrame(CGRect{{view()->frame().size.width - 45, 22}, {40, 40}});
    rightBtn_->titleLabel()->font = UIFont::systemFontOfSize(buttonFontSize());
    return rightBtn_;
}

std::shared_ptr<UIButton> RQBaseVC::otherBtn()
{
    if (otherBtn_) return otherBtn_;
    otherBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    // On a screen 375 wide this button spans 280 to 320 and rightBtn 330 to 370, leaving a gap of
    // 10.
    otherBtn_->setFrame(CGRect{{nw::screenWidth() - 95, 22}, {40, 40}});
    otherBtn_->titleLabel()->font = UIFont::systemFontOfSize(buttonFontSize());
    return otherBtn_;
}

void RQBaseVC::setTitleString(const std::string& title) { titleLable()->setText(title); }

void RQBaseVC::back()
{
    if (isViewLoaded()) view()->endEditing(true);
    auto navigation = navigationController();
    if (!navigation) return;
    const auto& stack = navigation->viewControllers();
    // The first screen of a stack has nothing beneath it to pop to, so the whole navigation is
    // dismissed. With [A, this] the screen is popped; with [this] it is dismissed.
    if (!stack.empty() && stack.front().get() == this) navigation->dismissViewControllerAnimated(true);
    else navigation->popViewControllerAnimated(true);
}

void RQBaseVC::addBackEventTouch()
{
    // The screen owns the buttons and the buttons own the action, so the action holds the screen
    // weakly.
    std::weak_ptr<RQBaseVC> weak = self();
    auto action = [weak](const auto&) {
        if (auto screen = weak.lock()) screen->back();
    };
    // Registering again for the same target and action adds nothing.
    leftBtn()->addTarget(self(), kBackSelector, action, UIControlEventTouchUpInside);
    titleLeftButton()->addTarget(self(), kBackSelector, action, UIControlEventTouchUpInside);
}

void RQBaseVC::removeBackEventTouch()
{
    // If no button exists yet, this getter builds both with the back action attached, and the
    // removals then take it off. Their order therefore does not matter.
    leftBtn()->removeTarget(this, kBackSelector, UIControlEventTouchUpInside);
    titleLeftButton()->removeTarget(this, kBackSelector, UIControlEventTouchUpInside);
}

void RQBaseVC::hidden() { customBarView()->setHidden(true); }

void RQBaseVC::redTheme()
{
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
    // White title and status bar text go with this dark red; the getters create any piece not
    // built yet.
    customBarView()->setBackgroundColor(UIColor::colorWithHexString("#b6292f"));
    titleLable()->textColor = UIColor::whiteColor();
    UIButton_Utility::normalImage(*leftBtn(), "fanhui_new");
}

namespace {

void showWithImages(UIButton& button, const std::string& normal, const std::string& highlight)
{
    button.setHidden(false);
    UIButton_Utility::normalImage(button, normal);
    UIButton_Utility::highltImage(button, highlight);
    // The highlight picture also serves the selected state, so a selected button keeps its pressed
    // look.
    UIButton_Utility::selectImage(button, highlight);
}

}  // namespace

void RQBaseVC::rightBtnNormal(const std::string& normal, const std::string& highlight)
{
    showWithImages(*rightBtn(), normal, highlight);
}

void RQBaseVC::otherBtnNormal(const std::string& normal, const std::string& highlight)
{
    showWithImages(*otherBtn(), normal, highlight);
}

std::shared_ptr<UITableView> RQBaseVC::tableView(const std::shared_ptr<UIView>& view) const
{
    auto ancestor = view ? view->superview() : nullptr;
    // Looks at three ancestors at most, the nearest first. For a button directly in a cell's
    // content view these are the content view, the cell and the table, found at level 2; nested
    // one view deeper, the result is null.
    for (int level = 0; level < 3 && ancestor; ++level, ancestor = ancestor->superview())
        if (auto table = std::dynamic_pointer_cast<UITableView>(ancestor)) return table;
    return nullptr;
}
