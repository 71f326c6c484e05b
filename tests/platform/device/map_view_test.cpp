/*
 * Covers the map view's region arithmetic, its user location and annotations, and the camera
 * preview layer. Regions are computed from metres and then widened to the shape of the view; user
 * positions come from the location simulator on the test clock. A logging delegate shows which
 * changes the map reports and which it leaves out.
 */
#include <cmath>
#include <numbers>
#include <memory>
#include <vector>

#include "platform/device/map_view.hpp"
#include "platform/device/preview_layer.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class MapViewTest : public PlatformTest {};

struct MapLog : MKMapViewDelegate {
    std::vector<std::string> log;
    // Returning null asks the map for its default view. The title set here lets the test see that
    // the delegate was offered the user's own annotation as well.
    std::shared_ptr<MKAnnotationView> viewForAnnotation(MKMapView& map,
                                                        const std::shared_ptr<MKPointAnnotation>& a) override
    {
        if (a == map.userLocation()) a->title = "我的位置";
        return nullptr;
    }
    void didUpdateUserLocation(MKMapView&, MKUserLocation& u) override
    {
        log.push_back("user " + std::to_string(int(std::lround(u.coordinate.latitude * 100))));
    }
    void regionDidChangeAnimated(MKMapView&, bool animated) override { log.push_back(animated ? "region animated" : "region"); }
};

TEST_F(MapViewTest, RegionsAreMadeFromDistancesAndFittedToTheViewAspect)
{
    const CLLocationCoordinate2D centre{32.0, 119.9};
    // A degree of longitude shrinks with the cosine of the latitude. At 32 degrees it is about
    // 94.3 km, so 300 m make about 0.00318 degrees, while 500 m of latitude make about 0.00450.
    const MKCoordinateRegion asked = MKCoordinateRegionMakeWithDistance(centre, 500, 300);
    EXPECT_NEAR(asked.span.latitudeDelta, 500 / 111195.08, 1e-9);
    EXPECT_NEAR(asked.span.longitudeDelta, 300 / (111195.08 * std::cos(32.0 * std::numbers::pi / 180)), 1e-9);

    auto map = UIView::make<MKMapView>(CGRectMake(0, 0, 320, 320));
    auto log = std::make_shared<MapLog>();
    map->delegate = log;
    const MKCoordinateRegion fitted = map->regionThatFits(asked);
    // A square view shows 500 m both ways: the taller side decides.
    EXPECT_NEAR(fitted.span.latitudeDelta, asked.span.latitudeDelta, 1e-12);
    // Fitting only ever widens here: the longitude span grows from 300 m to 500 m, about 0.00530
    // degrees, and the latitude span stays.
    EXPECT_NEAR(fitted.span.longitudeDelta, 500 / (111195.08 * std::cos(32.0 * std::numbers::pi / 180)), 1e-9);
    map->setRegion(asked, true);
    EXPECT_NEAR(map->region().span.longitudeDelta, fitted.span.longitudeDelta, 1e-12);
    EXPECT_EQ(map->centerCoordinate(), centre);

    // A negative span and a centre at latitude 95 are both ignored: the earlier region stays in
    // place and no further change is reported, so the log keeps its one entry.
    MKCoordinateRegion invalid = asked;
    invalid.span.latitudeDelta = -1;
    map->setRegion(invalid, false);
    map->setRegion(MKCoordinateRegion{{95, 0}, {1, 1}}, false);
    EXPECT_NEAR(map->region().span.latitudeDelta, asked.span.latitudeDelta, 1e-12);
    EXPECT_EQ(log->log, std::vector<std::string>{"region animated"});
}

TEST_F(MapViewTest, UserLocationFollowsFixesAndAnnotationsUseDefaultViews)
{
    LocationSimulator::setAuthorization(CLAuthorizationStatus::AuthorizedWhenInUse);
    auto map = UIView::make<MKMapView>(CGRectMake(0, 0, 320, 300));
    auto log = std::make_shared<MapLog>();
    map->delegate = log;
    map->setShowsUserLocation(true);
    LocationSimulator::scheduleFix(1, CLLocation(32.45, 119.92));
    advance(1);
    EXPECT_EQ(log->log, std::vector<std::string>{"user 3245"});

    auto shop = std::make_shared<MKPointAnnotation>();
    shop->coordinate = {32.46, 119.93};
    shop->title = "商户";
    shop->subtitle = "地址";
    map->addAnnotation(shop);
    // Adding the same annotation again has no effect; the two entries are the user location, which
    // comes first, and the shop.
    map->addAnnotation(shop);
    const auto all = map->annotations();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], map->userLocation());
    for (const auto& a : all) {
        auto view = map->viewForAnnotation(a);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->annotation, a);
    }
    EXPECT_EQ(map->userLocation()->title, "我的位置");

    // Hiding the user location stops the updates, so the later fix adds nothing to the log, and it
    // takes the user annotation away: removing the shop then leaves the list empty.
    map->setShowsUserLocation(false);
    LocationSimulator::scheduleFix(1, CLLocation(31.0, 120.0));
    advance(1);
    EXPECT_EQ(log->log.size(), 1u);
    map->removeAnnotation(shop);
    EXPECT_TRUE(map->annotations().empty());
}

TEST_F(MapViewTest, PreviewLayerKeepsItsSessionAndSitsUnderTheScreen)
{
    auto session = AVCaptureSession::make();
    auto preview = AVCaptureVideoPreviewLayer::layerWithSession(session);
    preview->videoGravity = AVLayerVideoGravityResizeAspectFill;
    auto screen = UIView::make(CGRectMake(0, 0, 320, 568));
    auto other = CALayer::layer();
    // A layer is already there when the preview goes in at index 0, so the check proves that the
    // preview is placed beneath it and not just appended.
    screen->layer()->addSublayer(other);
    preview->setFrame(screen->bounds());
    screen->layer()->insertSublayer(preview, 0);
    EXPECT_EQ(screen->layer()->sublayers().front(), preview);
    EXPECT_EQ(preview->session(), session);
    EXPECT_EQ(preview->frame(), CGRectMake(0, 0, 320, 568));
    preview->removeFromSuperlayer();
    EXPECT_EQ(screen->layer()->sublayers().size(), 1u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
