#pragma once
// What a tap on the discover page or the services page opens, pushed animated on the given stack
// with the bottom bar hidden; every screen comes from the screen registry.
//
//   kind  raised by                    obj                          opens
//   0     a column item                shared_ptr<DOVuzaCategory>   its outside link (below)
//   1     a box entry ("活动" ...)     long index                   0 RQActivityViewController, 1 QJShowmeViewController,
//                                                                   other RQLiveListController
//   2     the "报料" row               none                         RQRebellionViewController
//   3     a service tile               shared_ptr<QJDisPlugin>      RQWebView at Plugaddress, unchanged
//   4     the floating draw badge      none                         ShakeTableViewController
//
// Any other kind or an object of another type opens nothing.
//
// A column opens only when its "isoutlink" reads as a non-zero number and it has an "outlink".
// An outlink on one of the client's own hosts (nw::api::isOwnHost: http or https, exact host,
// case ignored) gets "userid=" and the member token (the request cipher's hex of the signed-in
// member's id, "-10000" for a guest) after "?" or, when it has a query, "&"; any other link opens
// unchanged. An own-host "appread" link opens the reading channel (HHBookViewController, "strUrl":
// the link without the token, which the reading page adds itself); every other link opens
// RQWebView (under the app's bar when "isshowhead" is non-zero).
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class UINavigationController;
class DOVuzaCategory;

class QJDisJumpManager {
public:
    static void jumpWithVc(const std::shared_ptr<UINavigationController>& vc, const std::any& obj, std::int64_t type);
};

namespace nw::square {

// Where a column leads: the screen's class name and its address.
struct ColumnTarget {
    std::string className;  // "RQWebView" or "HHBookViewController"
    std::string address;
    bool head = false;  // RQWebView under the app's bar
};
// None when the column opens nothing.
std::optional<ColumnTarget> columnTarget(const DOVuzaCategory& column);
// The own-host address with the member token of the signed-in member (or the guest's).
std::string addressWithMemberToken(const std::string& address);

}  // namespace nw::square
