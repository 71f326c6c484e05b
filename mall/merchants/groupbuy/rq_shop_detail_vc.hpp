#pragma once
// "店铺": a merchant's page in the newer group buying. The goods page opens it from its shop row
// (screen registry "RQShopDetailVC", `goodsId` = the merchant id, `shopLogo` = the shop picture).
//
// Sections once the shop arrived: 0 the shop picture, the shop row (with `shopLogo`) and, when
// the brand has branches ("shopcount" above 0), "查看全部分店 >>" (the branch list of the brand);
// 1 "商家简介" and the introduction HTML; 2 "团购信息" and up to three group buys (each opens its
// goods page with this shop's id); 3 "评价", the average, up to two reviews and "查看全部N条评论 >>"
// (the review list) or "暂无评价". The bar's right button offers the group-buy hotline.
//
// Calls (news API): "get.merchant.detial" (cached GET, "merchantid"; pull-down and first
// display), then "get.merchantreply.list" and "get.merchanttuan.list" (POST), each of which
// redraws the table. A failed shop call only ends the pull; the others fail silently. Without a
// merchant id nothing is asked and the kit's empty view shows.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mall/merchants/groupbuy/detail_loading.hpp"
#include "mall/merchants/groupbuy/rq_comment_model.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

class RQShopDetailVC : public nw::groupbuy::DetailPage, public QJActionSheetDelegate {
public:
    static constexpr const char* kClassName = "RQShopDetailVC";
    static constexpr long kShown = 2;

    RQShopDetailVC() : DetailPage("getShopDetail", 0, kShown) {}

    std::string goodsId, shopLogo;
    std::vector<std::shared_ptr<RQShopDetailModel>> detailArray;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView&) override { return detailArray.empty() ? 0 : 4; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- QJActionSheetDelegate (the hotline)
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;

    void getShopDetail();
    void recomendList();
    void groupBuyGoodsList();
    void telePhont();

    std::shared_ptr<RQShopDetailModel> shop() const { return detailArray.empty() ? nullptr : detailArray[0]; }

protected:
    void pullDown() override { getShopDetail(); }

private:
    std::shared_ptr<UIView> emptyView_;
};
