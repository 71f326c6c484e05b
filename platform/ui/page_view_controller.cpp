/*
 * Keeps the current pages in pages_ and changes them through show, whether a caller sets them or a
 * finger turns them. Finished drags and taps reach dragEnded and tapped, which pick a direction
 * and call turn; turn finds the neighbour of the first page and puts the delegate's calls around
 * the change. viewDidLoad attaches the recognisers and places the pages set earlier, so pages may
 * be set before the view is loaded.
 */
#include "platform/ui/page_view_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/view.hpp"

// The container's recognisers recognise together with any other, so a page keeps its own taps.
class UIPageViewController::Gestures : public UIGestureRecognizerDelegate {
public:
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&, UIGestureRecognizer&) override
    {
        return true;
    }
    std::shared_ptr<UIPanGestureRecognizer> pan;
    std::shared_ptr<UITapGestureRecognizer> tap;
};

std::shared_ptr<UIPageViewController> UIPageViewController::withStyle(UIPageViewControllerTransitionStyle style,
                                                                      UIPageViewControllerNavigationOrientation orientation,
                                                                      UIPageViewControllerSpineLocation spine)
{
    auto pvc = UIViewController::make<UIPageViewController>();
    pvc->style_ = style;
    pvc->orientation_ = orientation;
    pvc->spineLocation = spine;
    return pvc;
}

void UIPageViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    gestures_ = std::make_shared<Gestures>();
    // The controller owns gestures_, which owns the recognisers and so their handlers; a strong
    // capture here would close the circle and the controller would never be freed.
    std::weak_ptr<UIPageViewController> weak = std::static_pointer_cast<UIPageViewController>(shared_from_this());
    gestures_->pan = UIGestureRecognizer::make<UIPanGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        auto self = weak.lock();
        if (!self || r->state() != UIGestureRecognizerStateEnded) return;
        auto pan = std::static_pointer_cast<UIPanGestureRecognizer>(r);
        self->dragEnded(pan->translationInView(self->view()).x);
    });
    gestures_->tap = UIGestureRecognizer::make<UITapGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        auto self = weak.lock();
        if (self && r->state() == UIGestureRecognizerStateEnded) self->tapped(r->locationInView(self->view()));
    });
    for (const std::shared_ptr<UIGestureRecognizer>& r : {std::static_pointer_cast<UIGestureRecognizer>(gestures_->pan),
                                                          std::static_pointer_cast<UIGestureRecognizer>(gestures_->tap)}) {
        r->delegate = gestures_;
        r->cancelsTouchesInView = false;
        view()->addGestureRecognizer(r);
    }
    // Pages given before the view was loaded are children already, but show left their views to be
    // placed here.
    for (auto& page : pages_) {
        page->view()->setFrame(view()->bounds());
        view()->addSubview(page->view());
    }
}

void UIPageViewController::show(std::vector<std::shared_ptr<UIViewController>> pages, bool animated,
                                std::function<void()> done)
{
    auto self = std::static_pointer_cast<UIPageViewController>(shared_from_this());
    // Kept because pages_ is replaced at once, while the swap still has to know what was shown
    // before.
    auto old = pages_;
    pages_ = std::move(pages);
    for (auto& p : pages_)
        if (p->parentViewController() != self) addChildViewController(p);
    // A page in both lists stays a child and keeps its place in the view; only pages absent from
    // the new list are taken out.
    auto swap = [self, old] {
        for (auto& p : old) {
            if (std::find(self->pages_.begin(), self->pages_.end(), p) != self->pages_.end()) continue;
            if (p->isViewLoaded()) p->view()->removeFromSuperview();
            p->removeFromParentViewController();
        }
        if (!self->isViewLoaded()) return;
        for (auto& p : self->pages_) {
            p->view()->setFrame(self->view()->bounds());
            if (p->view()->superview() != self->view()) self->view()->addSubview(p->view());
        }
    };
    // While the container is on screen the appearance calls have to go with the swap, so it is
    // handed over together with the pages that really leave. Otherwise it runs at once and done
    // follows it.
    if (isAppeared()) {
        std::vector<std::shared_ptr<UIViewController>> leaving;
        for (auto& p : old)
            if (std::find(pages_.begin(), pages_.end(), p) == pages_.end()) leaving.push_back(p);
        nw::runAppearanceTransition(leaving, pages_, animated, swap, std::move(done));
    } else {
        swap();
        if (done) done();
    }
}

void UIPageViewController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers,
                                              UIPageViewControllerNavigationDirection, bool animated,
                                              std::function<void(bool finished)> completion)
{
    // The direction is not used, and the completion hears true whenever it runs.
    show(std::move(controllers), animated, [completion] {
        if (completion) completion(true);
    });
}

bool UIPageViewController::turn(bool forward, bool complete)
{
    auto source = dataSource.lock();
    if (!source || pages_.empty()) return false;
    auto self = std::static_pointer_cast<UIPageViewController>(shared_from_this());
    auto current = pages_.front();
    auto next = forward ? source->viewControllerAfterViewController(*this, *current)
                        : source->viewControllerBeforeViewController(*this, *current);
    // At either end of the pages the turn stops before the delegate has heard anything.
    if (!next) return false;
    auto d = delegate.lock();
    if (d) d->willTransitionToViewControllers(*this, {next});
    // Copied before show replaces pages_, as the delegate is told what was shown before the turn.
    auto previous = pages_;
    if (!complete) {
        if (d) d->didFinishAnimating(*this, true, previous, false);
        return false;
    }
    std::weak_ptr<UIPageViewControllerDelegate> weakDelegate = delegate;
    // Holds the container strongly, so that it is still there when the delegate is called, and the
    // delegate weakly, as it may be gone by then.
    show({next}, false, [self, weakDelegate, previous] {
        if (auto del = weakDelegate.lock()) del->didFinishAnimating(*self, true, previous, true);
    });
    return true;
}

bool UIPageViewController::turnForward() { return turn(true, true); }
bool UIPageViewController::turnBack() { return turn(false, true); }
bool UIPageViewController::turnCancelled(bool forward) { return turn(forward, false); }

void UIPageViewController::dragEnded(CGFloat translationX)
{
    if (orientation_ != UIPageViewControllerNavigationOrientationHorizontal || translationX == 0) return;
    const bool forward = translationX < 0;
    // With a width of 320 the limit is 80: a drag of -80 turns forward, while one of 79 is a
    // cancelled turn back.
    if (std::fabs(translationX) >= view()->bounds().size.width * kTurnFraction)
        turn(forward, true);
    else
        turn(forward, false);
}

void UIPageViewController::tapped(CGPoint location)
{
    if (style_ != UIPageViewControllerTransitionStylePageCurl) return;
    const CGFloat width = view()->bounds().size.width;
    const CGFloat edge = width * kEdgeTapFraction;
    // With a width of 320 the edge is 64: a tap left of 64 turns back, one right of 256 turns
    // forward, and one between them does nothing.
    if (location.x < edge)
        turn(false, true);
    else if (location.x > width - edge)
        turn(true, true);
}
