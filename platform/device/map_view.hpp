#pragma once
// The system map view as a model: it keeps its region, centre, annotations and the user's
// location, and asks its delegate for annotation views. Nothing is drawn.
//
// Showing the user's location starts a location manager of its own (see location.hpp), so the
// user location follows the fixes that the location simulator delivers.
#include <memory>
#include <string>
#include <vector>

#include "platform/device/location.hpp"
#include "platform/ui/view.hpp"

struct MKCoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

struct MKCoordinateRegion {
    CLLocationCoordinate2D center;
    MKCoordinateSpan span;
};

// A region `latitudinalMeters` tall and `longitudinalMeters` wide around `center`.
MKCoordinateRegion MKCoordinateRegionMakeWithDistance(CLLocationCoordinate2D center, double latitudinalMeters,
                                                      double longitudinalMeters);

class MKPointAnnotation {
public:
    virtual ~MKPointAnnotation() = default;
    CLLocationCoordinate2D coordinate;
    std::string title;
    std::string subtitle;
};

class MKUserLocation : public MKPointAnnotation {
public:
    std::optional<CLLocation> location;
    bool updating = false;
};

class MKAnnotationView : public UIView {
public:
    std::shared_ptr<MKPointAnnotation> annotation;
    std::string reuseIdentifier;
    bool canShowCallout = false;
};

class MKMapView;

class MKMapViewDelegate {
public:
    virtual ~MKMapViewDelegate() = default;
    // Null: the map's default view for the annotation.
    virtual std::shared_ptr<MKAnnotationView> viewForAnnotation(MKMapView&, const std::shared_ptr<MKPointAnnotation>&)
    {
        return nullptr;
    }
    virtual void didUpdateUserLocation(MKMapView&, MKUserLocation&) {}
    virtual void regionDidChangeAnimated(MKMapView&, bool /*animated*/) {}
};

class MKMapView : public UIView {
public:
    MKMapView();
    ~MKMapView() override;

    std::weak_ptr<MKMapViewDelegate> delegate;

    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    const std::shared_ptr<MKUserLocation>& userLocation() const { return userLocation_; }

    const MKCoordinateRegion& region() const { return region_; }
    // Stores the region that fits the view (regionThatFits); an invalid region is ignored.
    void setRegion(const MKCoordinateRegion& region, bool animated);
    // The smallest region around the same centre that holds `region` and has the view's aspect.
    MKCoordinateRegion regionThatFits(const MKCoordinateRegion& region) const;
    CLLocationCoordinate2D centerCoordinate() const { return region_.center; }
    void setCenterCoordinate(CLLocationCoordinate2D center, bool animated);

    // The user location first when shown, then the added annotations in order.
    std::vector<std::shared_ptr<MKPointAnnotation>> annotations() const;
    void addAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation);
    void addAnnotations(const std::vector<std::shared_ptr<MKPointAnnotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<MKPointAnnotation>>& annotations);
    // The delegate's view for the annotation, or the map's default one.
    std::shared_ptr<MKAnnotationView> viewForAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation);

private:
    class Tracker;
    void userLocationChanged(const CLLocation& location);
    std::shared_ptr<Tracker> tracker_;
    std::shared_ptr<CLLocationManager> locationManager_;
    bool showsUserLocation_ = false;
    std::shared_ptr<MKUserLocation> userLocation_ = std::make_shared<MKUserLocation>();
    MKCoordinateRegion region_{};
    std::vector<std::shared_ptr<MKPointAnnotation>> annotations_;
};
