#pragma once
// The newer group-buy goods page. Opened (screen registry "RQGoodsDetailVC", `goodsId` and
// `shopId`) by the square's recommend page, the new-goods list, the recommended goods list, the
// shop page (goods id only) and itself for the merchant's other group buys.
//
// Sections once the goods arrived: 0 the carousel and name; 1 the shop (opens the shop page) and,
// with branches, "查看可用分店 >>" (the branch list); 2 "套餐" and the package HTML; 3 "须知" and the
// notes; 4 "评价", the average, up to three reviews and "查看全部N条评论 >>" (the review list) or
// "暂无评价"; 5 "其他团购", up to three (each opens its own page). The price bar below shows
// "￥" + sale price, the market price struck through and "立即购买".
//
// Calls (news API): "get.goods.detial" (cached GET, "goodid"; pull-down and first display, under
// "加载中"), then "get.merchantreply.list" (the reviews) and "get.merchanttuan.list" (three other
// group buys, POST). A failed detail call keeps what is shown; the other two fail silently.
//
// Bar buttons: share (the panel "分享到" with the first picture; the link carries "userid") and
// favourite ("set.member.collection": "收藏成功" / "取消收藏", else the server's "msg" or "失败").
// A guest's favourite and buy open the login screen; a purchase limit of 0 or less (or none) shows
// "此商品已经售完"; otherwise the goods go to the order info screen.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app-kit/share/share_strips.hpp"
#include "mall/catalogue/detail/rq_bottom_buy_view.hpp"
#include "mall/merchants/groupbuy/detail_loading.hpp"
#include "mall/merchants/groupbuy/rq_comment_model.hpp"
#include "mall/merchants/groupbuy/rq_goods_detail_model.hpp"
#include "platform/web/web_view.hpp"

class RQGoodsDetailVC : public nw::groupbuy::DetailPage, public XXSharePopDelagate {
public:
    static constexpr const char* kClassName = "RQGoodsDetailVC";
    static constexpr long kShown = 3;

    RQGoodsDetailVC() : DetailPage("refershData", RQBottomBuyView::kHeight, kShown) {}

    std::string goodsId, shopId;
    std::vector<std::shared_ptr<RQGoodsDetailModel>> detailArray;

    std::shared_ptr<RQBottomBuyView> bottomView();
    std::shared_ptr<UIView> commentCover();
    std::shared_ptr<XXSharePop> sharePop() const { return sharePop_; }

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView&) override { return detailArray.empty() ? 0 : 6; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- XXSharePopDelagate
    bool shareOver() override;
    bool shareClose() override;

    // ---- loading
    void refershData();
    void recomendList();
    void groupBuyGoodsList();
    void refershBottom();

    // ---- actions
    void shareGoods();
    void collectGoods();
    void goBuy();
    void btnClickedForLogin();
    void commentCoverTap();
    void didAddressAtIndex(const NSIndexPath& indexPath);
    void didCommentAtIndex(const NSIndexPath& indexPath);
    void didGoodsAtIndex(const NSIndexPath& indexPath);

    // The goods shown (null before the first reply).
    std::shared_ptr<RQGoodsDetailModel> goods() const { return detailArray.empty() ? nullptr : detailArray[0]; }
    // The shared link: "userid" joined with "?", or "&" when the address has a query already.
    static std::string shareLink(const std::string& url, long long userId);

protected:
    void pullDown() override { refershData(); }

private:
    void openSharePanel(const std::shared_ptr<UIImage>& image);

    std::shared_ptr<RQBottomBuyView> bottomView_;
    std::shared_ptr<UIView> commentCover_;
    std::shared_ptr<XXSharePop> sharePop_;
    std::shared_ptr<class RQTopImgCell> measureTop_;
    std::shared_ptr<class RQIntroducCell> measureNotes_;
};
