#pragma once
// The vendor map kit: a manager started with the map key, a map view that keeps its zoom level,
// centre and annotations and draws a plain street grid with a pin for each annotation, and the
// kit's location service.
#include <memory>
#include <string>
#include <vector>

#include "platform/device/location.hpp"
#include "platform/ui/view.hpp"

class VendorMapGeneralDelegate {
public:
    virtual ~VendorMapGeneralDelegate() = default;
    virtual void onGetNetworkState(int /*error*/) {}
    virtual void onGetPermissionState(int /*error*/) {}
};

class VendorMapManager {
public:
    static std::shared_ptr<VendorMapManager> make();
    // False for an empty key. The delegate hears the permission state (0: granted) on the main queue.
    bool start(const std::string& key, std::weak_ptr<VendorMapGeneralDelegate> generalDelegate);
    bool started() const { return started_; }

private:
    VendorMapManager() = default;
    bool started_ = false;
};

class VendorPointAnnotation {
public:
    CLLocationCoordinate2D coordinate;
    std::string title;
    std::string subtitle;
};

class VendorMapView;

class VendorMapViewDelegate {
public:
    virtual ~VendorMapViewDelegate() = default;
    virtual void didSelectAnnotation(VendorMapView&, const std::shared_ptr<VendorPointAnnotation>&) {}
};

class VendorMapView : public UIView {
public:
    static constexpr double kMinZoom = 3;
    static constexpr double kMaxZoom = 21;

    std::weak_ptr<VendorMapViewDelegate> delegate;
    bool showsUserLocation = false;

    double zoomLevel() const { return zoomLevel_; }
    // Held within the kit's levels.
    void setZoomLevel(double level);
    CLLocationCoordinate2D centerCoordinate() const { return center_; }
    // An invalid coordinate is ignored.
    void setCenterCoordinate(CLLocationCoordinate2D center, bool animated);

    const std::vector<std::shared_ptr<VendorPointAnnotation>>& annotations() const { return annotations_; }
    void addAnnotation(const std::shared_ptr<VendorPointAnnotation>& annotation);
    void addAnnotations(const std::vector<std::shared_ptr<VendorPointAnnotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<VendorPointAnnotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<VendorPointAnnotation>>& annotations);
    // The member taps an annotation (tests and runs).
    void selectAnnotation(const std::shared_ptr<VendorPointAnnotation>& annotation);
    // Where an annotation's coordinate stands in the view, at the zoom level about the centre (256
    // points a world at level 0, doubling with each level; north up).
    CGPoint pointForCoordinate(CLLocationCoordinate2D coordinate) const;

    void drawRect(CGRect rect) override;

    // The kit asks screens to forward their appearance; counted.
    void viewWillAppear() { ++appearances; }
    void viewWillDisappear() { --appearances; }
    int appearances = 0;

private:
    double zoomLevel_ = 16;
    CLLocationCoordinate2D center_{};
    std::vector<std::shared_ptr<VendorPointAnnotation>> annotations_;
};

// The kit's location service: its own location manager under the kit's name.
class VendorLocationService {
public:
    static std::shared_ptr<VendorLocationService> make();
    std::weak_ptr<CLLocationManagerDelegate> delegate;
    void startUserLocationService();
    void stopUserLocationService();
    bool isRunning() const { return manager_ && manager_->isUpdating(); }

private:
    VendorLocationService() = default;
    std::shared_ptr<CLLocationManager> manager_;
};

namespace nw {

class VendorMapStandIn {
public:
    static std::vector<std::string> startedKeys();
    static void reset();
};

}  // namespace nw
