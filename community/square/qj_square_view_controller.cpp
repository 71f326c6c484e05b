/*
 * Lays the square's two pages side by side and keeps the title switcher, the scroller and
 * `currentIndex` in step. Changes come from two sides: the switcher calls `didScroll`, which moves
 * the scroller, and a finished swipe calls `scrollViewDidEndDecelerating`, which moves the
 * switcher. Both write `currentIndex`, which the status-bar tap reads to pick its page.
 * `registerSquareScreens` must have run before these screens can be made by name.
 */
#include "community/square/qj_square_view_controller.hpp"

#include "community/posts/cells/show_look.hpp"
#include "community/square/data/qj_dis_data.hpp"
#include "community/square/discover/qj_discover_view_controller.hpp"
#include "community/square/recommend/rq_recom_view_controller.hpp"
#include "community/square/services/qj_dis_service_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {
constexpr const char* kSquareScan = "btn_saoyisao";
constexpr const char* kSquareScanPressed = "afterbtn_saoyisao";
constexpr const char* kSquareItemColor = "#909090";
constexpr const char* kSquareSelectedColor = "#ee0c00";
constexpr const char* kSquareScanner = "ScanViewController";
constexpr CGFloat kSquareScanSide = 35, kSquareSwitchWidth = 150, kSquareSwitchHeight = 44, kSquareTitleSize = 19;
constexpr long kSquareLineHeight = 3;
}  // namespace

// The pages are set before the view loads because `viewDidLoad` reads them once: a page assigned
// later is not added to the scroller. Either may be null, which leaves its half blank.
std::shared_ptr<QJSquareViewController> QJSquareViewController::make(std::shared_ptr<UIViewController> discover,
                                                                     std::shared_ptr<UIViewController> recommend)
{
    auto square = UIViewController::make<QJSquareViewController>();
    square->discoverVc = std::move(discover);
    square->recommentVc = std::move(recommend);
    return square;
}

void QJSquareViewController::viewDidLoad()
{
    QJViewControllerPlus::viewDidLoad();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    edgesForExtendedLayout = UIRectEdgeNone;
    setBackgroundColor(UIColor::whiteColor());
    // -1 stands for no page yet, so a status-bar tap before the first selection does nothing.
    currentIndex = -1;

    auto scan = UIButton::buttonWithType(UIButtonTypeCustom);
    scan->setFrame(CGRectMake(0, 0, kSquareScanSide, kSquareScanSide));
    scan->setImage(UIImage::imageNamed(kSquareScan), UIControlStateNormal);
    scan->setImage(UIImage::imageNamed(kSquareScanPressed), UIControlStateHighlighted);
    scan->setImage(UIImage::imageNamed(kSquareScanPressed), UIControlStateSelected);
    setRightView(scan);
    scanButton_ = scan;

    const CGFloat W = nw::posts::screenW(), H = nw::posts::screenH();
    auto scroller = UIView::make<UIScrollView>(CGRectMake(0, 0, W, H));
    scroller->setDelegate(sharedAs<UIScrollViewDelegate>());
    scroller->pagingEnabled = true;
    // Two pages wide, so 640 points on a 320-point screen; the zero height leaves nothing to
    // scroll vertically.
    scroller->setContentSize(CGSizeMake(2 * W, 0));
    scroller->showsHorizontalScrollIndicator = false;
    scroller->showsVerticalScrollIndicator = false;
    scroller->bounces = false;
    scroller->scrollsToTop = false;
    view()->addSubview(scroller);
    scrollView_ = scroller;

    // Asking a page for its view also loads it, so both pages start here and not at the first
    // swipe.
    if (discoverVc) {
        addChildViewController(discoverVc);
        scroller->addSubview(discoverVc->view());
    }
    if (recommentVc) {
        addChildViewController(recommentVc);
        auto page = recommentVc->view();
        page->setBackgroundColor(UIColor::redColor());
        // Only x moves; the page keeps its own y and size and sits at the offset `didScroll` uses
        // for index 1.
        CGRect frame = page->frame();
        frame.origin.x = W;
        page->setFrame(frame);
        scroller->addSubview(page);
    }

    auto swipe = QJNavSwipe::make(CGRectMake(0, 0, kSquareSwitchWidth, kSquareSwitchHeight));
    swipe->delegate = sharedAs<QJNavSwipeDelegate>();
    swipe->fontSize = UIFont::systemFontOfSize(kSquareTitleSize);
    swipe->itemNormalColor = UIColor::colorWithHexString(kSquareItemColor);
    swipe->itemSelectedColor = UIColor::colorWithHexString(kSquareSelectedColor);
    swipe->itemAvg = true;
    swipe->showLine = true;
    swipe->showLineColor = UIColor::redColor();
    swipe->showLineHeight = kSquareLineHeight;
    navSwipe_ = swipe;
    setCenterView(swipe);
    swipe->setItems({{kDiscoverTitle, nullptr}, {kRecommendTitle, nullptr}});

    setAboveToView(scroller);
}

