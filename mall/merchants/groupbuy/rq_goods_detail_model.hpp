#pragma once
// One group-buy goods of "get.goods.detial", as its detail page shows it and hands it to the order
// info screen: ids, prices (yuan texts, shown as sent), name, pictures ("indexpic", comma-joined),
// the purchase limit per member ("maxibuynum": 0 or less is sold out), the shop ("sid", "sname",
// "simg", "renjun"), the branches where it can be used ("othershop", dictionaries), the package
// HTML, the notes ("intro" decides whether they show, "purchaseinfo" is their text), the shared
// page "url" and the favourite state. The rest is carried for other readers.
#include <string>

#include "foundation/models/rq_model.hpp"
#include "platform/data/model.hpp"

class RQGoodsDetailModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string goodsid, sid, salePirce, marketPrice, goodsname, indexpic, maxibuynum;
    std::string minibuynum, sname, simg, renjun, goodsdescription, intro, purchaseinfo, url, iscollection;
    Json othershop = Json::array();
    std::string istuan, ismiaosha, lat, nowtime, statetime, endtime, virtualcount, actualbuynum, stock;
    std::string address, tel, starlevel, Integral, goodstype, packageinfo, IsDelivery, DeliveryAmount, totalcomment;
    double lon = 0;
};

// A branch of "othershop" (all texts).
class Othershop : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string sid, sname, img, address, tel, lat, lon, renjun, starlevel;
};

// A red packet of the order confirmation's "packagedata".
class PackagedataModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string stoptime, productclass;
    std::int64_t rpmoney = 0, myrpid = 0;
};
