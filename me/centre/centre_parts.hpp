#pragma once
// What the member corner's screens share: pushing a screen over the tab bar, the stored member
// record and the rows built as interface files; and what the two older member centres (AdminViewController and RQUserCenterVC) share:
// their 14-point font, light lines and the four shortcut tiles under their head.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw::me {

// Pushes `screen` from `from` with the bottom bar hidden, animated; nothing without a screen or a
// navigation controller.
void pushHidingTabBar(UIViewController& from, const std::shared_ptr<UIViewController>& screen);
// The table's queued `Cell` under `identifier`, or a new one that `build` has given its views.
template <class Cell>
std::shared_ptr<Cell> dequeueOrBuildCell(UITableView& tableView, const char* identifier, void (Cell::*build)())
{
    if (auto queued = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier(identifier)))
        return queued;
    auto cell = UITableViewCell::withStyle<Cell>(UITableViewCellStyleDefault, identifier);
    ((*cell).*build)();
    return cell;
}
// A title of the two-list screens' bar: a button `width` wide at `x` (y 20, 44 high), its title
// in `colour` at `fontSize` (2 points more on the large phones), and the red ("#ee0c00") line 2
// points high at y 57 under it, hidden unless `underlined`, into `underline`. Both go into
// `parent`; a tap runs `tapped`.
std::shared_ptr<UIButton> makeListTitle(UIView& parent, const char* title, CGFloat x, CGFloat width, const char* colour,
                                        CGFloat fontSize, std::function<void()> tapped,
                                        std::shared_ptr<UIImageView>& underline, bool underlined);
// A record's value under `key` as text; "" when it is missing or null.
std::string recordText(const Json& record, const char* key);
// The member record the login stored; an empty dictionary without one.
Json storedMemberRecord();
// 14 points, scaled by the screen width / 320 on screens taller than 480 points.
UIFont centreFont14();
// A light ("#EEEEEE") line that takes no taps.
std::shared_ptr<UIView> centreLine(CGRect frame);

// Shortcut tile `index` (0 the gold mall, 1 the favourites, 2 push messages, 3 the member's
// messages), `width` wide and `height` high at the left index × width: a control tagged `tag`
// whose tap runs `tapped` (by the action name `action`), with its 23-point icon centred 5 points
// from the top and its title (centred, in centreFont14) 5 points below the icon; neither takes taps.
struct CentreTile {
    std::shared_ptr<UIControl> control;
    std::shared_ptr<UIImageView> icon;
    std::shared_ptr<UILabel> title;
};
CentreTile makeCentreTile(long index, CGFloat width, CGFloat height, long tag, const std::string& action,
                          UIControl::Action tapped);

}  // namespace nw::me
