#pragma once
// What the two institution directories share (the tab's page 2 and "全部机构"): the class row,
// the row heights, the institutions request of a class and the subscribe exchange.
//
// Calls:
//   "get.institutions.classlist"     no parameters
//   "get.institutions.list"          {"userid", "cid", "pageIndex": "1" as text on a first page,
//                                     the page as a number after, "pageSize": "20",
//                                     "picwidth": "160", "picheight": "160"}
//   "set.institutions.memberorder"   {"userid", "institutionid": the record's "id", "type": "1" to
//                                     subscribe, "0" to unsubscribe}; the reply's first record's
//                                     "msg" is toasted (an empty text shows nothing) whatever its
//                                     "state", then the list is reloaded; anything but a "data"
//                                     array toasts "数据请求失败".
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/json.hpp"
#include "platform/net/http.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class UIView;

namespace nw::government {

using ReplyBlock = std::function<void(const Json& reply, const std::optional<HttpError>& error)>;

// The class row ("leftCell" from the kit's "LeftCell"): "classname", marked, white and red when
// `selected`, else unmarked on "#f4f4f4" in the row's own colour.
std::shared_ptr<UITableViewCell> classRow(UITableView& tableView, const Json& classRecord, bool selected);
CGFloat classRowHeight();

void requestClasses(ReplyBlock block);
// `pageIndex` 1 sends the text "1"; later pages a number.
void requestInstitutions(const Json& classRecord, long pageIndex, ReplyBlock block);
// Sends the exchange for an institution record; `reload` runs after a reply with a "data" array.
void sendMemberOrder(const Json& institution, bool isTake, const std::weak_ptr<UIView>& toastView,
                     std::function<void()> reload);
// The class's "cid" as text.
std::string classIdOf(const Json& classRecord);
// The class at `index` of the class list, or null when the list has none there (an empty or
// shorter list, or none yet).
const Json* classAt(const Json& classes, long index);

}  // namespace nw::government
