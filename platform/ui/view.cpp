/*
 * Keeps a tree of views in which parents own their children through subviews_, later entries in
 * front, and children point back weakly. Geometry lives in each view's layer, where frame, bounds
 * and coordinate conversion read it. Changes to the tree or to a size mark views in a process-wide
 * queue, and one scheduled pass lays them out, shallowest first. Attaching and detaching tell the
 * moved views and their controllers about window changes. Handlers may change the tree while it is
 * being walked, so several walks go over copies of the child lists.
 */
#include "platform/ui/view.hpp"

#include <algorithm>

#include "platform/core/run_loop.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/ui/window.hpp"

namespace {

// Views are held weakly, so a mark does not keep a view alive. entry is the scheduled pass, 0
// before the first one.
struct LayoutQueue {
    std::vector<std::weak_ptr<UIView>> marked;
    nw::RunLoop::EntryId entry = 0;
};

LayoutQueue& layoutQueue()
{
    static auto* queue = new LayoutQueue;  // lives as long as the process
    return *queue;
}

std::optional<UIColor>& defaultTint()
{
    static auto* tint = new std::optional<UIColor>(UIColor::colorWithRed(0, 122 / 255.0, 1, 1));  // lives as long as the process
    return *tint;
}

// The anchor in the view's own coordinates, bounds origin included. With bounds {(0, 100), (320,
// 480)} and the anchor at (0.5, 0.5) this is (160, 340).
CGPoint anchorOffset(const CALayer& layer)
{
    CGRect b = layer.bounds();
    return {b.origin.x + layer.anchorPoint().x * b.size.width, b.origin.y + layer.anchorPoint().y * b.size.height};
}

// Shares `delta` among the flexible parts in proportion to their current lengths (equally when
// they are all zero).
void distribute(CGFloat delta, bool flexA, CGFloat& a, bool flexB, CGFloat& b, bool flexC, CGFloat& c)
{
    int count = int(flexA) + int(flexB) + int(flexC);
    if (count == 0 || delta == 0) return;
    // Taken before any part changes, so the shares use the same base and add up to delta. With
    // delta 100 and flexible parts of 50, 100 and 50, they grow by 25, 50 and 25.
    CGFloat total = (flexA ? a : 0) + (flexB ? b : 0) + (flexC ? c : 0);
    auto share = [&](bool flex, CGFloat& part) {
        if (!flex) return;
        part += total > 0 ? delta * part / total : delta / count;
    };
    share(flexA, a);
    share(flexB, b);
    share(flexC, c);
}

}  // namespace

UIView::UIView() : layer_(CALayer::layer()) {}

UIView::~UIView() = default;

// Needs a shared_ptr that already owns the view, because of shared_from_this; the constructor
// could not link the layer back. needsLayout_ is cleared last, so the first frame leaves no layout
// due; attach asks for it when the view joins a parent.
void UIView::initWithFrame(CGRect frame)
{
    layer_->view_ = std::static_pointer_cast<UIView>(shared_from_this());
    layer_->setFrame(frame);
    needsLayout_ = false;
}

// ---- geometry

CGRect UIView::frame() const { return layer_->frame(); }
void UIView::setFrame(CGRect frame) { layer_->setFrame(frame); }
CGRect UIView::bounds() const { return layer_->bounds(); }
void UIView::setBounds(CGRect bounds) { layer_->setBounds(bounds); }
CGPoint UIView::center() const { return layer_->position(); }
void UIView::setCenter(CGPoint center) { layer_->setPosition(center); }
CGAffineTransform UIView::transform() const { return CATransform3DGetAffineTransform(layer_->transform()); }
void UIView::setTransform(CGAffineTransform transform) { layer_->setTransform(CATransform3DMakeAffineTransform(transform)); }

int UIView::addFrameObserver(FrameObserver observer)
{
    int token = nextObserver_++;
    frameObservers_.emplace_back(token, std::move(observer));
    return token;
}

void UIView::removeFrameObserver(int token)
{
    std::erase_if(frameObservers_, [token](const auto& entry) { return entry.first == token; });
}

void UIView::frameChanged(CGRect oldFrame)
{
    CGRect now = frame();
    if (now == oldFrame || frameObservers_.empty()) return;
    // Called from a copy, so an observer may add or remove observers; one removed during this
    // round is still called.
    auto observers = frameObservers_;
    for (auto& [token, observer] : observers) observer(oldFrame, now);
}

