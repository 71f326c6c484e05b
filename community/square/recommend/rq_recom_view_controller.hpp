#pragma once
// "推荐": the second page of the square tab, a shop showcase under the square's bar:
//
//   0 categories   RQTopCell with every category            "get.square.category" (mobilecoulmntype "")
//   1 stores       RQStoreCell with featured blocks 0 to 2  "get.square.support"
//   2 hot goods    block 3's title, then the goods strip    "get.goods.list" place = block 3's ID
//   3 goods list   block 4's title, then a row a goods      "get.goods.list" place = block 4's ID
//
// Sections 1 to 3 show only with at least one featured block; the goods are asked for once the
// blocks came (block 3 with more than three blocks, block 4 with more than four). Every call goes
// through the cached GET, so offline the kept replies fill the page. A failed call keeps what is
// shown; a reply that fails the envelope check empties its list. When the first blocks call failed
// with nothing shown, the kit's reload view covers the list; its button, like a pull, loads again.
//
// Taps: a category opens RQRecomentListVC, a store block RQNewGoodsListVC (recomment), a goods
// RQGoodsDetailVC, the strip's more item RQNewGoodsListVC of block 3 (after asking for block 3's
// goods again). A tap whose block or goods is missing opens nothing.
#include <memory>
#include <vector>

#include "community/square/discover/qj_discover_view_controller.hpp"
#include "mall/catalogue/search/rq_category_model.hpp"
#include "mall/catalogue/web/rq_goods_list_model.hpp"
#include "mall/merchants/groupbuy/rq_store_cells.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class RQRecomViewController : public UIViewController,
                              public QJSquarePage,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public RQStoreCellDelegate,
                              public RQTopCellDelegate,
                              public RQStoreOhterCellDelegate {
public:
    static constexpr const char* kClassName = "RQRecomViewController";
    enum Section : long { kCategories, kStores, kHotGoods, kGoodsList };

    std::vector<std::shared_ptr<RQCategoryModel>> caterotyArray, supportArray;
    std::vector<std::shared_ptr<RQGoodsListModel>> hotArray, otherArray;
    std::shared_ptr<UITableView> myTableView() const { return myTableView_.lock(); }
    std::shared_ptr<XTNetReloader> reloader() const { return reloader_.lock(); }

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- the shop cells
    void topCellClickItemIndex(long index) override;
    void storeCellClickItmeIndex(long index) override;
    void storeOtherCellClickIndex(long index) override;

    // ---- the page's own actions
    void loadData();

private:
    void loadGoods(std::size_t block, bool hot);
    void reload();
    void push(const std::shared_ptr<UIViewController>& screen);

    std::weak_ptr<UITableView> myTableView_;
    std::weak_ptr<XTNetReloader> reloader_;
};
