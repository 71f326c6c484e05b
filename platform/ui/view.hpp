#pragma once
// The view tree.
//
// Views are made in two phases: `UIView::make<T>(frame)` creates the shared object, then calls the
// virtual `initWithFrame(frame)`, so init code may use shared_from_this(). Subclasses override
// initWithFrame and call the base's first.
//
// Geometry lives in the view's layer: bounds, centre (the layer's position) and transform; the
// frame is the bounding box of the transformed bounds in the superview's coordinates.
//
// Layout: setNeedsLayout, a change of bounds size and addSubview mark a view. One turn of the main
// run loop then lays out every marked view top-down (parents before children); layoutIfNeeded lays
// out a marked view and its marked descendants at once. A view's size change also resizes its
// subviews by their autoresizing masks. Adding and removing subviews and a new size within a view's
// own layoutSubviews (and its controller's layout calls) do not mark it again, so that a view that
// rebuilds its subviews there settles; its own setNeedsLayout there marks it for the next turn.
//
// Hit testing: subviews are asked front to back (the last added first); hidden views, views with
// alpha below 0.01 and views with user interaction off are skipped with their subtrees; a point
// must be inside a view (pointInside) before its subviews are asked. Both are virtual.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/responder.hpp"

class UIWindow;
class UIViewController;
class UIGestureRecognizer;

enum UIViewContentMode {
    UIViewContentModeScaleToFill,
    UIViewContentModeScaleAspectFit,
    UIViewContentModeScaleAspectFill,
    UIViewContentModeRedraw,
    UIViewContentModeCenter,
    UIViewContentModeTop,
    UIViewContentModeBottom,
    UIViewContentModeLeft,
    UIViewContentModeRight,
    UIViewContentModeTopLeft,
    UIViewContentModeTopRight,
    UIViewContentModeBottomLeft,
    UIViewContentModeBottomRight,
};

enum UIViewAutoresizing : unsigned {
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleLeftMargin = 1 << 0,
    UIViewAutoresizingFlexibleWidth = 1 << 1,
    UIViewAutoresizingFlexibleRightMargin = 1 << 2,
    UIViewAutoresizingFlexibleTopMargin = 1 << 3,
    UIViewAutoresizingFlexibleHeight = 1 << 4,
    UIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

enum UIViewAnimationOptions : unsigned {
    UIViewAnimationOptionLayoutSubviews = 1u << 0,
    UIViewAnimationOptionAllowUserInteraction = 1u << 1,
    UIViewAnimationOptionBeginFromCurrentState = 1u << 2,
    UIViewAnimationOptionRepeat = 1u << 3,
    UIViewAnimationOptionAutoreverse = 1u << 4,
    UIViewAnimationOptionCurveEaseInOut = 0u << 16,
    UIViewAnimationOptionCurveEaseIn = 1u << 16,
    UIViewAnimationOptionCurveEaseOut = 2u << 16,
    UIViewAnimationOptionCurveLinear = 3u << 16,
    UIViewAnimationOptionTransitionNone = 0u << 20,
    UIViewAnimationOptionTransitionFlipFromLeft = 1u << 20,
    UIViewAnimationOptionTransitionFlipFromRight = 2u << 20,
    UIViewAnimationOptionTransitionCurlUp = 3u << 20,
    UIViewAnimationOptionTransitionCurlDown = 4u << 20,
    UIViewAnimationOptionTransitionCrossDissolve = 5u << 20,
    UIViewAnimationOptionTransitionFlipFromTop = 6u << 20,
    UIViewAnimationOptionTransitionFlipFromBottom = 7u << 20,
};

enum UIViewAnimationCurve {
    UIViewAnimationCurveEaseInOut,
    UIViewAnimationCurveEaseIn,
    UIViewAnimationCurveEaseOut,
    UIViewAnimationCurveLinear,
};

enum UIViewAnimationTransition {
    UIViewAnimationTransitionNone,
    UIViewAnimationTransitionFlipFromLeft,
    UIViewAnimationTransitionFlipFromRight,
    UIViewAnimationTransitionCurlUp,
    UIViewAnimationTransitionCurlDown,
};

class UIView : public UIResponder {
public:
    template <class T = UIView>
    static std::shared_ptr<T> make(CGRect frame = CGRectZero)
    {
        auto view = std::make_shared<T>();
        view->initWithFrame(frame);
        return view;
    }

