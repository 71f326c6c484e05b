#pragma once
// The kit's base screen: it draws its own 64-point bar (QJNavgationBar) at the top of its view,
// hands taps on the bar's views and on the status bar to overridable hooks, and pushes and pops
// with the segue transitions. The bar exists from viewDidLoad on; the bar setters called before
// that reach no bar (the values the screen keeps stay stored but are not shown).
//
// Two ready-made flavours: QJBackViewController (white bar, back arrow) and QJBaseViewController
// (the news home bar with the paper's logo and the tip-off button).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/qj_navgation_bar.hpp"

// The side and centre views and the title a base screen keeps for its bar; each base's setters
// store them and show them in its own way.
class QJKeptBarItems {
public:
    const std::shared_ptr<UIView>& leftView() const { return leftView_; }
    const std::vector<std::shared_ptr<UIView>>& leftViews() const { return leftViews_; }
    const std::string& centerTitle() const { return centerTitle_; }
    const std::shared_ptr<UIView>& centerView() const { return centerView_; }
    const std::shared_ptr<UIView>& rightView() const { return rightView_; }
    const std::vector<std::shared_ptr<UIView>>& rightViews() const { return rightViews_; }

protected:
    std::shared_ptr<UIView> leftView_;
    std::vector<std::shared_ptr<UIView>> leftViews_;
    std::string centerTitle_;
    std::shared_ptr<UIView> centerView_;
    std::shared_ptr<UIView> rightView_;
    std::vector<std::shared_ptr<UIView>> rightViews_;
};

class QJViewControllerPlus : public UIViewController, public QJNavgationBarProtocol, public QJKeptBarItems {
public:
    void viewDidLoad() override;

    // ---- forwarded to the bar, not kept
    void setMargin(CGFloat margin);
    void setPadding(CGFloat padding);
    void setShadowColor(const std::optional<UIColor>& color);
    // The bar's background (not the screen's).
    void setBackgroundColor(const std::optional<UIColor>& color);
    // The whole bar's alpha.
    void setAlpha(CGFloat alpha);
    void setCenterTitleSize(CGFloat size);
    void setCenterTitleColor(const UIColor& color);
    // Puts the bar into the screen's view directly above the given view.
    void setAboveToView(const std::shared_ptr<UIView>& view);

    // ---- forwarded to the bar and kept
    void setLeftView(const std::shared_ptr<UIView>& view);
    void setLeftViews(const std::vector<std::shared_ptr<UIView>>& views);
    void setCenterTitle(const std::string& title);
    void setCenterView(const std::shared_ptr<UIView>& view);
    void setRightView(const std::shared_ptr<UIView>& view);
    void setRightViews(const std::vector<std::shared_ptr<UIView>>& views);

    // The screen's bar; the view tree owns it.
    std::weak_ptr<QJNavgationBar> navBarView;

    // ---- from the bar
    bool didClicked(const std::shared_ptr<UIView>& view, long side, long index) override;
    bool navgationBarStatusBarDidClick() override;

    // ---- hooks for subclasses; each returns false when the subclass does not answer it. A tap
    // goes to the two-argument form first and to the form with the tapped view only when the first
    // is not answered. Side 0 left, 1 centre, 2 right; index from 0 within the side.
    virtual bool navgationBarPlusDidClicked(long /*side*/, long /*index*/) { return false; }
    virtual bool navgationBarPlusDidClicked(const std::shared_ptr<UIView>& /*view*/, long /*side*/, long /*index*/)
    {
        return false;
    }
    virtual bool navgationBarPlusStatusBarDidClick() { return false; }

    // ---- push and pop with the segue transitions (0.5 s unless given)
    void pushViewController(const std::shared_ptr<UIViewController>& controller);
    void pushViewController(const std::shared_ptr<UIViewController>& controller, double duration);
    void popViewController();
    void popViewControllerWithDuration(double duration);

    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskPortrait; }
    int preferredInterfaceOrientationForPresentation() const override { return 1; }

protected:
    std::shared_ptr<QJNavgationBar> bar() const { return navBarView.lock(); }
};

// White bar with a back arrow; a tap on any left view pops with the system animation.
class QJBackViewController : public QJViewControllerPlus {
public:
    void viewDidLoad() override;
    bool navgationBarPlusDidClicked(long side, long index) override;
    using QJViewControllerPlus::navgationBarPlusDidClicked;
};

// The news home bar: the paper's logo in the centre and the tip-off button at the right, with the
// system bar hidden. Taps are left to the subclass.
class QJBaseViewController : public QJViewControllerPlus {
public:
    void viewDidLoad() override;
    // A 72 x 28 image view of "velnor_new".
    std::shared_ptr<UIImageView> logo() const;
};

// An older base that decorates the system navigation bar and item instead of drawing its own bar:
// a 1-point grey line under the system bar, a clear bar background while shown, the side views as
// custom bar items (a tap on the single left view pops with animation) and the centre view as the
// title view.
class QJViewController : public UIViewController, public QJKeptBarItems {
public:
    std::optional<UIColor> barColor;     // stored only
    std::optional<UIColor> shadowColor;  // stored only

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setLeftView(const std::shared_ptr<UIView>& view);
    void setLeftViews(const std::vector<std::shared_ptr<UIView>>& views);
    void setCenterTitle(const std::string& title);
    void setCenterView(const std::shared_ptr<UIView>& view);
    void setRightView(const std::shared_ptr<UIView>& view);
    void setRightViews(const std::vector<std::shared_ptr<UIView>>& views);

    // Pops with animation.
    void leftViewTap();
    // Do nothing here.
    void centerViewTap() {}
    void rightViewTap() {}

    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskPortrait; }
    int preferredInterfaceOrientationForPresentation() const override { return 1; }

private:
    void addTap(const std::shared_ptr<UIView>& view, void (QJViewController::*action)());
};
