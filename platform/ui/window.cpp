/*
 * Keeps the process-wide record of shown windows and of the key window. Showing a window enters it
 * in the shared list, which owns it; hiding takes it out and, if it was key, passes that role on.
 * Changes of root controller and of visibility both go through nw::runAppearanceTransition. A
 * window must already be owned by a shared_ptr when it is shown, hidden, made key or given a root,
 * because those paths call shared_from_this.
 */
#include "platform/ui/window.hpp"

#include <algorithm>

#include "platform/ui/application.hpp"
#include "platform/ui/view_controller.hpp"

namespace {

struct WindowRegistry {
    std::vector<std::shared_ptr<UIWindow>> visible;  // in order of showing
    std::weak_ptr<UIWindow> key;
};

WindowRegistry& registry()
{
    static auto* r = new WindowRegistry;  // lives as long as the process
    return *r;
}

void show(const std::shared_ptr<UIWindow>& window)
{
    auto& list = registry().visible;
    if (std::find(list.begin(), list.end(), window) == list.end()) list.push_back(window);
}

}  // namespace

void UIWindow::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // The qualified call starts the window hidden without entering the override, which would need
    // shared_from_this and touch the registry.
    UIView::setHidden(true);
}

void UIWindow::makeKeyAndVisible()
{
    setHidden(false);
    makeKeyWindow();
}

void UIWindow::makeKeyWindow()
{
    // Being key neither shows the window nor keeps it alive.
    registry().key = std::static_pointer_cast<UIWindow>(shared_from_this());
}

bool UIWindow::isKeyWindow() const
{
    auto key = registry().key.lock();
    return key && key.get() == this;
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller)
{
    if (controller == root_) return;
    auto old = root_;
    root_ = std::move(controller);
    bool visible = !hidden();
    std::vector<std::shared_ptr<UIViewController>> leaving, coming;
    // A hidden window swaps its views with both lists empty; the new root's appearance then waits
    // for setHidden(false).
    if (old && visible) leaving.push_back(old);
    if (root_ && visible) coming.push_back(root_);
    auto self = std::static_pointer_cast<UIWindow>(shared_from_this());
    auto root = root_;
    nw::runAppearanceTransition(leaving, coming, false, [self, old, root] {
        // The superview check leaves the old view alone if it has since moved elsewhere.
        if (old && old->isViewLoaded() && old->view()->superview() == self) old->view()->removeFromSuperview();
        if (root) {
            auto v = root->view();
            v->setFrame(self->bounds());
            self->insertSubview(v, 0);
        }
    }, nullptr);
}

void UIWindow::setHidden(bool hidden)
{
    // Read before the base call changes it, so that repeating the same value runs no second
    // transition.
    bool wasHidden = this->hidden();
    UIView::setHidden(hidden);
    // Also keeps the window alive past the erase below, which may drop the last other owner.
    auto self = std::static_pointer_cast<UIWindow>(shared_from_this());
    if (root_ && wasHidden != hidden) {
        if (hidden) nw::runAppearanceTransition({root_}, {}, false, nullptr, nullptr);
        else nw::runAppearanceTransition({}, {root_}, false, nullptr, nullptr);
    }
    if (!hidden) {
        show(self);
        return;
    }
    std::erase(registry().visible, self);
    if (isKeyWindow()) {
        registry().key.reset();
        // The key role goes back to the front-most remaining normal window.
        for (auto it = registry().visible.rbegin(); it != registry().visible.rend(); ++it)
            if ((*it)->windowLevel == UIWindowLevelNormal) {
                registry().key = *it;
                break;
            }
    }
}

std::shared_ptr<UIWindow> UIWindow::keyWindow() { return registry().key.lock(); }

std::vector<std::shared_ptr<UIWindow>> UIWindow::windows()
{
    auto list = registry().visible;
    // Stability keeps the order of showing within a level: levels 0, 2000, 0 come out as 0, 0,
    // 2000.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->windowLevel < b->windowLevel; });
    return list;
}

void UIWindow::resetAll()
{
    registry().visible.clear();
    registry().key.reset();
}

std::shared_ptr<UIResponder> UIWindow::nextResponder() const { return UIApplication::sharedApplication(); }
