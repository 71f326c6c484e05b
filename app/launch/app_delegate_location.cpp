// Location at launch and the push-user record.
//
// One fix per launch: the first position is stored ("lat", "lon"), updating stops, and the place
// is looked up. The city step stores "city" (the locality of the first place; removed when there
// is none) and sets "dingwei"; a signed-in member's device is then registered with the push-user
// service ("set.mobile.pushuser": "sn", "type" "2", "model", "city", "uid"). A location failure
// registers the device with "未知城市" and the signed-in member's id, or "0" for a guest. A launch
// sends at most one record, however often the failure callback comes.
//
// "sn" is the push service's registration id, or this device's serial number while the push
// service has given none; a missing locality is sent as "未知城市".
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app/launch/app_delegate.hpp"
#include "app/launch/launch_support.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/device/device_identity.hpp"
#include "platform/ui/screen.hpp"
#include "platform/vendor/kit_settings.hpp"
#include "platform/vendor/map_kit.hpp"
#include "platform/vendor/push_service.hpp"

namespace {

using nw::app::userDefaults;

constexpr CLLocationDistance kDistanceFilter = 1000;
constexpr const char* kUnknownCity = "未知城市";
constexpr const char* kGuestId = "0";
constexpr const char* kPlatformType = "2";

// Systems 8.0 and later ask for the location permission.
bool asksForPermission() { return nw::doubleValue(UIDevice::currentDevice()->systemVersion()) >= 8.0; }

std::string deviceSerial()
{
    std::string id = PushService::registrationID();
    return id.empty() ? nw::DeviceIdentity::serialNumber() : id;
}

// The signed-in member's id, or "0".
std::string memberId()
{
    if (!TQUser::isLogin()) return kGuestId;
    std::string id = userDefaults().stringForKey(nw::api::kMemberIdKey);
    return id.empty() ? kGuestId : id;
}

Json pushUserRecord(const std::string& city, const std::string& uid)
{
    return {{"sn", deviceSerial()},
            {"type", kPlatformType},
            {"model", UIDevice::currentDevice()->model()},
            {"city", city.empty() ? std::string(kUnknownCity) : city},
            {"uid", uid}};
}

}  // namespace

void AppDelegate::dingwei()
{
    locationManager = CLLocationManager::make();
    locationManager->delegate = selfAs<CLLocationManagerDelegate>();
    locationManager->startUpdatingLocation();
    if (asksForPermission()) {
        locationManager->requestAlwaysAuthorization();
        locationManager->requestWhenInUseAuthorization();
    }
    if (CLLocationManager::locationServicesEnabled()) {
        locationManager->delegate = selfAs<CLLocationManagerDelegate>();
        locationManager->desiredAccuracy = kCLLocationAccuracyBest;
        locationManager->distanceFilter = kDistanceFilter;
        locationManager->startUpdatingLocation();
    }
}

void AppDelegate::startMapKit()
{
    if (asksForPermission()) {
        auto asking = CLLocationManager::make();
        asking->requestAlwaysAuthorization();
        asking->requestWhenInUseAuthorization();
        asking->startUpdatingLocation();
    }
    mapManager = VendorMapManager::make();
    mapManager->start(nw::KitSettings::current().mapKey, {});
}

bool AppDelegate::didUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations)
{
    if (!locations.empty()) {
        userDefaults().setDouble(locations.front().coordinate.latitude, "lat");
        userDefaults().setDouble(locations.front().coordinate.longitude, "lon");
    }
    manager.stopUpdatingLocation();
    if (!locations.empty()) reverseGeocode(locations.front());
    return true;
}

void AppDelegate::didUpdateToLocation(CLLocationManager& manager, const CLLocation& newLocation,
                                      const std::optional<CLLocation>&)
{
    manager.stopUpdatingLocation();
    reverseGeocode(newLocation);
}

void AppDelegate::reverseGeocode(const CLLocation& location)
{
    geocoder_ = CLGeocoder::make();
    std::weak_ptr<AppDelegate> weak = weakSelf();
    geocoder_->reverseGeocodeLocation(location, [weak](const std::vector<CLPlacemark>& placemarks,
                                                       const std::optional<CLError>&) {
        if (auto self = weak.lock()) self->citySettled(placemarks);
    });
}

void AppDelegate::citySettled(const std::vector<CLPlacemark>& placemarks)
{
    std::string city = placemarks.empty() ? std::string() : placemarks.front().locality;
    if (placemarks.empty()) userDefaults().removeObjectForKey("city");
    else userDefaults().setObject(city, "city");
    userDefaults().setBool(true, "dingwei");
    userDefaults().synchronize();
    if (!userDefaults().boolForKey(nw::api::kIsLoginKey)) return;
    addIPhoneTockenToSever(pushUserRecord(city, memberId()));
}

void AppDelegate::didFailWithError(CLLocationManager&, const CLError&)
{
    addIPhoneTockenToSever(pushUserRecord(kUnknownCity, memberId()));
}

void AppDelegate::addIPhoneTockenToSever(const Json& record)
{
    if (pushUserSent_) return;
    pushUserSent_ = true;
    dispatch_async(dispatch_get_global_queue(0, 0), [record] { TQHTTPRequset::setMobilePushuser(record); });
}
