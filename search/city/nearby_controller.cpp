/*
 * Finds the member's position, turns it into an address and offers a fixed list of categories that
 * open a map of that position. Control runs from loadLocation() through didUpdateToLocation(),
 * which stores the coordinates and asks for the address, to geocoded(), which shows it and sets
 * isLoading. didSelectRowAtIndexPath() reads these shared fields and refuses to open a map until
 * that flag is set. A later update passes through the same steps and replaces the coordinates,
 * then the address.
 */
#include "search/city/nearby_controller.hpp"

#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "search/city/city_bar.hpp"
#include "search/city/map_deatil_view_controller.hpp"

namespace {

constexpr const char* kNearbyTitle = "附近";
constexpr const char* kNearbyLocate = "定位";
constexpr const char* kNearbyAlertTitle = "提示";
constexpr const char* kNearbyAlertMessage = "正在定位中请稍后。。";
constexpr const char* kNearbyAlertCancel = "取消";
constexpr const char* kNearbyCell = "NearbyCell";
constexpr CGFloat kNearbyStripHeight = 30;
constexpr CGFloat kNearbyWidth = 320;
constexpr CGFloat kNearbyFontSize = 14;
constexpr CGFloat kNearbyLocateFontSize = 16;
constexpr double kNearbyDistanceFilter = 1000;

}  // namespace

const std::vector<NearbyController::Category>& NearbyController::categories()
{
    // The row number is the index into this list, for the cell's text as well as for the tap, so
    // the order here is the order on screen.
    static const std::vector<Category> rows{{"餐饮美食", "餐厅饭店"}, {"小吃快餐", "小吃快餐"}, {"咖啡茶室", "咖啡厅"},
                                            {"商场超市", "商场"},     {"生活服务", "生活"},     {"停车服务", "停车"}};
    return rows;
}

std::string NearbyController::joinedAddress(const CLPlacemark& placemark)
{
    // The city level is not part of the text: country "中国", area "江苏省" and sub-locality "玄武区" give
    // "中国江苏省玄武区".
    return placemark.country + placemark.administrativeArea + placemark.subLocality;
}

NearbyController::~NearbyController()
{
    // lm stays null if the view never loaded. Otherwise updates are stopped and the delegate is
    // cleared before the page is gone, so that a manager still held elsewhere does not report to
    // it.
    if (lm) {
        lm->stopUpdatingLocation();
        lm->delegate.reset();
    }
}

// ---- UIViewController

void NearbyController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithPatternImage("home_bg.png"));
    // The bar has to exist before the locate button is added to it further down.
    navBar = nw::search::addCityBar(sharedAs<UIViewController>(), kNearbyTitle);
    const CGFloat top = nw::search::kCityBarHeight;

    auto strip = UIView::make<UIImageView>(CGRect{0, top, kNearbyWidth, kNearbyStripHeight});
    strip->setImage(UIImage::imageNamed("mid_bg02.png"));
    searchLoading = UIActivityIndicatorView::withStyle(UIActivityIndicatorViewStyleGray);
    searchLoading->setFrame(CGRect{80, 13, 2, 2});
    strip->addSubview(searchLoading);
    auto icon = UIView::make<UIImageView>(CGRect{0, 3, 15, 24});
    icon->setImage(UIImage::imageNamed("lbs_icon.png"));
    icon->setBackgroundColor(UIColor::clearColor());
    strip->addSubview(icon);
    loc = UIView::make<UILabel>(CGRect{20, 2, 250, 26});
    loc->font = UIFont::boldSystemFontOfSize(kNearbyFontSize);
    loc->textColor = UIColor::blackColor();
    loc->textAlignment = NSTextAlignmentLeft;
    loc->setBackgroundColor(UIColor::clearColor());
    strip->addSubview(loc);
    view()->addSubview(strip);

    const CGFloat tableTop = top + kNearbyStripHeight;
    nearbyTable = UITableView::withStyle<UITableView>(
        CGRect{0, tableTop, kNearbyWidth, view()->bounds().size.height - tableTop}, UITableViewStyleGrouped);
    nearbyTable->setBackgroundColor(UIColor::clearColor());
    // A grouped table can bring a background view of its own, which would hide the page's pattern
    // behind the clear colour.
    nearbyTable->setBackgroundView(nullptr);
    nearbyTable->setDataSource(sharedAs<UITableViewDataSource>());
    nearbyTable->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(nearbyTable);

    auto background = UIImage::imageNamed("more_zhuce.png");
    // If the picture is missing, 60 by 30 stands in for its size. In a view 320 wide the button
    // then sits at x = 320 - 60 - 10 = 250 and y = 20 + (44 - 30) / 2 = 27, centred in the 44
    // points below the status bar.
    const CGSize size = background ? background->size() : CGSize{60, 30};
    locateButton = UIButton::buttonWithType(UIButtonTypeCustom);
    locateButton->setFrame(CGRect{view()->bounds().size.width - size.width - 10, 20 + (44 - size.height) / 2, size.width,
                                  size.height});
    locateButton->setBackgroundImage(background, UIControlStateNormal);
    locateButton->setTitle(kNearbyLocate, UIControlStateNormal);
    locateButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    locateButton->titleLabel()->font = UIFont::systemFontOfSize(kNearbyLocateFontSize);
    // The page owns the button, so a strong pointer in the button's action would form a cycle and
    // the page would never be released.
    std::weak_ptr<NearbyController> weak = sharedAs<NearbyController>();
    locateButton->addTarget(nullptr, "loadLocation", nw::weakCall(weak, &NearbyController::loadLocation),
                            UIControlEventTouchUpInside);
    navBar->addSubview(locateButton);

    // Comes last because it writes to the label and starts the spinner created above.
    loadLocation();
}

