#pragma once
// MapDeatilViewController: "详细信息", the map of one place ("MapDeatilViewController" with
// "newresult": {"name", "address", "telephone" (may be missing), "location": {"lat", "lng"}}),
// opened by a category of the nearby page or by class name. The map shows the member's position
// and a pin at the place (titled by the name, the telephone as its subtitle) in a region 500
// metres tall and 300 wide; the panel at the bottom shows the name, "地址:" with the address and
// "电话:" with the telephone, or "电话:暂无数据". What the page shows is read when its view loads.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/device/map_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

class MapDeatilViewController : public UIViewController, public MKMapViewDelegate {
public:
    static constexpr const char* kClassName = "MapDeatilViewController";
    static constexpr const char* kOwnPositionTitle = "我的位置";

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- MKMapViewDelegate
    std::shared_ptr<MKAnnotationView> viewForAnnotation(MKMapView& mapView,
                                                        const std::shared_ptr<MKPointAnnotation>& annotation) override;

    Json newresult = Json::object();
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<MKMapView> mapView;
    std::shared_ptr<MKPointAnnotation> placeAnnotation;
    std::shared_ptr<UILabel> namelab;
    std::shared_ptr<UILabel> addresslab;
    std::shared_ptr<UILabel> phonelab;
};
