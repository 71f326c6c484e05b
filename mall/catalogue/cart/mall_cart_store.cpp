/*
 * Keeps the shopping cart as a list of JSON items under one user defaults key and works out its
 * quantities and sums. No cart is held in memory: load() reads the list, withQuantity() and
 * withSelect() return changed copies, and nothing lasts until save() writes the whole list back.
 * add() and removeOrderedItems() do that round trip themselves. Goods id and options key together
 * tell whether two items are the same.
 */
#include "mall/catalogue/cart/mall_cart_store.hpp"

#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "platform/core/user_defaults.hpp"

const nw::ModelSchema& RQMallCartModel::modelSchema()
{
    using M = RQMallCartModel;
    // Built once, on the first call. The property names are the keys that makeItem() writes, so a
    // key renamed in one place must be renamed in the other.
    static const nw::ModelSchema schema("RQMallCartModel", nullptr,
                                        {
                                            nw::property("quantity", &M::quantity),
                                            nw::property("pvids", &M::pvids),
                                            nw::property("goodsimg", &M::goodsimg),
                                            nw::property("totalprice", &M::totalprice),
                                            nw::property("buyprice", &M::buyprice),
                                            nw::property("groupprice", &M::groupprice),
                                            nw::property("goodsid", &M::goodsid),
                                            nw::property("attrname", &M::attrname),
                                            nw::property("goodsname", &M::goodsname),
                                            nw::property("isSelect", &M::isSelect),
                                        });
    return schema;
}

namespace nw::mall::cart {

namespace {

std::int64_t integerField(const Json& item, const char* key) { return integerOf(fieldOf(item, key)); }

Json lineTotal(money::Cents unit, std::int64_t quantity)
{
    // 1250 cents times 3 is 3750 cents, written as 37.5 yuan; when the multiplication gives no
    // value, the total is 0.
    return money::yuanNumber(money::multiply(unit, quantity).value_or(0));
}

// The position of the last item of that goods and SKU key; none for an empty key.
std::optional<std::size_t> lastMatch(const std::vector<Json>& items, std::int64_t goodsId, const std::string& key)
{
    // So add() does not merge goods without options: adding them twice makes two lines.
    if (key.empty()) return std::nullopt;
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (goodsIdOf(items[i]) == goodsId && pvidsOf(items[i]) == key) found = i;
    return found;
}

// The last stored item of the goods with the same options key, an empty key included: goods without
// chosen options are ordered from the cart too.
std::optional<std::size_t> lastOrdered(const std::vector<Json>& items, std::int64_t goodsId, const std::string& key)
{
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (goodsIdOf(items[i]) == goodsId && pvidsOf(items[i]) == key) found = i;
    return found;
}

}  // namespace

std::vector<Json> load()
{
    const Json stored = NSUserDefaults::standardUserDefaults().objectForKey(kDefaultsKey);
    std::vector<Json> items;
    // Anything but a list reads as an empty cart. Entries that are not objects are dropped, and
    // the next save() of this list removes them from the store as well.
    if (!stored.is_array()) return items;
    for (const auto& item : stored)
        if (item.is_object()) items.push_back(item);
    return items;
}

void save(const std::vector<Json>& items)
{
    NSUserDefaults::standardUserDefaults().setObject(Json(items), kDefaultsKey);
}

Json makeItem(const NewItem& item, bool withGroupPrice)
{
    Json made = Json::object();
    made["quantity"] = item.quantity;
    made["goodsimg"] = item.goodsimg;
    made["pvids"] = item.pvids;
    made["buyprice"] = money::yuanNumber(item.buyprice);
    // Without a group price the key is left out altogether, not set to 0.
    if (withGroupPrice) made["groupprice"] = money::yuanNumber(item.groupprice);
    made["attrname"] = item.attrname;
    made["goodsname"] = item.goodsname;
    made["goodsid"] = item.goodsid;
    made["totalprice"] = lineTotal(item.buyprice, item.quantity);
    // Text here but a number in withSelect(), so code that reads the field must cope with both.
    made["isSelect"] = "1";
    return made;
}

// A matching item keeps its stored price, name and picture; only quantity and total change. With 2
// stored at 12.50 and 3 added, the item holds 5 with a total of 62.5, whatever price the new one
// carries.
std::vector<Json> add(const Json& item)
{
    auto items = load();
    if (auto at = lastMatch(items, goodsIdOf(item), pvidsOf(item)))
        items[*at] = withQuantity(items[*at], quantityOf(items[*at]) + quantityOf(item));
    else
        items.push_back(item);
    save(items);
    return items;
}

std::int64_t quantityOf(const Json& item) { return integerField(item, "quantity"); }
std::int64_t goodsIdOf(const Json& item) { return integerField(item, "goodsid"); }
std::string pvidsOf(const Json& item)
{
    const Json value = fieldOf(item, "pvids");
    return value.is_string() ? value.get<std::string>() : std::string();
}
bool isSelected(const Json& item) { return integerField(item, "isSelect") == 1; }
money::Cents buyCents(const Json& item) { return centsOf(item, "buyprice"); }
// Computed from price and quantity, without reading the stored totalprice.
money::Cents lineCents(const Json& item) { return money::multiply(buyCents(item), quantityOf(item)).value_or(0); }

// Counts selected and unselected items alike, unlike footerOf().
std::int64_t unitCount(const std::vector<Json>& items)
{
    std::int64_t units = 0;
    for (const auto& item : items) units += quantityOf(item);
    return units;
}

Footer footerOf(const std::vector<Json>& items)
{
    Footer footer;
    for (const auto& item : items) {
        if (!isSelected(item)) continue;
        footer.units += quantityOf(item);
        // An addition that gives no value leaves the total as it was.
        footer.total = money::add(footer.total, lineCents(item)).value_or(footer.total);
    }
    return footer;
}

// Quantity and totalprice change together here, so a new quantity should go through this function.
Json withQuantity(const Json& item, std::int64_t quantity)
{
    Json changed = item;
    changed["quantity"] = quantity;
    changed["totalprice"] = lineTotal(buyCents(item), quantity);
    return changed;
}

Json withSelect(const Json& item, bool selected)
{
    Json changed = item;
    changed["isSelect"] = selected ? 1 : 0;
    return changed;
}

// Takes ordered quantities off the cart as it is stored now: of 5 in the cart and 2 ordered, 3
// stay; with 5 or more ordered the item goes. Ordered lines no longer in the cart are skipped.
void removeOrderedItems(const std::vector<Json>& ordered)
{
    auto items = load();
    for (const auto& line : ordered) {
        // Searched anew for each line, because an erase shifts the positions after it.
        auto at = lastOrdered(items, goodsIdOf(line), pvidsOf(line));
        if (!at) continue;
        const std::int64_t left = quantityOf(items[*at]) - quantityOf(line);
        if (left > 0)
            items[*at] = withQuantity(items[*at], left);
        else
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(*at));
    }
    save(items);
}

}  // namespace nw::mall::cart
