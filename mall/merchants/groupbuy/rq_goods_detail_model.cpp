/*
 * Ties text keys to C++ members for three records: a group-buy goods, a branch where it can be
 * used and a red packet. Each class answers modelSchema() with a single table, built on the first
 * call and shared by its objects from then on. The tables hold names and member pointers only; the
 * values stay in the separate objects.
 */
#include "mall/merchants/groupbuy/rq_goods_detail_model.hpp"

// clang-format off
const nw::ModelSchema& RQGoodsDetailModel::modelSchema()
{
    // A function-local static is initialised once, even if several threads make the first call
    // together, and lives until the program ends, so the returned reference stays valid. The
    // compiler does not compare the quoted names with the members: a misspelt key still builds.
    // "salePirce" is spelled alike on both sides; changing only the text would bind the same
    // member to another key.
    static const nw::ModelSchema schema("RQGoodsDetailModel", nullptr, {
        nw::property("goodsid", &RQGoodsDetailModel::goodsid),
        nw::property("sid", &RQGoodsDetailModel::sid),
        nw::property("salePirce", &RQGoodsDetailModel::salePirce),
        nw::property("marketPrice", &RQGoodsDetailModel::marketPrice),
        nw::property("goodsname", &RQGoodsDetailModel::goodsname),
        nw::property("indexpic", &RQGoodsDetailModel::indexpic),
        nw::property("maxibuynum", &RQGoodsDetailModel::maxibuynum),
        nw::property("minibuynum", &RQGoodsDetailModel::minibuynum),
        nw::property("sname", &RQGoodsDetailModel::sname),
        nw::property("simg", &RQGoodsDetailModel::simg),
        nw::property("renjun", &RQGoodsDetailModel::renjun),
        nw::property("goodsdescription", &RQGoodsDetailModel::goodsdescription),
        nw::property("intro", &RQGoodsDetailModel::intro),
        nw::property("purchaseinfo", &RQGoodsDetailModel::purchaseinfo),
        nw::property("url", &RQGoodsDetailModel::url),
        nw::property("iscollection", &RQGoodsDetailModel::iscollection),
        nw::property("othershop", &RQGoodsDetailModel::othershop),
        nw::property("istuan", &RQGoodsDetailModel::istuan),
        nw::property("ismiaosha", &RQGoodsDetailModel::ismiaosha),
        nw::property("lat", &RQGoodsDetailModel::lat),
        nw::property("nowtime", &RQGoodsDetailModel::nowtime),
        nw::property("statetime", &RQGoodsDetailModel::statetime),
        nw::property("endtime", &RQGoodsDetailModel::endtime),
        nw::property("virtualcount", &RQGoodsDetailModel::virtualcount),
        nw::property("actualbuynum", &RQGoodsDetailModel::actualbuynum),
        nw::property("stock", &RQGoodsDetailModel::stock),
        nw::property("address", &RQGoodsDetailModel::address),
        nw::property("tel", &RQGoodsDetailModel::tel),
        nw::property("starlevel", &RQGoodsDetailModel::starlevel),
        nw::property("Integral", &RQGoodsDetailModel::Integral),
        nw::property("goodstype", &RQGoodsDetailModel::goodstype),
        nw::property("packageinfo", &RQGoodsDetailModel::packageinfo),
        nw::property("IsDelivery", &RQGoodsDetailModel::IsDelivery),
        nw::property("DeliveryAmount", &RQGoodsDetailModel::DeliveryAmount),
        nw::property("totalcomment", &RQGoodsDetailModel::totalcomment),
        nw::property("lon", &RQGoodsDetailModel::lon),
    });
    return schema;
}

const nw::ModelSchema& Othershop::modelSchema()
{
    // These nine members are all texts, "lat" and "lon" included, while the goods record keeps its
    // "lon" as a double, so code carrying a position between the two has to convert it. The
    // picture key differs too: "img" here, "simg" on the goods.
    static const nw::ModelSchema schema("Othershop", nullptr, {
        nw::property("sid", &Othershop::sid),
        nw::property("sname", &Othershop::sname),
        nw::property("img", &Othershop::img),
        nw::property("address", &Othershop::address),
        nw::property("tel", &Othershop::tel),
        nw::property("lat", &Othershop::lat),
        nw::property("lon", &Othershop::lon),
        nw::property("renjun", &Othershop::renjun),
        nw::property("starlevel", &Othershop::starlevel),
    });
    return schema;
}

const nw::ModelSchema& PackagedataModel::modelSchema()
{
    // "stoptime" and "productclass" are texts, "rpmoney" and "myrpid" 64-bit integers. The member
    // pointer gives nw::property the type, so none is spelled out here.
    static const nw::ModelSchema schema("PackagedataModel", nullptr, {
        nw::property("stoptime", &PackagedataModel::stoptime),
        nw::property("productclass", &PackagedataModel::productclass),
        nw::property("rpmoney", &PackagedataModel::rpmoney),
        nw::property("myrpid", &PackagedataModel::myrpid),
    });
    return schema;
}
// clang-format on
