#pragma once
// A container of pages that the member turns. The shown page is a child controller filling the
// container's view. A turn asks the data source for the neighbour (none: nothing happens), tells
// the delegate it will go there, and, unless the turn is cancelled, swaps the page; the delegate
// then hears whether it completed. There is no visual transition.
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

    void viewDidLoad() override;
    std::vector<std::shared_ptr<UIViewController>> visibleChildren() const override { return pages_; }

private:
    bool turn(bool forward, bool complete);
    void show(std::vector<std::shared_ptr<UIViewController>> pages, bool animated, std::function<void()> done);

    UIPageViewControllerTransitionStyle style_ = UIPageViewControllerTransitionStyleScroll;
    UIPageViewControllerNavigationOrientation orientation_ = UIPageViewControllerNavigationOrientationHorizontal;
    std::vector<std::shared_ptr<UIViewController>> pages_;
};
