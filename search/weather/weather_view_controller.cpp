/*
 * Shows the weather page: a bar, a locating view, today's weather and a row of the three following
 * days. The city comes from the stored defaults, from a located position turned into a place name,
 * or from the city chooser. All three routes end in getWeatherRequest, which fetches the forecast
 * and hands the reply to forecastArrived and then showWeather. weatherArr holds the days on show;
 * when it is empty, showWeather falls back to the locating view with a failure text. The views
 * must be built before showLocating or showWeather runs, since both use them unchecked.
 */
#include "search/weather/weather_view_controller.hpp"

#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/http.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "search/weather/tq_choose_city_view_controller.hpp"
#include "search/weather/weather_query.hpp"

namespace {

constexpr const char* kWeatherGrey = "#F4F4F4";
constexpr const char* kWeatherTitle = "天气";
constexpr const char* kWeatherLocating = "正在定位";
constexpr const char* kWeatherLocateFailed = "定位失败";
constexpr const char* kWeatherFetchFailed = "获取天气失败";
// Starting texts for the labels. They are hidden until showWeather fills them, but a column the
// forecast has no day for goes on showing them.
constexpr const char* kWeatherFirstRange = "14˚C~20˚C";
constexpr const char* kWeatherFirstWeekday = "星期一";
constexpr CGFloat kWeatherButtonTop = 26, kWeatherButtonSide = 32, kWeatherTitleTop = 32;
constexpr CGFloat kWeatherTitleWidth = 120, kWeatherLineHeight = 20;
constexpr CGFloat kWeatherLocatingSide = 82, kWeatherPictureSide = 91, kWeatherBelowButton = 60;
constexpr CGFloat kWeatherRangeWidth = 131, kWeatherRangeInset = 20, kWeatherRangeBelowCity = 40;
// The row is 160 high and starts 180 above the lower edge, which leaves 20 free below it.
constexpr CGFloat kWeatherBottomHeight = 160, kWeatherBottomFromEnd = 180, kWeatherColumn = 100;
constexpr CGFloat kWeatherColumnLabelWidth = 90, kWeatherColumnIcon = 61, kWeatherSpinner = 30;
constexpr CGFloat kWeatherShortScreen = 480;
constexpr CLLocationDistance kWeatherDistanceFilter = 1000;
constexpr int kWeatherDaysShown = 3;
// Base tags for the views of the bottom row. The column number 0 to 2 is added, giving 101 to 103,
// 201 to 203 and 301 to 303. makeBottomView sets them and showWeather finds the views by them, so
// the ranges must not overlap.
constexpr long kWeatherWeekdayTag = 101, kWeatherIconTag = 201, kWeatherRangeTag = 301;

// A low of "3" and a high of "9" give "3~9"; the values are joined as the reply spells them.
std::string weatherRange(const weatherModel& day) { return day.low + "~" + day.high; }

// Systems 8.0 and later ask for the location permission.
bool weatherAsksPermission() { return nw::doubleValue(UIDevice::currentDevice()->systemVersion()) >= 8.0; }

std::shared_ptr<UILabel> weatherLabel(CGRect frame, const std::string& text, CGFloat size)
{
    auto label = UIView::make<UILabel>(frame);
    label->setText(text);
    label->font = UIFont::systemFontOfSize(size);
    label->textColor = UIColor::whiteColor();
    label->textAlignment = NSTextAlignmentCenter;
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

}  // namespace

// Stops a running forecast request and place lookup, whose results would have no page to go to.
// Either pointer may be null when no such work was started.
WeatherViewController::~WeatherViewController()
{
    if (request_) request_->cancel();
    if (geocoder_) geocoder_->cancelGeocode();
}

// The small icon family: code 32 gives "weather_small01@2x". For a text or number the result is
// text; any other kind comes back unchanged, so a caller that wants a string must pass one of
// those two.
Json WeatherViewController::imageNameWithCode(const Json& code)
{
    auto value = nw::weather::codeValue(code);
    if (!value) return code;
    return "weather_small" + nw::weather::iconSuffix(*value) + "@2x";
}

// The white icon family, with the same endings: code 32 gives "weather_white_01@2x", the picture
// makeWeatherView starts with.
Json WeatherViewController::imageNameFristWithCode(const Json& code)
{
    auto value = nw::weather::codeValue(code);
    if (!value) return code;
    return "weather_white_" + nw::weather::iconSuffix(*value) + "@2x";
}

// ---- UIViewController

void WeatherViewController::init()
{
    UIViewController::init();
    // Set at creation because the navigation controller looks at this flag when the page is
    // pushed; setting it once the page is showing would be too late.
    hidesBottomBarWhenPushed = true;
}

void WeatherViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString(kWeatherGrey));
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    bgImageView = UIView::make<UIImageView>(CGRectMake(0, 0, screen.width, screen.height));
    // Screens up to 480 points high get the short background, taller ones the long one.
    // makeBottomView uses the same limit for its column width.
    bgImageView->setImage(screen.height <= kWeatherShortScreen ? UIImage::imageNamed("weather_bg")
                                                               : UIImage::imageNamed("weather_bg@1136"));
    // Image views ignore touches by default, and that would also cut off their subviews. The bar's
    // buttons sit inside this one, so without this line they could not be tapped.
    bgImageView->userInteractionEnabled = true;
    view()->addSubview(bgImageView);

    makeBar();
    makeLocatingView();
    makeWeatherView();
    makeBottomView();
    // Must follow the four make calls, because it shows and hides views they create. The page then
    // starts in the locating state whichever way the city is found.
    showLocating(kWeatherLocating);

    auto& defaults = NSUserDefaults::standardUserDefaults();
    // With the flag set, the stored city is used and the position is not asked for; otherwise the
    // forecast waits for a located place.
    if (defaults.boolForKey("dingwei")) {
        currentCity = defaults.stringForKey("city");
        getWeatherRequest(currentCity);
    } else {
        startLocating();
    }
}

void WeatherViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent);
}

void WeatherViewController::makeBar()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto title =
        weatherLabel(CGRectMake((W - kWeatherTitleWidth) / 2, kWeatherTitleTop, kWeatherTitleWidth, kWeatherLineHeight),
                     kWeatherTitle, 17);
    bgImageView->addSubview(title);

    // The page owns its buttons, so the handlers get a weak pointer to it. A handler that owned
    // the page would close a circle and keep both alive.
    std::weak_ptr<WeatherViewController> weak = sharedAs<WeatherViewController>();
    leftBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    leftBtn->setFrame(CGRectMake(10, kWeatherButtonTop, kWeatherButtonSide, kWeatherButtonSide));
    leftBtn->setImage(UIImage::imageNamed("back_btn_white"), UIControlStateNormal);
    leftBtn->setImage(UIImage::imageNamed("back_btn_white_h"), UIControlStateHighlighted);
    leftBtn->setImage(UIImage::imageNamed("back_btn_white_h"), UIControlStateSelected);
    leftBtn->addTarget(shared_from_this(), "back", nw::weakCall(weak, &WeatherViewController::back),
                       UIControlEventTouchUpInside);
    bgImageView->addSubview(leftBtn);

    rightBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    // 42 is the button's width of 32 plus a margin of 10, matching the left button: on a 320-point
    // screen it spans 278 to 310.
    rightBtn->setFrame(CGRectMake(W - 42, kWeatherButtonTop, kWeatherButtonSide, kWeatherButtonSide));
    rightBtn->setImage(UIImage::imageNamed("dingwei_btn"), UIControlStateNormal);
    rightBtn->setImage(UIImage::imageNamed("dingwei_btn_h"), UIControlStateHighlighted);
    rightBtn->setImage(UIImage::imageNamed("dingwei_btn_h"), UIControlStateSelected);
    rightBtn->addTarget(shared_from_this(), "selectCity", nw::weakCall(weak, &WeatherViewController::selectCity),
                        UIControlEventTouchUpInside);
    bgImageView->addSubview(rightBtn);
}

void WeatherViewController::makeLocatingView()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // 26 + 32 + 60 = 118. makeWeatherView computes the same top, so the locating picture and the
    // weather picture appear at the same height when one replaces the other.
    const CGFloat top = kWeatherButtonTop + kWeatherButtonSide + kWeatherBelowButton;
    locationImageView = UIView::make<UIImageView>(
        CGRectMake((W - kWeatherLocatingSide) / 2, top, kWeatherLocatingSide, kWeatherLocatingSide));
    locationImageView->setImage(UIImage::imageNamed("location@2x"));
    bgImageView->addSubview(locationImageView);
    locationLable = weatherLabel(CGRectMake((W - kWeatherLocatingSide) / 2, top + kWeatherLocatingSide + 10,
                                            kWeatherLocatingSide, kWeatherLineHeight),
                                 kWeatherLocating, 17);
    bgImageView->addSubview(locationLable);
}

