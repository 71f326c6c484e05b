#pragma once
// What the draw screens share: the design-size scaling of their 320 x 568 layouts, the bar's grey,
// the colours and the tests of a member who may draw.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/geometry.hpp"

class UIViewController;

namespace nw::draws {

constexpr const char* kBarGrey = "#909090";
constexpr const char* kListGround = "#F4F4F4";
constexpr CGFloat kBarTitleSize = 19;

CGFloat screenWidth();
CGFloat screenHeight();
// A vertical design value: times screen height / 568 on screens taller than 480 points.
CGFloat scaledHeight(CGFloat value);
UIColor hexColor(const char* hex);

// Where a tap on a draw, or its state button, leads.
struct DrawTarget {
    std::string className;  // "" when nothing opens
    Json arguments = Json::object();
};
// A draw record of the list ("drawid", "state", "totalCount", "useCount"): the prize overview for
// a draw not started (0) or ended (2); any other state needs a member (else the login screen) with
// a bound phone (else the phone binding with the stored record) and opens the shake screen, over
// when no prize is left.
DrawTarget drawTarget(const Json& record);
// The same gate for a running draw by id: login, phone binding, or the shake screen.
DrawTarget shakeTarget(std::int64_t drawId, bool over);
// Pushes the target's screen (made through the screen registry, the login screen through its
// seam) onto the navigation stack of `from`, animated; nothing for an empty or unknown target.
void open(const UIViewController& from, const DrawTarget& target);

}  // namespace nw::draws
