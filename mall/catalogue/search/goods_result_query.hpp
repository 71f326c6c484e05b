#pragma once
// What the goods result list asks "get.goods.list" for, kept apart from the screen: the filter
// chosen when the list opens, the sort order, the page last accepted, and which reply still
// counts. The screen owns one and reads its parameters for every request.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace nw::mall {

class GoodsResultQuery {
public:
    // The sort buttons' tags: "综合", "最新", "销量", "价格".
    static constexpr long kOverallTag = 20, kNewestTag = 21, kSalesTag = 22, kPriceTag = 23;
    // "ordertype" of the two price states.
    static constexpr std::int64_t kPriceUp = 3, kPriceDown = 4;

    // The filter for the way the list was opened: an ad (isAdPush 1) filters by "place" (id < 0,
    // sent as its absolute value) or "goodstype"; a class and a search word by "classid".
    static GoodsResultQuery opened(std::int64_t classId, std::optional<std::string> searchKey, bool isAdPush);

    const std::string& filterName() const { return filter_; }
    std::int64_t classId() const { return classId_; }
    const std::optional<std::string>& searchKey() const { return searchKey_; }
    std::int64_t orderType() const { return orderType_; }
    std::int64_t page() const { return page_; }

    // The parameters of the request for a page: the filter, "ordertype", "pageindex" and, when a
    // word was searched, "searchkey".
    Json parameters(std::int64_t pageIndex) const;

    // Starts over from page 1 (a pull-down or another sort): replies of earlier requests no longer
    // count. Returns the ticket of the new request.
    long restart();
    // A ticket for the next page's request; earlier requests still count.
    long nextTicket() { return ticket_; }
    // Whether a reply with this ticket still counts.
    bool current(long ticket) const { return ticket == ticket_; }
    // An accepted reply of that page moves the page number to it; a failed one leaves it.
    void accepted(std::int64_t pageIndex) { page_ = pageIndex; }

    // A tap on a sort button while the price button is (or is not) selected. Sets the order and
    // says whether the list reloads: the order already in force sends nothing, "价格" always
    // reloads and flips between down (first tap, selected) and up.
    struct SortTap {
        bool reload = false;
        bool priceSelected = false;
    };
    SortTap sortTapped(long tag, bool priceSelected);

private:
    std::string filter_ = "classid";
    std::int64_t classId_ = 0;
    std::optional<std::string> searchKey_;
    std::int64_t orderType_ = 0;
    std::int64_t page_ = 1;
    long ticket_ = 0;
};

}  // namespace nw::mall
