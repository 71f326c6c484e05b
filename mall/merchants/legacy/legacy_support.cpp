/*
 * Builds the parts the older merchant screens have in common: bar, refreshable table, push by
 * name, coordinate text and a one-time position report. The builders wire callbacks back to the
 * screen that asks for them. The position helper moves from start to one accepted delivery, then
 * ignores the rest.
 */
#include "mall/merchants/legacy/legacy_support.hpp"

#include <cstdio>

#include "foundation/screens/screen_registry.hpp"
#include "platform/core/date.hpp"
#include "platform/core/log.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/back_controls.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::merchants {

std::shared_ptr<KWNavigationBar> makeMerchantBar(const std::shared_ptr<UIViewController>& screen, bool white)
{
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    auto bar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, width, 64));
    if (white) bar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    bar->leftBtn->setHidden(false);
    bar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    bar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    nw::popOnTap(bar->leftBtn, screen);
    return bar;
}

// Creates the screen before looking for a navigation controller; without either one the call ends
// quietly and nothing is shown.
void pushScreen(UIViewController& from, const std::string& className, const Json& arguments, bool animated)
{
    auto screen = ScreenRegistry::make(className, arguments);
    auto navigation = from.navigationController();
    if (!screen || !navigation) return;
    // Set before the push, because the navigation controller reads it while pushing.
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, animated);
}

std::shared_ptr<UITableView> makeMerchantTable(UIViewController& screen, CGRect frame, UITableViewStyle style,
                                               std::function<void()> pullDown, std::function<void()> pullUp)
{
    auto table = UITableView::withStyle(frame, style);
    table->setBackgroundColor(merchantColour(kMerchantPageGrey));
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    // The screen is cast to both table roles, so it has to implement both and already be owned by
    // a shared_ptr.
    table->setDataSource(screen.sharedAs<UITableViewDataSource>());
    table->setDelegate(screen.sharedAs<UITableViewDelegate>());
    auto header = nw::RefreshStateHeader::withRefreshingBlock<nw::RefreshStateHeader>(std::move(pullDown));
    header->lastUpdatedTime = NSDate::date().timeIntervalSince1970();
    table->setRefreshHeader(header);
    table->setRefreshFooter(
        nw::RefreshBackStateFooter::withRefreshingBlock<nw::RefreshBackStateFooter>(std::move(pullUp)));
    screen.view()->addSubview(table);
    return table;
}

// Fixed six decimals keep the text free of exponents: 31.2304 becomes "31.230400".
std::string coordinateText(double degrees)
{
    char text[48];
    std::snprintf(text, sizeof text, "%f", degrees);
    return text;
}

std::shared_ptr<FirstFix> FirstFix::start(Handler handler)
{
    auto fix = std::make_shared<FirstFix>();
    fix->handler_ = std::move(handler);
    // With location services off the caller still gets an object, but it has no manager and its
    // handler never runs.
    if (!CLLocationManager::locationServicesEnabled()) return fix;
    fix->manager_ = CLLocationManager::make();
    // The delegate is in place before updates start, so no early delivery is missed.
    fix->manager_->delegate = fix;
    fix->manager_->desiredAccuracy = kCLLocationAccuracyBest;
    fix->manager_->distanceFilter = 10;
    fix->manager_->requestWhenInUseAuthorization();
    fix->manager_->startUpdatingLocation();
    return fix;
}

bool FirstFix::didUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations)
{
    manager.stopUpdatingLocation();
    // Deliveries already under way can still arrive after the stop, so the flag keeps the handler
    // to a single run.
    if (fixed_ || locations.empty()) return true;
    fixed_ = true;
    // Core Location orders a delivery from oldest to newest, so the last entry is the freshest.
    const auto coordinate = locations.back().coordinate;
    if (handler_) handler_(coordinate.latitude, coordinate.longitude);
    return true;
}

void FirstFix::didFailWithError(CLLocationManager&, const CLError& error)
{
    NSLog("定位失败 %s", error.localizedDescription.c_str());
}

}  // namespace nw::merchants
