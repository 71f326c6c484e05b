#pragma once
// "评价": every review of a group-buy goods or of a shop. The goods page and the shop page open it
// from their "查看全部N条评论 >>" row with the first page they loaded (`commentArray`), the average
// (`avg`, shown in the score header) and the id (`commentId`; `isShop` says which). A pull-down
// shows that first page again; a pull-up asks "get.merchantreply.list" (news API, "pageindex" from
// 2, "pagesize" 10, the id as "goodsid" or "merchantid") and appends. A page of 9 or fewer ends
// the list with "已经是最后一条" and stops the pull-up. A failed page (transport or a reply that
// fails the envelope check) only ends the pull, and the next pull asks for the same page.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/screens/rq_base_vc.hpp"
#include "mall/merchants/groupbuy/rq_comment_views.hpp"

class RQcommetListVC : public RQBaseVC, public UITableViewDataSource {
public:
    static constexpr const char* kClassName = "RQcommetListVC";
    static constexpr long kPageSize = 10;

    std::string commentId;
    bool isShop = false;
    std::string avg;
    std::vector<std::shared_ptr<RQCommentModel>> commentArray;
    // The reviews shown and the next page to ask for.
    std::vector<std::shared_ptr<RQCommentModel>> shown;
    long pageIndex = 2;

    std::shared_ptr<UITableView> myTableView();
    std::shared_ptr<RQGoodsHeadView> headView();
    std::shared_ptr<RQLastView> lastView();

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(shown.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Shows the handed-over page again (no call).
    void refershData();
    // Asks for the next page.
    void loadData();

private:
    // The end footer after a page of 9 or fewer (pull-up removed), else an empty footer.
    void showEnd(bool ended);
    std::shared_ptr<UITableView> myTableView_;
    std::shared_ptr<RQGoodsHeadView> headView_;
    std::shared_ptr<RQLastView> lastView_;
    std::shared_ptr<RQCommentCell> measureCell_;
};
