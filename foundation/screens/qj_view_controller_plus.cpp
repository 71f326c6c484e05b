/*
 * The first half runs a screen that owns its bar: viewDidLoad builds the bar and makes the screen
 * its delegate, the setters reach it through a weak reference, and taps come back through
 * didClicked to the hooks. The two flavours after it run that viewDidLoad first and then dress the
 * bar it made. QJViewController, at the end, has no bar of its own; it writes to its navigation
 * item and to the navigation controller's system bar, and attaches its own tap recognizers.
 */
#include "foundation/screens/qj_view_controller_plus.hpp"

#include "foundation/screens/app_frame.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/bars.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/controls/button_utility.hpp"

void QJViewControllerPlus::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // Keeps the view from extending beneath the system bars, so the bar's y of 0 is the top of the
    // area left to this screen.
    edgesForExtendedLayout = UIRectEdgeNone;
    auto navigationBar = UIView::make<QJNavgationBar>(CGRect{{0, 0}, {UIScreen::mainScreen()->bounds().size.width, 64}});
    // shared_from_this needs the screen to be owned by a shared_ptr already, so it must not be
    // built on the stack.
    navigationBar->delegate = std::static_pointer_cast<QJViewControllerPlus>(shared_from_this());
    // navBarView is weak, so only the local pointer keeps the bar alive until addSubview hands it
    // to the view tree. Without that call the bar would be gone when this method returns.
    navBarView = navigationBar;
    view()->addSubview(navigationBar);
}

void QJViewControllerPlus::setMargin(CGFloat margin)
{
    // bar() locks the weak reference for the length of the call and gives null before viewDidLoad
    // or once the view tree has let the bar go; the call then does nothing. The other setters use
    // the same guard.
    if (auto b = bar()) b->setMargin(margin);
}

void QJViewControllerPlus::setPadding(CGFloat padding)
{
    if (auto b = bar()) b->setPadding(padding);
}

void QJViewControllerPlus::setShadowColor(const std::optional<UIColor>& color)
{
    if (auto b = bar()) b->setShadowColor(color);
}

void QJViewControllerPlus::setBackgroundColor(const std::optional<UIColor>& color)
{
    if (auto b = bar()) b->setBackgroundColor(color);
}

void QJViewControllerPlus::setAlpha(CGFloat alpha)
{
    if (auto b = bar()) b->setAlpha(alpha);
}

void QJViewControllerPlus::setCenterTitleSize(CGFloat size)
{
    if (auto b = bar()) b->setCenterTitleSize(size);
}

void QJViewControllerPlus::setCenterTitleColor(const UIColor& color)
{
    if (auto b = bar()) b->setCenterTitleColor(color);
}

void QJViewControllerPlus::setAboveToView(const std::shared_ptr<UIView>& view)
{
    auto b = bar();
    // The parameter hides the method view(), hence this->view(). The isViewLoaded check keeps a
    // mere reordering from loading the screen's view.
    if (b && view && isViewLoaded()) this->view()->insertSubviewAbove(b, view);
}

void QJViewControllerPlus::setLeftView(const std::shared_ptr<UIView>& view)
{
    // Stored before the bar is looked up, so the getter returns the view even with no bar. The
    // single view and the list are separate fields: setting one leaves the other's kept value as
    // it was.
    leftView_ = view;
    if (auto b = bar()) b->setLeftView(view);
}

void QJViewControllerPlus::setLeftViews(const std::vector<std::shared_ptr<UIView>>& views)
{
    leftViews_ = views;
    if (auto b = bar()) b->setLeftViews(views);
}

void QJViewControllerPlus::setCenterTitle(const std::string& title)
{
    centerTitle_ = title;
    if (auto b = bar()) b->setCenterTitle(title);
}

void QJViewControllerPlus::setCenterView(const std::shared_ptr<UIView>& view)
{
    centerView_ = view;
    if (auto b = bar()) b->setCenterView(view);
}

void QJViewControllerPlus::setRightView(const std::shared_ptr<UIView>& view)
{
    rightView_ = view;
    if (auto b = bar()) b->setRightView(view);
}

void QJViewControllerPlus::setRightViews(const std::vector<std::shared_ptr<UIView>>& views)
{
    rightViews_ = views;
    if (auto b = bar()) b->setRightViews(views);
}

bool QJViewControllerPlus::didClicked(const std::shared_ptr<UIView>& view, long side, long index)
{
    // The call ends at the first hook that returns true. In QJBackViewController the two-argument
    // form answers every tap, so the form with the view is not reached from here; with the default
    // hooks both return false, and so does this.
    if (navgationBarPlusDidClicked(side, index)) return true;
    return navgationBarPlusDidClicked(view, side, index);
}

bool QJViewControllerPlus::navgationBarStatusBarDidClick() { return navgationBarPlusStatusBarDidClick(); }

void QJViewControllerPlus::pushViewController(const std::shared_ptr<UIViewController>& controller)
{
    pushViewController(controller, 0.5);
}

void QJViewControllerPlus::pushViewController(const std::shared_ptr<UIViewController>& controller, double duration)
{
    // The segue helper gets this screen's own navigation controller, looked up at call time, so
    // the result depends on where the screen sits now.
    QJSegueViewController::pushViewControllerWithNavigationController(navigationController(), controller, duration);
}

void QJViewControllerPlus::popViewController() { popViewControllerWithDuration(0.5); }

