#pragma once
// One goods of the member's mall favourites, as the favourites pages read it, with the sale state
// mark they show and the address of its goods web page.
#include <cstdint>
#include <string>

#include "platform/data/model.hpp"

class RQMallCollectionModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string freedelivery;
    std::int64_t goodsType = 0;
    std::string begintime;
    std::string imgurl;
    std::string endtime;
    float marketPrice = 0;
    float groupPrice = 0;
    std::string goodsurl;
    std::int64_t goodsid = 0;
    std::string statuinfo;
    std::int64_t status = 0;
    std::string goodsname;
};

namespace nw::mall {
// "未开始" (status 2), "已结束" (3), "已下架" (4); empty for any other status.
std::string statusMark(const RQMallCollectionModel& goods);
// The goods web page: the mall web host's root, "/", `goodsurl`, then "?isapp=1&siteid=10000".
std::string goodsPageAddress(const RQMallCollectionModel& goods);
}  // namespace nw::mall
