#include "mall/merchants/groupbuy/rq_recoment_list_vc.hpp"

#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "mall/merchants/groupbuy/rq_store_cells.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using namespace nw::groupbuy;

std::shared_ptr<UITableView> RQRecomentListVC::myTableView()
{
    if (!myTableView_) {
        myTableView_ = UITableView::withStyle(CGRectMake(0, nw::mall::kBar, screenW(), screenH() - nw::mall::kBar),
                                              UITableViewStylePlain);
        myTableView_->separatorStyle = UITableViewCellSeparatorStyleNone;
        myTableView_->setDelegate(sharedAs<UITableViewDelegate>());
        myTableView_->setDataSource(sharedAs<UITableViewDataSource>());
        std::weak_ptr<RQRecomentListVC> weak = sharedAs<RQRecomentListVC>();
        auto& provider = QJRefreshProvider::sharedInstance();
        myTableView_->setRefreshHeader(provider.headerGifWithTarget(shared_from_this(), "refershData:", [weak] {
            if (auto self = weak.lock()) self->refershData();
        }));
        myTableView_->setRefreshFooter(provider.footerGifWithTarget(shared_from_this(), "loadMoreData:", [weak] {
            if (auto self = weak.lock()) self->loadMoreData();
        }));
    }
    return myTableView_;
}

void RQRecomentListVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    records.clear();
    setTitleString(titleName);
    auto table = myTableView();
    view()->insertSubview(table, 0);
    table->refreshHeader()->beginRefreshing();
}

void RQRecomentListVC::refershData()
{
    pageIndex = 1;
    loadData(false);
}

void RQRecomentListVC::loadMoreData() { loadData(true); }

void RQRecomentListVC::loadData(bool more)
{
    const Json parameters = {{"coulmntype", recomment ? "" : goodsListId},
                             {"place", recomment ? goodsListId : ""},
                             {"pageIndex", std::to_string(pageIndex)},
                             {"pageSize", "10"},
                             {"picwidth", "600"},
                             {"picheight", "280"}};
    std::weak_ptr<RQRecomentListVC> weak = sharedAs<RQRecomentListVC>();
    RQModel::postCacheParames<RQGoodsListModel>(
        parameters, "get.goods.list",
        [weak, more](std::vector<std::shared_ptr<RQGoodsListModel>> page, std::optional<nw::HttpError> error) {
            auto self = weak.lock();
            if (!self) return;
            auto table = self->myTableView();
            if (auto header = table->refreshHeader()) header->endRefreshing();
            if (auto footer = table->refreshFooter()) footer->endRefreshing();
            if (error) return;
            if (more) {
                for (auto& goods : page) self->records.push_back(std::move(goods));
                ++self->pageIndex;
            } else {
                self->records = std::move(page);
                self->pageIndex = 2;
            }
            table->reloadData();
        });
}

std::shared_ptr<UITableViewCell> RQRecomentListVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                         const NSIndexPath& indexPath)
{
    auto cell = RQRecommendCell::cellWithTableView(tableView);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < records.size()) cell->refershCellWithData(records[row], 0);
    return cell;
}

std::optional<CGFloat> RQRecomentListVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= records.size()) return 0;
    if (!measure_)
        measure_ =
            UITableViewCell::withStyle<RQRecommendCell>(UITableViewCellStyleDefault, RQRecommendCell::kIdentifier);
    measure_->refershCellWithData(records[row], 0);
    return measure_->cellHeight;
}

void RQRecomentListVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= records.size() || !records[row]) return;
    nw::mall::pushScreen(*this, nw::mall::registeredScreen("RQGoodsDetailVC", {{"goodsId", records[row]->goodsid},
                                                                               {"shopId", records[row]->msid}}));
}
