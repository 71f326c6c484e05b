#pragma once
// View controllers and their life cycle.
//
// The view is made lazily: the first call to view() runs loadView() (a plain view the size of the
// screen unless overridden) and then viewDidLoad(). Appearance runs in the phone's order: the
// controller going away hears will-disappear before the one coming hears will-appear; the did-
// calls follow when the transition ends (its duration on the run loop's clock, or the next turn
// when not animated), and a presentation's completion runs after them. A controller that is
// already appearing or appeared hears nothing twice. Containers forward appearance to the children
// they show; a child controller (addChildViewController) whose view enters or leaves the window
// of a shown parent appears or disappears with it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.hpp"
#include "platform/graphics/image_ref.hpp"
#include "platform/ui/responder.hpp"
#include "platform/ui/view.hpp"

class UINavigationController;
class UITabBarController;
class UIBarButtonItem;

enum UIRectEdge : unsigned {
    UIRectEdgeNone = 0,
    UIRectEdgeTop = 1u << 0,
    UIRectEdgeLeft = 1u << 1,
    UIRectEdgeBottom = 1u << 2,
    UIRectEdgeRight = 1u << 3,
    UIRectEdgeAll = 0xFu,
};

enum UIModalPresentationStyle {
    UIModalPresentationFullScreen = 0,
    UIModalPresentationPageSheet,
    UIModalPresentationFormSheet,
    UIModalPresentationCurrentContext,
    UIModalPresentationCustom,
    UIModalPresentationOverFullScreen,
    UIModalPresentationOverCurrentContext,
    UIModalPresentationPopover,
};

enum UIModalTransitionStyle {
    UIModalTransitionStyleCoverVertical = 0,
    UIModalTransitionStyleFlipHorizontal,
    UIModalTransitionStyleCrossDissolve,
    UIModalTransitionStylePartialCurl,
};

enum UIInterfaceOrientationMask : unsigned {
    UIInterfaceOrientationMaskPortrait = 1u << 1,
    UIInterfaceOrientationMaskLandscapeLeft = 1u << 4,
    UIInterfaceOrientationMaskLandscapeRight = 1u << 3,
    UIInterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
    UIInterfaceOrientationMaskLandscape = (1u << 4) | (1u << 3),
    UIInterfaceOrientationMaskAll = 0x1Eu,
    UIInterfaceOrientationMaskAllButUpsideDown = 0x1Au,
};

class UITabBarItem {
public:
    std::string title;
    std::shared_ptr<UIImage> image;
    std::shared_ptr<UIImage> selectedImage;
    std::string badgeValue;
    long tag = 0;
    bool enabled = true;
    UIEdgeInsets imageInsets;
    CGPoint titlePositionAdjustment{};
};

class UINavigationItem {
public:
    std::string title;
    std::shared_ptr<UIView> titleView;
    std::shared_ptr<UIBarButtonItem> leftBarButtonItem;
    std::shared_ptr<UIBarButtonItem> rightBarButtonItem;
    std::vector<std::shared_ptr<UIBarButtonItem>> leftBarButtonItems;
    std::vector<std::shared_ptr<UIBarButtonItem>> rightBarButtonItems;
    std::shared_ptr<UIBarButtonItem> backBarButtonItem;
    bool hidesBackButton = false;
};

// Where a popover points (recorded; a popover presents like any other controller).
class UIPopoverPresentationController {
public:
    std::weak_ptr<UIView> sourceView;
    CGRect sourceRect{};
    std::weak_ptr<UIBarButtonItem> barButtonItem;
    unsigned permittedArrowDirections = 0xF;
};

// The seconds a container's animated transition takes.
inline constexpr double kControllerTransitionDuration = 0.35;

class UIViewController : public UIResponder {
public:
    template <class T = UIViewController>
    static std::shared_ptr<T> make()
    {
        auto controller = std::make_shared<T>();
        controller->init();
        return controller;
    }
    ~UIViewController() override;
    // `initWithNibName:bundle:` / `init`; subclasses call the base first.
    virtual void init() {}

