#pragma once
// What the older merchant screens share: their bar, their pulled list, the push of a screen by
// class name, the coordinate text their calls carry, their own one-fix location manager, and the
// guard that drops a list reply overtaken by a later request of the same list.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/device/location.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view.hpp"

class KWNavigationBar;
class UIViewController;

namespace nw::merchants {

// The screens' measures and colours.
inline constexpr CGFloat kMerchantBar = 64;
inline constexpr const char* kMerchantPageGrey = "#F4F4F4";
inline constexpr const char* kMerchantRed = "#E60006";
inline constexpr const char* kMerchantLine = "#EEEEEE";
inline constexpr const char* kMerchantRequesting = "正在请求数据";
inline CGFloat merchantScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
inline CGFloat merchantScreenHeight() { return UIScreen::mainScreen()->bounds().size.height; }
inline UIColor merchantColour(const char* text) { return UIColor::colorWithHexString(text); }

// The screen's own bar, screen wide and 64 points: the back button ("back_btn_black") pops the
// screen; `white` gives it the white background "top_white_64".
std::shared_ptr<KWNavigationBar> makeMerchantBar(const std::shared_ptr<UIViewController>& screen, bool white);

// The screens' list, added to the screen's view: grey, without separators, fed by the screen;
// pulled down it calls `pullDown` (its time shown as now), pulled up `pullUp`.
std::shared_ptr<UITableView> makeMerchantTable(UIViewController& screen, CGRect frame, UITableViewStyle style,
                                               std::function<void()> pullDown, std::function<void()> pullUp);

// Makes the screen registered under the class name and pushes it with the bottom bar hidden;
// nothing when no screen is registered under the name (one console line says so).
void pushScreen(UIViewController& from, const std::string& className, const Json& arguments, bool animated = true);

// A coordinate as the calls send it: "%f" (six decimals).
std::string coordinateText(double degrees);

// A location manager that reports the first fix once and stops: best accuracy, 10 m filter,
// when-in-use permission. Nothing is made while location services are off; a failure is logged.
class FirstFix : public CLLocationManagerDelegate, public std::enable_shared_from_this<FirstFix> {
public:
    using Handler = std::function<void(double latitude, double longitude)>;
    // Starts locating; `handler` runs on the main thread at the first fix.
    static std::shared_ptr<FirstFix> start(Handler handler);

    bool didUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations) override;
    void didFailWithError(CLLocationManager& manager, const CLError& error) override;

private:
    Handler handler_;
    std::shared_ptr<CLLocationManager> manager_;
    bool fixed_ = false;
};

// Starts a first fix that keeps the position in the screen's `latitude` and `longitude` and then
// calls `reload` on it (the screen held weakly).
template <class Screen> std::shared_ptr<FirstFix> fixThenReload(std::weak_ptr<Screen> weak, void (Screen::*reload)())
{
    return FirstFix::start([weak = std::move(weak), reload](double latitude, double longitude) {
        auto self = weak.lock();
        if (!self) return;
        self->latitude = latitude;
        self->longitude = longitude;
        ((*self).*reload)();
    });
}

// Numbers the requests of one list: a reply is current only while no later request of that list
// was sent.
class RequestTurns {
public:
    std::uint64_t next() { return ++latest_; }
    bool isCurrent(std::uint64_t turn) const { return turn == latest_; }

private:
    std::uint64_t latest_ = 0;
};

}  // namespace nw::merchants
