/*
 * Keeps the state of a map (region, annotations, user location) and reports changes to a weakly
 * held delegate. Regions pass a validity check and are then widened to the shape of the view.
 * While the user's location is shown, the map owns a location manager and a Tracker; fixes run
 * from the manager through the Tracker into the one user-location object, and then on to the map's
 * delegate.
 */
#include "platform/device/map_view.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Equals 6371008.8 × π / 180, the radius used by CLLocation::distanceFromLocation; change both
// together or spans and distances disagree.
constexpr double kMetersPerDegree = 111195.08;  // one degree of arc on the mean Earth radius
constexpr double kRad = 3.14159265358979323846 / 180.0;

// Meridians draw together towards the poles: at latitude 60 a degree is about 55598 m, half of
// that at the equator. The floor keeps the divisions by this value finite at the poles.
double metersPerLongitudeDegree(double latitude)
{
    return std::max(1e-6, kMetersPerDegree * std::cos(latitude * kRad));
}

// Spans must be above zero, so a default-built region does not pass.
bool validRegion(const MKCoordinateRegion& r)
{
    return CLLocationCoordinate2DIsValid(r.center) && std::isfinite(r.span.latitudeDelta) &&
           std::isfinite(r.span.longitudeDelta) && r.span.latitudeDelta > 0 && r.span.longitudeDelta > 0 &&
           r.span.latitudeDelta <= 180 && r.span.longitudeDelta <= 360;
}

}  // namespace

// A square of 1000 m at latitude 60 becomes about 0.00899 by 0.01799 degrees. Nothing is capped
// here: at a pole the longitude span becomes huge, and setRegion then ignores the region.
MKCoordinateRegion MKCoordinateRegionMakeWithDistance(CLLocationCoordinate2D center, double latitudinalMeters,
                                                      double longitudinalMeters)
{
    return {center,
            {latitudinalMeters / kMetersPerDegree, longitudinalMeters / metersPerLongitudeDegree(center.latitude)}};
}

// The location manager holds its delegate weakly, so the map's tracker_ is what keeps this object
// alive. map_ is a plain pointer that the map clears before letting go, which is why it is tested
// before use.
class MKMapView::Tracker : public CLLocationManagerDelegate {
public:
    explicit Tracker(MKMapView* map) : map_(map) {}
    bool didUpdateLocations(CLLocationManager&, const std::vector<CLLocation>& locations) override
    {
        if (map_ && !locations.empty()) map_->userLocationChanged(locations.back());
        // Counts as answered even without a map, so the manager does not fall back to the single
        // form.
        return true;
    }
    MKMapView* map_;
};

MKMapView::MKMapView() { userLocation_->title = "My Location"; }

MKMapView::~MKMapView()
{
    // A fix being delivered may still hold the tracker, so its way back to the map is cut first.
    if (tracker_) tracker_->map_ = nullptr;
    if (locationManager_) locationManager_->stopUpdatingLocation();
}

// Showing again builds a new manager with no last fix, so the known position is reported afresh.
// Hiding leaves the last coordinate in userLocation_.
void MKMapView::setShowsUserLocation(bool shows)
{
    if (shows == showsUserLocation_) return;
    showsUserLocation_ = shows;
    userLocation_->updating = shows;
    if (shows) {
        tracker_ = std::make_shared<Tracker>(this);
        locationManager_ = CLLocationManager::make();
        locationManager_->delegate = tracker_;
        locationManager_->startUpdatingLocation();
    } else {
        if (locationManager_) locationManager_->stopUpdatingLocation();
        if (tracker_) tracker_->map_ = nullptr;
        locationManager_.reset();
        tracker_.reset();
    }
}

void MKMapView::userLocationChanged(const CLLocation& location)
{
    userLocation_->location = location;
    userLocation_->coordinate = location.coordinate;
    if (auto d = delegate.lock()) d->didUpdateUserLocation(*this, *userLocation_);
}

// Takes the larger of the two scales in metres per point, so the region fits both ways. For 1000 m
// × 1000 m in a 320 × 480 view, 1000/480 is 2.08 and 1000/320 is 3.125; 3.125 wins and the result
// is 1500 m tall and 1000 m wide. An invalid region or a view without size gives the input back.
MKCoordinateRegion MKMapView::regionThatFits(const MKCoordinateRegion& region) const
{
    const CGSize size = bounds().size;
    if (!validRegion(region) || size.width <= 0 || size.height <= 0) return region;
    const double tall = region.span.latitudeDelta * kMetersPerDegree;
    const double wide = region.span.longitudeDelta * metersPerLongitudeDegree(region.center.latitude);
    const double metersPerPoint = std::max(tall / size.height, wide / size.width);
    MKCoordinateRegion fitted = region;
    fitted.span.latitudeDelta = std::min(180.0, metersPerPoint * size.height / kMetersPerDegree);
    fitted.span.longitudeDelta =
        std::min(360.0, metersPerPoint * size.width / metersPerLongitudeDegree(region.center.latitude));
    return fitted;
}

void MKMapView::setRegion(const MKCoordinateRegion& region, bool animated)
{
    if (!validRegion(region)) return;
    region_ = regionThatFits(region);
    if (auto d = delegate.lock()) d->regionDidChangeAnimated(*this, animated);
}

// Moves the centre and keeps the span in degrees as it is. The delegate is told even when the
// centre is unchanged.
void MKMapView::setCenterCoordinate(CLLocationCoordinate2D center, bool animated)
{
    if (!CLLocationCoordinate2DIsValid(center)) return;
    region_.center = center;
    if (auto d = delegate.lock()) d->regionDidChangeAnimated(*this, animated);
}

std::vector<std::shared_ptr<MKPointAnnotation>> MKMapView::annotations() const
{
    std::vector<std::shared_ptr<MKPointAnnotation>> all;
    if (showsUserLocation_) all.push_back(userLocation_);
    all.insert(all.end(), annotations_.begin(), annotations_.end());
    return all;
}

// Duplicates are found by identity, so two objects with the same coordinate are both kept.
void MKMapView::addAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation)
{
    if (!annotation || std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end()) return;
    annotations_.push_back(annotation);
}

void MKMapView::addAnnotations(const std::vector<std::shared_ptr<MKPointAnnotation>>& annotations)
{
    for (const auto& a : annotations) addAnnotation(a);
}

// The user's location is not in this list, so passing it here removes nothing;
// setShowsUserLocation controls it.
void MKMapView::removeAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation)
{
    annotations_.erase(std::remove(annotations_.begin(), annotations_.end(), annotation), annotations_.end());
}

void MKMapView::removeAnnotations(const std::vector<std::shared_ptr<MKPointAnnotation>>& annotations)
{
    for (const auto& a : annotations) removeAnnotation(a);
}

std::shared_ptr<MKAnnotationView> MKMapView::viewForAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation)
{
    if (auto d = delegate.lock())
        if (auto view = d->viewForAnnotation(*this, annotation)) return view;
    auto view = UIView::make<MKAnnotationView>(CGRectMake(0, 0, 32, 39));
    view->annotation = annotation;
    // The shared pointers are compared by address, so only the map's own user-location object gets
    // this identifier.
    view->reuseIdentifier = annotation == userLocation_ ? "userLocation" : "pin";
    view->canShowCallout = !annotation->title.empty();
    return view;
}
