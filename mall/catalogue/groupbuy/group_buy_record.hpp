#pragma once
// The group-buy goods record of the news API's "get.goods.detial" as the goods page reads it: its
// texts, the goods id an opener's record names, and the sale phase of a flash sale.
//
// The phase is settled once per detail reply from the server's "nowtime": before the start
// ("statetime") while floor(start - now) > 0, else running while floor(end - now) > 0, else ended
// (a start equal to the server time is running, an end equal to it is ended). An unreadable time
// counts as ended: nothing is offered for sale on a record the page cannot read.
#include <string>

#include "platform/core/json.hpp"

namespace nw::mall {

// The record's value under the key as text: texts as they are, numbers as written; "" when missing
// or null.
std::string recordText(const Json& record, const char* key);

// The goods an opener's record names: "ProductID" of the first "OrderItem", else "id", else
// "connectid"; "" when none is there.
std::string groupBuyGoodsId(const Json& opener);

enum class SalePhase { beforeStart, running, ended };

struct SaleTimes {
    SalePhase phase = SalePhase::ended;
    // Seconds from the server time to the end (`time2`); 0 when unreadable.
    double toEnd = 0;
};

SaleTimes saleTimesOf(const Json& record);

}  // namespace nw::mall