    UIView();
    ~UIView() override;
    virtual void initWithFrame(CGRect frame);
    // Called by the nib builders after the outlets are set.
    virtual void awakeFromNib() {}

    // ---- geometry
    virtual CGRect frame() const;
    // With the identity transform sets the centre and the bounds size; otherwise only the centre.
    virtual void setFrame(CGRect frame);
    virtual CGRect bounds() const;
    virtual void setBounds(CGRect bounds);
    virtual CGPoint center() const;
    virtual void setCenter(CGPoint center);
    CGAffineTransform transform() const;
    virtual void setTransform(CGAffineTransform transform);
    std::shared_ptr<CALayer> layer() const { return layer_; }

    // Called with the old and new frame after every change of the frame (bounds, centre, transform).
    using FrameObserver = std::function<void(CGRect oldFrame, CGRect newFrame)>;
    int addFrameObserver(FrameObserver observer);
    void removeFrameObserver(int token);

    // ---- tree
    std::shared_ptr<UIView> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    // Adding a view that already has a superview moves it; adding a view to itself or to one of its
    // descendants is ignored.
    void addSubview(const std::shared_ptr<UIView>& view);
    void insertSubview(const std::shared_ptr<UIView>& view, std::size_t index);
    void insertSubviewAbove(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
    void insertSubviewBelow(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
    void exchangeSubviewAtIndex(std::size_t index1, std::size_t index2);
    void bringSubviewToFront(const std::shared_ptr<UIView>& view);
    void sendSubviewToBack(const std::shared_ptr<UIView>& view);
    void removeFromSuperview();
    void removeAllSubviews();
    bool isDescendantOfView(const std::shared_ptr<const UIView>& view) const;
    // Depth-first, the receiver first; null when none has the tag.
    std::shared_ptr<UIView> viewWithTag(long tag);
    // The window at the root of the tree, if the root is a window.
    std::shared_ptr<UIWindow> window() const;
    // The controller whose root view this is.
    std::shared_ptr<UIViewController> viewController() const { return viewController_.lock(); }
    void setViewController(const std::shared_ptr<UIViewController>& controller) { viewController_ = controller; }

    // Tree notifications, for subclasses.
    virtual void willMoveToSuperview(const std::shared_ptr<UIView>& /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(const std::shared_ptr<UIWindow>& /*newWindow*/) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const std::shared_ptr<UIView>& /*subview*/) {}
    virtual void willRemoveSubview(const std::shared_ptr<UIView>& /*subview*/) {}

    // ---- look and behaviour
    long tag = 0;
    bool hidden() const { return layer_->hidden(); }
    virtual void setHidden(bool hidden);
    CGFloat alpha() const { return layer_->opacity(); }
    virtual void setAlpha(CGFloat alpha);
    const std::optional<UIColor>& backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(std::optional<UIColor> color);
    bool clipsToBounds() const { return layer_->masksToBounds; }
    void setClipsToBounds(bool clips) { layer_->masksToBounds = clips; }
    bool userInteractionEnabled = true;
    bool multipleTouchEnabled = false;
    bool exclusiveTouch = false;
    bool opaque = true;
    bool autoresizesSubviews = true;
    unsigned autoresizingMask = UIViewAutoresizingNone;
    UIViewContentMode contentMode = UIViewContentModeScaleToFill;
    // The tint; when unset, the superview's (and at the root, the process-wide one).
    std::optional<UIColor> tintColor() const;
    void setTintColor(std::optional<UIColor> color) { tintColor_ = std::move(color); }
    static void setDefaultTintColor(UIColor color);

    // ---- layout
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual CGSize sizeThatFits(CGSize size) const;
    void sizeToFit();
    // Asks the drawing side to redraw; counted so that tests can see it.
    virtual void setNeedsDisplay() { ++displayRequests; }
    virtual void drawRect(CGRect /*rect*/) {}
    int displayRequests = 0;
    // Lays out every marked view now (what the run loop turn does).
    static void runLayoutPass();

    // ---- hit testing and coordinates
    virtual std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event);
    virtual bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event);
    // A null view means the window (the root of the tree).
    CGPoint convertPointToView(CGPoint point, const std::shared_ptr<const UIView>& view) const;
    CGPoint convertPointFromView(CGPoint point, const std::shared_ptr<const UIView>& view) const;
    CGRect convertRectToView(CGRect rect, const std::shared_ptr<const UIView>& view) const;
    CGRect convertRectFromView(CGRect rect, const std::shared_ptr<const UIView>& view) const;

