#pragma once
// "广场": the root of tab 2. Its own white bar holds the switcher "发现" / "推荐" in the centre and
// the scan button at the right, over a paged scroller with the discover page (page 0) and the
// recommend page (page 1). A tap on a title jumps to its page; a swipe that comes to rest selects
// the title of its page. A status-bar tap asks the page on show to scroll to its top (a page that
// is no QJSquarePage does nothing). The scan button presents the scanner ("ScanViewController"
// from the screen registry) modally in a navigation controller of its own with its bar hidden.
//
// Registered as "QJSquareViewController" with its two pages made by the registry
// ("QJDiscoverViewController", "RQRecomViewController").
#include <memory>

#include "foundation/screens/qj_view_controller_plus.hpp"
#include "platform/ui/scroll_view.hpp"
#include "ui-kit/bars/qj_nav_swipe.hpp"

class QJSquareViewController : public QJViewControllerPlus, public UIScrollViewDelegate, public QJNavSwipeDelegate {
public:
    static constexpr const char* kClassName = "QJSquareViewController";
    static constexpr const char* kDiscoverTitle = "发现";
    static constexpr const char* kRecommendTitle = "推荐";

    // `initWithDiscoverController:recommentVc:`.
    static std::shared_ptr<QJSquareViewController> make(std::shared_ptr<UIViewController> discoverVc,
                                                        std::shared_ptr<UIViewController> recommentVc);

    std::shared_ptr<UIViewController> discoverVc, recommentVc;
    long currentIndex = -1;
    std::shared_ptr<UIScrollView> scrollView() const { return scrollView_.lock(); }
    std::shared_ptr<QJNavSwipe> navSwipe() const { return navSwipe_.lock(); }
    std::shared_ptr<UIButton> scanButton() const { return scanButton_.lock(); }

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- QJViewControllerPlus
    bool navgationBarPlusDidClicked(long side, long index) override;
    bool navgationBarPlusStatusBarDidClick() override;
    // ---- QJNavSwipeDelegate
    void didScroll(QJNavSwipe& navSwipe, long index) override;
    // ---- UIScrollViewDelegate
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

private:
    std::weak_ptr<UIScrollView> scrollView_;
    std::weak_ptr<QJNavSwipe> navSwipe_;
    std::weak_ptr<UIButton> scanButton_;
};
