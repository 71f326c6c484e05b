#pragma once
// The goods of one category of the square's recommend page: its category tile pushes this screen
// (screen registry "RQRecomentListVC", `goodsListId` = the category id, `titleName` = its name).
// "get.goods.list" (news API, cached GET: the id as "coulmntype", or as "place" with `recomment`;
// ten a page) is pulled down from page 1 and up for the next; a row opens the group-buy goods page
// with its goods and shop ids. A failed page (transport, or a reply that fails the envelope check)
// only ends the pull and keeps the rows and the page index; an empty page still moves it on.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/screens/rq_base_vc.hpp"
#include "mall/catalogue/web/rq_goods_list_model.hpp"

class RQRecommendCell;

class RQRecomentListVC : public RQBaseVC, public UITableViewDataSource {
public:
    static constexpr const char* kClassName = "RQRecomentListVC";

    std::string goodsListId, titleName;
    bool recomment = false;
    std::vector<std::shared_ptr<RQGoodsListModel>> dataArray;
    long pageIndex = 0;

    std::shared_ptr<UITableView> myTableView();

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(dataArray.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void refershData();
    void loadMoreData();
    void loadData(bool more);

private:
    std::shared_ptr<UITableView> myTableView_;
    std::shared_ptr<RQRecommendCell> measure_;
};
