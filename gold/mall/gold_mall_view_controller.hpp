#pragma once
// "金币商城", the gold mall home: the member's gold and family gold with the sign-in button (members
// only), the banner, and the goods of two columns, "个人金币兑换" (paid with own gold) and
// "家庭金币兑换" (paid with the family account's gold), two to a row, twenty a page.
//
// Opened from the me tab's "金币商城" shortcut and the gold goods' way back (registry
// "GoldMallViewController", no arguments). Calls: "get.ad.list" {"adtype": "jbsclbt"} once, off the
// main thread, under "加载中" (hidden on every outcome); "get.goods.list" {"goodtype": "4" or "7",
// "pageIndex"} per column and page, off the main thread; "get.member.information" on every
// appearance and return to the foreground; "get.member.signrecord" on the return to the foreground.
// Banner and first pages may come from the reply cache offline. A failed or empty next page keeps
// the page number and stops the pull and load-more; no message. Offline at an appearance: the toast
// "网络不给力呀" in place of the first personal page.
//
// A tile opens the gold goods detail; the member row's button the daily sign-in; "赚金币" the
// member's gold account; a banner its link (web page, or a typed jump through the app's router).
#include <memory>
#include <string>

#include "api/session/member_session.hpp"
#include "foundation/screens/base_screens.hpp"
#include "gold/mall/gold_mall_rows.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"

namespace nw::gold {

// One column's goods and its paging.
struct GoldGoodsList {
    std::string goodtype;
    Json records = Json::array();
    long pageIndex = 1;

    // Applies an accepted page: page 1 replaces, a later non-empty page appends and becomes the
    // page number. False when the reply is not accepted ("verification" 1 and a "data" array).
    bool apply(long page, const Json& reply);
};

// Where a banner link leads: nothing, a web page (with or without its head) or a typed jump.
struct BannerTarget {
    enum Kind { None, Web, Jump } kind = None;
    std::string address;
    Json jump;
};
BannerTarget bannerTarget(const std::string& clickLink);

// Whether the two goods lists scroll, switched together whenever a scroll view of the page moves.
// After the outer list moved to `offsetY`: the personal list's row under that offset (rows of
// `rowHeight`, `rowCount` of them) must be row 1 with a banner, row 0 or none without one, so the
// lists take over once the outer list is pushed up by a goods row; and once it stands at its end
// (`maxOffsetY`), where a guest's shorter header would never let it travel a whole row. After a
// goods list or the pager moved: while that view is off its top.
bool goodsListsScrollAfterOuter(CGFloat offsetY, CGFloat rowHeight, long rowCount, bool hasBanner,
                                CGFloat maxOffsetY);
inline bool goodsListsScrollAfterInner(CGFloat offsetY) { return offsetY != 0; }

}  // namespace nw::gold

class GoldMallViewController : public BaseMallViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "GoldMallViewController";
    static constexpr long kPersonal = 0, kFamily = 1;

    std::shared_ptr<TQUser> user;
    std::string strUserID;
    long ISFamilyMainAcc = 0;
    bool ISFamilyMainAccount = false;
    std::int64_t HomeGold = 0;
    Json adReceiveDic = Json::object();
    nw::gold::GoldGoodsList ownList{"4"}, familyList{"7"};
    long column = kPersonal;

    // The outer list (member row and banner) and, in its footer under the column strip, the pager
    // of the two goods lists.
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<TitleColumnView> columnView;
    std::shared_ptr<UIScrollView> pager;
    std::shared_ptr<UITableView> ownTable, familyTable;

    ~GoldMallViewController() override;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- BaseMallViewController
    void initViews() override;
    void initData() override;
    void btnRightClicked() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UIScrollViewDelegate
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    // ---- the screen's own actions
    void TitleSelected(long index);
    void selectCell(long row, long tile);
    void goldMallScrollImageClick(const Json& userInfo);
    void applicationWillEnterForeground();
    void refreshData();
    void refreshOwnData();
    void loadMoreData();
    void refreshFamilyData();
    void loadMoreNewData();
    void initDataForMoney();
    void qindao();

private:
    void makeGoodsPager();
    std::shared_ptr<UITableView> makeGoodsTable(long list);
    // The list a goods table shows; none for the outer list.
    nw::gold::GoldGoodsList* listOf(const UITableView& table);
    void showColumn(long index);
    void setGoodsScrolling(bool enabled);
    bool hasBanner() const;
    nw::gold::GoldGoodsList& shownList() { return column == kFamily ? familyList : ownList; }
    void requestGoods(long list, long page);
    void goodsAnswered(long list, long page, const Json& reply);
    void loadBanner();
    void openSignIn();
};

namespace nw::gold {
// Registers the gold mall home with the screen registry.
void registerGoldMallScreens();
}  // namespace nw::gold