void WeatherViewController::makeWeatherView()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat top = kWeatherButtonTop + kWeatherButtonSide + kWeatherBelowButton;
    const CGFloat left = (W - kWeatherPictureSide) / 2;
    weatherImgView = UIView::make<UIImageView>(CGRectMake(left, top, kWeatherPictureSide, kWeatherPictureSide));
    weatherImgView->setImage(UIImage::imageNamed("weather_white_01@2x"));
    bgImageView->addSubview(weatherImgView);
    const CGFloat cityTop = top + kWeatherPictureSide + 10;
    // The label is 131 wide, the picture's 91 plus 20 on either side, so starting 20 further left
    // keeps it centred under the picture. On a 320-point screen it runs from 94.5 to 225.5.
    cityLable = weatherLabel(CGRectMake(left - kWeatherRangeInset, cityTop, kWeatherRangeWidth, kWeatherLineHeight),
                             currentCity, 17);
    bgImageView->addSubview(cityLable);
    temperatureLable = weatherLabel(
        CGRectMake(left - kWeatherRangeInset, cityTop + kWeatherRangeBelowCity, kWeatherRangeWidth, kWeatherLineHeight),
        kWeatherFirstRange, 17);
    bgImageView->addSubview(temperatureLable);
}

void WeatherViewController::makeBottomView()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat H = screen.height;
    bottomView = UIView::make<UIView>(CGRectMake(0, H - kWeatherBottomFromEnd, screen.width, kWeatherBottomHeight));
    bottomView->setBackgroundColor(UIColor::clearColor());
    // On taller screens the 100-point column, meant for a width of 320, grows with the screen: a
    // width of 375 gives about 117. Short screens keep 100.
    const CGFloat column = screen.height > kWeatherShortScreen ? kWeatherColumn * screen.width / 320 : kWeatherColumn;
    for (int i = 0; i < kWeatherDaysShown; ++i) {
        auto weekday = weatherLabel(CGRectMake(i * column + 15, 0, kWeatherColumnLabelWidth, kWeatherLineHeight),
                                    kWeatherFirstWeekday, 14);
        weekday->tag = kWeatherWeekdayTag + i;
        bottomView->addSubview(weekday);
        auto icon = UIView::make<UIImageView>(CGRectMake(i * column + 30, 40, kWeatherColumnIcon, kWeatherColumnIcon));
        icon->tag = kWeatherIconTag + i;
        bottomView->addSubview(icon);
        auto range = weatherLabel(CGRectMake(i * column + 15, 120, kWeatherColumnLabelWidth, kWeatherLineHeight),
                                  kWeatherFirstRange, 14);
        range->tag = kWeatherRangeTag + i;
        bottomView->addSubview(range);
    }
    bgImageView->addSubview(bottomView);

    activityIndicator = UIActivityIndicatorView::withStyle(UIActivityIndicatorViewStyleGray);
    activityIndicator->setFrame(
        CGRectMake((screen.width - kWeatherSpinner) / 2, (H - kWeatherSpinner) / 2, kWeatherSpinner, kWeatherSpinner));
    activityIndicator->hidesWhenStopped = false;
    activityIndicator->startAnimating();
    activityIndicator->setHidden(true);
    bgImageView->addSubview(activityIndicator);
}

// ---- location

void WeatherViewController::startLocating()
{
    // Kept in a member because updates arrive after this method returns, and a local manager would
    // be gone by then.
    locManager = CLLocationManager::make();
    // When in use only: the page needs the position only while it is shown.
    if (weatherAsksPermission()) locManager->requestWhenInUseAuthorization();
    if (!CLLocationManager::locationServicesEnabled()) return;
    // The delegate and the settings are in place before updates start, so the first position
    // already finds its receiver. The distance filter is in metres.
    locManager->delegate = sharedAs<CLLocationManagerDelegate>();
    locManager->desiredAccuracy = kCLLocationAccuracyBest;
    locManager->distanceFilter = kWeatherDistanceFilter;
    locManager->startUpdatingLocation();
}