    // ---- the view
    std::shared_ptr<UIView> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<UIView> view);
    // Loads the registered interface of this name, if any (see nib.hpp), else a plain view.
    virtual void loadView();
    std::string nibName;
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}

    // ---- facts the containers read
    std::string title() const { return title_; }
    virtual void setTitle(const std::string& title);
    std::shared_ptr<UITabBarItem> tabBarItem();
    void setTabBarItem(std::shared_ptr<UITabBarItem> item) { tabBarItem_ = std::move(item); }
    std::shared_ptr<UINavigationItem> navigationItem();
    bool hidesBottomBarWhenPushed = false;
    unsigned edgesForExtendedLayout = UIRectEdgeAll;
    bool automaticallyAdjustsScrollViewInsets = true;
    bool extendedLayoutIncludesOpaqueBars = false;
    bool definesPresentationContext = false;
    bool providesPresentationContextTransitionStyle = false;
    UIModalPresentationStyle modalPresentationStyle = UIModalPresentationFullScreen;
    UIModalTransitionStyle modalTransitionStyle = UIModalTransitionStyleCoverVertical;
    CGSize preferredContentSize{};
    // Made on first use while the style is a popover; null otherwise.
    std::shared_ptr<UIPopoverPresentationController> popoverPresentationController();
    // Orientation answers the controller gives (recorded, not acted on).
    virtual bool shouldAutorotate() const { return true; }
    virtual unsigned supportedInterfaceOrientations() const { return UIInterfaceOrientationMaskAllButUpsideDown; }
    // 1 is portrait (the phone's orientation numbering).
    virtual int preferredInterfaceOrientationForPresentation() const { return 1; }
    virtual int preferredStatusBarStyle() const { return 0; }
    virtual bool prefersStatusBarHidden() const { return false; }

    // ---- containment
    std::shared_ptr<UIViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<UIViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(const std::shared_ptr<UIViewController>& /*parent*/) {}
    virtual void didMoveToParentViewController(const std::shared_ptr<UIViewController>& /*parent*/) {}
    std::shared_ptr<UINavigationController> navigationController() const;
    std::shared_ptr<UITabBarController> tabBarController() const;

    // ---- modal presentation
    void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller presents (for a child: what the controller it lives in
    // presents), or, when it presents nothing, itself.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    std::shared_ptr<UIViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<UIViewController> presentingViewController() const { return presenting_.lock(); }
    // `showViewController:sender:`: pushes inside a navigation controller, presents otherwise.
    virtual void showViewController(const std::shared_ptr<UIViewController>& controller);
    void showDetailViewController(const std::shared_ptr<UIViewController>& controller) { showViewController(controller); }

    // ---- appearance
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance appearance() const { return appearance_; }
    bool isAppeared() const { return appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing; }
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // The children a container shows (and forwards appearance to).
    virtual std::vector<std::shared_ptr<UIViewController>> visibleChildren() const;

    std::shared_ptr<UIResponder> nextResponder() const override;
    template <class T = UIViewController>
    std::shared_ptr<T> self()
    {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

protected:
    // The rectangle a child's view fills inside this container's view.
    virtual CGRect frameForChild(const UIViewController& child) const;

private:
    friend class UINavigationController;
    friend class UITabBarController;
    friend class UIWindow;
    friend class UIView;
    static void viewWindowChanged(UIView& root, bool inWindow);
    void performDismiss(bool animated, std::function<void()> completion);

    std::shared_ptr<UIView> view_;
    std::string title_;
    std::shared_ptr<UITabBarItem> tabBarItem_;
    std::shared_ptr<UINavigationItem> navigationItem_;
    std::shared_ptr<UIPopoverPresentationController> popover_;
    std::weak_ptr<UIViewController> parent_;
    std::vector<std::shared_ptr<UIViewController>> children_;
    std::shared_ptr<UIViewController> presented_;
    std::weak_ptr<UIViewController> presenting_;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    bool loadingView_ = false;
};

// Runs a container's transition: the will- calls now, the did- calls and the completion after
// the duration (the next turn when zero). Used by the containers and presentations.
namespace nw {

void runAppearanceTransition(const std::vector<std::shared_ptr<UIViewController>>& disappearing,
                             const std::vector<std::shared_ptr<UIViewController>>& appearing, bool animated,
                             std::function<void()> swapViews, std::function<void()> completion);
// Completes every transition still running (before another starts, and between tests).
void finishPendingTransitions();
// Forgets unfinished transitions without running them (between tests).
void discardPendingTransitions();

}  // namespace nw