// ---- UITableViewDataSource

long NearbyController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(categories().size()); }

std::shared_ptr<UITableViewCell> NearbyController::cellForRowAtIndexPath(UITableView& tableView,
                                                                         const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueOrMakeCell<UITableViewCell>(kNearbyCell);
    cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->textLabel()->setText(row < categories().size() ? categories()[row].title : "");
    return cell;
}

// ---- UITableViewDelegate

void NearbyController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // A negative row turns into a very large unsigned number, so the one range check below covers
    // both ends.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= categories().size()) return;
    if (!isLoading) {
        UIAlertView::make(kNearbyAlertTitle, kNearbyAlertMessage, sharedAs<UIAlertViewDelegate>(), kNearbyAlertCancel, {})
            ->show();
        return;
    }
    // The keys are those the map page reads, with the coordinates nested under "location". No
    // telephone is passed, so the map page shows its "no data" line for it.
    const Json place{{"name", categories()[row].title},
                     {"address", address},
                     {"location", {{"lat", lat}, {"lng", lng}}}};
    auto map = nw::ScreenRegistry::make(MapDeatilViewController::kClassName, {{"newresult", place}});
    if (auto navigation = navigationController(); navigation && map) navigation->pushViewController(map, true);
}

// ---- CLLocationManagerDelegate

void NearbyController::loadLocation()
{
    if (searchLoading) searchLoading->startAnimating();
    if (loc) loc->setText(kLocating);
    // The former manager is silenced before it is replaced; otherwise its updates could still
    // arrive beside those of the new one.
    if (lm) {
        lm->stopUpdatingLocation();
        lm->delegate.reset();
    }
    lm = CLLocationManager::make();
    // When in use only: the page locates while it is shown.
    lm->requestWhenInUseAuthorization();
    if (!CLLocationManager::locationServicesEnabled()) return;
    // Delegate, accuracy and distance filter are set before updating starts, so they already hold
    // for the first position.
    lm->delegate = sharedAs<CLLocationManagerDelegate>();
    lm->desiredAccuracy = kCLLocationAccuracyBest;
    lm->distanceFilter = kNearbyDistanceFilter;
    lm->startUpdatingLocation();
}

void NearbyController::didUpdateToLocation(CLLocationManager&, const CLLocation& newLocation,
                                           const std::optional<CLLocation>&)
{
    // The position is kept at once, but for the first one the categories stay closed until its
    // address has arrived as well.
    lat = newLocation.coordinate.latitude;
    lng = newLocation.coordinate.longitude;
    // Held in a member so that the geocoder outlives this call while its answer is pending. The
    // next position puts a new one in its place.
    geocoder_ = CLGeocoder::make();
    std::weak_ptr<NearbyController> weak = sharedAs<NearbyController>();
    geocoder_->reverseGeocodeLocation(newLocation, [weak](const std::vector<CLPlacemark>& placemarks,
                                                          const std::optional<CLError>& error) {
        // An error is only logged; the list is still passed on, and geocoded() ignores it when it
        // is empty.
        if (error) NSLog("nearby: no address for the position (%d)", error->code);
        if (auto self = weak.lock()) self->geocoded(placemarks);
    });
}

void NearbyController::didFailWithError(CLLocationManager&, const CLError&)
{
    // Position, address and isLoading keep their values, so after an earlier success the
    // categories still open with the last known place.
    if (loc) loc->setText(kLocatingFailed);
}

void NearbyController::geocoded(const std::vector<CLPlacemark>& placemarks)
{
    // Without a result the previous address and the state of the categories stay as they were.
    if (placemarks.empty()) return;
    isLoading = true;
    // Each placemark overwrites the one before it, so with several results the last one decides
    // the address.
    for (const auto& placemark : placemarks) {
        address = joinedAddress(placemark);
        if (loc) loc->setText(address);
        if (searchLoading) {
            searchLoading->stopAnimating();
            searchLoading->removeFromSuperview();
        }
    }
}
