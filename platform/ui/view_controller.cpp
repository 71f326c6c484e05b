/*
 * Drives a controller from lazy view loading through containment and modal presentation to the
 * paired will- and did- appearance calls. Presenting and dismissing both end in
 * runAppearanceTransition, which makes the will- calls, swaps the views and queues a record;
 * finish() later makes the did- calls and runs the completion. The queue is shared by the whole
 * process, and a new transition first completes what is still in it. Each controller's appearance_
 * state decides which calls it still gets, so the begin and end calls must come in pairs.
 */
#include "platform/ui/view_controller.hpp"

#include <algorithm>

#include "platform/core/run_loop.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/tab_bar_controller.hpp"
#include "platform/ui/window.hpp"

namespace nw {
namespace {

// A transition between its will- and did- calls. The lists hold only controllers whose begin call
// was made here, so the end calls match them one for one.
struct PendingTransition {
    std::vector<std::shared_ptr<UIViewController>> disappearing;
    std::vector<std::shared_ptr<UIViewController>> appearing;
    std::function<void()> completion;
    // Zero means that no run loop entry is waiting, so finish() has nothing to cancel.
    RunLoop::EntryId entry = 0;
    bool done = false;
};

std::vector<std::shared_ptr<PendingTransition>>& pending()
{
    static auto* list = new std::vector<std::shared_ptr<PendingTransition>>;  // lives as long as the process
    return *list;
}

// Reached either from the run loop entry or early from finishPendingTransitions().
void finish(std::shared_ptr<PendingTransition> t)
{
    // Taken by value: `t` may be the list's own element, which the erase below destroys.
    if (t->done) return;
    // The record is marked done and taken off the list before any callback runs. A callback may
    // start another transition, which drains the list; were this one still in it, that loop would
    // keep meeting a finished record and never end.
    t->done = true;
    if (t->entry) RunLoop::main().cancel(t->entry);
    std::erase(pending(), t);
    for (auto& c : t->disappearing) c->endAppearanceTransition();
    for (auto& c : t->appearing) c->endAppearanceTransition();
    if (t->completion) t->completion();
}

}  // namespace

void runAppearanceTransition(const std::vector<std::shared_ptr<UIViewController>>& disappearing,
                             const std::vector<std::shared_ptr<UIViewController>>& appearing, bool animated,
                             std::function<void()> swapViews, std::function<void()> completion)
{
    // Settles the earlier transition before any state is tested below. If a second one starts 0.1
    // s into a 0.35 s animation, the controller coming in gets its viewDidAppear now, ahead of a
    // viewWillDisappear from the new one.
    finishPendingTransitions();
    auto t = std::make_shared<PendingTransition>();
    // Null entries and controllers already out of sight are passed over, so callers may list them
    // without checking.
    for (auto& c : disappearing)
        if (c && c->isAppeared()) {
            c->beginAppearanceTransition(false, animated);
            t->disappearing.push_back(c);
        }
    for (auto& c : appearing)
        if (c && !c->isAppeared()) {
            c->beginAppearanceTransition(true, animated);
            t->appearing.push_back(c);
        }
    // Runs when the incoming controllers are already Appearing. If the swap puts a view into the
    // window, viewWindowChanged() then leaves its controller alone, as it starts only Disappeared
    // ones.
    if (swapViews) swapViews();
    t->completion = std::move(completion);
    pending().push_back(t);
    t->entry = RunLoop::main().schedule(animated ? kControllerTransitionDuration : 0, [t] {
        // The entry is already running, so its id is cleared to keep finish() from cancelling it.
        t->entry = 0;
        finish(t);
    }, RunLoopMode::Common);
}

void finishPendingTransitions()
{
    while (!pending().empty()) finish(pending().front());
}

void discardPendingTransitions() { pending().clear(); }

}  // namespace nw

UIViewController::~UIViewController() = default;

std::shared_ptr<UIView> UIViewController::view()
{
    // The flag stops recursion: a loadView() that calls view() gets the current view_, possibly
    // null, instead of loading again. A view given to setView() beforehand skips both loadView()
    // and viewDidLoad().
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        if (!view_) setView(UIView::make(UIScreen::mainScreen()->bounds()));
        // Cleared before viewDidLoad(), which can call view() freely because view_ is set by then.
        loadingView_ = false;
        viewDidLoad();
    }
    return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view)
{
    // The old view's back link is cleared only if it still names this controller; another
    // controller may have taken that view over.
    if (view_ && view_->viewController().get() == this) view_->setViewController(nullptr);
    view_ = std::move(view);
    if (view_) view_->setViewController(std::static_pointer_cast<UIViewController>(shared_from_this()));
}

void UIViewController::loadView()
{
    if (!nibName.empty() && nw::nibExists(nibName)) {
        auto objects = nw::loadNibNamed(nibName, shared_from_this());
        // The first object of the interface becomes the view; an empty result or a null first
        // object falls through to the plain view.
        if (!objects.empty() && objects.front()) {
            setView(objects.front());
            return;
        }
    }
    setView(UIView::make(UIScreen::mainScreen()->bounds()));
}

