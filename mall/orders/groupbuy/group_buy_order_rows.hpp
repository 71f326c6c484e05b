#pragma once
// The rows of the group-buy goods page that show the offer itself:
//
//   PriceCell        the price "￥%0.2f" of "salePirce", the market price struck through and the buy
//                    button by the sale times ("即将开始", "立即购买", "已经结束"). It follows the
//                    page's countdown: "daojishi" with the phase "0" opens the sale, "1" ends it.
//   TotalPriceCell   the purchase notes "purchaseinfo" ("暂无信息" when empty) in as many lines as
//                    they take; `cellHiegh` is the height the row needs.
//   OrderDetailCell  the HTML "description" in a web view whose pictures keep to the row's width;
//                    `setHeigh` sets the web view's height (the page measures it). The description
//                    is the merchant's text: its scripts do not run and it reaches no native
//                    function; only the cell's own height query runs.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/date.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/web/web_view.hpp"

class PriceCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "price";
    static constexpr CGFloat kHeight = 50;
    ~PriceCell() override;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell(const Json& record);
    // The countdown's notification: the phase "0" (begun) or "1" (ended); anything else is ignored.
    void change(const std::string& phase);
    // "yyyy-MM-dd HH:mm:ss" read by position in the device's time zone; the six parts are kept in
    // `parts`. A text not in that layout gives nothing and keeps the parts.
    std::optional<NSDate> getDateComponents(const std::string& text);

    std::shared_ptr<UILabel> PriceLabel;
    std::shared_ptr<UILabel> costPriceLabel;
    std::shared_ptr<UIButton> buyBtn;
    // Year, month, day, hour, minute and second of the last time read.
    std::array<std::string, 6> parts;

private:
    void openSale();
};

class TotalPriceCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "cell41";
    static constexpr const char* kNoNotes = "暂无信息";
    static constexpr const char* kNoOffers = "暂无优惠信息";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershContentUI(const Json& record);
    // The same with "暂无优惠信息" when the record has no notes.
    void refershOtherContentUI(const Json& record);
    // Takes a record and changes nothing.
    void refershUI(const Json&) {}
    CGFloat cellHiegh() const { return cellHiegh_; }

    std::shared_ptr<UILabel> contentLab;
    // Placed under the text; its bottom edge is the row's height. Never shown.
    std::shared_ptr<UIView> lineView;
    CGFloat heigh = 0;
    // The price form ("总价", "团购价"): made, never placed in the cell.
    std::shared_ptr<UILabel> totalLable, totalPrice, tuanLable, tuanPrice;

private:
    void fill(const Json& record, const char* placeholder);
    CGFloat cellHiegh_ = 0;
};

class OrderDetailCell : public UITableViewCell, public UIWebViewDelegate {
public:
    static constexpr const char* kIdentifier = "cell22";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setHeigh(CGFloat heigh);
    void refershUI(const Json& record);
    void webViewDidFinishLoad(UIWebView& webView) override;
    // The description as the web view loads it: pictures no wider than the view, 14-pixel text.
    static std::string styledDescription(const std::string& description);

    std::shared_ptr<UIWebView> webView;
    CGFloat heigh = 0;
    // Reloaded when the description has loaded; none by default.
    std::weak_ptr<UITableView> tab;

private:
    std::string shown_;
};
