#pragma once
// One goods of the mall as "get.goods.detial" returns it, with its attributes (`attrs`, each with
// its values `pvs`) and its SKUs (`hideattr`), one per purchasable combination of values.
//
// The SKU key of a choice is the chosen value ids in attribute order joined by "-" ("12-40"); a SKU
// is found by exact text (the first in the list wins; "40-12" and "12-040" are other keys). The
// choice text is "A:a - B:b". Goods without attributes have the key "" and the text "", and sell at
// their group price with their own stock. Prices are read into whole cents.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/tools/money.hpp"
#include "platform/data/model.hpp"

class MallGoodsPvsModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string name, pvid;
};

class MallGoodsAttrsModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string name, cpid;
    Json pvs;
    // The values as records, in order.
    std::vector<std::shared_ptr<MallGoodsPvsModel>> values() const;
};

class MallGoodsHideattrModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string sgaids;
    double price = 0;
    std::string stock;
    std::string value;
};

class RQMallDetailsModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::int64_t goodsid = 0;
    std::string name, intro;
    double groupprice = 0, marketprice = 0;
    std::int64_t stock = 0, actualbuynum = 0, virtualcount = 0, isdelivery = 0;
    std::string detailimgs, goodsdescription, parameters;
    std::int64_t iscollection = 0;
    std::string url;
    std::int64_t goodstype = 0;
    Json attrs, hideattr;
    std::int64_t minibuynum = 0, maxibuynum = 0, totalcomment = 0, imgcomment = 0;
    std::string begintime, endtime, nowtime;
    // The reply row itself, for its prices in cents.
    Json raw;

    static std::shared_ptr<RQMallDetailsModel> fromRow(const Json& row);
    std::vector<std::shared_ptr<MallGoodsAttrsModel>> attributes() const;
    // `detailimgs` split at ","; empty entries dropped.
    std::vector<std::string> pictures() const;
    nw::money::Cents groupCents() const;
    nw::money::Cents marketCents() const;
};

namespace nw::mall {

// "12-40" from the chosen ids in attribute order; "" for none.
std::string skuKey(const std::vector<std::string>& chosenIds);
// "A:a - B:b" from the attribute names and chosen value names; "" for none.
std::string choiceText(const std::vector<std::string>& attributeNames, const std::vector<std::string>& valueNames);

struct Sku {
    money::Cents unitPrice = 0;  // the goods' group price plus the SKU's price
    std::string stock;           // as the reply wrote it
};
// The first SKU whose key equals `key` exactly; none otherwise. Goods without attributes have
// the empty key, which finds their group price and their own stock.
std::optional<Sku> lookupSku(const RQMallDetailsModel& goods, const std::string& key);

}  // namespace nw::mall