    // Resigns the first responder if it is this view or inside it; returns whether it did.
    bool endEditing(bool force);

    // ---- gesture recognisers
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    void removeAllGestureRecognizers();

    std::shared_ptr<UIResponder> nextResponder() const override;

    // ---- animations (see animation.hpp): the changes apply at once, completions run on the clock
    using AnimationBlock = std::function<void()>;
    using AnimationCompletion = std::function<void(bool finished)>;
    static void animateWithDuration(double duration, AnimationBlock animations, AnimationCompletion completion = {});
    static void animateWithDuration(double duration, double delay, unsigned options, AnimationBlock animations,
                                    AnimationCompletion completion);
    static void animateWithDuration(double duration, double delay, double springDamping, double springVelocity,
                                    unsigned options, AnimationBlock animations, AnimationCompletion completion);
    static void transitionWithView(const std::shared_ptr<UIView>& view, double duration, unsigned options,
                                   AnimationBlock animations, AnimationCompletion completion);
    static void beginAnimations(const std::string& name);
    static void setAnimationDuration(double duration);
    static void setAnimationDelay(double delay);
    static void setAnimationCurve(UIViewAnimationCurve curve);
    static void setAnimationRepeatCount(double count);
    static void setAnimationTransition(UIViewAnimationTransition transition, const std::shared_ptr<UIView>& view,
                                       bool cache);
    // The delegate's did-stop selector, given the animation's name and whether it finished.
    static void setAnimationDidStopAction(std::function<void(const std::string& name, bool finished)> action);
    static void commitAnimations();
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    static void performWithoutAnimation(const AnimationBlock& changes);

    std::shared_ptr<UIView> sharedView() { return std::static_pointer_cast<UIView>(shared_from_this()); }

protected:
    // Called when the layer's bounds size changed (from any path).
    virtual void boundsSizeChanged(CGSize oldSize);
    // A background view setter: the view held in `slot` leaves, `view` takes its place and goes
    // behind every other subview at the full bounds.
    void replaceBackgroundView(std::shared_ptr<UIView>& slot, const std::shared_ptr<UIView>& view);

private:
    friend class CALayer;
    void frameChanged(CGRect oldFrame);
    void detach(bool notify);
    void attach(const std::shared_ptr<UIView>& view, std::size_t index);
    void notifyWindowChange(const std::shared_ptr<UIWindow>& oldWindow, const std::shared_ptr<UIWindow>& newWindow);
    void autoresizeSubviews(CGSize oldSize);
    void layoutPass();
    // The marks that changes of the tree and of the size make (not while the view lays itself out).
    void markForLayout();
    // From this view's bounds coordinates to the root's, and back.
    CGPoint toRoot(CGPoint p) const;
    CGPoint fromRoot(CGPoint p) const;
    CGPoint toSuperview(CGPoint p) const;
    CGPoint fromSuperview(CGPoint p) const;

    std::shared_ptr<CALayer> layer_;
    std::weak_ptr<UIView> superview_;
    std::vector<std::shared_ptr<UIView>> subviews_;
    std::weak_ptr<UIViewController> viewController_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers_;
    std::optional<UIColor> backgroundColor_;
    std::optional<UIColor> tintColor_;
    std::vector<std::pair<int, FrameObserver>> frameObservers_;
    int nextObserver_ = 1;
    bool needsLayout_ = false;
    bool layingOut_ = false;
};