void UIView::boundsSizeChanged(CGSize oldSize)
{
    // A change of the bounds origin alone, as in scrolling, stops here.
    if (bounds().size == oldSize) return;
    markForLayout();
    if (autoresizesSubviews) autoresizeSubviews(oldSize);
}

void UIView::autoresizeSubviews(CGSize oldSize)
{
    CGSize size = bounds().size;
    CGFloat dw = size.width - oldSize.width, dh = size.height - oldSize.height;
    auto children = subviews_;
    for (auto& child : children) {
        unsigned m = child->autoresizingMask;
        if (m == UIViewAutoresizingNone) continue;
        CGRect f = child->frame();
        // The far margins are measured in the old size and take their share, but only origin and
        // size are written back. A 160-wide child at x = 20 in a parent growing from 200 to 300
        // becomes 260 wide if only its width is flexible, or moves to x = 120 if only its left
        // margin is.
        CGFloat left = f.origin.x, width = f.size.width, right = oldSize.width - f.origin.x - f.size.width;
        CGFloat top = f.origin.y, height = f.size.height, bottom = oldSize.height - f.origin.y - f.size.height;
        distribute(dw, m & UIViewAutoresizingFlexibleLeftMargin, left, m & UIViewAutoresizingFlexibleWidth, width,
                   m & UIViewAutoresizingFlexibleRightMargin, right);
        distribute(dh, m & UIViewAutoresizingFlexibleTopMargin, top, m & UIViewAutoresizingFlexibleHeight, height,
                   m & UIViewAutoresizingFlexibleBottomMargin, bottom);
        child->setFrame({{left, top}, {width, height}});
    }
}

// ---- tree

void UIView::addSubview(const std::shared_ptr<UIView>& view) { insertSubview(view, subviews_.size()); }

void UIView::insertSubview(const std::shared_ptr<UIView>& view, std::size_t index)
{
    // A view cannot hold itself or one of its ancestors, which would turn the tree into a loop.
    if (!view || view.get() == this || isDescendantOfView(view)) return;
    // The reference may point into subviews_ itself, so a copy is needed across the erase.
    auto keep = view;
    // Reordering within the same parent sends no superview or window callbacks.
    if (keep->superview().get() == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), keep);
        auto at = static_cast<std::size_t>(it - subviews_.begin());
        subviews_.erase(it);
        // The erase moved later entries down by one. Putting A at index 2 of [A, B, C] leaves [B,
        // C] and index 1, giving [B, A, C], so A still ends up just below C.
        if (index > at) --index;
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
        markForLayout();
        return;
    }
    attach(keep, index);
}

// The order matters: the old window is read before detach clears the superview, the "will"
// callbacks run before the view is in the new list, and the "did" callbacks run once it has its
// new superview.
void UIView::attach(const std::shared_ptr<UIView>& view, std::size_t index)
{
    auto self = sharedView();
    auto oldWindow = view->window();
    auto newWindow = window();
    // Passes false so that the view hears of one change, from its old window to its new one,
    // without a stop at no window in between.
    if (view->superview()) view->detach(false);
    view->willMoveToSuperview(self);
    if (oldWindow != newWindow) view->notifyWindowChange(oldWindow, newWindow);
    // Clamped only now, since the callbacks above may have changed the list.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = self;
    view->didMoveToSuperview();
    if (oldWindow != newWindow) {
        std::function<void(UIView&)> did = [&](UIView& v) {
            v.didMoveToWindow();
            auto children = v.subviews_;
            for (auto& c : children) did(*c);
        };
        did(*view);
        UIViewController::viewWindowChanged(*view, newWindow != nullptr);
    }
    didAddSubview(view);
    markForLayout();
    view->setNeedsLayout();
}

void UIView::notifyWindowChange(const std::shared_ptr<UIWindow>& oldWindow, const std::shared_ptr<UIWindow>& newWindow)
{
    (void)oldWindow;
    willMoveToWindow(newWindow);
    auto children = subviews_;
    for (auto& c : children) c->notifyWindowChange(oldWindow, newWindow);
}

