#pragma once
// The navigation stack. The top controller's view fills the container's view (below the bar when
// the bar shows and the controller does not extend under it); the others' views are out of the
// tree. Push and pop run the appearance calls in the phone's order (see view_controller.hpp) and
// tell the delegate before and after. While any pushed controller hides the bottom bar, the
// enclosing tab controller's bar is hidden.
#include <memory>
#include <vector>

#include "platform/ui/bars.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/view_controller.hpp"

class UINavigationController;

class UINavigationControllerDelegate {
public:
    virtual ~UINavigationControllerDelegate() = default;
    virtual void willShowViewController(UINavigationController&, UIViewController&, bool /*animated*/) {}
    virtual void didShowViewController(UINavigationController&, UIViewController&, bool /*animated*/) {}
};

class UINavigationController : public UIViewController {
public:
    static std::shared_ptr<UINavigationController> withRootViewController(const std::shared_ptr<UIViewController>& root);
    template <class T = UINavigationController>
    static std::shared_ptr<T> withRoot(const std::shared_ptr<UIViewController>& root)
    {
        auto nav = UIViewController::make<T>();
        if (root) nav->setViewControllers({root}, false);
        return nav;
    }
    void init() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<UIViewController> topViewController() const;
    // The top controller, or what it presents.
    std::shared_ptr<UIViewController> visibleViewController() const;

    virtual void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    virtual std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);
    // Pops the controllers above `controller` (nothing when it is not in the stack).
    std::vector<std::shared_ptr<UIViewController>> popToViewController(const std::shared_ptr<UIViewController>& controller,
                                                                       bool animated);
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated);

    std::shared_ptr<UINavigationBar> navigationBar();
    bool navigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);
    bool toolbarHidden = true;
    std::weak_ptr<UINavigationControllerDelegate> delegate;
    // The edge-swipe back gesture: its enabled flag and delegate are what the client sets.
    std::shared_ptr<UIGestureRecognizer> interactivePopGestureRecognizer() const { return popGesture_; }

    std::vector<std::shared_ptr<UIViewController>> visibleChildren() const override;

protected:
    CGRect frameForChild(const UIViewController& child) const override;

private:
    void transition(std::vector<std::shared_ptr<UIViewController>> newStack, bool animated);
    void updateBottomBar();

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UINavigationBar> bar_;
    std::shared_ptr<UIGestureRecognizer> popGesture_;
    bool barHidden_ = false;
};
