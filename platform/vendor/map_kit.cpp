#include "platform/vendor/map_kit.hpp"

#include <algorithm>

#include "platform/core/run_loop.hpp"

namespace {
std::vector<std::string>& keys()
{
    static std::vector<std::string> list;
    return list;
}
}  // namespace

std::shared_ptr<VendorMapManager> VendorMapManager::make()
{
    return std::shared_ptr<VendorMapManager>(new VendorMapManager());
}

bool VendorMapManager::start(const std::string& key, std::weak_ptr<VendorMapGeneralDelegate> generalDelegate)
{
    keys().push_back(key);
    started_ = !key.empty();
    const int state = started_ ? 0 : -1;
    nw::RunLoop::main().post([generalDelegate, state] {
        if (auto d = generalDelegate.lock()) d->onGetPermissionState(state);
    });
    return started_;
}

void VendorMapView::setZoomLevel(double level) { zoomLevel_ = std::clamp(level, kMinZoom, kMaxZoom); }

void VendorMapView::setCenterCoordinate(CLLocationCoordinate2D center, bool)
{
    if (CLLocationCoordinate2DIsValid(center)) center_ = center;
}

void VendorMapView::addAnnotation(const std::shared_ptr<VendorPointAnnotation>& annotation)
{
    if (!annotation || std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end()) return;
    annotations_.push_back(annotation);
}

void VendorMapView::addAnnotations(const std::vector<std::shared_ptr<VendorPointAnnotation>>& annotations)
{
    for (const auto& a : annotations) addAnnotation(a);
}

void VendorMapView::removeAnnotation(const std::shared_ptr<VendorPointAnnotation>& annotation)
{
    annotations_.erase(std::remove(annotations_.begin(), annotations_.end(), annotation), annotations_.end());
}

void VendorMapView::removeAnnotations(const std::vector<std::shared_ptr<VendorPointAnnotation>>& annotations)
{
    for (const auto& a : annotations) removeAnnotation(a);
}

void VendorMapView::selectAnnotation(const std::shared_ptr<VendorPointAnnotation>& annotation)
{
    if (std::find(annotations_.begin(), annotations_.end(), annotation) == annotations_.end()) return;
    if (auto d = delegate.lock()) d->didSelectAnnotation(*this, annotation);
}

std::shared_ptr<VendorLocationService> VendorLocationService::make()
{
    return std::shared_ptr<VendorLocationService>(new VendorLocationService());
}

void VendorLocationService::startUserLocationService()
{
    if (!manager_) manager_ = CLLocationManager::make();
    manager_->delegate = delegate;
    manager_->startUpdatingLocation();
}

void VendorLocationService::stopUserLocationService()
{
    if (manager_) manager_->stopUpdatingLocation();
}

namespace nw {

std::vector<std::string> VendorMapStandIn::startedKeys() { return keys(); }
void VendorMapStandIn::reset() { keys().clear(); }

}  // namespace nw
