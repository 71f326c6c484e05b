/*
 * Fetches a merchant's reviews and group buys and turns them into table rows for the pages built
 * on DetailPage. Replies arrive through callbacks that replace commentArray, avgModel or
 * recomendArray and reload the table, which then asks the row counts, cells and heights again from
 * those fields. The counting functions, ReviewSection and GroupBuySection share one row numbering,
 * so a change to it has to be made in all of them. The description follows its own path:
 * descriptionCell starts the web load, webViewDidFinishLoad stores the height in cellWebHeight,
 * and the reload that follows finds it measured.
 */
#include "mall/merchants/groupbuy/detail_loading.hpp"

#include "foundation/web/page_height.hpp"
#include "mall/catalogue/home/mall_tables.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "mall/merchants/groupbuy/rq_detail_cells.hpp"
#include "mall/merchants/groupbuy/rq_store_cells.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace nw::groupbuy {

namespace {
// Also the height of the "暂无评价" row and of a row whose review is null.
constexpr CGFloat kLinkRow = 45;
constexpr CGFloat kAverageRow = 40;
// Below the measured description.
constexpr CGFloat kDescriptionMargin = 20;
}  // namespace

void loadFirstReviews(const Json& parameters,
                      std::function<void(std::vector<std::shared_ptr<RQCommentModel>> reviews, RQAvgModel avg)> apply)
{
    RQModel::postParames<RQCommentModel>(
        parameters, "get.merchantreply.list",
        [apply = std::move(apply)](std::vector<std::shared_ptr<RQCommentModel>> records,
                                   std::optional<nw::HttpError> error) {
            // The first record carries both the average and the list, so without it there is
            // nothing to apply and the caller keeps what it had.
            if (error || records.empty() || !records[0]) return;
            RQAvgModel avg;
            // When "avg" is not an object, the average stays as default-constructed and the
            // reviews are still delivered.
            if (records[0]->avg.is_object()) avg.initWithDictionary(records[0]->avg);
            apply(RQCommentModel::jsonArray(records[0]->list), std::move(avg));
        });
}

void loadGroupBuys(const std::string& goodsId, const std::string& merchantId,
                   std::function<void(std::vector<std::shared_ptr<RQGroupBuyModel>> records)> apply)
{
    const Json parameters = {{"goodsid", goodsId}, {"merchantid", merchantId}, {"pageindex", ""},
                             {"pagesize", ""},     {"coulmntype", ""},         {"topnum", "3"},
                             {"place", "-1"}};
    RQModel::postParames<RQGroupBuyModel>(
        parameters, "get.merchanttuan.list",
        [apply = std::move(apply)](std::vector<std::shared_ptr<RQGroupBuyModel>> records,
                                   std::optional<nw::HttpError> error) {
            // A reply with no records still counts as success: the empty list is passed on and
            // clears the rows of an earlier load. An error leaves them.
            if (!error) apply(std::move(records));
        });
}

Json reviewArguments(const std::vector<std::shared_ptr<RQCommentModel>>& reviews, bool isShop, const std::string& id,
                     const std::string& average)
{
    Json list = Json::array();
    for (const auto& review : reviews)
        if (review) list.push_back(review->dictionary());
    return {{"commentArray", list}, {"isShop", isShop}, {"commentId", id}, {"avg", average}};
}

// With `shown` 2: no reviews give 3 rows, 2 reviews give 4, and 5 reviews give 5, namely the mark,
// the average, two reviews and the all-reviews row at index 4.
long reviewRows(std::size_t n, std::size_t shown)
{
    if (n == 0) return 3;
    if (n <= shown) return static_cast<long>(n) + 2;
    return static_cast<long>(shown) + 3;
}

long groupBuyRows(std::size_t m)
{
    if (m == 0) return 0;
    // The cap holds even if the server sends more than the three asked for: 5 records give 4 rows,
    // the mark and three group buys.
    return static_cast<long>(std::min<std::size_t>(m, 3)) + 1;
}

bool ReviewSection::isAllReviews(long row, std::size_t count, std::size_t shown)
{
    // The row follows the mark, the average and the `shown` reviews; with `shown` 2 that is row 4.
    // It must agree with reviewRows, which adds this row under the same condition.
    return count > shown && row == static_cast<long>(shown) + 2;
}

