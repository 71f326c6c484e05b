/*
 * Checks the map kit's manager, map view and location service without a real map. The manager
 * reports its start through a general delegate once pump() runs, while the map view's limits,
 * annotations and selections are checked right after each call.
 */
#include <memory>
#include <vector>

#include "platform/vendor/kit_settings.hpp"
#include "platform/vendor/map_kit.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class MapKitTest : public PlatformTest {};

struct Selections : VendorMapViewDelegate {
    std::vector<std::string> titles;
    void didSelectAnnotation(VendorMapView&, const std::shared_ptr<VendorPointAnnotation>& a) override
    {
        titles.push_back(a->title);
    }
};

struct Permission : VendorMapGeneralDelegate {
    std::vector<int> states;
    void onGetPermissionState(int error) override { states.push_back(error); }
};

TEST_F(MapKitTest, ManagerStartsWithItsKeyAndTheMapViewKeepsItsState)
{
    auto manager = VendorMapManager::make();
    auto permission = std::make_shared<Permission>();
    EXPECT_FALSE(manager->start("", permission));
    EXPECT_TRUE(manager->start(KitSettings::current().mapKey, permission));
    pump();
    // Both starts are reported, -1 for the empty key and 0 for the accepted one, though the first
    // had already returned false.
    EXPECT_EQ(permission->states, (std::vector<int>{-1, 0}));
    EXPECT_EQ(VendorMapStandIn::startedKeys().back(), KitSettings::current().mapKey);

    auto map = UIView::make<VendorMapView>(CGRectMake(0, 64, 320, 504));
    map->setZoomLevel(18);
    EXPECT_EQ(map->zoomLevel(), 18);
    // Beyond the maximum, the zoom is held to kMaxZoom rather than refused.
    map->setZoomLevel(40);
    EXPECT_EQ(map->zoomLevel(), VendorMapView::kMaxZoom);
    map->setCenterCoordinate({32.45, 119.92}, false);
    // Latitude ends at 90, so this centre is ignored and the one before it stays.
    map->setCenterCoordinate({91, 0}, false);
    EXPECT_EQ(map->centerCoordinate(), (CLLocationCoordinate2D{32.45, 119.92}));

    auto a = std::make_shared<VendorPointAnnotation>();
    a->title = "商户一";
    a->subtitle = "海陵路1号";
    auto b = std::make_shared<VendorPointAnnotation>();
    b->title = "商户二";
    // The same annotation given twice is kept once, leaving two.
    map->addAnnotations({a, b, a});
    ASSERT_EQ(map->annotations().size(), 2u);
    auto selections = std::make_shared<Selections>();
    map->delegate = selections;
    map->selectAnnotation(b);
    map->removeAnnotation(b);
    map->selectAnnotation(b);  // no longer on the map
    // Selecting a removed annotation tells the delegate nothing, so b's title appears once.
    EXPECT_EQ(selections->titles, std::vector<std::string>{"商户二"});

    auto service = VendorLocationService::make();
    service->startUserLocationService();
    EXPECT_TRUE(service->isRunning());
    service->stopUserLocationService();
    EXPECT_FALSE(service->isRunning());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
