#pragma once
// What the gold screens borrow from the mall's order screens without linking them: the purchase
// notes row and the HTML description row of the goods pages, and the delivery address row, list
// and editor of the exchange order. The mall's rows are handed in at
// launch; without them (a test that does not) the notes show as plain wrapped text, the
// description row stays empty and the exchange order shows no address row.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/graphics/geometry.hpp"

class UITableView;
class UITableViewCell;
class UIViewController;

namespace nw::gold {

struct MallRows {
    // The "purchaseinfo" row of a record and its height.
    std::function<std::shared_ptr<UITableViewCell>(UITableView& table, const Json& record, CGFloat& height)> notesRow;
    // The "description" row of a record shown at the height measured.
    std::function<std::shared_ptr<UITableViewCell>(UITableView& table, const Json& record, CGFloat height)>
        descriptionRow;
    // The description as the description row loads it.
    std::function<std::string(const std::string& description)> styledDescription;

    // The delivery address row (the hint "请填写收货地址" for none) and its height.
    std::function<std::shared_ptr<UITableViewCell>(UITableView& table, const Json& address, CGFloat& height)>
        addressRow;
    // The member's addresses on the news service, handing back the address chosen (null for none).
    std::function<std::shared_ptr<UIViewController>(const Json& current, std::function<void(const Json& address)> back)>
        addressList;
    // The address editor on the news service; after a save it returns to the exchange order and
    // posts "publishSucess".
    std::function<std::shared_ptr<UIViewController>()> addressEditor;
};

void setMallRows(MallRows rows);
const MallRows& mallRows();

}  // namespace nw::gold
