#pragma once
// "定位": one merchant as a pin on the vendor map, zoom 18, centred on it. Routes: the merchant
// page's address row (`receiveDictionary`: "lat", "lon", the pin's "name" and "note") and a branch
// row (`lat`, `lng`, no title). A missing coordinate reads as 0.
#include <memory>

#include "platform/core/json.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/vendor/map_kit.hpp"

class MapViewController : public UIViewController, public VendorMapViewDelegate {
public:
    static constexpr const char* kClassName = "MapViewController";
    static constexpr double kZoom = 18;

    // ---- set by the opener
    Json receiveDictionary;
    double lat = 0, lng = 0;
    Json dataDic;

    std::shared_ptr<VendorMapView> mapView;
    std::shared_ptr<VendorLocationService> locationService;
    std::shared_ptr<VendorPointAnnotation> annotation;

    // ---- UIViewController
    void viewDidLoad() override;

    void initMapView();
    void addPointAnnotation();
};

// The unused map shape: a coordinate and a tag.
class CustonMKAnnotation {
public:
    CLLocationCoordinate2D coordinate;
    long tag = 0;
};
