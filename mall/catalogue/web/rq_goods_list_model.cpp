/*
 * Ties the keys of a goods record to the text members of its model, on top of the schema of the
 * base class.
 */
#include "mall/catalogue/web/rq_goods_list_model.hpp"

// The schema holds just what is listed here, so a new field needs both a member in the class and a
// line in this list. The key texts stand apart from the member names: renaming a member changes
// nothing in the record's keys, while correcting the spelling of "salePirce" or the capital in
// "Integral" would change the key itself.
const nw::ModelSchema& RQGoodsListModel::modelSchema()
{
    // Built on the first call and shared by reference afterwards; the language makes this
    // initialisation happen once even with several threads.
    static const nw::ModelSchema schema("RQGoodsListModel", &RQModel::modelSchema(),
                                        {
                                            nw::property("goodsid", &RQGoodsListModel::goodsid),
                                            nw::property("goodsname", &RQGoodsListModel::goodsname),
                                            nw::property("goodscateid", &RQGoodsListModel::goodscateid),
                                            nw::property("msid", &RQGoodsListModel::msid),
                                            nw::property("mshopname", &RQGoodsListModel::mshopname),
                                            nw::property("shopimg", &RQGoodsListModel::shopimg),
                                            nw::property("pics", &RQGoodsListModel::pics),
                                            nw::property("salePirce", &RQGoodsListModel::salePirce),
                                            nw::property("marketPrice", &RQGoodsListModel::marketPrice),
                                            nw::property("brandname", &RQGoodsListModel::brandname),
                                            nw::property("shopCount", &RQGoodsListModel::shopCount),
                                            nw::property("longitude", &RQGoodsListModel::longitude),
                                            nw::property("latitude", &RQGoodsListModel::latitude),
                                            nw::property("Integral", &RQGoodsListModel::Integral),
                                            nw::property("bscirclename", &RQGoodsListModel::bscirclename),
                                            nw::property("buypeople", &RQGoodsListModel::buypeople),
                                            nw::property("distance", &RQGoodsListModel::distance),
                                        });
    return schema;
}
