#pragma once
// One goods record of "get.goods.list": the goods (`goodsid`, `goodsname`, its pictures `pics`,
// prices `salePirce` and `marketPrice`) and its store (`msid`, `mshopname`, `shopimg`). Every field
// is a text.
#include <string>

#include "foundation/models/rq_model.hpp"

class RQGoodsListModel : public RQModel {
    NW_MODEL_SCHEMA
public:
    std::string goodsid, goodsname, goodscateid, msid, mshopname, shopimg, pics, salePirce, marketPrice, brandname,
        shopCount, longitude, latitude, Integral, bscirclename, buypeople, distance;
};
