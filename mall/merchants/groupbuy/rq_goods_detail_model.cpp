#include "mall/merchants/groupbuy/rq_goods_detail_model.hpp"

// clang-format off
const nw::ModelSchema& RQGoodsDetailModel::modelSchema()
{
    static const nw::ModelSchema schema("RQGoodsDetailModel", nullptr, {
        nw::property("goodsid", &RQGoodsDetailModel::goodsid),
        nw::property("sid", &RQGoodsDetailModel::sid),
        nw::property("salePirce", &RQGoodsDetailModel::salePirce),
        nw::property("marketPrice", &RQGoodsDetailModel::marketPrice),
        nw::property("goodsname", &RQGoodsDetailModel::goodsname),
        nw::property("indexpic", &RQGoodsDetailModel::indexpic),
        nw::property("maxibuynum", &RQGoodsDetailModel::maxibuynum),
    });
    return schema;
}
// clang-format on
