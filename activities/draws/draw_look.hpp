#pragma once
// What the draw screens share: the design-size scaling of their 320 x 568 layouts, the bar's grey,
// the colours and the tests of a member who may draw.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

class AVAudioPlayer;
class KWNavigationBar;
class UILabel;
class UIView;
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
// A label in the system font of `size` and the colour `hex`, at `frame`, added to `parent`.
std::shared_ptr<UILabel> addLabel(UIView& parent, CGFloat size, const char* hex, CGRect frame = CGRectZero);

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
// `count` − `less`, two counts from the server, kept at the ends of the type instead of wrapping.
std::int64_t countDifference(std::int64_t count, std::int64_t less);
// The prizes still to be won of a draw's detail: "totalCount" − "useCount", kept within the shake
// screen's 32-bit count (a difference past it stays at its end, never wraps to 0 or a sign change).
std::int32_t prizesLeft(const Json& detail);
// The same gate for a running draw by id: login, phone binding, or the shake screen.
DrawTarget shakeTarget(std::int64_t drawId, bool over);
// The gate for the older shake screen ("ShakeViewController" {"prizeID", "prizeGone"}).
DrawTarget olderShakeTarget(double drawId, std::int64_t prizeGone);
// The login screen for a guest, the phone binding (with the stored record) for a member without
// "usermobile"; none for a member who may draw.
std::optional<DrawTarget> memberGate();
// Pushes the target's screen (made through the screen registry, the login screen through its
// seam) onto the navigation stack of `from`, animated; nothing for an empty or unknown target.
void open(const UIViewController& from, const DrawTarget& target);
// The older pages' share of a prize: the panel over the navigation controller's view with
// "我在TarnwickApp中了<name>，大家快来参加吧", the app's download page and "icon_114".
void sharePrize(const UIViewController& from, const std::string& prizeName);
// The bar of the oldest draw screens: `title`, the back button with the pictures `back` and
// `backPressed` popping `screen`, the right button hidden; 64 points high and `width` wide.
std::shared_ptr<KWNavigationBar> makeOldestBar(const UIViewController& screen, const std::string& title, CGFloat width,
                                               const char* back = "back_btn",
                                               const char* backPressed = "back_btn_black_after");
// Plays the app's sound `name` (type "mp3") once at full volume; none (a console line) without it.
std::shared_ptr<AVAudioPlayer> playDrawSound(const std::string& name);
// The pull-down reload and pull-up load-more of a draw list, calling the screen's `refresh` and
// `loadMore` (held weakly); `endPaging` stops both indicators.
template <class Screen> void addPaging(UITableView& table, const std::shared_ptr<Screen>& screen);
void endPaging(UITableView& table);
// After later page `failed` did not come: the page counter steps back to the page before it (when
// no newer load has moved it since), so the next pull-up asks for the same page again.
void keepFailedPage(long& pageIndex, long failed);
// Whether the screen has left its navigation stack (or has none): replies for it are dropped.
bool hasLeftStack(const UIViewController& screen);
// A toast "网络不给力呀" over the screen's view.
void showNetworkFailed(UIViewController& screen);
// Posts `call` with `parameters` under the HUD "正在加载数据" over the screen's view. A failure, or a
// reply without a "data" list, shows "网络不给力呀"; otherwise `shown` gets the first record of
// "data" (none when the list is empty or its first entry is not an object). Nothing happens once
// the screen is gone.
void askFirstRecord(UIViewController& screen, const Json& parameters, const char* call,
                    std::function<void(const Json* first)> shown);

template <class Screen> void addPaging(UITableView& table, const std::shared_ptr<Screen>& screen)
{
    std::weak_ptr<Screen> weak = screen;
    auto& provider = QJRefreshProvider::sharedInstance();
    table.setRefreshHeader(provider.headerGifWithTarget(screen, "refresh", nw::weakCall(weak, &Screen::refresh)));
    table.setRefreshFooter(provider.footerGifWithTarget(screen, "loadMore", nw::weakCall(weak, &Screen::loadMore)));
}

}  // namespace nw::draws