// Does nothing without a superview. superview_ stays set until after the callbacks, so
// willRemoveSubview and a resigning first responder still see the old tree.
void UIView::detach(bool notifyWindow)
{
    auto parent = superview();
    if (!parent) return;
    // The parent's list may hold the last reference to this view; this one carries it through the
    // erase.
    auto keep = sharedView();
    parent->willRemoveSubview(keep);
    // A first responder inside a view leaving the tree gives up its status.
    if (auto first = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder())) {
        if (first.get() == this || first->isDescendantOfView(keep)) first->resignFirstResponder();
    }
    auto oldWindow = window();
    if (notifyWindow && oldWindow) notifyWindowChange(oldWindow, nullptr);
    auto& list = parent->subviews_;
    list.erase(std::find(list.begin(), list.end(), keep));
    superview_.reset();
    parent->markForLayout();
}

void UIView::removeFromSuperview()
{
    auto parent = superview();
    if (!parent) return;
    auto keep = sharedView();
    // Asked before detaching, because window() climbs through the superviews.
    bool hadWindow = window() != nullptr;
    willMoveToSuperview(nullptr);
    detach(true);
    didMoveToSuperview();
    if (hadWindow) {
        std::function<void(UIView&)> did = [&](UIView& v) {
            v.didMoveToWindow();
            auto children = v.subviews_;
            for (auto& c : children) did(*c);
        };
        did(*this);
        UIViewController::viewWindowChanged(*this, false);
    }
}

void UIView::removeAllSubviews()
{
    auto children = subviews_;
    for (auto& c : children) c->removeFromSuperview();
}

// When the sibling is not a child of this view, the view goes to the front instead. If the view is
// already a child, insertSubview corrects the index.
void UIView::insertSubviewAbove(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling)
{
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end()) return addSubview(view);
    insertSubview(view, static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void UIView::insertSubviewBelow(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling)
{
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end()) return addSubview(view);
    insertSubview(view, static_cast<std::size_t>(it - subviews_.begin()));
}

void UIView::exchangeSubviewAtIndex(std::size_t index1, std::size_t index2)
{
    if (index1 >= subviews_.size() || index2 >= subviews_.size()) return;
    std::swap(subviews_[index1], subviews_[index2]);
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view)
{
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    // Bringing B forward in [A, B, C, D] gives [A, C, D, B]: the others keep their order, and as
    // nothing is detached no callbacks run.
    std::rotate(it, it + 1, subviews_.end());
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view)
{
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    std::rotate(subviews_.begin(), it, it + 1);
}

bool UIView::isDescendantOfView(const std::shared_ptr<const UIView>& view) const
{
    if (!view) return false;
    for (const UIView* v = this; v; ) {
        if (v == view.get()) return true;
        auto parent = v->superview_.lock();
        v = parent.get();
    }
    return false;
}

// Searches depth first from this view, so a match deep in an early child comes before one in a
// later child.
std::shared_ptr<UIView> UIView::viewWithTag(long wanted)
{
    if (tag == wanted) return sharedView();
    for (auto& child : subviews_)
        if (auto found = child->viewWithTag(wanted)) return found;
    return nullptr;
}

// Climbs to the root; the result is null when the root is not a window.
std::shared_ptr<UIWindow> UIView::window() const
{
    auto root = std::static_pointer_cast<const UIView>(shared_from_this());
    while (auto parent = root->superview()) root = parent;
    return std::const_pointer_cast<UIWindow>(std::dynamic_pointer_cast<const UIWindow>(root));
}

// ---- look

void UIView::setHidden(bool hidden) { layer_->setHidden(hidden); }
void UIView::setAlpha(CGFloat alpha) { layer_->setOpacity(alpha); }

void UIView::setBackgroundColor(std::optional<UIColor> color)
{
    // Must come before the assignments, while the view and layer still have the old colour.
    nw::layerValueWillChange(*layer_, "backgroundColor");
    backgroundColor_ = color;
    layer_->backgroundColor = std::move(color);
}

// slot is the caller's variable for its background and is updated here. Index 0 puts the new view
// behind the other subviews; a null view just clears the slot.
void UIView::replaceBackgroundView(std::shared_ptr<UIView>& slot, const std::shared_ptr<UIView>& view)
{
    if (slot) slot->removeFromSuperview();
    slot = view;
    if (view) {
        view->setFrame(bounds());
        insertSubview(view, 0);
    }
}

// The nearest tint set on the view or an ancestor wins, ahead of the process-wide default.
std::optional<UIColor> UIView::tintColor() const
{
    for (auto v = std::static_pointer_cast<const UIView>(shared_from_this()); v; v = v->superview())
        if (v->tintColor_) return v->tintColor_;
    return defaultTint();
}

