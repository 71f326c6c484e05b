#pragma once
// The weather page ("WeatherViewController", no arguments; no screen opens it): today's icon and
// temperature range and the next three days for the member's city, from the public weather query
// service (search/weather/weather_query.hpp).
//
// The city: the one the launch located ("dingwei" and "city" in the user defaults), else the
// phone's own fix, named by reverse geocoding (when-in-use permission only); the right button
// opens the city chooser, whose choice is shown and asked for in turn. The city is looked up in
// the bundle's city list (the last record whose name prefixes it); none found: no query, and the
// locating view says "定位失败".
//
// Until a forecast arrives the locating view shows "正在定位" ("定位失败" after a location failure,
// and after a reply without days); a failed transfer shows the alert "获取天气失败" and keeps what
// was shown. Only the newest query's reply is shown.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/device/location.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view_controller.hpp"
#include "search/weather/parse_xml.hpp"
#include "search/weather/weather_model.hpp"

namespace nw {
class HttpTask;
}

// What the city chooser reports to its opener.
class TQchooseViewControllerDelegate {
public:
    virtual ~TQchooseViewControllerDelegate() = default;
    virtual void backToTQWeatherViewController(const std::shared_ptr<TQCityData>& city) = 0;
};

class WeatherViewController : public UIViewController,
                              public CLLocationManagerDelegate,
                              public TQchooseViewControllerDelegate {
public:
    static constexpr const char* kClassName = "WeatherViewController";
    ~WeatherViewController() override;

    std::string currentCity;
    // The days of the last reply; index 0 is today.
    std::vector<std::shared_ptr<weatherModel>> weatherArr;
    std::shared_ptr<CLLocationManager> locManager;

    std::shared_ptr<UIImageView> bgImageView;
    std::shared_ptr<UIButton> leftBtn, rightBtn;
    std::shared_ptr<UIImageView> locationImageView;
    std::shared_ptr<UILabel> locationLable;
    std::shared_ptr<UIImageView> weatherImgView;
    std::shared_ptr<UILabel> cityLable, temperatureLable;
    // Three columns: weekday labels tagged 101 to 103, icons 201 to 203, temperatures 301 to 303.
    std::shared_ptr<UIView> bottomView;
    std::shared_ptr<UIActivityIndicatorView> activityIndicator;

    // The small icon family of a condition code ("weather_small1@2x" ...) and the white one
    // ("weather_white_1@2x" ...); anything but a text or a number comes back unchanged.
    static Json imageNameWithCode(const Json& code);
    static Json imageNameFristWithCode(const Json& code);

    // ---- UIViewController
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- CLLocationManagerDelegate
    bool didUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations) override;
    void didUpdateToLocation(CLLocationManager& manager, const CLLocation& newLocation,
                             const std::optional<CLLocation>& oldLocation) override;
    void didFailWithError(CLLocationManager& manager, const CLError& error) override;

    // ---- TQchooseViewControllerDelegate
    void backToTQWeatherViewController(const std::shared_ptr<TQCityData>& city) override;

    // ---- the page's own actions
    // Asks for the forecast of the city that the place name finds in the city list.
    void getWeatherRequest(const std::string& city);
    void selectCity();
    void back();

private:
    void makeBar();
    void makeLocatingView();
    void makeWeatherView();
    void makeBottomView();
    void startLocating();
    void reverseGeocode(const CLLocation& location);
    void forecastArrived(const Json& reply);
    // Step 4: the days, or the locating view with "定位失败" when there are none.
    void showWeather();
    void showLocating(const std::string& text);

    std::shared_ptr<CLGeocoder> geocoder_;
    std::shared_ptr<nw::HttpTask> request_;
    // The newest query; a reply to an older one is dropped.
    unsigned requestSerial_ = 0;
};

namespace nw::search {
void registerWeatherScreens();
}  // namespace nw::search
