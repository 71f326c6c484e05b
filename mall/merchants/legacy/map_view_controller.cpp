/*
 * Places one pin on a map below the shared bar and centres the map on it. The position comes from
 * a record if the opener gave one, otherwise from two plain numbers. Loading runs bar, map, pin in
 * that order, as the pin step needs the map to exist.
 */
#include "mall/merchants/legacy/map_view_controller.hpp"

#include "mall/merchants/legacy/cells/merchant_row_texts.hpp"
#include "mall/merchants/legacy/legacy_support.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"

using namespace nw::merchants;
using nw::description;
using nw::doubleValue;
using nw::integerValue;

namespace {


}  // namespace

void MapViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    view()->setBackgroundColor(UIColor::whiteColor());
    auto bar = makeMerchantBar(sharedAs<UIViewController>(), true);
    // Replaces the back images makeMerchantBar has just set; the tap that pops the screen stays as
    // it was.
    bar->leftBtn->setBackgroundImage(UIImage::imageNamed("fanhui_new"), UIControlStateNormal);
    bar->leftBtn->setBackgroundImage(UIImage::imageNamed("fanhui_new"), UIControlStateHighlighted);
    bar->titleLable->setText("定位");
    bar->titleLable->textColor = UIColor::colorWithHexString("#333333");
    view()->addSubview(bar);
    initMapView();
}

void MapViewController::initMapView()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    mapView = UIView::make<VendorMapView>(
        CGRectMake(0, kMerchantBar, screen.size.width, view()->frame().size.height - kMerchantBar));
    mapView->setZoomLevel(kZoom);
    mapView->delegate = sharedAs<VendorMapViewDelegate>();
    view()->addSubview(mapView);
    locationService = VendorLocationService::make();
    locationService->startUserLocationService();
    // Comes last because it adds to mapView and moves its centre.
    addPointAnnotation();
}

void MapViewController::addPointAnnotation()
{
    annotation = std::make_shared<VendorPointAnnotation>();
    // The record names its longitude "lon", while the opener's separate argument is "lng"; the two
    // must not be mixed up.
    if (receiveDictionary.is_object()) {
        annotation->coordinate = {doubleValue(valueOf(receiveDictionary, "lat")),
                                  doubleValue(valueOf(receiveDictionary, "lon"))};
        annotation->title = textOf(receiveDictionary, "name");
        annotation->subtitle = textOf(receiveDictionary, "note");
    } else {
        annotation->coordinate = {lat, lng};
    }
    mapView->addAnnotation(annotation);
    // Centred without animation, so the map opens on the pin instead of sliding there.
    mapView->setCenterCoordinate(annotation->coordinate, false);
}