void QJViewControllerPlus::popViewControllerWithDuration(double duration)
{
    QJSegueViewController::popViewControllerWithNavigationController(navigationController(), duration);
}

namespace {

// A 35 x 35 picture button without an action of its own; the flavours rely on the bar reporting
// its taps through didClicked.
std::shared_ptr<UIButton> barButton(const std::string& imageName)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRect{{0, 0}, {35, 35}});
    UIButton_Utility::normalImage(*button, imageName);
    return button;
}

}  // namespace

void QJBackViewController::viewDidLoad()
{
    // Must come first: the bar's colours are forwarded but not kept, so setting them before the
    // bar exists would lose them.
    QJViewControllerPlus::viewDidLoad();
    setBackgroundColor(UIColor::whiteColor());
    setShadowColor(UIColor::colorWithHexString("#e6e6e6"));
    // This colours the screen's view; the unqualified setBackgroundColor above colours only the
    // bar.
    view()->setBackgroundColor(UIColor::whiteColor());
    setLeftView(barButton("fanhui_new"));
}

// Returns true for the centre and right sides too, although only the left one pops. A subclass
// that adds a right-hand button must therefore override this two-argument form to hear its taps.
bool QJBackViewController::navgationBarPlusDidClicked(long side, long /*index*/)
{
    if (side == QJNavgationBarProtocol::SideLeft)
        if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    return true;
}

void QJBaseViewController::viewDidLoad()
{
    QJViewControllerPlus::viewDidLoad();
    // The hidden state belongs to the navigation controller, not to this screen, so it also holds
    // for screens pushed afterwards until someone changes it.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    setCenterView(logo());
    setShadowColor(UIColor::colorWithHexString("#e6e6e6"));
    setRightView(barButton("btn_dubao_new"));
}

std::shared_ptr<UIImageView> QJBaseViewController::logo() const
{
    auto imageView = UIView::make<UIImageView>(CGRect{{0, 0}, {72, 28}});
    imageView->setImage(UIImage::imageNamed("velnor_new"));
    return imageView;
}

void QJViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    auto navigation = navigationController();
    // The white background is wanted in either case, but the line needs a system bar to sit on, so
    // a screen outside a navigation stops here.
    if (!navigation) return;
    auto systemBar = navigation->navigationBar();
    // The line's y is the bar's full height, so it hangs just outside the bar's bounds: with a bar
    // 44 points high it covers 44 to 45.
    auto line = UIView::make(
        CGRect{{0, systemBar->frame().size.height}, {UIScreen::mainScreen()->bounds().size.width, 1}});
    // The divisor must stay 255.0: 245 / 255 in integers is 0, which would give black instead of
    // about 0.96.
    line->setBackgroundColor(UIColor::colorWithRed(245 / 255.0, 245 / 255.0, 245 / 255.0, 1));
    systemBar->addSubview(line);
}

void QJViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Set on each appearance rather than once at load, because the screens of one navigation share
    // the bar and another may have coloured it meanwhile.
    if (auto navigation = navigationController()) navigation->navigationBar()->setBackgroundColor(UIColor::clearColor());
}

// The view must not be null; callers check first. The recognizer's block holds the screen weakly
// because the screen keeps the view and the view keeps the recognizer, so a strong pointer would
// form a cycle.
void QJViewController::addTap(const std::shared_ptr<UIView>& view, void (QJViewController::*action)())
{
    std::weak_ptr<QJViewController> weak = std::static_pointer_cast<QJViewController>(shared_from_this());
    view->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>([weak, action](const auto&) {
        if (auto self = weak.lock()) ((*self).*action)();
    }));
}

void QJViewController::setLeftView(const std::shared_ptr<UIView>& view)
{
    leftView_ = view;
    if (!view) return;
    navigationItem()->leftBarButtonItem = UIBarButtonItem::withCustomView(view);
    addTap(view, &QJViewController::leftViewTap);
}

void QJViewController::setLeftViews(const std::vector<std::shared_ptr<UIView>>& views)
{
    leftViews_ = views;
    // The items are rebuilt from nothing, so an empty list removes them all. No tap is attached to
    // these views, unlike the single left view; they have to handle their own touches.
    navigationItem()->leftBarButtonItems.clear();
    for (const auto& view : views) navigationItem()->leftBarButtonItems.push_back(UIBarButtonItem::withCustomView(view));
}

void QJViewController::setCenterTitle(const std::string& title)
{
    centerTitle_ = title;
    navigationItem()->title = title;
}

void QJViewController::setCenterView(const std::shared_ptr<UIView>& view)
{
    centerView_ = view;
    // Null is passed on as well: it takes the custom view away, and the item's title text shows
    // again.
    navigationItem()->titleView = view;
    if (view) addTap(view, &QJViewController::centerViewTap);
}

void QJViewController::setRightView(const std::shared_ptr<UIView>& view)
{
    rightView_ = view;
    if (!view) return;
    navigationItem()->rightBarButtonItem = UIBarButtonItem::withCustomView(view);
    addTap(view, &QJViewController::rightViewTap);
}

void QJViewController::setRightViews(const std::vector<std::shared_ptr<UIView>>& views)
{
    rightViews_ = views;
    navigationItem()->rightBarButtonItems.clear();
    // UIKit lays right-hand items out from the screen edge inwards, so the first view ends up
    // rightmost.
    for (const auto& view : views) navigationItem()->rightBarButtonItems.push_back(UIBarButtonItem::withCustomView(view));
}

void QJViewController::leftViewTap()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
