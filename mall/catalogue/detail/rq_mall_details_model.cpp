/*
 * Turns goods records into typed models and works out which SKU a set of chosen values stands for.
 * fromRow fills a model and keeps the record beside it, because the cent prices are read from the
 * record. Attributes and their values stay as JSON until attributes and values convert them. For a
 * purchase, skuKey joins the chosen ids and lookupSku compares the result with the goods' hideattr
 * entries to get unit price and stock.
 */
#include "mall/catalogue/detail/rq_mall_details_model.hpp"

#include "mall/catalogue/home/rq_mall_records.hpp"

const nw::ModelSchema& MallGoodsPvsModel::modelSchema()
{
    // A function-local static is built once, on the first call, and shared afterwards. The strings
    // are the record's keys, so renaming a member must leave them as they are.
    static const nw::ModelSchema schema("MallGoodsPvsModel", nullptr,
                                        {
                                            nw::property("name", &MallGoodsPvsModel::name),
                                            nw::property("pvid", &MallGoodsPvsModel::pvid),
                                        });
    return schema;
}

const nw::ModelSchema& MallGoodsAttrsModel::modelSchema()
{
    static const nw::ModelSchema schema("MallGoodsAttrsModel", nullptr,
                                        {
                                            nw::property("name", &MallGoodsAttrsModel::name),
                                            nw::property("cpid", &MallGoodsAttrsModel::cpid),
                                            nw::property("pvs", &MallGoodsAttrsModel::pvs),
                                        });
    return schema;
}

std::vector<std::shared_ptr<MallGoodsPvsModel>> MallGoodsAttrsModel::values() const
{
    return nw::modelsOfArray<MallGoodsPvsModel>(pvs);
}

// lookupSku matches on sgaids and takes stock from this model, but reads the price from the JSON
// element, as cents.
const nw::ModelSchema& MallGoodsHideattrModel::modelSchema()
{
    static const nw::ModelSchema schema("MallGoodsHideattrModel", nullptr,
                                        {
                                            nw::property("sgaids", &MallGoodsHideattrModel::sgaids),
                                            nw::property("price", &MallGoodsHideattrModel::price),
                                            nw::property("stock", &MallGoodsHideattrModel::stock),
                                            nw::property("value", &MallGoodsHideattrModel::value),
                                        });
    return schema;
}

const nw::ModelSchema& RQMallDetailsModel::modelSchema()
{
    using M = RQMallDetailsModel;
    static const nw::ModelSchema schema("RQMallDetailsModel", nullptr,
                                        {
                                            nw::property("goodsid", &M::goodsid),
                                            nw::property("name", &M::name),
                                            nw::property("intro", &M::intro),
                                            nw::property("groupprice", &M::groupprice),
                                            nw::property("marketprice", &M::marketprice),
                                            nw::property("stock", &M::stock),
                                            nw::property("actualbuynum", &M::actualbuynum),
                                            nw::property("virtualcount", &M::virtualcount),
                                            nw::property("isdelivery", &M::isdelivery),
                                            nw::property("detailimgs", &M::detailimgs),
                                            nw::property("goodsdescription", &M::goodsdescription),
                                            nw::property("parameters", &M::parameters),
                                            nw::property("iscollection", &M::iscollection),
                                            nw::property("url", &M::url),
                                            nw::property("goodstype", &M::goodstype),
                                            nw::property("attrs", &M::attrs),
                                            nw::property("hideattr", &M::hideattr),
                                            nw::property("minibuynum", &M::minibuynum),
                                            nw::property("maxibuynum", &M::maxibuynum),
                                            nw::property("totalcomment", &M::totalcomment),
                                            nw::property("imgcomment", &M::imgcomment),
                                            nw::property("begintime", &M::begintime),
                                            nw::property("endtime", &M::endtime),
                                            nw::property("nowtime", &M::nowtime),
                                        });
    return schema;
}

std::shared_ptr<RQMallDetailsModel> RQMallDetailsModel::fromRow(const Json& row)
{
    // A row that is not an object counts as an empty one, so the caller still gets a model. raw
    // must be filled here, since groupCents and marketCents read it and not the typed members;
    // changing groupprice later does not change groupCents.
    auto goods = nw::modelOfDictionary<RQMallDetailsModel>(row.is_object() ? row : Json::object());
    goods->raw = row.is_object() ? row : Json::object();
    return goods;
}

std::vector<std::shared_ptr<MallGoodsAttrsModel>> RQMallDetailsModel::attributes() const
{
    // Converts on each call, so a caller that loops should hold on to the result, as the options
    // picker does.
    return nw::modelsOfArray<MallGoodsAttrsModel>(attrs);
}

std::vector<std::string> RQMallDetailsModel::pictures() const
{
    std::vector<std::string> list;
    std::size_t start = 0;
    // The bound includes the size itself because a trailing comma puts start exactly there, where
    // substr still returns an empty piece. Empty pieces are skipped: a.jpg,,b.jpg, gives two
    // pictures in their order, and an empty text gives none.
    while (start <= detailimgs.size()) {
        const auto comma = detailimgs.find(',', start);
        const auto piece = detailimgs.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!piece.empty()) list.push_back(piece);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return list;
}

nw::money::Cents RQMallDetailsModel::groupCents() const { return nw::mall::centsOf(raw, "groupprice"); }
nw::money::Cents RQMallDetailsModel::marketCents() const { return nw::mall::centsOf(raw, "marketprice"); }

namespace nw::mall {

std::string skuKey(const std::vector<std::string>& chosenIds)
{
    std::string key;
    // Ids 11 and 24 give 11-24- and, without the last dash, 11-24. The order is that of the
    // attributes and matters, since lookupSku compares the whole text. No ids give an empty key.
    for (const auto& id : chosenIds) key += id + "-";
    if (!key.empty()) key.pop_back();
    return key;
}

std::string choiceText(const std::vector<std::string>& attributeNames, const std::vector<std::string>& valueNames)
{
    std::string text;
    // Stops at the shorter list. Color and Size with Red and L give Color:Red - Size:L, once the
    // three characters of the last separator are cut.
    for (std::size_t i = 0; i < attributeNames.size() && i < valueNames.size(); ++i)
        text += attributeNames[i] + ":" + valueNames[i] + " - ";
    if (!text.empty()) text.resize(text.size() - 3);
    return text;
}

std::optional<Sku> lookupSku(const RQMallDetailsModel& goods, const std::string& key)
{
    // Goods without attributes ignore the key and always yield a result.
    if (goods.attributes().empty()) return Sku{goods.groupCents(), std::to_string(goods.stock)};
    if (!goods.hideattr.is_array()) return std::nullopt;
    for (const auto& element : goods.hideattr) {
        // Elements that are not objects are passed over, and the first entry whose sgaids equals
        // the key wins.
        if (!element.is_object()) continue;
        const auto sku = nw::modelOfDictionary<MallGoodsHideattrModel>(element);
        if (sku->sgaids != key) continue;
        // An entry's price is a surcharge: 10000 cents for the group and 500 for the entry make
        // 10500. If the addition yields no value, the group price stands.
        const auto unit = money::add(goods.groupCents(), centsOf(element, "price"));
        return Sku{unit.value_or(goods.groupCents()), sku->stock};
    }
    return std::nullopt;
}

}  // namespace nw::mall
