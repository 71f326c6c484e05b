/*
 * Simulates positioning and reverse geocoding from one process-wide state object. A scheduled fix
 * is stored there, then passed to the live managers, whose own checks decide whether the delegate
 * hears of it; a permission change takes the same road through posted calls. The geocoder works
 * apart from the managers: it keeps one pending timer and one completion, and looks up the place
 * table when the timer fires. Nothing here takes a lock, so calls must not overlap from several
 * threads.
 */
#include "platform/core/weak_call.hpp"
#include "platform/device/location.hpp"

#include <algorithm>
#include <cmath>

namespace {

// One row of the geocoding table. The radius is in metres and decides whether the place may answer
// at all; see placesAt for how rows compete.
struct Place {
    CLLocation centre;
    double radius;
    CLPlacemark mark;
};

// The defaults describe a device with services on, permission undecided, a member who will grant
// the first request, and no known position. LocationSimulator::reset returns to exactly these
// values.
struct Simulator {
    bool servicesEnabled = true;
    CLAuthorizationStatus status = CLAuthorizationStatus::NotDetermined;
    bool answer = true;
    std::vector<std::string> requests;
    std::optional<CLLocation> current;
    std::vector<Place> places;
    double geocodeDelay = 0.2;
    bool offline = false;
    // Weak, so being registered does not keep a manager alive. Expired entries stay until
    // LocationSimulator::managers() next sweeps them out.
    std::vector<std::weak_ptr<CLLocationManager>> managers;
};

// A function-local static is built on first use, so callers do not depend on the order in which
// globals are initialised.
Simulator& sim()
{
    static Simulator s;
    return s;
}

// NotDetermined is neither allowed nor refused: a manager started in that state gets no fix and no
// error until the member has answered.
bool allowed(CLAuthorizationStatus s)
{
    return s == CLAuthorizationStatus::AuthorizedAlways || s == CLAuthorizationStatus::AuthorizedWhenInUse;
}

bool refused(CLAuthorizationStatus s)
{
    return s == CLAuthorizationStatus::Denied || s == CLAuthorizationStatus::Restricted;
}

CLError deniedError() { return {kCLErrorDenied, "location use is not allowed"}; }

// Setting the same status again calls nobody. The new status is stored before the posts, so
// authorizationStatus() already shows it while the delegates are still waiting to hear.
void changeStatus(CLAuthorizationStatus status)
{
    if (sim().status == status) return;
    sim().status = status;
    // Each manager hears of it on the main queue, then the updating ones get a fix or the refusal.
    for (auto& manager : nw::LocationSimulator::managers()) {
        // The queued call holds the manager weakly, so one released before that turn is skipped
        // instead of being kept alive.
        std::weak_ptr<CLLocationManager> weak = manager;
        nw::RunLoop::main().post([weak, status] {
            if (auto m = weak.lock()) m->deliverAuthorization(status);
        });
    }
}

// A missing key and a value that is not text both give "", since asking the JSON library for a
// string from another type would throw.
std::string field(const Json& j, const char* key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The limits themselves count as valid: latitude 90 passes, 90.5 does not. NaN and infinities fail
// the finite tests.
bool CLLocationCoordinate2DIsValid(CLLocationCoordinate2D c)
{
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) && std::fabs(c.latitude) <= 90 &&
           std::fabs(c.longitude) <= 180;
}

// Haversine formula on a sphere. From (0, 0) to (1, 0), dp is 0.0174533 rad, a is about 0.0000762,
// and the result is about 111195 m.
CLLocationDistance CLLocation::distanceFromLocation(const CLLocation& other) const
{
    constexpr double kEarthRadius = 6371008.8;
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double p1 = coordinate.latitude * kRad, p2 = other.coordinate.latitude * kRad;
    const double dp = p2 - p1;
    const double dl = (other.coordinate.longitude - coordinate.longitude) * kRad;
    const double a = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    // For opposite points rounding may push a just above 1; without the clamp the root of a
    // negative number would make the distance NaN.
    return 2 * kEarthRadius * std::atan2(std::sqrt(a), std::sqrt(std::max(0.0, 1 - a)));
}

// ---- manager

std::shared_ptr<CLLocationManager> CLLocationManager::make()
{
    // The constructor is private, which rules out make_shared. The object must be owned by a
    // shared_ptr because startUpdatingLocation takes a weak pointer to itself.
    std::shared_ptr<CLLocationManager> m(new CLLocationManager());
    nw::LocationSimulator::registerManager(m);
    return m;
}

CLLocationManager::~CLLocationManager() = default;

bool CLLocationManager::locationServicesEnabled() { return sim().servicesEnabled; }

CLAuthorizationStatus CLLocationManager::authorizationStatus() { return sim().status; }

// The member answers the prompt on a later turn of the main loop; only the first request while
// the state is undecided asks.
void CLLocationManager::requestAlwaysAuthorization()
{
    // The request is recorded even when no prompt follows. The status is tested inside the posted
    // call, so of two requests made in the same turn the first decides: "always" then "whenInUse"
    // with a granting member ends as AuthorizedAlways.
    sim().requests.push_back("always");
    nw::RunLoop::main().post([] {
        if (sim().status == CLAuthorizationStatus::NotDetermined)
            changeStatus(sim().answer ? CLAuthorizationStatus::AuthorizedAlways : CLAuthorizationStatus::Denied);
    });
}

void CLLocationManager::requestWhenInUseAuthorization()
{
    sim().requests.push_back("whenInUse");
    nw::RunLoop::main().post([] {
        if (sim().status == CLAuthorizationStatus::NotDetermined)
            changeStatus(sim().answer ? CLAuthorizationStatus::AuthorizedWhenInUse : CLAuthorizationStatus::Denied);
    });
}

// A second start while updating posts nothing more. The first delivery is posted, so the delegate
// is not called from inside this method.
void CLLocationManager::startUpdatingLocation()
{
    if (updating_) return;
    updating_ = true;
    std::weak_ptr<CLLocationManager> weak = weak_from_this();
    nw::RunLoop::main().post(nw::weakCall(weak, &CLLocationManager::deliverCurrentIfAllowed));
}

// last_ outlives the stop, so after a restart the distance filter still measures from the old fix.
void CLLocationManager::stopUpdatingLocation() { updating_ = false; }

// Runs after a start and after a permission change. The flag is tested again because the manager
// may have been stopped since the call was posted. An undecided permission or an unknown position
// ends in silence, not in an error.
void CLLocationManager::deliverCurrentIfAllowed()
{
    if (!updating_) return;
    if (!sim().servicesEnabled || refused(sim().status)) {
        deliverFailure(deniedError());
        return;
    }
    if (allowed(sim().status) && sim().current) deliverFix(*sim().current);
}

void CLLocationManager::allowDeferredLocationUpdatesUntilTraveled(CLLocationDistance, double) { deferring_ = true; }

void CLLocationManager::disallowDeferredLocationUpdates() { deferring_ = false; }

void CLLocationManager::deliverFix(const CLLocation& fix)
{
    if (!updating_) return;
    // Distance is measured from the last accepted fix. With a filter of 100 m, a fix 60 m away is
    // dropped and last_ stays put, so the next one, 110 m from last_, goes through.
    if (last_ && distanceFilter > 0 && fix.distanceFromLocation(*last_) < distanceFilter) return;
    // Copied before last_ is overwritten, because the single form of the callback reports both
    // positions. last_ moves on even when no delegate is listening.
    std::optional<CLLocation> old = last_;
    last_ = fix;
    auto d = delegate.lock();
    if (!d) return;
    if (!d->didUpdateLocations(*this, {fix})) d->didUpdateToLocation(*this, fix, old);
}

void CLLocationManager::deliverFailure(const CLError& error)
{
    if (!updating_) return;
    if (auto d = delegate.lock()) d->didFailWithError(*this, error);
}

void CLLocationManager::deliverAuthorization(CLAuthorizationStatus status)
{
    if (auto d = delegate.lock()) d->didChangeAuthorizationStatus(*this, status);
    // Posted changes can be overtaken. If the status goes to Denied and then to AuthorizedAlways
    // before the loop turns, the delegate hears both, but only the second matches the current
    // status and leads to a fix.
    if (status == sim().status) deliverCurrentIfAllowed();
}

// ---- place marks and geocoder

Json CLPlacemark::addressDictionary() const
{
    Json d = Json::object();
    // Empty parts are left out, so a reader tells an unknown part by its missing key.
    auto put = [&d](const char* key, const std::string& value) {
        if (!value.empty()) d[key] = value;
    };
    put("Name", name);
    put("City", locality);
    put("SubLocality", subLocality);
    put("State", administrativeArea);
    put("Country", country);
    return d;
}

std::shared_ptr<CLGeocoder> CLGeocoder::make() { return std::shared_ptr<CLGeocoder>(new CLGeocoder()); }

// The timer is removed and the waiting completion is dropped without being run.
CLGeocoder::~CLGeocoder()
{
    if (pending_) nw::RunLoop::main().cancel(pending_);
}

void CLGeocoder::reverseGeocodeLocation(const CLLocation& location, Completion completion)
{
    if (pending_) {
        // One request at a time: a second one while the first runs fails at once.
        if (completion)
            nw::RunLoop::main().post([completion = std::move(completion)] {
                completion({}, CLError{kCLErrorGeocodeCanceled, "a geocoding request is already running"});
            });
        return;
    }
    // The completion is kept in the object and not in the timer, so that cancelGeocode can take it
    // out and answer it.
    completion_ = std::move(completion);
    std::weak_ptr<CLGeocoder> weak = weak_from_this();
    pending_ = nw::RunLoop::main().schedule(
        nw::LocationSimulator::geocodeDelay(),
        [weak, location] {
            auto self = weak.lock();
            if (!self) return;
            // The geocoder is made idle before the completion runs, so the completion may start
            // the next request on it. The explicit nullptr is needed because a moved-from
            // std::function has no defined content.
            self->pending_ = 0;
            auto done = std::move(self->completion_);
            self->completion_ = nullptr;
            if (!done) return;
            // The offline switch and the place table are read when the timer fires, while the
            // delay was fixed when the request was made.
            if (nw::LocationSimulator::geocodeOffline()) {
                done({}, CLError{kCLErrorNetwork, "the geocoding service cannot be reached"});
                return;
            }
            auto marks = nw::LocationSimulator::placesAt(location);
            if (marks.empty()) done({}, CLError{kCLErrorGeocodeFoundNoResult, "no place found"});
            else done(marks, std::nullopt);
        },
        nw::RunLoopMode::Common);
}

// The geocoder is free again on return, while the cancelled completion runs on a later turn. With
// nothing pending this does nothing.
void CLGeocoder::cancelGeocode()
{
    if (!pending_) return;
    nw::RunLoop::main().cancel(pending_);
    pending_ = 0;
    auto done = std::move(completion_);
    completion_ = nullptr;
    if (done)
        nw::RunLoop::main().post([done] { done({}, CLError{kCLErrorGeocodeCanceled, "geocoding cancelled"}); });
}

// ---- simulator

namespace nw {

void LocationSimulator::setServicesEnabled(bool enabled) { sim().servicesEnabled = enabled; }

void LocationSimulator::setAuthorization(CLAuthorizationStatus status) { changeStatus(status); }

void LocationSimulator::setAuthorizationAnswer(bool grant) { sim().answer = grant; }

std::vector<std::string> LocationSimulator::authorizationRequests() { return sim().requests; }

void LocationSimulator::scheduleFix(double delay, const CLLocation& fix)
{
    RunLoop::main().schedule(
        delay,
        [fix] {
            // The stamp is the moment of delivery, not of scheduling. The position is stored even
            // when use is not allowed, so a manager can get it once permission is granted.
            CLLocation stamped = fix;
            stamped.timestamp = NSDate::date();
            sim().current = stamped;
            if (!sim().servicesEnabled || !allowed(sim().status)) return;
            // managers() returns a separate list of strong pointers, so a delegate may create or
            // release managers during the loop.
            for (auto& m : managers()) m->deliverFix(stamped);
        },
        RunLoopMode::Common);
}

void LocationSimulator::scheduleFailure(double delay, int code)
{
    RunLoop::main().schedule(
        delay,
        [code] {
            for (auto& m : managers()) m->deliverFailure(CLError{code, "the location could not be found"});
        },
        RunLoopMode::Common);
}

std::optional<CLLocation> LocationSimulator::currentPosition() { return sim().current; }

void LocationSimulator::addPlace(const CLLocation& centre, double radius, const CLPlacemark& place)
{
    CLPlacemark mark = place;
    // The place mark reports the table's centre, whatever location the caller had put in it.
    mark.location = centre;
    sim().places.push_back({centre, radius, mark});
}

// Adds to the table without replacing what is there. Anything but an array adds nothing; an entry
// with latitude 95 is skipped and not counted, and one without a numeric radius gets 5000 m.
int LocationSimulator::loadPlaces(const Json& places)
{
    if (!places.is_array()) return 0;
    int added = 0;
    for (const Json& p : places) {
        if (!p.is_object()) continue;
        auto lat = p.find("latitude"), lon = p.find("longitude");
        if (lat == p.end() || lon == p.end() || !lat->is_number() || !lon->is_number()) continue;
        CLLocation centre(lat->get<double>(), lon->get<double>());
        if (!CLLocationCoordinate2DIsValid(centre.coordinate)) continue;
        auto r = p.find("radius");
        const double radius = r != p.end() && r->is_number() ? r->get<double>() : 5000.0;
        CLPlacemark mark;
        mark.name = field(p, "name");
        mark.locality = field(p, "locality");
        mark.subLocality = field(p, "subLocality");
        mark.administrativeArea = field(p, "state");
        mark.country = field(p, "country");
        addPlace(centre, radius, mark);
        ++added;
    }
    return added;
}

void LocationSimulator::setGeocodeDelay(double seconds) { sim().geocodeDelay = std::max(0.0, seconds); }
double LocationSimulator::geocodeDelay() { return sim().geocodeDelay; }
void LocationSimulator::setGeocodeOffline(bool offline) { sim().offline = offline; }
bool LocationSimulator::geocodeOffline() { return sim().offline; }

// The nearest centre wins among places whose radius reaches the point. With A (radius 5000 m) 900
// m away and B (radius 500 m) 300 m away, B answers; if B were 600 m away, A would. On equal
// distances the earlier entry stays.
std::vector<CLPlacemark> LocationSimulator::placesAt(const CLLocation& location)
{
    const Place* best = nullptr;
    double bestDistance = 0;
    for (const Place& p : sim().places) {
        const double d = p.centre.distanceFromLocation(location);
        if (d <= p.radius && (!best || d < bestDistance)) {
            best = &p;
            bestDistance = d;
        }
    }
    if (!best) return {};
    return {best->mark};
}

std::vector<std::shared_ptr<CLLocationManager>> LocationSimulator::managers()
{
    std::vector<std::shared_ptr<CLLocationManager>> live;
    auto& list = sim().managers;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
    for (auto& w : list)
        if (auto m = w.lock()) live.push_back(m);
    return live;
}

void LocationSimulator::registerManager(const std::shared_ptr<CLLocationManager>& manager)
{
    sim().managers.push_back(manager);
}

// The manager registrations go too, so a manager has to be made after the reset to hear of later
// fixes.
void LocationSimulator::reset() { sim() = Simulator{}; }

}  // namespace nw
