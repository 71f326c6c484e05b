/*
 * Draws a simple street grid with pins, and reports on starting the map and the user's location. A
 * view's centre and zoom define one flat projection, pointForCoordinate, which drawRect uses to
 * place the pins. The annotation list is shared by adding, removing, drawing and selecting, and
 * holds an annotation at most once. The location service hands its delegate to a CLLocationManager
 * and leaves the reporting to it.
 */
#include "platform/vendor/map_kit.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/run_loop.hpp"
#include "platform/graphics/context.hpp"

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
    // Empty keys are recorded too, so the list shows failed starts as well.
    keys().push_back(key);
    started_ = !key.empty();
    // A non-empty key is the whole test: it reports 0, an empty one -1.
    const int state = started_ ? 0 : -1;
    // The caller has the answer at once and the delegate hears later; the weak capture means a
    // delegate gone by then is skipped.
    nw::RunLoop::main().post([generalDelegate, state] {
        if (auto d = generalDelegate.lock()) d->onGetPermissionState(state);
    });
    return started_;
}

void VendorMapView::setZoomLevel(double level) { zoomLevel_ = std::clamp(level, kMinZoom, kMaxZoom); }

void VendorMapView::setCenterCoordinate(CLLocationCoordinate2D center, bool)
{
    // An invalid centre leaves the old one in place.
    if (CLLocationCoordinate2DIsValid(center)) center_ = center;
}

void VendorMapView::addAnnotation(const std::shared_ptr<VendorPointAnnotation>& annotation)
{
    // Sameness is by pointer, so two annotations at equal coordinates are both kept.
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

CGPoint VendorMapView::pointForCoordinate(CLLocationCoordinate2D coordinate) const
{
    // The world is 256 points wide at zoom 0 and doubles with each level. At zoom 10 a degree is
    // 256 * 1024 / 360, about 728 points, so 0.1 degree east lies about 73 points right of the
    // centre. Latitude uses the same scale, subtracted because y grows downwards.
    const double perDegree = 256 * std::pow(2.0, zoomLevel_) / 360;
    const CGRect b = bounds();
    return CGPointMake(b.origin.x + b.size.width / 2 + (coordinate.longitude - center_.longitude) * perDegree,
                       b.origin.y + b.size.height / 2 - (coordinate.latitude - center_.latitude) * perDegree);
}

void VendorMapView::drawRect(CGRect)
{
    CGContextRef context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const CGRect b = bounds();
    CGContextSetFillColorWithColor(context, UIColor::colorWithRGB(0xEEEAE2));
    CGContextFillRect(context, b);
    // Streets every 80 points, wider every third.
    CGContextSetStrokeColorWithColor(context, UIColor::whiteColor());
    // Width plus height is a bound large enough for both directions; the tests inside drop lines
    // past an edge. A 320 by 480 view runs i from 0 to 9, giving vertical streets at 40, 120, 200
    // and 280 and horizontal ones from 40 to 440.
    for (int i = 0; i * 80 < b.size.width + b.size.height; ++i) {
        // The wide streets are i = 1, 4, 7, at 120, 360 and 600.
        CGContextSetLineWidth(context, i % 3 == 1 ? 10 : 4);
        const CGFloat at = 40 + i * 80;
        if (at < b.size.width) {
            CGContextMoveToPoint(context, b.origin.x + at, b.origin.y);
            CGContextAddLineToPoint(context, b.origin.x + at, CGRectGetMaxY(b));
            CGContextStrokePath(context);
        }
        if (at < b.size.height) {
            CGContextMoveToPoint(context, b.origin.x, b.origin.y + at);
            CGContextAddLineToPoint(context, CGRectGetMaxX(b), b.origin.y + at);
            CGContextStrokePath(context);
        }
    }
    // A pin: a red head on a point at the coordinate.
    for (const auto& annotation : annotations_) {
        const CGPoint tip = pointForCoordinate(annotation->coordinate);
        CGContextSetFillColorWithColor(context, UIColor::colorWithRGB(0xE53935));
        CGContextMoveToPoint(context, tip.x, tip.y);
        CGContextAddLineToPoint(context, tip.x - 9, tip.y - 22);
        CGContextAddLineToPoint(context, tip.x + 9, tip.y - 22);
        CGContextClosePath(context);
        CGContextFillPath(context);
        // The head is centred 28 points above the tip and overlaps the triangle's top edge at 22;
        // the white dot shares that centre. Later annotations draw over earlier ones.
        CGContextFillEllipseInRect(context, CGRectMake(tip.x - 12, tip.y - 40, 24, 24));
        CGContextSetFillColorWithColor(context, UIColor::whiteColor());
        CGContextFillEllipseInRect(context, CGRectMake(tip.x - 5, tip.y - 33, 10, 10));
    }
}

void VendorMapView::selectAnnotation(const std::shared_ptr<VendorPointAnnotation>& annotation)
{
    // Null is turned away here too, since addAnnotation never stores it.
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
    // Copied on each start, so a delegate set afterwards reaches the manager only at the next
    // start.
    manager_->delegate = delegate;
    manager_->startUpdatingLocation();
}

void VendorLocationService::stopUserLocationService()
{
    // The manager is kept for the next start; stopping before any start does nothing.
    if (manager_) manager_->stopUpdatingLocation();
}

namespace nw {

std::vector<std::string> VendorMapStandIn::startedKeys() { return keys(); }
void VendorMapStandIn::reset() { keys().clear(); }

}  // namespace nw
