/*
 * Builds a full-screen directory from a custom bar and the two tables that InstitutionColumns lays
 * out below it. viewDidLoad makes the bar, then the columns, then asks for the classes; from there
 * the inherited code handles lists and taps, and comes back here through institutionChosen when an
 * institution is to be opened. That page and the search screen are both pushed through open, while
 * backBtn runs the opener's block and pops.
 */
#include "government/hall/ding_yue_view_controller.hpp"

#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "government/hall/cells/institution_rows.hpp"
#include "government/hall/directory_support.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

using namespace nw::government;

// Serves as the bar's height and as the top edge handed to makeColumns, so the tables start where
// the bar ends.
constexpr CGFloat kDirectoryBar = 64;
constexpr const char* kDirectoryTitleColour = "#333333";
constexpr const char* kClassColumn = "#F6F6F6";

}  // namespace

// ---- UIViewController

void DingYueViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    const CGFloat width = screenWidth();
    std::weak_ptr<DingYueViewController> weak = sharedAs<DingYueViewController>();

    navBar = UIView::make<KWNavigationBar>(CGRect{0, 0, width, kDirectoryBar});
    if (navBar->backgroudView) navBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    if (navBar->titleLable) {
        navBar->titleLable->setHidden(false);
        navBar->titleLable->setText(kTitle);
        navBar->titleLable->textColor = UIColor::colorWithHexString(kDirectoryTitleColour);
    }
    if (navBar->leftBtn) {
        navBar->leftBtn->setHidden(false);
        navBar->leftBtn->setImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
        // The handler holds the screen weakly: the screen owns the bar and the bar its button, so
        // a strong hold would close a cycle.
        navBar->leftBtn->addTarget(nullptr, "backBtn", nw::weakCall(weak, &DingYueViewController::backBtn),
                                   UIControlEventTouchUpInside);
    }
    if (navBar->rightBtn) {
        navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("search_btn"), UIControlStateNormal);
        navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("search_btn_h"), UIControlStateHighlighted);
        navBar->rightBtn->addTarget(nullptr, "searchBtn", nw::weakCall(weak, &DingYueViewController::searchBtn),
                                    UIControlEventTouchUpInside);
        navBar->rightBtn->setHidden(true);
    }
    view()->addSubview(navBar);

    // Switched on before loadClasses, so the check on the chosen class is in force before a list
    // reply can arrive.
    keepsChosenClassOnly = true;
    // Has to precede the next two calls: it creates leftTabView and sets the weak pointers that
    // loadClasses copies into its reply handler.
    makeColumns(sharedAs<UIViewController>(), kDirectoryBar);
    leftTabView->setBackgroundColor(UIColor::colorWithHexString(kClassColumn));
    loadClasses();
}

void DingYueViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

// ---- InstitutionColumns

void DingYueViewController::institutionChosen(const Json& institution)
{
    open(institutionPage(std::weak_ptr<DingYueViewController>(sharedAs<DingYueViewController>()), institution));
}

// ---- the screen's own

void DingYueViewController::backBtn()
{
    // Optional, and run while this screen is still on the navigation stack.
    if (block) block();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void DingYueViewController::searchBtn() { open(nw::ScreenRegistry::make("SearchViewController1")); }

void DingYueViewController::open(const std::shared_ptr<UIViewController>& screen)
{
    nw::government::pushHidingTabBar(*this, screen);
}
