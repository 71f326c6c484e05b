/*
 * Builds a map page for one place from the JSON object in newresult. viewDidLoad() does the whole
 * work in one pass: it reads the coordinates and texts, sets the pin, moves the map to it and lays
 * a tinted text panel over the map's lower edge. Since newresult is read only there, it must be
 * filled before the view loads.
 */
#include "search/city/map_deatil_view_controller.hpp"

#include "platform/core/values.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "search/city/city_bar.hpp"

namespace {

constexpr const char* kMapTitle = "详细信息";
constexpr const char* kMapNoTelephone = "电话:暂无数据";
constexpr const char* kMapPanelColour = "#DD2E94";
constexpr CGFloat kMapPanelAlpha = 0.4;
constexpr CGFloat kMapWidth = 320;
constexpr CGFloat kMapTabBar = 49;
constexpr CGFloat kMapPanelHeight = 66;
constexpr double kMapNorthSouth = 500;
constexpr double kMapEastWest = 300;

std::string mapText(const Json& place, const char* key)
{
    // A missing key and a JSON null both become empty text, so callers can join the result to a
    // label without a check of their own.
    const Json* value = nw::objectForKey(place, key);
    if (!value || value->is_null()) return "";
    return nw::description(value);
}

double mapDegrees(const Json& place, const char* key)
{
    // Without a "location" object both coordinates become 0, and the pin stands at latitude 0,
    // longitude 0.
    const Json* location = nw::objectForKey(place, "location");
    return location ? nw::doubleValue(nw::objectForKey(*location, key)) : 0;
}

std::shared_ptr<UILabel> mapLabel(CGRect frame, CGFloat size, const std::string& text)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = UIFont::systemFontOfSize(size);
    label->textColor = UIColor::whiteColor();
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(text);
    return label;
}

}  // namespace

void MapDeatilViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithPatternImage("home_bg"));
    const CGFloat height = view()->bounds().size.height;
    const CGFloat top = nw::search::kCityBarHeight;

    mapView = UIView::make<MKMapView>(CGRect{0, top, kMapWidth, height - top - kMapTabBar});
    mapView->delegate = sharedAs<MKMapViewDelegate>();
    mapView->setShowsUserLocation(true);
    view()->addSubview(mapView);

    const CLLocationCoordinate2D place{mapDegrees(newresult, "lat"), mapDegrees(newresult, "lng")};
    const std::string telephone = mapText(newresult, "telephone");
    placeAnnotation = std::make_shared<MKPointAnnotation>();
    placeAnnotation->coordinate = place;
    placeAnnotation->title = mapText(newresult, "name");
    placeAnnotation->subtitle = telephone;
    mapView->addAnnotation(placeAnnotation);
    mapView->setRegion(
        mapView->regionThatFits(MKCoordinateRegionMakeWithDistance(place, kMapNorthSouth, kMapEastWest)), true);

    // The panel ends where the 49 points kept free at the bottom begin. In a view 568 high it
    // starts at 568 - 49 - 66 = 453 and covers the last 66 points of the map.
    auto panel = UIView::make<UIView>(CGRect{0, height - kMapTabBar - kMapPanelHeight, kMapWidth, kMapPanelHeight});
    panel->setBackgroundColor(UIColor::clearColor());
    // The tint is a view of its own beside the labels. Alpha also fades a view's subviews, so
    // setting it on the panel would make the white text as faint as the colour.
    auto shade = UIView::make<UIView>(CGRect{0, 0, kMapWidth, kMapPanelHeight});
    shade->setBackgroundColor(UIColor::colorWithHexString(kMapPanelColour));
    shade->setAlpha(kMapPanelAlpha);
    panel->addSubview(shade);
    namelab = mapLabel(CGRect{10, 0, 300, 20}, 13, mapText(newresult, "name"));
    addresslab = mapLabel(CGRect{10, 22, 300, 20}, 11, "地址:" + mapText(newresult, "address"));
    const Json* phone = nw::objectForKey(newresult, "telephone");
    // The key itself is tested, not the text: a missing or null telephone gives the "no data"
    // wording, while an empty string gives the bare prefix.
    phonelab = mapLabel(CGRect{10, 44, 300, 20}, 11, phone && !phone->is_null() ? "电话:" + telephone : kMapNoTelephone);
    panel->addSubview(namelab);
    panel->addSubview(addresslab);
    panel->addSubview(phonelab);
    view()->addSubview(panel);

    navBar = nw::search::addCityBar(sharedAs<UIViewController>(), kMapTitle);
}

std::shared_ptr<MKAnnotationView> MapDeatilViewController::viewForAnnotation(
    MKMapView&, const std::shared_ptr<MKPointAnnotation>& annotation)
{
    // Only the title of the member's own position is changed here. Returning null leaves the
    // drawing of both annotations to the map's standard views.
    if (auto own = std::dynamic_pointer_cast<MKUserLocation>(annotation)) own->title = kOwnPositionTitle;
    return nullptr;
}
