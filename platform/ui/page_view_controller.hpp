#pragma once
// A container of pages that the member turns. The shown page is a child controller filling the
// container's view. A turn asks the data source for the neighbour (none: nothing happens), tells
// the delegate it will go there, and, unless the turn is cancelled, swaps the page; the delegate
// then hears whether it completed. There is no visual transition.
//
// The member turns with a finger: a horizontal drag across the container turns forward (to the
// left) or back (to the right) when let go past kTurnFraction of the width, and is cancelled (the
// delegate hears a turn that did not complete) when let go earlier. In the page-curl style a tap
// within kEdgeTapFraction of the width from an edge also turns: the left edge back, the right
// forward. The recognisers work beside those of the pages.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/view_controller.hpp"

enum UIPageViewControllerTransitionStyle { UIPageViewControllerTransitionStylePageCurl, UIPageViewControllerTransitionStyleScroll };
enum UIPageViewControllerNavigationOrientation { UIPageViewControllerNavigationOrientationHorizontal, UIPageViewControllerNavigationOrientationVertical };
enum UIPageViewControllerNavigationDirection { UIPageViewControllerNavigationDirectionForward, UIPageViewControllerNavigationDirectionReverse };
enum UIPageViewControllerSpineLocation { UIPageViewControllerSpineLocationNone, UIPageViewControllerSpineLocationMin, UIPageViewControllerSpineLocationMid, UIPageViewControllerSpineLocationMax };

class UIPageViewController;

class UIPageViewControllerDataSource {
public:
    virtual ~UIPageViewControllerDataSource() = default;
    virtual std::shared_ptr<UIViewController> viewControllerBeforeViewController(UIPageViewController&, UIViewController&) = 0;
    virtual std::shared_ptr<UIViewController> viewControllerAfterViewController(UIPageViewController&, UIViewController&) = 0;
};

class UIPageViewControllerDelegate {
public:
    virtual ~UIPageViewControllerDelegate() = default;
    virtual void willTransitionToViewControllers(UIPageViewController&,
                                                 const std::vector<std::shared_ptr<UIViewController>>& /*pending*/)
    {
    }
    virtual void didFinishAnimating(UIPageViewController&, bool /*finished*/,
                                    const std::vector<std::shared_ptr<UIViewController>>& /*previous*/,
                                    bool /*completed*/)
    {
    }
};

class UIPageViewController : public UIViewController {
public:
    static std::shared_ptr<UIPageViewController> withStyle(UIPageViewControllerTransitionStyle style,
                                                           UIPageViewControllerNavigationOrientation orientation,
                                                           UIPageViewControllerSpineLocation spine);
    UIPageViewControllerTransitionStyle transitionStyle() const { return style_; }
    UIPageViewControllerNavigationOrientation navigationOrientation() const { return orientation_; }
    UIPageViewControllerSpineLocation spineLocation = UIPageViewControllerSpineLocationMin;
    bool doubleSided = false;
    std::weak_ptr<UIPageViewControllerDataSource> dataSource;
    std::weak_ptr<UIPageViewControllerDelegate> delegate;

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return pages_; }
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers,
                            UIPageViewControllerNavigationDirection direction, bool animated,
                            std::function<void(bool finished)> completion);

    // The member's turns. Return whether the page changed.
    bool turnForward();
    bool turnBack();
    // A turn started towards the neighbour and let go: the delegate hears it, the page stays.
    bool turnCancelled(bool forward);

    static constexpr CGFloat kTurnFraction = 0.25;
    static constexpr CGFloat kEdgeTapFraction = 0.2;

    void viewDidLoad() override;
    std::vector<std::shared_ptr<UIViewController>> visibleChildren() const override { return pages_; }

private:
    class Gestures;
    bool turn(bool forward, bool complete);
    void dragEnded(CGFloat translationX);
    void tapped(CGPoint location);
    void show(std::vector<std::shared_ptr<UIViewController>> pages, bool animated, std::function<void()> done);

    UIPageViewControllerTransitionStyle style_ = UIPageViewControllerTransitionStyleScroll;
    UIPageViewControllerNavigationOrientation orientation_ = UIPageViewControllerNavigationOrientationHorizontal;
    std::vector<std::shared_ptr<UIViewController>> pages_;
    std::shared_ptr<Gestures> gestures_;
};