std::shared_ptr<UITableViewCell> ReviewSection::cell(UITableView& tableView, long row, const RQAvgModel& avg,
                                                     const std::vector<std::shared_ptr<RQCommentModel>>& reviews,
                                                     std::size_t shown)
{
    if (row == 1) {
        auto cell = RQCMarkCell::cellWithTableView(tableView);
        cell->refershCell(nw::doubleValue(avg.totalfen));
        return cell;
    }
    // Reviews start at row 2, so row 3 is reviews[1]. A row below 2 would wrap to a huge index and
    // fall into the text row below instead of reading outside the list.
    const auto at = static_cast<std::size_t>(row - 2);
    if (reviews.empty() || at >= std::min(shown, reviews.size())) {
        auto cell = RQMoreCell::cellWithTableView(tableView);
        // The number shown is the server's total from the average record, not the size of the
        // loaded list.
        cell->titleLab->setText(reviews.empty() ? "暂无评价" : nw::format("查看全部%s条评论 >>", avg.total.c_str()));
        return cell;
    }
    auto cell = RQCommentCell::cellWithTableView(tableView);
    if (reviews[at]) cell->refershCellWithData(*reviews[at]);
    return cell;
}

CGFloat ReviewSection::height(long row, const std::vector<std::shared_ptr<RQCommentModel>>& reviews, std::size_t shown)
{
    if (row == 1) return kAverageRow;
    const auto at = static_cast<std::size_t>(row - 2);
    // The bounds test matches the one in cell(), so that a text row gets the fixed height. The
    // null test comes last because it reads reviews[at].
    if (reviews.empty() || at >= std::min(shown, reviews.size()) || !reviews[at]) return kLinkRow;
    // One cell outside the table is created on first use and refilled for each row, so a height
    // comes from the same layout code as the visible cell.
    if (!measure_)
        measure_ = UITableViewCell::withStyle<RQCommentCell>(UITableViewCellStyleDefault, RQCommentCell::kIdentifier);
    measure_->refershCellWithData(*reviews[at]);
    return measure_->cellHeight();
}

std::shared_ptr<UITableViewCell> GroupBuySection::cell(UITableView& tableView, long row,
                                                       const std::vector<std::shared_ptr<RQGroupBuyModel>>& records)
{
    auto cell = RQRecommendCell::cellWithTableView(tableView);
    const auto at = static_cast<std::size_t>(row - 1);
    if (at < records.size()) cell->refershCellWithData(records[at], 1);
    return cell;
}

CGFloat GroupBuySection::height(long row, const std::vector<std::shared_ptr<RQGroupBuyModel>>& records)
{
    const auto at = static_cast<std::size_t>(row - 1);
    // Row 0 wraps to a huge index here, so it gets height 0 just like a row past the end.
    if (at >= records.size()) return 0;
    return RQRecommendCell::measuredHeight(measure_, records[at], 1);
}

std::shared_ptr<UIView> greyFooter()
{
    auto footer = UIView::make(CGRectZero);
    footer->setBackgroundColor(UIColor::colorWithHexString(kPageBack));
    return footer;
}

// ---- DetailPage

DetailPage::DetailPage(const char* pullAction, CGFloat barBelow, std::size_t shownReviews)
    : pullAction_(pullAction), barBelow_(barBelow), shownReviews_(shownReviews)
{}

// Builds the table on first call and returns the same one afterwards. The page must already be
// owned by a shared_ptr, since sharedAs and shared_from_this need one, so this can't be called
// from a constructor.
std::shared_ptr<UITableView> DetailPage::myTableView()
{
    if (!myTableView_) {
        myTableView_ = nw::mall::tableBelowBar(*this, barBelow_);
        myTableView_->separatorStyle = UITableViewCellSeparatorStyleNone;
        std::weak_ptr<DetailPage> weak = sharedAs<DetailPage>();
        myTableView_->setRefreshHeader(QJRefreshProvider::sharedInstance().headerGifWithTarget(
            shared_from_this(), pullAction_, nw::weakCall(weak, &DetailPage::pullDown)));
    }
    return myTableView_;
}

