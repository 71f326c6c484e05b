#pragma once
// The group-buy order rows that the group-buy goods page borrows (so far the least it needs):
//
//   TotalPriceCell   the purchase notes "purchaseinfo" ("暂无信息" when empty) in as many lines as
//                    they take; `cellHiegh` is the height the row needs.
//   OrderDetailCell  the HTML "description" in a web view whose pictures keep to the row's width;
//                    `setHeigh` sets the web view's height (the page measures it). The description
//                    is the server's text: its scripts do not run.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/web/web_view.hpp"

class TotalPriceCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "TotalPriceCell";
    static constexpr const char* kNoNotes = "暂无信息";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershContentUI(const Json& record);
    CGFloat cellHiegh() const { return cellHiegh_; }

    std::shared_ptr<UILabel> contentLab;

private:
    CGFloat cellHiegh_ = 0;
};

class OrderDetailCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "OrderDetailCell";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setHeigh(CGFloat heigh);
    void refershUI(const Json& record);
    // The description as the web view loads it: pictures no wider than the view, 14-pixel text.
    static std::string styledDescription(const std::string& description);

    std::shared_ptr<UIWebView> webView;

private:
    std::string shown_;
};