void UIViewController::setTitle(const std::string& title)
{
    title_ = title;
    // Only items that already exist are updated. One made later copies title_ when it is created,
    // so both orders give the same title.
    if (navigationItem_) navigationItem_->title = title;
    if (tabBarItem_) tabBarItem_->title = title;
}

std::shared_ptr<UITabBarItem> UIViewController::tabBarItem()
{
    if (!tabBarItem_) {
        tabBarItem_ = std::make_shared<UITabBarItem>();
        tabBarItem_->title = title_;
    }
    return tabBarItem_;
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem()
{
    if (!navigationItem_) {
        navigationItem_ = std::make_shared<UINavigationItem>();
        navigationItem_->title = title_;
    }
    return navigationItem_;
}

std::shared_ptr<UIPopoverPresentationController> UIViewController::popoverPresentationController()
{
    // The style is checked on each call, but a popover object once made is kept, and comes back
    // with its settings if the style returns to popover.
    if (modalPresentationStyle != UIModalPresentationPopover) return nullptr;
    if (!popover_) popover_ = std::make_shared<UIPopoverPresentationController>();
    return popover_;
}

// ---- containment

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child)
{
    if (!child || child.get() == this) return;
    auto self = std::static_pointer_cast<UIViewController>(shared_from_this());
    if (child->parentViewController() == self) {
        // Re-adding moves it to the end of the list.
        std::erase(children_, child);
        children_.push_back(child);
        return;
    }
    // Leaving the old parent comes first, so the child hears
    // didMoveToParentViewController(nullptr) before willMoveToParentViewController with the new
    // one.
    if (child->parentViewController()) child->removeFromParentViewController();
    child->willMoveToParentViewController(self);
    children_.push_back(child);
    child->parent_ = self;
}

void UIViewController::removeFromParentViewController()
{
    auto parent = parentViewController();
    if (!parent) return;
    // The parent's list may hold the last reference; without this one the erase could destroy the
    // object while its method still runs.
    auto keep = std::static_pointer_cast<UIViewController>(shared_from_this());
    std::erase(parent->children_, keep);
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const
{
    // The search starts at the parent and goes outwards, so the nearest navigation controller wins
    // and one never returns itself.
    for (auto c = parentViewController(); c; c = c->parentViewController())
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(c)) return nav;
    return nullptr;
}

std::shared_ptr<UITabBarController> UIViewController::tabBarController() const
{
    for (auto c = parentViewController(); c; c = c->parentViewController())
        if (auto tab = std::dynamic_pointer_cast<UITabBarController>(c)) return tab;
    return nullptr;
}

std::shared_ptr<UIResponder> UIViewController::nextResponder() const
{
    // Reads view_ directly, so that walking the responder chain does not load a view.
    if (view_) {
        if (auto parent = view_->superview()) return parent;
    }
    if (auto parent = parentViewController()) return parent;
    if (auto presenter = presentingViewController()) return presenter;
    return nullptr;
}

CGRect UIViewController::frameForChild(const UIViewController&) const
{
    return view_ ? view_->bounds() : UIScreen::mainScreen()->bounds();
}

// ---- appearance

void UIViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // Returning here also skips the children, which were told when this controller's state
        // changed.
        if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared) return;
        // Loads the view first, so viewDidLoad() comes before viewWillAppear() and
        // visibleChildren() has a view to test against.
        view();
        appearance_ = Appearance::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared) return;
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // The list is a fresh copy, so a callback may add or remove children during the loop.
    for (auto& child : visibleChildren()) child->beginAppearanceTransition(appearing, animated);
}

void UIViewController::endAppearanceTransition()
{
    // A did- callback may drop the last outside reference to this controller, and the children are
    // still to be told.
    auto keep = shared_from_this();
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        // Passes the animated flag stored by the begin call, so both halves of a transition report
        // the same value.
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (auto& child : visibleChildren()) child->endAppearanceTransition();
}

std::vector<std::shared_ptr<UIViewController>> UIViewController::visibleChildren() const
{
    std::vector<std::shared_ptr<UIViewController>> out;
    if (!view_) return out;
    // Tests view_ rather than calling view(): a child whose view is not loaded cannot be on show
    // and should not be loaded by the question.
    for (auto& child : children_)
        if (child->view_ && child->view_->isDescendantOfView(view_)) out.push_back(child);
    return out;
}

