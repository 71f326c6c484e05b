#pragma once
// What the goods page and the shop page load and measure alike: the first reviews with their
// average ("get.merchantreply.list"), three group buys of a merchant ("get.merchanttuan.list"),
// the review and group-buy rows they show, and the height of a measured description; and the
// page frame both stand on (DetailPage).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/rq_base_vc.hpp"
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

// The frame of the goods page and the shop page: a plain table below the bar whose pull-down
// reloads the page, the first reviews with their average and three group buys of the merchant
// (each redraws the table), the description measured in its web row, grey section footers, and
// the screens both push.
class DetailPage : public RQBaseVC, public UITableViewDataSource, public UIWebViewDelegate {
public:
    std::vector<std::shared_ptr<RQCommentModel>> commentArray;
    RQAvgModel avgModel;
    std::vector<std::shared_ptr<RQGroupBuyModel>> recomendArray;
    double cellWebHeight = 0;

    std::shared_ptr<UITableView> myTableView();

    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;

    // ---- UIWebViewDelegate (the description)
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType type) override;
    void webViewDidFinishLoad(UIWebView& webView) override;

protected:
    // `pullAction` names what the pull-down calls, `barBelow` is the height left free under the
    // table, `shownReviews` how many reviews the review section lists.
    DetailPage(const char* pullAction, CGFloat barBelow, std::size_t shownReviews);
    // What the pull-down loads.
    virtual void pullDown() = 0;

    void loadReviews(const Json& parameters);
    void loadOtherGroupBuys(const std::string& goodsId, const std::string& merchantId);

    long reviewRowCount() const { return reviewRows(commentArray.size(), shownReviews_); }
    long groupBuyRowCount() const { return groupBuyRows(recomendArray.size()); }
    // Rows 1 on of the review and group-buy sections, and their heights.
    std::shared_ptr<UITableViewCell> reviewCell(UITableView& tableView, long row);
    CGFloat reviewHeight(long row);
    std::shared_ptr<UITableViewCell> groupBuyCell(UITableView& tableView, long row);
    CGFloat groupBuyHeight(long row);
    // The description row: loads the HTML of the description once, until it is measured.
    std::shared_ptr<UITableViewCell> descriptionCell(UITableView& tableView, const std::string& description,
                                                     bool shopVariant);

    // The review list with the reviews shown, when the row is the all-reviews row.
    void openAllReviews(long row, bool isShop, const std::string& id);
    // The goods page of the group buy at row (1 on), with the shop's id.
    void openGroupBuy(long row, const std::string& shopId);
    void push(const char* className, const Json& arguments);

private:
    const char* pullAction_;
    CGFloat barBelow_;
    std::size_t shownReviews_;
    std::shared_ptr<UITableView> myTableView_;
    ReviewSection reviews_;
    GroupBuySection others_;
};

}  // namespace nw::groupbuy
