#pragma once
// The goods result list: the goods of a search word (from RQMallSearchVC), of a second-level class
// (from the category page, no search box) or of a goods type or home place (from a "goodslist" ad,
// no search box), one page at a time from "get.goods.list" on the mall API.
//
//   bar        back; the search box showing the word (a tap goes back to the search page)
//   sort bar   "综合", "最新", "销量", "价格" (down, then up, on each tap) and the grid/list toggle
//   table      two goods a row (grid, 10 points under the sort bar) or one a row (list)
//
// Page 1 comes at set-up under "加载中"; a pull-down or another sort asks for page 1 again (the
// rows go at once, and replies of the requests they overtook are dropped); a pull-up asks for the
// next page, and only an accepted page moves the page number on. A failed or rejected reply keeps
// the rows and says nothing. No goods at all shows "暂无符合您要求的商品". A goods opens
// RQWMallDetailsVC.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "mall/catalogue/home/rq_mall_home_cells.hpp"
#include "mall/catalogue/search/goods_result_query.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class RQMallSearchDetailsVC : public BaseTableViewController, public WMallDetailsDelegate {
public:
    static constexpr const char* kClassName = "RQMallSearchDetailsVC";

    // Set before the view loads.
    std::int64_t classId = 0;
    std::optional<std::string> searchKey;
    long isAdPush = 0;
    long isHiddenSearch = 0;
    void setSearchKey(const std::string& word) { searchKey = word; }

    // 1 shows the grid, 0 the list.
    long isCollect = 1;
    std::vector<Json> goods;
    nw::mall::GoodsResultQuery query;
    std::shared_ptr<RQNoDataView> NoView;
    std::shared_ptr<UIView> sortBar;
    std::vector<std::shared_ptr<UIButton>> sortButtons;
    std::shared_ptr<UIButton> layoutButton;
    std::shared_ptr<UIControl> searchBox;

    // ---- UIViewController
    void viewDidLoad() override;
    void initViews() override;
    void initData() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- WMallDetailsDelegate
    void btnClickedForGoodsDetails(const Json& row) override;

    // ---- the page's own actions
    void loadNewData();
    void loadMoreData();
    void btnClickedForSortTable(const std::shared_ptr<UIButton>& button);
    void btnClickedForTable();
    void ControlClickedForBack();

    // The price button's picture now ("icon_jiage", "icon_jiage_down" or "icon_jiage_top").
    std::string priceImageName() const { return priceImage_; }

private:
    void makeSortBar();
    void makeSearchBox();
    void makeEmptyView();
    void load(std::int64_t pageIndex, long ticket);
    void setPriceImage(const std::string& name);
    std::string priceImage_ = "icon_jiage";
};

namespace nw::mall {
// Registers RQMallSearchDetailsVC ("classId", "searchKey", "isAdPush", "isHiddenSearch").
void registerSearchScreens();
}  // namespace nw::mall