void UIViewController::viewWindowChanged(UIView& root, bool inWindow)
{
    // Controllers in mid-transition are left to whoever began it; only settled ones are changed,
    // with both halves run at once and unanimated. Appearing needs a parent that is shown, while
    // disappearing needs just a parent. A controller's begin and end calls also reach its visible
    // children, so when the walk gets to those they are already settled and are not told twice.
    std::function<void(UIView&)> walk = [&](UIView& v) {
        if (auto c = v.viewController()) {
            auto parent = c->parentViewController();
            if (parent && (parent->appearance_ == Appearance::Appeared || parent->appearance_ == Appearance::Appearing)) {
                if (inWindow && c->appearance_ == Appearance::Disappeared) {
                    c->beginAppearanceTransition(true, false);
                    c->endAppearanceTransition();
                }
            }
            if (!inWindow && c->appearance_ == Appearance::Appeared && parent) {
                c->beginAppearanceTransition(false, false);
                c->endAppearanceTransition();
            }
        }
        // A copy that also keeps the subviews alive, since the callbacks may change the tree.
        auto children = v.subviews();
        for (auto& child : children) walk(*child);
    };
    walk(root);
}

// ---- presentation

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                             std::function<void()> completion)
{
    if (!controller || controller->presentingViewController()) return;
    // The presentation comes from the root of this controller's chain, or from what it already shows.
    auto presenter = std::static_pointer_cast<UIViewController>(shared_from_this());
    while (auto parent = presenter->parentViewController()) presenter = parent;
    while (presenter->presented_) presenter = presenter->presented_;
    if (presenter.get() == controller.get()) return;

    auto window = presenter->view()->window();
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    // With these styles the presenter stays on show, so it gets no disappearance calls now and,
    // still being appeared, no appearance calls on dismissal.
    bool over = controller->modalPresentationStyle == UIModalPresentationOverFullScreen ||
                controller->modalPresentationStyle == UIModalPresentationOverCurrentContext ||
                controller->modalPresentationStyle == UIModalPresentationCustom ||
                controller->modalPresentationStyle == UIModalPresentationPopover;
    std::vector<std::shared_ptr<UIViewController>> leaving;
    if (!over) leaving.push_back(presenter);
    // Loads the view before the transition starts, so the new controller's viewDidLoad() precedes
    // the presenter's viewWillDisappear().
    auto view = controller->view();
    CGRect screen = UIScreen::mainScreen()->bounds();
    CGRect frame = screen;
    if ((controller->modalPresentationStyle == UIModalPresentationFormSheet ||
         controller->modalPresentationStyle == UIModalPresentationPageSheet) &&
        UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiomPad) {
        // Centres a 540 by 620 sheet: on a 1024 by 768 screen the origin is ((1024 - 540) / 2,
        // (768 - 620) / 2) = (242, 74).
        frame = {{(screen.size.width - 540) / 2, (screen.size.height - 620) / 2}, {540, 620}};
    }
    nw::runAppearanceTransition(leaving, {controller}, animated, [view, window, frame] {
        view->setFrame(frame);
        if (window) window->addSubview(view);
    }, std::move(completion));
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // What this controller presents goes first: if A presents B and B presents C, a call on B
    // removes C and leaves B.
    if (presented_) {
        presented_->performDismiss(animated, std::move(completion));
        return;
    }
    // A child asks the controller it lives in: what that one presents goes (a screen inside a
    // navigation controller dismisses what it presented from there); else the root of a presented
    // chain dismisses itself.
    auto root = std::static_pointer_cast<UIViewController>(shared_from_this());
    while (auto parent = root->parentViewController()) root = parent;
    if (root->presented_) {
        root->presented_->performDismiss(animated, std::move(completion));
    } else if (root->presentingViewController()) {
        root->performDismiss(animated, std::move(completion));
    } else if (completion) {
        // Nothing to dismiss, yet the completion is still posted to the run loop, so it does not
        // run inside this call.
        nw::RunLoop::main().post(std::move(completion));
    }
}

void UIViewController::performDismiss(bool animated, std::function<void()> completion)
{
    auto keep = std::static_pointer_cast<UIViewController>(shared_from_this());
    auto presenter = presentingViewController();
    // Everything this one presents leaves with it.
    std::vector<std::shared_ptr<UIViewController>> leaving;
    // Inserting at the front puts the topmost first: dismissing A, which presents B, which
    // presents C, gives C, B, A.
    for (auto c = keep; c; c = c->presented_) leaving.insert(leaving.begin(), c);
    std::vector<std::shared_ptr<UIViewController>> coming;
    if (presenter && !presenter->isAppeared()) coming.push_back(presenter);
    // The views come out in the completion, after the did- calls, so they stay in the tree during
    // the animation. The captured list keeps the controllers alive until then, even as the links
    // between them are cut.
    nw::runAppearanceTransition(leaving, coming, animated, nullptr, [leaving, presenter, completion] {
        for (auto& c : leaving) {
            if (c->view_) c->view_->removeFromSuperview();
            c->presented_.reset();
            c->presenting_.reset();
        }
        if (presenter) presenter->presented_.reset();
        if (completion) completion();
    });
    if (presenter) presenter->presented_.reset();
    presenting_.reset();
}

void UIViewController::showViewController(const std::shared_ptr<UIViewController>& controller)
{
    // As the search starts at the parent, a controller outside any navigation controller presents
    // instead.
    if (auto nav = navigationController()) nav->pushViewController(controller, true);
    else presentViewController(controller, true);
}