std::shared_ptr<UIView> DetailPage::viewForFooterInSection(UITableView&, long) { return greyFooter(); }

bool DetailPage::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest&, UIWebViewNavigationType)
{
    return allowsDescriptionLoad(webView);
}

void DetailPage::webViewDidFinishLoad(UIWebView& webView)
{
    cellWebHeight = nw::fitWebViewToPage(webView, kDescriptionMargin);
    // The reload makes the table ask for the row heights again, now that cellWebHeight is known.
    myTableView()->reloadData();
}

void DetailPage::loadReviews(const Json& parameters)
{
    std::weak_ptr<DetailPage> weak = sharedAs<DetailPage>();
    loadFirstReviews(parameters, [weak](std::vector<std::shared_ptr<RQCommentModel>> reviews, RQAvgModel avg) {
        // The reply may come after the page is gone; the weak pointer neither keeps the page alive
        // nor lets the callback touch a destroyed one.
        auto self = weak.lock();
        if (!self) return;
        self->commentArray = std::move(reviews);
        self->avgModel = std::move(avg);
        self->myTableView()->reloadData();
    });
}

void DetailPage::loadOtherGroupBuys(const std::string& goodsId, const std::string& merchantId)
{
    std::weak_ptr<DetailPage> weak = sharedAs<DetailPage>();
    loadGroupBuys(goodsId, merchantId, [weak](std::vector<std::shared_ptr<RQGroupBuyModel>> records) {
        auto self = weak.lock();
        if (!self) return;
        self->recomendArray = std::move(records);
        self->myTableView()->reloadData();
    });
}

std::shared_ptr<UITableViewCell> DetailPage::reviewCell(UITableView& tableView, long row)
{
    return reviews_.cell(tableView, row, avgModel, commentArray, shownReviews_);
}

CGFloat DetailPage::reviewHeight(long row) { return reviews_.height(row, commentArray, shownReviews_); }

std::shared_ptr<UITableViewCell> DetailPage::groupBuyCell(UITableView& tableView, long row)
{
    return others_.cell(tableView, row, recomendArray);
}

CGFloat DetailPage::groupBuyHeight(long row) { return others_.height(row, recomendArray); }

std::shared_ptr<UITableViewCell> DetailPage::descriptionCell(UITableView& tableView, const std::string& description,
                                                             bool shopVariant)
{
    auto cell = RQGoodsWebCell::cellWithTableView(tableView);
    // Once a positive height is stored, no further load starts, so the reload after measuring
    // doesn't set off another load and measurement.
    if (cellWebHeight <= 0) {
        // Set before the load so that this page receives the finish call that measures the height.
        cell->webView->setDelegate(sharedAs<UIWebViewDelegate>());
        const std::string html = descriptionHTML(description, shopVariant);
        // Reviews or group buys can redraw the table while the description is still loading;
        // comparing with the HTML already given to this cell keeps those redraws from restarting
        // the load.
        if (cell->loaded != html) {
            cell->loaded = html;
            cell->webView->loadHTMLString(html, std::nullopt);
        }
    }
    return cell;
}

// Can be called for any tapped review row, since other rows do nothing. The pushed screen gets the
// whole commentArray, not just the reviews listed here.
void DetailPage::openAllReviews(long row, bool isShop, const std::string& id)
{
    if (!ReviewSection::isAllReviews(row, commentArray.size(), shownReviews_)) return;
    push("RQcommetListVC", reviewArguments(commentArray, isShop, id, avgModel.totalfen));
}

void DetailPage::openGroupBuy(long row, const std::string& shopId)
{
    const auto at = static_cast<std::size_t>(row - 1);
    // Row 0 is the mark and opens nothing; row 1 opens recomendArray[0]. The shop id comes from
    // the caller, not from the record.
    if (row < 1 || at >= recomendArray.size() || !recomendArray[at]) return;
    push("RQGoodsDetailVC", {{"goodsId", recomendArray[at]->goodsid}, {"shopId", shopId}});
}

void DetailPage::push(const char* className, const Json& arguments)
{
    nw::mall::pushScreen(*this, nw::mall::registeredScreen(className, arguments));
}

}  // namespace nw::groupbuy
