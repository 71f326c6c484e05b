#pragma once
// What the person screens share: their signed calls, the row notifications, the member values
// and the level ring's colours.
//
// Row notifications (default centre, the row's dictionary as the user info, exactly as the page
// handed it to the row):
//   "refreshTable"     a row's like or delete was accepted: the page fetches that one item again
//   "refreshTableTop"  a post's pin changed: the page reloads from page 1
//   "reportDynamic"    a row's "举报": {"commentid", "newsid", "type"}, the page opens the form
//
// Report types: 0 a news comment (kind 1), 1 a show post (kind 3), 2 a comment on a show post
// (kind 2).
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/graphics/color.hpp"

class UITableView;
class UIView;
class UIViewController;

namespace nw::posts::person {

constexpr const char* kRefreshTable = "refreshTable";
constexpr const char* kRefreshTableTop = "refreshTableTop";
constexpr const char* kReportDynamic = "reportDynamic";
constexpr const char* kGuestPage = "暂无法查看游客个人动态";
constexpr const char* kAlreadyLiked = "已经点赞啦！！！";
constexpr double kToastSeconds = 1.0;

// The "data" rows of an accepted reply (a dictionary whose "data" is an array), or none after a
// failed call or a reply that fails the check.
using Rows = std::function<void(std::optional<Json> rows)>;
void get(const std::string& method, const Json& parameters, Rows done);
void post(const std::string& method, const Json& parameters, Rows done);

// The first row of an action's answer, or none (failed, refused by the check, or no record).
std::optional<Json> firstRecord(const std::optional<Json>& rows);
bool succeeded(const Json& record);  // "state" 1
std::string messageOf(const Json& record);
// A page's load is over: both pulls of its table stop, the HUD over the page goes and the table
// shows.
void endPageLoad(const std::shared_ptr<UIView>& page, UITableView& table);
// The dictionary a page keeps at `index` of its rows: null past the end, empty for a row of
// another kind.
Json jsonRowAt(const std::vector<std::any>& rows, std::size_t index);

// The signed-in member's id text and nickname; "" for a guest.
std::string memberId();
std::string memberName();
// For a guest: opens the login screen over the key window's navigation and answers true, so the
// caller sends nothing.
bool askGuestToLogin(const std::shared_ptr<UIView>& from);

// The report type of an item kind: 0 for kind 1, 1 for kind 3, 2 for any other.
std::int64_t reportTypeOfKind(std::int64_t mainclass);

// The level ring's colour: #fd98c2 for -3 to 5; #ffbc00 for 6-10, 16-20, 26-30; #2595e3 else.
UIColor levelRingColor(std::int64_t level);

// A centred toast of 1.0 s over the view (the key window when none).
void toast(const std::shared_ptr<UIView>& over, const std::string& text);
void postRowNotification(const char* name, const Json& row);

// The page of the news item a kind-1 row commented on: the article (article type 0 or 9) or the
// album (10); none for another kind or article type.
std::shared_ptr<UIViewController> commentedItemPage(const Json& row);

}  // namespace nw::posts::person
