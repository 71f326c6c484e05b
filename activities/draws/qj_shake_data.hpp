#pragma once
// The draw API of the newer draw screens, in two layers of class methods.
//
// QJShakeTool sends one call by name as a signed GET of the news API and maps the reply's "data"
// records onto the call's model class (the null class maps none). A failed request goes to the
// failure block; the success block gets the envelope.
//
// QJShakeData builds each call's parameters and calls its completion once on the main queue: the
// records as models, or nothing when the call failed (a nil completion is never called):
//
//   getPrizesListWithPageIndex     "get.draw.list"        pageindex, pagesize      always an empty list
//   getPrizeListWithPageIndex      "get.draw.userlist"    uid, pageindex, pagesize QJPrize
//   getPrizeDetailWithId           "get.draw.awarddetail" awardid                  QJPrize
//   setPrizeLuckWithId             "get.draw.lucky"       userid, drawid, UUID     QJShakeResponse
//   getPrizeLuckDetailWithId       "get.draw.detail"      DrawId                   [QJPrizeDetail], AwardInfo converted
//   getPrizeShopDetailWithId       "get.draw.shopdetail"  MerchantID               QJPrizeShopInfo
//   getPrizeLucklyUserWithId       "get.draw.winner"      DrawId                   [QJPrizeLucklyUser], awardlist converted
//
// Numbers go as JSON integers. The member id is the signed-in member's "userid" ("" for a guest);
// the device id the vendor UUID ("" when the device has none). The draw itself is never stored in
// or answered from a reply cache (api/requests/request_support.hpp): every draw reaches the server.
// The detail and the winners calls complete with nothing when the reply holds no record.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activities/draws/draw_records.hpp"
#include "foundation/tools/qj_tool.hpp"

class QJShakeTool : public QJTool {
public:
    static void dataWithParamDict(const Json& paramDict, const std::string& method, const nw::ModelClass& modelClass,
                                  Success success, Failure failure);

    static void getPrizesListWithParam(const Json& param, Success success, Failure failure);
    static void getPrizeListWithParam(const Json& param, Success success, Failure failure);
    static void getPrizeDetailWithParam(const Json& param, Success success, Failure failure);
    static void setPrizeLucklyWithParam(const Json& param, Success success, Failure failure);
    static void getPrizeLucklyDetailWithParam(const Json& param, Success success, Failure failure);
    static void getPrizeShopDetailWithParam(const Json& param, Success success, Failure failure);
    static void getPrizeLucklyUserWithParam(const Json& param, Success success, Failure failure);

    // The current date and time in the format ("yyyy-MM-dd HH:mm:ss" without one).
    static std::string dateStr(const std::optional<std::string>& format);
};

class QJShakeData {
public:
    template <class T> using Completion = std::function<void(std::optional<std::vector<std::shared_ptr<T>>>)>;

    static void getPrizesListWithPageIndex(long pageIndex, long pageSize, Completion<QJPrizeDetail> completion);
    static void getPrizeListWithPageIndex(long pageIndex, long pageSize, Completion<QJPrize> completion);
    static void getPrizeDetailWithId(std::int64_t awardId, Completion<QJPrize> completion);
    static void setPrizeLuckWithId(std::int64_t drawId, Completion<QJShakeResponse> completion);
    static void getPrizeLuckDetailWithId(std::int64_t drawId, Completion<QJPrizeDetail> completion);
    static void getPrizeShopDetailWithId(std::int64_t merchantId, Completion<QJPrizeShopInfo> completion);
    static void getPrizeLucklyUserWithId(std::int64_t drawId, Completion<QJPrizeLucklyUser> completion);

    // Where the device id comes from (tests stand in a device without one); the vendor UUID by
    // default, and again after a null one.
    static void setDeviceIdSource(std::function<std::string()> source);
    // The device id a draw sends (the older screens send it too).
    static std::string deviceIdentifier();
};
