#pragma once
// "我的收藏" of the older centres, pushed for a signed-in member: three tabs in a paging area under
// the strip "新闻", "商城商品", "团购商品". News and group-buy favourites come whole from
// "get.member.collection" ("collectiontype" 1 or 2, under the HUD "正在加载数据"; a pull-up asks
// for the whole list again); mall goods page by ten from "get.onlineshop.mycollection". The news
// tab loads when the screen is built, the others the first time they show. A news row opens the
// older article, gallery or live by "othertype"; a goods row the goods web page; a group-buy row
// its goods page. A goods row's delete button removes the favourite ("set.onlineshop.mycollection":
// "取消收藏成功" and the list again from page 1, or the server's "msg").
//
// Each reply fills the tab that asked for it, and a pull-down empties and reloads only its own
// tab. "shanchu" (an older page removed a favourite) reloads the tab on display. A tab whose reply
// has no records shows "my-order_pic" and "此地搜藏空空，快去搜藏吧！"; a failed reply keeps the rows.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/base_cells.hpp"
#include "me/favourites/paged_list.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view_controller.hpp"

class TQBarView;

// A row of the news and group-buy tabs: picture, title and time.
class CollectionCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "newsCell";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UILabel> titleLabel, dateLable;
    std::shared_ptr<UIImageView> imageView_TQ, lineImageView;
};

class CollectionViewController : public UIViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public PullTableViewDelegate,
                                 public CellDelegate {
public:
    static constexpr long kNewsTab = 0, kMallTab = 1, kGroupTab = 2;
    static constexpr long kFirstTableTag = 1000;
    static constexpr long kFirstTabButtonTag = 555;
    static constexpr long kFirstMarkPictureTag = 1314;
    static constexpr long kFirstMarkLabelTag = 2314;
    static constexpr long kDeleteTag = 10000;
    static constexpr const char* kRemovedNotification = "shanchu";

    ~CollectionViewController() override;
    void init() override { hidesBottomBarWhenPushed = true; }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath&) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView& tableView) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& tableView) override;
    // ---- CellDelegate
    void btnClicked(const std::shared_ptr<UIButton>& button, const std::shared_ptr<BaseCell>& cell) override;
    void controlClicked(const std::shared_ptr<UIControl>&, const std::shared_ptr<BaseCell>&) override {}

    // ---- the screen's own actions
    void channelDetail(long tag);
    void refershData();
    void refershData(long tab);
    void initDataForMallCollection(const nw::me::PagedList::Ask& ask);
    void loadMoreData(long tab);
    void back();

    std::shared_ptr<PullTableView> table(long tab) const;
    // The records a tab shows.
    const std::vector<Json>& rows(long tab) const;

    std::vector<std::string> titleArray{"新闻", "商城商品", "团购商品"};
    // Per tab: still waiting for its first load.
    std::array<bool, 3> isLoad{false, true, true};
    std::vector<Json> dataListArray1, dataListArray3;
    nw::me::PagedList arrMall;
    long currentTab = kNewsTab;
    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<UIView> topImgView;
    std::shared_ptr<UIImageView> btnview;
    std::shared_ptr<UIButton> midBtn;
    std::shared_ptr<UIScrollView> bgScrollerView;

private:
    void creatTopMainUI();
    void creatTableViews();
    void selectTab(long tab);
    // Asks for the news or post favourites (the whole list each time) under the HUD.
    void requestCollection(long tab, bool more);
    void collectionReplied(long tab, const Json& reply, bool failed, bool more);
    void mallReplied(const nw::me::PagedList::Ask& ask, const std::optional<Json>& records);
    void removalReplied(const Json& reply, bool failed);
    void setMarkShown(long tab, bool shown);
    void open(const std::string& className, const Json& arguments);
    void toast(const std::string& text);
};
