/*
 * Lists one category's goods in a pull-to-refresh table whose rows are drawn by RQRecommendCell.
 * Both pulls end in loadData, which hands the screen itself to the shared goods loader, while the
 * table callbacks read their records from dataArray. The table is built on first use, and
 * viewDidLoad puts it in the view before starting the first pull.
 */
#include "mall/merchants/groupbuy/rq_recoment_list_vc.hpp"

#include "mall/catalogue/home/mall_tables.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/catalogue/web/rq_new_goods_list_vc.hpp"
#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "mall/merchants/groupbuy/rq_store_cells.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/refresh_gif.hpp"
#include "platform/core/weak_call.hpp"

using namespace nw::groupbuy;

std::shared_ptr<UITableView> RQRecomentListVC::myTableView()
{
    if (!myTableView_) {
        myTableView_ = nw::mall::tableBelowBar(*this);
        myTableView_->separatorStyle = UITableViewCellSeparatorStyleNone;
        // The screen owns the table and the table carries these callbacks, so they hold the screen
        // weakly to avoid keeping it alive in a circle.
        std::weak_ptr<RQRecomentListVC> weak = sharedAs<RQRecomentListVC>();
        nw::addGifRefreshers(*myTableView_, shared_from_this(),
                             "refershData:", nw::weakCall(weak, &RQRecomentListVC::refershData),
                             "loadMoreData:", nw::weakCall(weak, &RQRecomentListVC::loadMoreData));
    }
    return myTableView_;
}

void RQRecomentListVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    dataArray.clear();
    setTitleString(titleName);
    auto table = myTableView();
    view()->insertSubview(table, 0);
    // The first page takes the same path as a user's pull, so refershData sets the page index to 1
    // here too.
    table->refreshHeader()->beginRefreshing();
}

void RQRecomentListVC::refershData()
{
    pageIndex = 1;
    loadData(false);
}

void RQRecomentListVC::loadMoreData() { loadData(true); }

void RQRecomentListVC::loadData(bool more) { nw::mall::loadGoodsListPage(sharedAs<RQRecomentListVC>(), more); }

std::shared_ptr<UITableViewCell> RQRecomentListVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                         const NSIndexPath& indexPath)
{
    auto cell = RQRecommendCell::cellWithTableView(tableView);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < dataArray.size()) cell->refershCellWithData(dataArray[row], 0);
    return cell;
}

std::optional<CGFloat> RQRecomentListVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // A negative row becomes a huge value in this cast, so the one comparison below rejects it as
    // well as a row past the end.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= dataArray.size()) return 0;
    return RQRecommendCell::measuredHeight(measure_, dataArray[row], 0);
}

void RQRecomentListVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= dataArray.size() || !dataArray[row]) return;
    nw::mall::pushScreen(*this, nw::mall::registeredScreen("RQGoodsDetailVC", {{"goodsId", dataArray[row]->goodsid},
                                                                               {"shopId", dataArray[row]->msid}}));
}
