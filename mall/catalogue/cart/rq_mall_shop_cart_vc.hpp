#pragma once
// "购物车", the mall's cart: the third mall tab, and (isDetailsPush 1, with a back button) the page
// the goods detail page's cart button opens. It lists the phone's cart (re-read each time it is
// shown), one RQShopCartCell a row; a row opens its goods detail page.
//
// The bottom bar: "全选", "合计：￥…" and "结算（n）" over the selected units; "编辑" swaps in
// "移到收藏夹（n）" ("set.goods.morecollection" with the selected goods ids; a guest gets the login
// screen and nothing is sent) and "删除（n）". The title reads "购物车（n）". Count and total are
// recomputed from the selected items in whole cents after every change. A typed quantity below 1
// becomes 1 with "商品数量最小为1". Checkout hands the selected items and their positions (highest
// first) to WMVerifyOrderViewController; with nothing selected, checkout and the move do nothing.
// An empty cart shows "购物车还是空的" over the list and the bar, and no "编辑".
#include <memory>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "mall/catalogue/cart/mall_cart_store.hpp"
#include "mall/catalogue/cart/rq_shop_cart_cell.hpp"
#include "platform/ui/text_field.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class RQMallShopCartVC : public BaseTableViewController, public CellDelegate, public UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "RQMallShopCartVC";
    static constexpr long kSelectTagBase = 30, kFieldTagBase = 130;
    static constexpr const char* kMinimumToast = "商品数量最小为1";

    long isDetailsPush = 0;
    std::vector<Json> cartArr;
    std::shared_ptr<RQNoDataView> NoView;
    std::shared_ptr<UIButton> btnAllSelect;
    std::shared_ptr<UIView> editView;
    std::shared_ptr<UIView> bottomView;
    std::shared_ptr<UILabel> labTotalPrice;
    std::shared_ptr<UIButton> btnBuy, btnCollect, btnDelete;
    nw::mall::cart::Footer footer;

    // ---- UIViewController
    void viewDidLoad() override;
    void initViews() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void btnRightClicked() override { btnClickedForEdit(); }

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- CellDelegate
    using BaseTableViewController::btnClicked;
    void btnClicked(const std::shared_ptr<UIButton>& button, const std::shared_ptr<BaseCell>& cell) override;
    void controlClicked(const std::shared_ptr<UIControl>&, const std::shared_ptr<BaseCell>&) override {}
    // ---- UITextFieldDelegate
    void textFieldDidEndEditing(UITextField& textField) override;

    // ---- the page's own actions
    void initDataForMallCart();
    void showNoDataView();
    void btnClickedForSelect(const std::shared_ptr<UIButton>& button);
    void btnClickedForAllSelect();
    void btnClickedForEdit();
    void btnClickedForCollectGoods();
    void btnClickedForDeleteGoods();
    void btnClickedForPushOrderVC();
    void changeSelectState(bool selected, long row);
    void refreshTotalPrice();
    void refreshEditNum();

private:
    void makeBottomBar();
    void makeEmptyView();
    void endEditMode();
    void store();
    void reloadAll();
    std::vector<std::size_t> selectedPositions() const;
};
