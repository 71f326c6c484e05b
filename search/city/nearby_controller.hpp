#pragma once
// NearbyController: "附近" of the city-service side, opened by class name ("NearbyController"; no
// screen links to it). It locates the member (asking for when-in-use permission only), shows the
// resolved address in the strip under the bar ("定位中.." while locating, "定位失败" on a location
// error) and lists six categories of nearby places. Before an address has been resolved a category
// answers with the alert "正在定位中请稍后。。"; after it, the category opens the map page
// (MapDeatilViewController) of the member's position titled by the row and carrying the address.
// The bar's "定位" locates again with a new manager. Updating goes on while the page lives (a move
// of 1000 metres or more resolves the address again). No server call is made.
#include <memory>
#include <string>
#include <vector>

#include "platform/device/location.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

class NearbyController : public UIViewController,
                         public UITableViewDataSource,
                         public UITableViewDelegate,
                         public CLLocationManagerDelegate,
                         public UIAlertViewDelegate {
public:
    static constexpr const char* kClassName = "NearbyController";
    static constexpr const char* kLocating = "定位中..";
    static constexpr const char* kLocatingFailed = "定位失败";

    struct Category {
        const char* title;
        // The row's own search word; the map page does not search, so it only travels along.
        const char* searchWord;
    };
    static const std::vector<Category>& categories();
    // The placemark's country, state and sub-locality joined with nothing between; a missing part
    // adds nothing.
    static std::string joinedAddress(const CLPlacemark& placemark);

    ~NearbyController() override;

    // ---- UIViewController
    void viewDidLoad() override;
    bool shouldAutorotate() const override { return false; }

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- CLLocationManagerDelegate
    void didUpdateToLocation(CLLocationManager& manager, const CLLocation& newLocation,
                             const std::optional<CLLocation>& oldLocation) override;
    void didFailWithError(CLLocationManager& manager, const CLError& error) override;

    // Starts locating with a new manager.
    void loadLocation();

    std::shared_ptr<CLLocationManager> lm;
    double lat = 0;
    double lng = 0;
    std::string address;
    // Whether an address has been resolved; it lets the categories open.
    bool isLoading = false;
    std::string btnflag;

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UIButton> locateButton;
    std::shared_ptr<UILabel> loc;
    std::shared_ptr<UIActivityIndicatorView> searchLoading;
    std::shared_ptr<UITableView> nearbyTable;

private:
    void geocoded(const std::vector<CLPlacemark>& placemarks);
    std::shared_ptr<CLGeocoder> geocoder_;
};