void UIView::setDefaultTintColor(UIColor color) { defaultTint() = color; }

// ---- layout

void UIView::markForLayout()
{
    // What a view does to itself while it lays out (rebuilding its subviews, taking a new size)
    // is part of that layout, not a reason for another.
    if (!layingOut_) setNeedsLayout();
}

void UIView::setNeedsLayout()
{
    // The flag keeps a view already marked from being queued again. The check for a pending pass
    // stands outside it, so if the run loop has dropped the pass, the next request schedules a new
    // one even from a marked view.
    if (!needsLayout_) {
        needsLayout_ = true;
        layoutQueue().marked.push_back(std::static_pointer_cast<UIView>(shared_from_this()));
    }
    auto& queue = layoutQueue();
    auto& loop = nw::RunLoop::main();
    if (queue.entry == 0 || !loop.isPending(queue.entry))
        queue.entry = loop.schedule(0, [] { runLayoutPass(); }, nw::RunLoopMode::Common);
}

void UIView::runLayoutPass()
{
    auto& queue = layoutQueue();
    // The list is taken away first, so views marked during the pass collect for another one.
    // Below, entries whose view has gone or was laid out in the meantime are skipped.
    auto marked = std::move(queue.marked);
    queue.marked.clear();
    std::vector<std::pair<int, std::shared_ptr<UIView>>> views;
    for (auto& weak : marked) {
        auto view = weak.lock();
        if (!view || !view->needsLayout_) continue;
        int depth = 0;
        for (auto p = view->superview(); p; p = p->superview()) ++depth;
        views.emplace_back(depth, std::move(view));
    }
    // Shallower views go first, because a parent's layout may resize its children before their
    // turn.
    std::stable_sort(views.begin(), views.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, view] : views) view->layoutPass();
}

void UIView::layoutIfNeeded() { layoutPass(); }

void UIView::layoutPass()
{
    auto keep = sharedView();
    if (needsLayout_) {
        // Cleared before the callbacks, so an explicit setNeedsLayout from layoutSubviews marks
        // the view for another pass, while markForLayout stays quiet as long as layingOut_ is set.
        needsLayout_ = false;
        auto controller = viewController();
        layingOut_ = true;
        if (controller) controller->viewWillLayoutSubviews();
        layoutSubviews();
        if (controller) controller->viewDidLayoutSubviews();
        layingOut_ = false;
    }
    // Goes on down even when this view was not due, since a marked one may lie deeper. The
    // superview check skips children that an earlier child's layout took out.
    auto children = subviews_;
    for (auto& child : children)
        if (child->superview().get() == this) child->layoutPass();
}

CGSize UIView::sizeThatFits(CGSize) const { return bounds().size; }

// Keeps the frame's origin. With the sizeThatFits above the size stays as it is, so an override
// has to supply the fitting one.
void UIView::sizeToFit()
{
    CGSize size = sizeThatFits(bounds().size);
    CGRect f = frame();
    setFrame({f.origin, size});
}

// ---- hit testing and coordinates

std::shared_ptr<UIView> UIView::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event)
{
    // A hidden, nearly transparent or non-interactive view takes its whole subtree out of the
    // search. So does a point that pointInside rejects, even where a subview reaches past the
    // bounds.
    if (hidden() || !userInteractionEnabled || alpha() < 0.01) return nullptr;
    if (!pointInside(point, event)) return nullptr;
    auto children = subviews_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CGPoint local = (*it)->fromSuperview(point);
        if (auto hit = (*it)->hitTest(local, event)) return hit;
    }
    return sharedView();
}

bool UIView::pointInside(CGPoint point, const std::shared_ptr<UIEvent>&)
{
    return CGRectContainsPoint(bounds(), point);
}

// Takes the point relative to the anchor, applies the transform there, then adds the layer's
// position. With the anchor at (160, 340), position (160, 240) and no transform, (10, 110) becomes
// (10, 10).
CGPoint UIView::toSuperview(CGPoint p) const
{
    CGPoint a = anchorOffset(*layer_);
    CGPoint local{p.x - a.x, p.y - a.y};
    if (!CATransform3DIsIdentity(layer_->transform()))
        local = CGPointApplyAffineTransform(local, CATransform3DGetAffineTransform(layer_->transform()));
    CGPoint pos = layer_->position();
    return {local.x + pos.x, local.y + pos.y};
}

