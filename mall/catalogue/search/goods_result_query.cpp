/*
 * Holds the state behind a paged goods list and turns it into request parameters. restart raises
 * the ticket, so a reply that carries an older one fails current(). sortTapped only changes the
 * order and reports whether to reload; sending the request is left to the caller.
 */
#include "mall/catalogue/search/goods_result_query.hpp"

namespace nw::mall {

GoodsResultQuery GoodsResultQuery::opened(std::int64_t classId, std::optional<std::string> searchKey, bool isAdPush)
{
    GoodsResultQuery query;
    query.classId_ = classId;
    query.searchKey_ = std::move(searchKey);
    // An ad id of -7 goes out as "place" 7. Without isAdPush a negative id keeps its sign and
    // stays under "classid".
    if (isAdPush && classId < 0) {
        query.classId_ = -classId;
        query.filter_ = "place";
    } else if (isAdPush) {
        query.filter_ = "goodstype";
    }
    return query;
}

Json GoodsResultQuery::parameters(std::int64_t pageIndex) const
{
    Json parameters = {{filter_, classId_}, {"ordertype", orderType_}, {"pageindex", pageIndex}};
    if (searchKey_) parameters["searchkey"] = *searchKey_;
    return parameters;
}

long GoodsResultQuery::restart()
{
    page_ = 1;
    return ++ticket_;
}

GoodsResultQuery::SortTap GoodsResultQuery::sortTapped(long tag, bool priceSelected)
{
    if (tag == kPriceTag) {
        orderType_ = priceSelected ? kPriceUp : kPriceDown;
        return {true, !priceSelected};
    }
    if (tag < kOverallTag || tag > kSalesTag) return {false, priceSelected};
    const std::int64_t order = tag - kOverallTag;
    // Tags 20 to 22 become orders 0 to 2. After a price sort the order is 3 or 4, so each of these
    // buttons then counts as a change.
    const bool changed = order != orderType_;
    orderType_ = order;
    return {changed, false};
}

}  // namespace nw::mall
