#pragma once
// Earlier forms of the gold mall's views that no screen of the app shows; each stands complete so
// that a screen can take it up.
//
// - `GoldMallTableViewCell`: an 80-point goods row of an older list: picture, title, tip and red
//   price, or for an order line the mark "yidui_btn" / "weidui_btn" in place of the price.
// - `GoldDetailCell`: a goods title with its "兑换地址： …" line, and a progress bar.
// - `tableviewFooterView`: the strip "个人金币兑换" / "家庭金币兑换" over a two-page pager of goods
//   lists (tags 2220, 2221), both showing the personal goods it asks for once when made
//   ("get.goods.list" {"goodtype" "4", "picwidth" "0", "picheight" "0", "pageSize" 20}, off the main
//   thread; a failed call leaves the lists empty). A column tap turns the pager, a swipe marks the
//   column; a tile tap is only logged.
// - `RQGoldShopVC`: "金币商城" on the newer base, nothing more. Registry "RQGoldShopVC".
#include <memory>
#include <string>

#include "foundation/screens/rq_base_vc.hpp"
#include "gold/mall/gold_mall_rows.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class GoldMallTableViewCell : public UITableViewCell {
public:
    static constexpr CGFloat kHeight = 80;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // A group-buy record: "pics", "salePirce", title "mshopname", tip "name" (its first 28 characters).
    void refershUI(const Json& record);
    // An order line: "ProductPic", "ProductName"; the mark shows in place of the price.
    void refershUI1(const Json& line);
    // 1 "weidui_btn", 0 "yidui_btn"; other values change nothing.
    void setMarkWtith(long mark);

    std::shared_ptr<UIImageView> photoView, tipImageView, moneyIcon, markView;
    std::shared_ptr<UILabel> titleLabel, tipLabel, priceLabel;

private:
    void placeMoneyIcon();
};

class GoldDetailCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // Fills the title ("name") and the address line ("address"); answers the row's height.
    CGFloat setRecord(const Json& record);
    // The bar's width as a fraction (clamped to 0…1) of its background's.
    void setProgress(double fraction);

    std::shared_ptr<UILabel> titleLabel, addressLabel;
    std::shared_ptr<UIView> line;
    std::shared_ptr<UIImageView> progressBackground, progressBar;
};

class tableviewFooterView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr long kPersonalTag = 2220, kFamilyTag = 2221;
    void initWithFrame(CGRect frame) override;

    Json dataArray = Json::array();
    std::shared_ptr<TitleColumnView> columnView;
    std::shared_ptr<UIScrollView> pager;
    std::shared_ptr<UITableView> personalTable, familyTable;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return HHCell::cellHight();
    }
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    void TitleSelected(long index);

private:
    void load();
};

class RQGoldShopVC : public RQBaseVC {
public:
    static constexpr const char* kClassName = "RQGoldShopVC";
    void viewDidLoad() override;
};

namespace nw::gold {
void registerOlderGoldViews();
}  // namespace nw::gold