bool QJSquareViewController::navgationBarPlusDidClicked(long side, long)
{
    if (side != 2) return true;
    auto scanner = nw::ScreenRegistry::make(kSquareScanner);
    if (!scanner) return true;
    auto navigation = UINavigationController::withRoot(scanner);
    navigation->setNavigationBarHidden(true, false);
    presentViewController(navigation, true);
    return true;
}

bool QJSquareViewController::navgationBarPlusStatusBarDidClick()
{
    // An index other than 0 or 1 gives null, and the cast below passes null through, so it needs
    // no test of its own.
    auto page = currentIndex == 0 ? discoverVc : currentIndex == 1 ? recommentVc : nullptr;
    if (auto scrolling = std::dynamic_pointer_cast<QJSquarePage>(page)) scrolling->scrollToTop();
    return true;
}

void QJSquareViewController::didScroll(QJNavSwipe&, long index)
{
    currentIndex = index;
    // Jumps without animation: index 1 on a 320-point screen gives offset 320. UIKit reports no
    // end of deceleration for an offset set in code, so this does not come back through
    // `scrollViewDidEndDecelerating`.
    if (auto scroller = scrollView()) scroller->setContentOffset(CGPointMake(nw::posts::screenW() * index, 0), false);
}

void QJSquareViewController::scrollViewDidEndDecelerating(UIScrollView& scroller)
{
    const CGFloat W = nw::posts::screenW();
    // Paging rests the scroller on whole page widths, so the division gives the page number: 375 /
    // 375 is 1. The cast cuts a fraction off and does not round.
    currentIndex = static_cast<long>(scroller.contentOffset().x / W);
    if (auto swipe = navSwipe()) swipe->setSelectedIndex(currentIndex);
}

namespace nw::square {

void registerSquareScreens()
{
    registerSquareRecords();
    ScreenRegistry::registerScreen(QJDiscoverViewController::kClassName, [](const Json&) {
        return std::static_pointer_cast<UIViewController>(UIViewController::make<QJDiscoverViewController>());
    });
    ScreenRegistry::registerScreen(RQRecomViewController::kClassName, [](const Json&) {
        return std::static_pointer_cast<UIViewController>(UIViewController::make<RQRecomViewController>());
    });
    ScreenRegistry::registerScreen(QJSquareViewController::kClassName, [](const Json&) {
        // The pages are looked up when a square is made, not when it is registered, so the order
        // of these registrations does not matter.
        auto discover = ScreenRegistry::make(QJDiscoverViewController::kClassName);
        auto recommend = ScreenRegistry::make(RQRecomViewController::kClassName);
        return std::static_pointer_cast<UIViewController>(QJSquareViewController::make(discover, recommend));
    });
    ScreenRegistry::registerScreen(QJDisServiceViewController::kClassName, [](const Json&) {
        auto page = UIViewController::make<QJDisServiceViewController>();
        page->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::square
