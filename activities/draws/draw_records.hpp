#pragma once
// The records of the lottery draws, each filled from a reply record by exact key (mixed case
// included: "DrawImgUrl", "sopTime", "MerchantID"), numbers and numeric texts alike; keys without a
// field are ignored and a missing key leaves the field 0 or empty.
//
//   QJShakeResponse        the outcome of one draw ("get.draw.lucky")
//   QJPrize                a prize the member has won ("get.draw.userlist", "get.draw.awarddetail")
//   QJPrizeDetail          one draw, also a row of the draw list ("get.draw.detail", "get.draw.list")
//   QJPrizeInfo            one prize of a draw (an entry of its "AwardInfo")
//   QJPrizeShopInfo        the merchant that sponsors a draw ("get.draw.shopdetail")
//   QJPrizeLucklyUser      the winners of a draw ("get.draw.winner")
//   QJPrizeLucklyUserItem  one winner (an entry of its "awardlist")
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"

// Result codes of a draw: 1 won, -6 no chances left, -7 already won, -9 not won, -11 all prizes
// given out; anything else is a failure described by `msg`.
class QJShakeResponse : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string userid;
    std::int64_t state = 0;
    std::string msg;
    std::int64_t recode = 0;  // draws left in this draw
    std::string gift;
    std::string awardname;
    std::int64_t level = 0;  // 1 to 10: first to tenth prize
};

class QJPrize : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t winnerid = 0, userid = 0;
    std::string realname, userphone, address;
    std::string winnernumber;  // the consume code
    std::string level, winningtime;
    std::int64_t winissue = 0;  // 1 or 2: handed out
    std::string validperiod, getaddress, awardtime, awardaddress;
    std::int64_t isexpire = 0;  // 0: out of its validity
    std::int64_t isouttime = 0;
    std::int64_t awardid = 0;
    std::string goodsname, goodsdesc, QRCodeUrl, merchantName;
};

class QJPrizeInfo : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t awardId = 0;
    std::string awardName;
    std::int64_t quantity = 0;
    std::string awardIntroduce;
    std::int64_t grade = 0;
};

class QJPrizeDetail : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t drawid = 0;
    std::string drawname;
    std::int64_t isnoaward = 0;
    std::string introduce;  // HTML of the prize details
    std::int64_t probability = 0;
    std::string startTime, sopTime, nowtime;
    std::int64_t state = 0;  // 0 not started, 1 running, 2 ended
    std::string DrawImgUrl;
    std::string MerchantID;
    std::int64_t totalCount = 0, useCount = 0;
    // "AwardInfo" as it came; the facade converts it into `AwardInfo`.
    Json AwardInfoRecords;
    std::vector<std::shared_ptr<QJPrizeInfo>> AwardInfo;
    // Comma-separated picture addresses; none when the record has no "detailimages" at all.
    std::optional<std::string> detailimages;
};

class QJPrizeShopInfo : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t Id = 0;
    std::string name, indexImg;
    std::int64_t IsCheck = 0;
    std::string bewrite, address, worktime, tel;
};

class QJPrizeLucklyUserItem : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t winnerid = 0;
    std::string winnernumber, winnertype, winningtime;
    std::int64_t userid = 0;
    std::string username, Photo;
};

class QJPrizeLucklyUser : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string MerchantName;
    // "awardlist" as it came; the facade converts it into `awardlist`.
    Json awardlistRecords;
    std::vector<std::shared_ptr<QJPrizeLucklyUserItem>> awardlist;
};

namespace nw::draws {
// "一等奖" to "十等奖" for the levels 1 to 10; `other` for any other level.
std::string levelText(std::int64_t level, const std::string& other);
}  // namespace nw::draws