bool WeatherViewController::didUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations)
{
    // One position is enough for a city name, so updates stop at the first delivery. An empty list
    // starts no lookup, as it has no front element to read.
    manager.stopUpdatingLocation();
    activityIndicator->stopAnimating();
    if (!locations.empty()) reverseGeocode(locations.front());
    return true;
}

// Takes the same path for a callback that brings a single position. The spinner also leaves the
// view tree here, but the member still owns it, so the later stopAnimating in showWeather has a
// valid object.
void WeatherViewController::didUpdateToLocation(CLLocationManager& manager, const CLLocation& newLocation,
                                                const std::optional<CLLocation>&)
{
    manager.stopUpdatingLocation();
    activityIndicator->stopAnimating();
    activityIndicator->removeFromSuperview();
    reverseGeocode(newLocation);
}

// Changes the text alone. The locating picture and label stay as visible or hidden as they were.
void WeatherViewController::didFailWithError(CLLocationManager&, const CLError&)
{
    locationLable->setText(kWeatherLocateFailed);
}

void WeatherViewController::reverseGeocode(const CLLocation& location)
{
    // One lookup at a time: a position that arrives while another is being resolved is dropped.
    // Once a lookup has ended, a new geocoder takes its place.
    if (geocoder_ && geocoder_->isGeocoding()) return;
    geocoder_ = CLGeocoder::make();
    std::weak_ptr<WeatherViewController> weak = sharedAs<WeatherViewController>();
    geocoder_->reverseGeocodeLocation(
        location, [weak](const std::vector<CLPlacemark>& placemarks, const std::optional<CLError>&) {
            // The answer may come after the page has closed, so the weak pointer is locked and
            // tested before any member is touched. Holding self also keeps the page alive until
            // the callback ends.
            auto self = weak.lock();
            // A lookup that names no place leaves the page locating.
            if (!self || placemarks.empty() || placemarks.front().locality.empty()) return;
            self->currentCity = placemarks.front().locality;
            self->cityLable->setText(self->currentCity);
            self->getWeatherRequest(self->currentCity);
        });
}

// ---- TQchooseViewControllerDelegate

void WeatherViewController::backToTQWeatherViewController(const std::shared_ptr<TQCityData>& city)
{
    // A null city means nothing was chosen, and the page stays as it is.
    if (!city) return;
    cityLable->setText(city->cityName);
    std::weak_ptr<WeatherViewController> weak = sharedAs<WeatherViewController>();
    // The request is put off to a later turn of the main queue, so the chooser's call returns
    // first. Until then the page is held weakly, so a waiting request does not prolong its life.
    dispatch_async(dispatch_get_main_queue(),
                   nw::weakCall(weak, &WeatherViewController::getWeatherRequest, city->cityName));
}

// ---- the page's own actions

void WeatherViewController::getWeatherRequest(const std::string& city)
{
    // Each call takes a new number, and the reply handler compares its own with the latest. If
    // city A has number 1 and city B then takes 2, a late answer for A no longer matches and is
    // dropped, so it can neither replace B's weather nor clear B's request. The number goes up
    // even when no address is found, which also shuts out the earlier request.
    const unsigned serial = ++requestSerial_;
    if (request_) request_->cancel();
    request_ = nullptr;
    auto address = nw::weather::forecastAddressForPlace(city);
    if (!address) {
        // No city of the list names the place: there is nothing to ask for.
        NSLog("The weather page finds no city for \"%s\"", city.c_str());
        weatherArr.clear();
        showWeather();
        return;
    }
    nw::HttpRequest request;
    request.url = *address;
    std::weak_ptr<WeatherViewController> weak = sharedAs<WeatherViewController>();
    request_ = nw::startRequest(std::move(request), [weak, serial](nw::HttpResult result) {
        auto self = weak.lock();
        if (!self || serial != self->requestSerial_) return;
        // Cleared as soon as the answer is in, so neither the next call nor the destructor cancels
        // a finished request.
        self->request_ = nullptr;
        // A failed request shows an alert and leaves weatherArr and the views as they were. This
        // test must come before the response is read below.
        if (result.failed()) {
            TQTool::showAlert(kWeatherFetchFailed);
            return;
        }
        // A body that is not JSON gives no reply object, and the page then stays unchanged.
        auto reply = NSJSONSerialization::JSONObjectWithData(result.response->body);
        if (reply) self->forecastArrived(*reply);
    });
}

