#pragma once
// "我的收藏", pushed by the member centre's shortcut for a signed-in member: two lists side by side
// in a paging area under the bar's titles "新闻" and "商品". News favourites ("get.member.collection",
// the server's page size) open the article, the album or the live by "othertype"; goods favourites
// ("get.onlineshop.mycollection", ten a page) open the goods detail and show "未开始", "已结束" or
// "已下架" by state. The news list loads at once under the HUD "加载中", the goods list the first
// time its tab shows (and again while empty). Pull down reloads page 1, pull up asks for the next.
//
// "编辑" puts the visible table into edit mode: a row's red button removes the favourite
// ("set.delete.collection" or "set.onlineshop.mycollection"); "取消收藏成功" reloads the list from
// page 1, a refusal toasts the server's "msg", a failure says nothing. A failed or refused page
// keeps the rows shown; an empty list shows "您还没有收藏任何新闻~" or "您还没有收藏任何商品~".
#include <memory>

#include "foundation/screens/base_cells.hpp"
#include "foundation/screens/base_screens.hpp"
#include "me/favourites/paged_list.hpp"
#include "platform/ui/scroll_view.hpp"

class RQNoDataView;

class RQCollectionVC : public BaseMallViewController,
                       public UITableViewDataSource,
                       public UITableViewDelegate,
                       public CellDelegate {
public:
    static constexpr long kNewsTable = 1000;
    static constexpr long kGoodsTable = 1001;
    static constexpr long kNewsEditTag = 20000;
    static constexpr long kGoodsEditTag = 10000;

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    // ---- BaseMallViewController
    void initViews() override;
    void initData() override;
    void btnRightClicked() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath&) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<UITableViewCellEditingStyle> editingStyleForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return UITableViewCellEditingStyleNone;
    }
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // ---- CellDelegate
    void btnClicked(const std::shared_ptr<UIButton>& button, const std::shared_ptr<BaseCell>& cell) override;
    void controlClicked(const std::shared_ptr<UIControl>&, const std::shared_ptr<BaseCell>&) override {}

    // ---- the screen's own actions
    void initDataForNewsCollection();
    void initDataForMallCollection();
    void btnClickedForNews();
    void btnClickedForGoods();
    void loadNewData();
    void loadMoreData();

    std::shared_ptr<UIButton> btnNews, btnGoods;
    std::shared_ptr<UIImageView> imgNews, imgGoods;
    nw::me::PagedList news, goods;
    long currentPage = 0;
    std::shared_ptr<UIScrollView> scrView;
    std::shared_ptr<RQNoDataView> NoNewsView, NoGoodsView;

    std::shared_ptr<UITableView> table(long index) const;

private:
    void request(long tab, const nw::me::PagedList::Ask& ask);
    void listReplied(long tab, const nw::me::PagedList::Ask& ask, const std::optional<Json>& records);
    void removalReplied(long tab, const Json& reply, bool failed);
    void resetEditButton();
    void open(const std::string& className, const Json& arguments);
    void toast(const std::string& text);
};
