#pragma once
// The mall cart, kept on the phone (not per member) as one array of item dictionaries under the
// user-defaults key "WNewMallCart", in the order the items were added:
//
//   "quantity" (integer), "goodsimg", "pvids" (SKU key), "buyprice" and "groupprice" (yuan, real
//   numbers), "attrname", "goodsname", "goodsid" (integer), "totalprice" (quantity × buyprice),
//   "isSelect" ("1" as the detail page writes it, 1 or 0 once the cart page changed it)
//
// Readers take numbers or numeric texts alike. Amounts are read into whole cents and summed in
// cents; the stored prices stay real numbers written from cents. Every change is made to the array
// as stored at that moment and written back whole.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tools/money.hpp"
#include "platform/data/model.hpp"

// The typed view of one item, for filling a row.
class RQMallCartModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::int64_t quantity = 0;
    std::string pvids, goodsimg;
    double totalprice = 0, buyprice = 0, groupprice = 0;
    std::int64_t goodsid = 0;
    std::string attrname, goodsname;
    std::int64_t isSelect = 0;
};

namespace nw::mall::cart {

inline constexpr const char* kDefaultsKey = "WNewMallCart";

struct NewItem {
    std::int64_t quantity = 1;
    std::string goodsimg, pvids;
    money::Cents buyprice = 0;
    money::Cents groupprice = 0;
    std::string attrname, goodsname;
    std::int64_t goodsid = 0;
};

// The stored items; none when the key is missing or holds no array.
std::vector<Json> load();
void save(const std::vector<Json>& items);

// A new item as the detail page writes it ("isSelect" "1"); without "groupprice" for buy now.
Json makeItem(const NewItem& item, bool withGroupPrice = true);
// Merges into the stored cart: the last item with the same goods id and the same non-empty SKU key
// gets the quantity added (its other keys kept); otherwise the item is appended. Writes the cart
// back and answers it.
std::vector<Json> add(const Json& item);

std::int64_t quantityOf(const Json& item);
std::int64_t goodsIdOf(const Json& item);
std::string pvidsOf(const Json& item);
bool isSelected(const Json& item);
money::Cents buyCents(const Json& item);
money::Cents lineCents(const Json& item);
// The sum of the quantities of all items (the detail page's badge).
std::int64_t unitCount(const std::vector<Json>& items);

struct Footer {
    std::int64_t units = 0;
    money::Cents total = 0;
};
// Units and total over the selected items.
Footer footerOf(const std::vector<Json>& items);

// A copy with that quantity (an integer) and its line total.
Json withQuantity(const Json& item, std::int64_t quantity);
// A copy with "isSelect" 1 or 0 (integers).
Json withSelect(const Json& item, bool selected);

// After an order was created from these items: each ordered item removes the stored item with its
// "goodsid" and "pvids" (the last such; goods without chosen options match by an empty "pvids"), or
// lowers its quantity when more is stored. Items changed or added meanwhile stay. Writes the cart
// back.
void removeOrderedItems(const std::vector<Json>& ordered);

}  // namespace nw::mall::cart
