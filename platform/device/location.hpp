#pragma once
// Location: the location manager, fixes and reverse geocoding.
//
// There is no receiver here. nw::LocationSimulator holds what the device would know: whether
// location services are on, the member's permission (and their answer to the next request),
// fixes and failures that a run or a test schedules on the clock, and a small table of places for
// reverse geocoding. Every callback comes on the main queue.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date.hpp"
#include "platform/core/json.hpp"
#include "platform/core/run_loop.hpp"

struct CLLocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const CLLocationCoordinate2D&) const = default;
};

inline CLLocationCoordinate2D CLLocationCoordinate2DMake(double latitude, double longitude)
{
    return {latitude, longitude};
}
bool CLLocationCoordinate2DIsValid(CLLocationCoordinate2D c);

using CLLocationDistance = double;
using CLLocationAccuracy = double;

inline constexpr CLLocationAccuracy kCLLocationAccuracyBestForNavigation = -2;
inline constexpr CLLocationAccuracy kCLLocationAccuracyBest = -1;
inline constexpr CLLocationAccuracy kCLLocationAccuracyNearestTenMeters = 10;
inline constexpr CLLocationAccuracy kCLLocationAccuracyHundredMeters = 100;
inline constexpr CLLocationAccuracy kCLLocationAccuracyKilometer = 1000;
inline constexpr CLLocationDistance kCLDistanceFilterNone = -1;

class CLLocation {
public:
    CLLocation() = default;
    CLLocation(double latitude, double longitude) : coordinate{latitude, longitude} {}

    CLLocationCoordinate2D coordinate;
    double altitude = 0;
    CLLocationAccuracy horizontalAccuracy = 5;
    NSDate timestamp;

    // Great-circle distance in metres.
    CLLocationDistance distanceFromLocation(const CLLocation& other) const;
};

enum class CLAuthorizationStatus { NotDetermined, Restricted, Denied, AuthorizedAlways, AuthorizedWhenInUse };

// Error codes of the location domain.
enum CLErrorCode {
    kCLErrorLocationUnknown = 0,
    kCLErrorDenied = 1,
    kCLErrorNetwork = 2,
    kCLErrorGeocodeFoundNoResult = 8,
    kCLErrorGeocodeCanceled = 10,
    kCLErrorDeferredFailed = 11,
};

struct CLError {
    int code = kCLErrorLocationUnknown;
    std::string localizedDescription;
};

class CLLocationManager;

class CLLocationManagerDelegate {
public:
    virtual ~CLLocationManagerDelegate() = default;
    // The list form; return false (the default) when not answered, and the single form is used.
    virtual bool didUpdateLocations(CLLocationManager&, const std::vector<CLLocation>&) { return false; }
    virtual void didUpdateToLocation(CLLocationManager&, const CLLocation& /*newLocation*/,
                                     const std::optional<CLLocation>& /*oldLocation*/) {}
    virtual void didFailWithError(CLLocationManager&, const CLError&) {}
    virtual void didChangeAuthorizationStatus(CLLocationManager&, CLAuthorizationStatus) {}
    virtual void didFinishDeferredUpdatesWithError(CLLocationManager&, const std::optional<CLError>&) {}
};

class CLLocationManager : public std::enable_shared_from_this<CLLocationManager> {
public:
    static std::shared_ptr<CLLocationManager> make();
    ~CLLocationManager();

    static bool locationServicesEnabled();
    static CLAuthorizationStatus authorizationStatus();

    std::weak_ptr<CLLocationManagerDelegate> delegate;
    CLLocationAccuracy desiredAccuracy = kCLLocationAccuracyBest;
    // A fix closer than this to the last one delivered is not delivered.
    CLLocationDistance distanceFilter = kCLDistanceFilterNone;

    void requestAlwaysAuthorization();
    void requestWhenInUseAuthorization();
    // The position already known (if any) follows at once, on the main queue, when allowed.
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return updating_; }
    // The last fix delivered to this manager.
    const std::optional<CLLocation>& location() const { return last_; }

    void allowDeferredLocationUpdatesUntilTraveled(CLLocationDistance distance, double timeout);
    void disallowDeferredLocationUpdates();
    bool defersUpdates() const { return deferring_; }

    // Used by the simulator.
    void deliverFix(const CLLocation& fix);
    void deliverFailure(const CLError& error);
    void deliverAuthorization(CLAuthorizationStatus status);

private:
    CLLocationManager() = default;
    void deliverCurrentIfAllowed();

    bool updating_ = false;
    bool deferring_ = false;
    std::optional<CLLocation> last_;
};

struct CLPlacemark {
    std::string name;
    std::string locality;            // the city
    std::string subLocality;         // the district
    std::string administrativeArea;  // the province or state
    std::string country;
    CLLocation location;
    // "Name", "City", "SubLocality", "State", "Country" as the address book keys them.
    Json addressDictionary() const;
};

class CLGeocoder : public std::enable_shared_from_this<CLGeocoder> {
public:
    using Completion = std::function<void(const std::vector<CLPlacemark>&, const std::optional<CLError>&)>;
    static std::shared_ptr<CLGeocoder> make();
    ~CLGeocoder();

    // Answers after nw::LocationSimulator's geocoding delay, on the main queue: the nearest place of
    // the table within its radius, or no place mark and kCLErrorGeocodeFoundNoResult.
    void reverseGeocodeLocation(const CLLocation& location, Completion completion);
    // The pending completion runs with kCLErrorGeocodeCanceled.
    void cancelGeocode();
    bool isGeocoding() const { return pending_ != 0; }

private:
    CLGeocoder() = default;
    nw::RunLoop::EntryId pending_ = 0;
    Completion completion_;
};

namespace nw {

class LocationSimulator {
public:
    static void setServicesEnabled(bool enabled);
    static void setAuthorization(CLAuthorizationStatus status);
    // What the member answers to the first request while the state is not determined: for an
    // "always" request `AuthorizedAlways` becomes what was asked for (default: grant).
    static void setAuthorizationAnswer(bool grant);
    // "always" and "whenInUse", in the order the client asked.
    static std::vector<std::string> authorizationRequests();

    // A fix `delay` seconds from now, delivered to every manager updating then; it also becomes the
    // position that a manager starting later gets first.
    static void scheduleFix(double delay, const CLLocation& fix);
    static void scheduleFailure(double delay, int code);
    static std::optional<CLLocation> currentPosition();

    // The reverse-geocoding table: a place answers for points within `radius` metres of `centre`.
    static void addPlace(const CLLocation& centre, double radius, const CLPlacemark& place);
    // The same from JSON: [{"latitude", "longitude", "radius", "locality", "subLocality", "state",
    // "country", "name"}]; entries without coordinates are skipped. Returns how many were added.
    static int loadPlaces(const Json& places);
    static void setGeocodeDelay(double seconds);
    static double geocodeDelay();
    static std::vector<CLPlacemark> placesAt(const CLLocation& location);
    // Geocoding fails with kCLErrorNetwork while set.
    static void setGeocodeOffline(bool offline);
    static bool geocodeOffline();

    // The managers that exist now (weakly held).
    static std::vector<std::shared_ptr<CLLocationManager>> managers();
    static void registerManager(const std::shared_ptr<CLLocationManager>& manager);
    static void reset();
};

}  // namespace nw