// Runs the steps of toSuperview backwards; the two must change together, or hit testing and
// conversion disagree.
CGPoint UIView::fromSuperview(CGPoint p) const
{
    CGPoint pos = layer_->position();
    CGPoint local{p.x - pos.x, p.y - pos.y};
    if (!CATransform3DIsIdentity(layer_->transform()))
        local = CGPointApplyAffineTransform(local, CGAffineTransformInvert(CATransform3DGetAffineTransform(layer_->transform())));
    CGPoint a = anchorOffset(*layer_);
    return {local.x + a.x, local.y + a.y};
}

// Ends in the root's own coordinates without applying the root's frame, so for a view in a window
// these are window coordinates, not screen ones.
CGPoint UIView::toRoot(CGPoint p) const
{
    const UIView* v = this;
    std::shared_ptr<UIView> parent;
    while ((parent = v->superview())) {
        p = v->toSuperview(p);
        v = parent.get();
    }
    return p;
}

CGPoint UIView::fromRoot(CGPoint p) const
{
    std::vector<const UIView*> chain;
    // Gathered from this view upwards but applied in reverse, since each step needs the point in
    // the superview's coordinates.
    for (const UIView* v = this; v->superview(); v = v->superview().get()) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->fromSuperview(p);
    return p;
}

// Goes by way of the root, so a null view means root coordinates. For views in different trees the
// two roots' coordinates are taken as the same.
CGPoint UIView::convertPointToView(CGPoint point, const std::shared_ptr<const UIView>& view) const
{
    CGPoint root = toRoot(point);
    return view ? view->fromRoot(root) : root;
}

CGPoint UIView::convertPointFromView(CGPoint point, const std::shared_ptr<const UIView>& view) const
{
    CGPoint root = view ? view->toRoot(point) : point;
    return fromRoot(root);
}

namespace {

CGRect boundingBox(CGRect rect, const std::function<CGPoint(CGPoint)>& map)
{
    rect = CGRectStandardize(rect);
    CGPoint corners[4] = {map({CGRectGetMinX(rect), CGRectGetMinY(rect)}), map({CGRectGetMaxX(rect), CGRectGetMinY(rect)}),
                          map({CGRectGetMinX(rect), CGRectGetMaxY(rect)}), map({CGRectGetMaxX(rect), CGRectGetMaxY(rect)})};
    // Starts from a mapped corner, as a zero rectangle would pull (0, 0) into the box. All four
    // corners count under rotation: a 100 by 40 rect turned by 90 degrees gives a box 40 wide and
    // 100 high.
    CGRect box{corners[0], {0, 0}};
    for (auto& c : corners) box = CGRectUnion(box, CGRect{c, {0, 0}});
    return box;
}

}  // namespace

CGRect UIView::convertRectToView(CGRect rect, const std::shared_ptr<const UIView>& view) const
{
    return boundingBox(rect, [&](CGPoint p) { return convertPointToView(p, view); });
}

CGRect UIView::convertRectFromView(CGRect rect, const std::shared_ptr<const UIView>& view) const
{
    return boundingBox(rect, [&](CGPoint p) { return convertPointFromView(p, view); });
}

// Acts only when the first responder is this view or lies inside it; otherwise that responder
// keeps its status and the result is false.
bool UIView::endEditing(bool)
{
    auto first = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder());
    if (!first || !first->isDescendantOfView(sharedView())) return false;
    return first->resignFirstResponder();
}

// ---- gesture recognisers

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    if (!recognizer || std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
    // A recogniser belongs to one view at a time, so it leaves its old view before it is attached
    // here.
    if (auto old = recognizer->view()) old->removeGestureRecognizer(recognizer);
    recognizers_.push_back(recognizer);
    recognizer->attachTo(sharedView());
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    if (std::erase(recognizers_, recognizer) && recognizer->view().get() == this) recognizer->detach();
}

void UIView::removeAllGestureRecognizers()
{
    // Each removal erases from recognizers_, so the loop needs its own list.
    auto all = recognizers_;
    for (auto& r : all) removeGestureRecognizer(r);
}

// A view's controller comes between the view and its superview in the responder chain.
std::shared_ptr<UIResponder> UIView::nextResponder() const
{
    if (auto controller = viewController_.lock()) return controller;
    return superview();
}
