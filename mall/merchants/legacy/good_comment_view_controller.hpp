#pragma once
// The older paged reviews, of a merchant (`isSellerComment`, `sellerID`: "get.merchantreply.list",
// from the merchant page's "%@人评价") or of a goods item (`goodsID`: "get.goodscomment.list", from
// the older goods detail). Ten a page ("pageindex", "pagesize"); a pull reloads page 1, a pull-up
// asks the next. Each row (`EpalsCell`): the head picture, name, text, the star bar and, for goods,
// the date. A failed reply shows "网络不给力呀" and keeps the rows (a failed load-more steps the
// page index back); an empty page changes nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class EpalsCell : public UITableViewCell {
public:
    static constexpr CGFloat kHeight = 80;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // A merchant review: "username", "comment", "totalfen", "portrait".
    void refersh(const Json& record);
    // A goods review: "realname", "content", "fen", "releasedtime", "portrait".
    void refershGood(const Json& record);
    void setProgressImgview(const Json& score);

    std::shared_ptr<UIImageView> headImgView, starImgBG, starImg;
    std::shared_ptr<UILabel> nameLable, contentLable, dataLabel;
};

class GoodCommentViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "GoodCommentViewController";

    // ---- set by the opener
    bool isSellerComment = false;
    std::string sellerID, goodsID;

    // ---- state
    long pageIndex = 1;
    bool moreDataFlag = false;
    std::vector<Json> reviews;
    std::shared_ptr<UITableView> tableView;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return EpalsCell::kHeight;
    }

    // ---- the list's own steps
    void getGoodCommentList();
    void refershData();
    void loadMoreData();

private:
    // Every reply applies as it comes, by the paging of the request it answers.
    void reply(long page, bool more, const Json& answer, bool failed);
};
