#pragma once
// The flowers of the live room, without views: which flower button the widget uses for a live and
// a member, the badge text, and the flight of a given flower from five draws of the bullets' random
// source. RQLiveTool holds the hint toast "暂无可送花朵".
//
//   state   class     signed in  button                           look    badge kept  right part
//   2       any       yes        timeButton                       active  yes         countdown
//   2       0         no         picButton (no touches)           greyed  no          "05:00"
//   2       non-zero  no         timeButton, grey flower          greyed  yes         "05:00"
//   not 2   0         any        picButton (no touches)           greyed  no          "05:00"
//   4       non-zero  any        a new button at (69, 7) in the   greyed  no          "05:00"
//                                right-hand area, grey flower
//   other   non-zero  any        timeButton, grey flower,         greyed  yes         "05:00"
//                                no touches
#include <memory>
#include <string>

#include "platform/graphics/geometry.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/view.hpp"

namespace nw::live {

enum class FlowerButton { Time, Picture, Separate };

struct FlowerWidget {
    FlowerButton button = FlowerButton::Time;
    bool active = false;         // red border, red badge, the countdown
    bool badgeKept = false;      // the badge is the one earning and giving update
    bool greyFlower = false;     // the button shows "zhibo_flower_hui"
    bool takesTouches = true;
};

FlowerWidget flowerWidgetFor(double livestate, double liveclass, bool signedIn);

// "99+" from 99, else the whole number.
std::string flowerBadgeText(long count);

// One flower's flight: from five draws r1 to r5 in order.
struct FlowerFlight {
    CGRect start{}, end{};
    double duration = 0;
};
FlowerFlight flowerFlight(const long r[5], CGSize screen, bool videoLive, CGRect timeButton);

}  // namespace nw::live

class RQLiveTool {
public:
    // The box "暂无可送花朵" / "进入直播间每5分钟可获得一朵" over the view, gone after 2 s.
    static std::shared_ptr<UIView> showMessage(const std::shared_ptr<UIView>& view);
    // The first frame of a video as a picture: nothing decodes a stream into a still here, so none.
    static std::shared_ptr<UIImage> imageWithMediaURL(const std::string& url);
};