// A reply that is not a dictionary changes nothing. A dictionary without "query" passes null on,
// which gives no days, so showWeather switches to the failure text.
void WeatherViewController::forecastArrived(const Json& reply)
{
    if (!reply.is_object()) return;
    const Json* query = nw::objectForKey(reply, "query");
    weatherArr = weatherModel::weatherArrayWithData(query ? *query : Json());
    showWeather();
}

void WeatherViewController::selectCity()
{
    auto chooser = UIViewController::make<TQChooseCityViewController>();
    // The choice comes back through this delegate to backToTQWeatherViewController.
    chooser->chooseDelegate = sharedAs<TQchooseViewControllerDelegate>();
    chooser->setTitle(currentCity);
    // Empties the stored days without redrawing; the views keep their content until the next
    // showWeather.
    weatherArr.clear();
    if (auto navigation = navigationController()) navigation->pushViewController(chooser, true);
}

void WeatherViewController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- showing

void WeatherViewController::showLocating(const std::string& text)
{
    locationLable->setText(text);
    locationImageView->setHidden(false);
    locationLable->setHidden(false);
    weatherImgView->setHidden(true);
    cityLable->setHidden(true);
    temperatureLable->setHidden(true);
    bottomView->setHidden(true);
}

void WeatherViewController::showWeather()
{
    // Covers a place that is not in the city list as well as a reply without days. Returning here
    // also keeps front() below from running on an empty list.
    if (weatherArr.empty()) {
        showLocating(kWeatherLocateFailed);
        return;
    }
    activityIndicator->stopAnimating();
    locationImageView->setHidden(true);
    locationLable->setHidden(true);
    weatherImgView->setHidden(false);
    cityLable->setHidden(false);
    temperatureLable->setHidden(false);
    bottomView->setHidden(false);

    const weatherModel& today = *weatherArr.front();
    temperatureLable->setText(weatherRange(today));
    // The code member is text, so imageNameWithCode gives a string and get<std::string>() has one
    // to read.
    weatherImgView->setImage(UIImage::imageNamed(imageNameWithCode(today.code).get<std::string>()));
    // Columns without a day keep what they showed.
    for (int i = 0; i < kWeatherDaysShown && i + 1 < static_cast<int>(weatherArr.size()); ++i) {
        const weatherModel& day = *weatherArr[static_cast<std::size_t>(i) + 1];
        // The cast gives null when no view has the tag or it is of another kind, and that part of
        // the column is then skipped.
        if (auto weekday = std::dynamic_pointer_cast<UILabel>(bottomView->viewWithTag(kWeatherWeekdayTag + i)))
            weekday->setText(weatherModel::myWeek(day.day));
        if (auto icon = std::dynamic_pointer_cast<UIImageView>(bottomView->viewWithTag(kWeatherIconTag + i)))
            icon->setImage(UIImage::imageNamed(imageNameWithCode(day.code).get<std::string>()));
        if (auto range = std::dynamic_pointer_cast<UILabel>(bottomView->viewWithTag(kWeatherRangeTag + i)))
            range->setText(weatherRange(day));
    }
}

namespace nw::search {

// Ties both class names to functions that build the pages, so this must run before a page is
// opened by name. Each function makes a new page on every call, so no state carries over from an
// earlier one.
void registerWeatherScreens()
{
    ScreenRegistry::registerScreen(WeatherViewController::kClassName, [](const Json&) {
        return std::static_pointer_cast<UIViewController>(UIViewController::make<WeatherViewController>());
    });
    ScreenRegistry::registerScreen(TQChooseCityViewController::kClassName, [](const Json& arguments) {
        auto chooser = UIViewController::make<TQChooseCityViewController>();
        // The title is optional: arguments that are not a dictionary, or a title that is not text,
        // leave the chooser without one from here.
        const Json* title = arguments.is_object() ? nw::objectForKey(arguments, "title") : nullptr;
        if (title && title->is_string()) chooser->setTitle(title->get<std::string>());
        return std::static_pointer_cast<UIViewController>(chooser);
    });
}

}  // namespace nw::search
