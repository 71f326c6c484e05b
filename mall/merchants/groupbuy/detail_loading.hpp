#pragma once
// What the goods page and the shop page load and measure alike: the first reviews with their
// average ("get.merchantreply.list"), three group buys of a merchant ("get.merchanttuan.list"),
// the review and group-buy rows they show, and the height of a measured description.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mall/merchants/groupbuy/rq_comment_model.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/web/web_view.hpp"

class RQCommentCell;
class RQRecommendCell;

namespace nw::groupbuy {

// The first page of reviews; `apply` runs only on success.
void loadFirstReviews(const Json& parameters,
                      std::function<void(std::vector<std::shared_ptr<RQCommentModel>> reviews, RQAvgModel avg)> apply);
// Three group buys of the merchant; `apply` runs only on success.
void loadGroupBuys(const std::string& goodsId, const std::string& merchantId,
                   std::function<void(std::vector<std::shared_ptr<RQGroupBuyModel>> records)> apply);
// The first reviews into the page's `commentArray` and `avgModel`, and three group buys into its
// `recomendArray`; each redraws the page's table on success (the page held weakly).
template <class Page> void loadReviewsInto(const std::shared_ptr<Page>& page, const Json& parameters)
{
    std::weak_ptr<Page> weak = page;
    loadFirstReviews(parameters, [weak](std::vector<std::shared_ptr<RQCommentModel>> reviews, RQAvgModel avg) {
        auto self = weak.lock();
        if (!self) return;
        self->commentArray = std::move(reviews);
        self->avgModel = std::move(avg);
        self->myTableView()->reloadData();
    });
}
template <class Page>
void loadGroupBuysInto(const std::shared_ptr<Page>& page, const std::string& goodsId, const std::string& merchantId)
{
    std::weak_ptr<Page> weak = page;
    loadGroupBuys(goodsId, merchantId, [weak](std::vector<std::shared_ptr<RQGroupBuyModel>> records) {
        auto self = weak.lock();
        if (!self) return;
        self->recomendArray = std::move(records);
        self->myTableView()->reloadData();
    });
}
// The body's offset height + 20, set as the web view's height.
double measureDescription(UIWebView& webView);

// The review list screen's arguments for reviews handed over.
Json reviewArguments(const std::vector<std::shared_ptr<RQCommentModel>>& reviews, bool isShop, const std::string& id,
                     const std::string& average);
// Rows of a review section with n reviews: the mark, the average, then "暂无评价" (none) or up to
// `shown` reviews, and the all-reviews row when there are more than that.
long reviewRows(std::size_t n, std::size_t shown);
// Rows of a group-buy section with m group buys: none, or the mark and up to three.
long groupBuyRows(std::size_t m);

// The rows of a review section from row 1 on (the mark is the page's own): the average, the
// reviews, "暂无评价" or the all-reviews row; and their heights.
class ReviewSection {
public:
    std::shared_ptr<UITableViewCell> cell(UITableView& tableView, long row, const RQAvgModel& avg,
                                          const std::vector<std::shared_ptr<RQCommentModel>>& reviews,
                                          std::size_t shown);
    CGFloat height(long row, const std::vector<std::shared_ptr<RQCommentModel>>& reviews, std::size_t shown);
    // Whether the row is the all-reviews row.
    static bool isAllReviews(long row, std::size_t count, std::size_t shown);

private:
    std::shared_ptr<RQCommentCell> measure_;
};

// A group-buy row (row 1 on) and its height.
class GroupBuySection {
public:
    std::shared_ptr<UITableViewCell> cell(UITableView& tableView, long row,
                                          const std::vector<std::shared_ptr<RQGroupBuyModel>>& records);
    CGFloat height(long row, const std::vector<std::shared_ptr<RQGroupBuyModel>>& records);

private:
    std::shared_ptr<RQRecommendCell> measure_;
};

// A footer of the page's grey.
std::shared_ptr<UIView> greyFooter();

}  // namespace nw::groupbuy
