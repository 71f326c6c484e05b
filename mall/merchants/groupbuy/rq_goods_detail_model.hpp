#pragma once
// A group-buy goods as its detail page hands it to the order info screen: id, merchant, prices
// (yuan texts), name, pictures ("indexpic", comma-separated) and the purchase limit per member.
#include <string>

#include "platform/data/model.hpp"

class RQGoodsDetailModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string goodsid, sid, salePirce, marketPrice, goodsname, indexpic, maxibuynum;
};
