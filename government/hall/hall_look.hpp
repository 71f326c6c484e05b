#pragma once
// What the government screens share: the 320 x 568 design points and their scaling (a width-scaled
// v is v x W / 320 and a height-scaled v is v x H / 568 on screens taller than 480 points, v
// itself on shorter ones), the large phones' fonts, the member's id for requests, the list
// replies' check and the centre toasts ("数据请求失败", 0.6 s).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/net/http.hpp"

#include "platform/ui/button.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class UIView;
class UIViewController;

namespace nw::government {

inline constexpr const char* kRequestFailed = "数据请求失败";
inline constexpr double kToastSeconds = 0.6;

CGFloat screenWidth();
CGFloat screenHeight();
// (h): width-scaled above 480 points.
CGFloat scaledH(CGFloat value);
// (v): height-scaled above 480 points.
CGFloat scaledV(CGFloat value);
// `small`, or `large` on the large phones (1125 x 2001 or 1242 x 2208 pixels).
CGFloat plusSize(CGFloat small, CGFloat large);

// The signed-in member's id, or "" for a guest.
std::string memberIdOrEmpty();
// A record's value as text ("" when missing or null).
std::string textOf(const Json& record, const char* key);
// No error and a dictionary whose "data" is an array.
bool isGoodList(const Json& reply, const std::optional<HttpError>& error);
// The element at `index` of a list, or an empty object.
Json recordAt(const Json& list, long index);

// The page number of a paged list. A first page asks for 1; a next page asks for one more than
// the last page that came back; only a page that came back (empty or not) moves the number, so
// after a failed or rejected next page the following pull-up asks for the same page again.
struct PageCounter {
    long page = 1;
    long first() const { return 1; }
    long next() const { return page + 1; }
    void restart() { page = 1; }
    void arrived(long asked) { page = asked; }
};

// Pushes `screen` (when there is one) on `from`'s navigation stack, animated, the tab bar hidden.
void pushHidingTabBar(UIViewController& from, const std::shared_ptr<UIViewController>& screen);

// A floating round button over a page (ask, "回复进度"): `picture` in both its normal and selected
// state, `action` on a tap, added to `parent` hidden, for the page to show when it may.
std::shared_ptr<UIButton> makeFloatingButton(UIView& parent, UIButtonType type, CGRect frame, const char* picture,
                                             std::function<void()> action);

void toast(const std::shared_ptr<UIView>& view, const std::string& text);
void failedToast(const std::shared_ptr<UIView>& view);

}  // namespace nw::government
