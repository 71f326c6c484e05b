#pragma once
// The records of the newer group-buy reviews and lists:
//
//   RQCommentModel   the reply record of "get.merchantreply.list" ("list": the reviews, "avg": the
//                    average) and each review in it: reviewer, "showname" ("0" anonymous), text,
//                    time as sent, whole-star "totalfen", "goodsname", pictures "imglist"
//   RQAvgModel       the average: "totalfen" ("4.5") and the number of reviews "total"
//   RQGroupBuyModel  a group buy of "get.merchanttuan.list": goods id, name, picture, prices, class
//   RQShopDetailModel the shop of "get.merchant.detial" as the newer shop page reads it: the shop
//                    itself under "list", and the number of branches "shopcount"
#include <memory>
#include <string>
#include <vector>

#include "foundation/models/rq_model.hpp"

class RQCommentModel : public RQModel {
    NW_MODEL_SCHEMA
public:
    std::string userid, portrait, username, showname, comment, commenttime, totalfen;
    std::string tastefen, serverfen, environmentfen, parkingfen, goodsname, imglist, commentid;
    Json avg;   // reply record only
    Json list;  // reply record only

    // `jsonArray:`: the reviews of an array, in order (none for anything else).
    static std::vector<std::shared_ptr<RQCommentModel>> jsonArray(const Json& array);
    // The name shown for the reviewer: "匿名用户" unless "showname" reads as a number other than 0.
    std::string shownName() const;
    // The picture addresses: "imglist" split at "," when it has 6 characters or more, else none.
    std::vector<std::string> images() const;
};

class RQAvgModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string totalfen, total;
};

class RQGroupBuyModel : public RQModel {
    NW_MODEL_SCHEMA
public:
    std::string goodsid, name, img, GroupPrice, MarketPrice, classid;
};

class RQShopDetailModel : public RQModel {
    NW_MODEL_SCHEMA
public:
    // The shop: "name", "renjun", "pics", "bewrite" (HTML), "address", "tel", "lat", "lon",
    // "worktime", "starlevel", "allowyoufei", "allowonlineorder".
    Json list = Json::object();
    std::string shopcount, url, iscollection;
    Json preferential = Json::array();

    // A field of the shop as text ("" when missing).
    std::string shop(const char* key) const;
};
