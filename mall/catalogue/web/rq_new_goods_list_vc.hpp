#pragma once
// The recommended goods list of the square's recommend page: a store tile's group-buy goods
// ("get.goods.list" on the news API with "place" = the tile id, `recomment`) or the goods of a row
// ("coulmntype" = the id), ten a page, pulled down from page 1 and up for the next. The page index
// moves on with every answer that is no error (an empty page too); an error keeps the rows and
// only ends the pull. A row opens RQGoodsDetailVC with its goods and shop ids.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/screens/rq_base_vc.hpp"
#include "foundation/models/rq_model.hpp"
#include "mall/catalogue/web/rq_goods_list_model.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/table_view.hpp"

class RQGoodsListCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQGoodsListCell";
    // `cellWithTableView:`: a reused cell, or a new one dressed once (shade, fonts, white prices).
    static std::shared_ptr<RQGoodsListCell> cellWithTableView(UITableView& tableView);
    void refershCellWithData(const RQGoodsListModel& goods);

    // The market, sale, shop name and goods name fonts of the three screen classes.
    static CGFloat marketFontSize();

    std::shared_ptr<UIImageView> goodsView, markView;
    std::shared_ptr<UIView> backGroudView;
    std::shared_ptr<UILabel> titleLab, sellLab, marketLab, sellNameLab, markLab;

private:
    void build(CGFloat rowHeight);
};

class RQNewGoodsListVC : public RQBaseVC, public UITableViewDataSource {
public:
    static constexpr const char* kClassName = "RQNewGoodsListVC";

    std::string goodsListId;
    std::string titleName;
    bool recomment = false;
    std::vector<std::shared_ptr<RQGoodsListModel>> dataArray;
    long pageIndex = 1;

    void viewDidLoad() override;
    std::shared_ptr<UITableView> myTableView();

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void refershData();
    void loadMoreData();
    void loadData(bool more);
    static CGFloat rowHeight();

private:
    std::shared_ptr<UITableView> myTableView_;
};

namespace nw::mall {
// Shows the placeholder, then the picture at `url` through `cut` once it arrives (the picture as
// it is when the cut gives nothing); the placeholder stays on failure. A new load for the view
// replaces its last one.
void showPictureCut(const std::shared_ptr<UIImageView>& view, const std::string& url, const char* placeholder,
                    std::function<std::shared_ptr<UIImage>(const std::shared_ptr<UIImage>&)> cut);
// One page of a goods list ("get.goods.list", cached GET): the list's id as "coulmntype", or as
// "place" with `recomment`; ten a page at the list's `pageIndex`. Every answer ends the pulls; an
// answer without error replaces the rows (page index 2) or appends them (index + 1) and redraws.
template <class List> void loadGoodsListPage(const std::shared_ptr<List>& list, bool more)
{
    const Json parameters = {{"coulmntype", list->recomment ? "" : list->goodsListId},
                             {"place", list->recomment ? list->goodsListId : ""},
                             {"pageIndex", std::to_string(list->pageIndex)},
                             {"pageSize", "10"},
                             {"picwidth", "600"},
                             {"picheight", "280"}};
    std::weak_ptr<List> weak = list;
    RQModel::postCacheParames<RQGoodsListModel>(
        parameters, "get.goods.list",
        [weak, more](std::vector<std::shared_ptr<RQGoodsListModel>> models, std::optional<nw::HttpError> error) {
            auto self = weak.lock();
            if (!self) return;
            auto table = self->myTableView();
            if (auto header = table->refreshHeader()) header->endRefreshing();
            if (auto footer = table->refreshFooter()) footer->endRefreshing();
            if (error) return;
            if (more) {
                for (auto& goods : models) self->dataArray.push_back(std::move(goods));
                ++self->pageIndex;
            } else {
                self->dataArray = std::move(models);
                self->pageIndex = 2;
            }
            table->reloadData();
        });
}
// The goods picture's cut: the middle of the picture at 600 : 280.
std::shared_ptr<UIImage> goodsListPicture(const std::shared_ptr<UIImage>& picture);
// Registers RQNewGoodsListVC ("goodsListId", "titleName", "recomment").
void registerGoodsListScreen();
}  // namespace nw::mall
