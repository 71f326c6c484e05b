/*
 * Shows a list of reviews under a score header and extends it page by page. The first page is
 * handed over by the opener, and a pull-down copies it back into the list without a request; a
 * pull-up fetches the next page and appends it. Both paths end in showEnd, which decides from the
 * page's size whether the pull-up stays. The id, average and first page have to be set before the
 * view loads.
 */
#include "mall/merchants/groupbuy/rq_commet_list_vc.hpp"

#include "mall/catalogue/home/mall_tables.hpp"
#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using namespace nw::groupbuy;

namespace {
constexpr CGFloat kListHeadHeight = 40;
constexpr CGFloat kLastHeight = 45;
// A page of more than this many reviews may have a next one.
constexpr std::size_t kFullPage = 9;
}  // namespace

std::shared_ptr<RQGoodsHeadView> RQcommetListVC::headView()
{
    if (!headView_) headView_ = RQGoodsHeadView::make(CGRectMake(0, 0, screenW(), kListHeadHeight), 1);
    return headView_;
}

std::shared_ptr<RQLastView> RQcommetListVC::lastView()
{
    if (!lastView_) lastView_ = UIView::make<RQLastView>(CGRectMake(0, 0, screenW(), kLastHeight));
    return lastView_;
}

// Built on first use, together with the score header; later calls return the same table.
std::shared_ptr<UITableView> RQcommetListVC::myTableView()
{
    if (!myTableView_) {
        myTableView_ = nw::mall::tableBelowBar(*this);
        myTableView_->setTableHeaderView(headView());
        myTableView_->setTableFooterView(UIView::make(CGRectZero));
        std::weak_ptr<RQcommetListVC> weak = sharedAs<RQcommetListVC>();
        myTableView_->setRefreshHeader(QJRefreshProvider::sharedInstance().headerGifWithTarget(
            shared_from_this(), "refershData", nw::weakCall(weak, &RQcommetListVC::refershData)));
    }
    return myTableView_;
}

void RQcommetListVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    setTitleString("评价");
    shown.clear();
    auto table = myTableView();
    // Fills the list from commentArray, so the first page appears without waiting for a reply.
    refershData();
    headView()->setStarNumber(nw::floatValue(avg));
    // Index 0 puts the table behind the views already on the screen.
    view()->insertSubview(table, 0);
}

void RQcommetListVC::refershData()
{
    auto table = myTableView();
    // Nothing is fetched here, so the pull can end at once.
    if (auto header = table->refreshHeader()) header->endRefreshing();
    std::weak_ptr<RQcommetListVC> weak = sharedAs<RQcommetListVC>();
    // showEnd may have removed the pull-up at the end of the list, so it is put back before the
    // size check below decides on it again.
    table->setRefreshFooter(QJRefreshProvider::sharedInstance().footerGifWithTarget(
        shared_from_this(), "loadData", nw::weakCall(weak, &RQcommetListVC::loadData)));
    shown = commentArray;
    // The handed-over reviews count as page 1.
    pageIndex = 2;
    showEnd(shown.size() <= kFullPage);
    table->reloadData();
}

// Ending the list removes the pull-up, but passing false does not bring it back; only refershData
// does that.
void RQcommetListVC::showEnd(bool ended)
{
    auto table = myTableView();
    if (!ended) {
        table->setTableFooterView(UIView::make(CGRectZero));
        return;
    }
    table->setTableFooterView(lastView());
    table->setRefreshFooter(nullptr);
}

void RQcommetListVC::loadData()
{
    // Exactly one of the two ids is filled, chosen by isShop; the other is sent as an empty
    // string.
    const Json parameters = {{"goodsid", isShop ? "" : commentId},
                             {"merchantid", isShop ? commentId : ""},
                             {"pageindex", std::to_string(pageIndex)},
                             {"pagesize", std::to_string(kPageSize)}};
    std::weak_ptr<RQcommetListVC> weak = sharedAs<RQcommetListVC>();
    RQModel::postParames<RQCommentModel>(
        parameters, "get.merchantreply.list",
        [weak](std::vector<std::shared_ptr<RQCommentModel>> records, std::optional<nw::HttpError> error) {
            auto self = weak.lock();
            // A reply that arrives after the screen is gone is dropped.
            if (!self) return;
            auto table = self->myTableView();
            if (auto footer = table->refreshFooter()) footer->endRefreshing();
            // Leaves before the page number moves, so the next pull repeats the failed page.
            if (error) return;
            ++self->pageIndex;
            // The reviews sit in the list of the first record. No record, or a null one, counts as
            // an empty page, which ends the list; a full page of 10 keeps the pull-up.
            const auto page = records.empty() || !records[0] ? std::vector<std::shared_ptr<RQCommentModel>>{}
                                                             : RQCommentModel::jsonArray(records[0]->list);
            for (const auto& review : page) self->shown.push_back(review);
            table->reloadData();
            self->showEnd(page.size() <= kFullPage);
        });
}

std::shared_ptr<UITableViewCell> RQcommetListVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                       const NSIndexPath& indexPath)
{
    auto cell = RQCommentCell::cellWithTableView(tableView);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < shown.size() && shown[row]) cell->refershCellWithData(*shown[row]);
    return cell;
}

// Fills one spare cell, kept outside the table, with the review and measures it, so the height
// comes from the same layout code as the visible row. A row out of range or without a review gets
// height 0.
std::optional<CGFloat> RQcommetListVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= shown.size() || !shown[row]) return 0;
    if (!measureCell_)
        measureCell_ =
            UITableViewCell::withStyle<RQCommentCell>(UITableViewCellStyleDefault, RQCommentCell::kIdentifier);
    measureCell_->refershCellWithData(*shown[row]);
    return measureCell_->cellHeight();
}

void RQcommetListVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}
