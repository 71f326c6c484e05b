#pragma once
// The rows of the newer group-buy detail pages (the goods page and the shop page):
//
//   RQTopImgCell    the goods' pictures as a carousel (paging every 3 s from two pictures on) over
//                   the goods name; the shop page shows one picture in `imgView` instead
//   RQMarkCell      a section's grey mark: "套餐", "须知", "评价", "其他团购" by type, or any text
//   RQCMarkCell     the average score: "总评价： ", the stars and "4.5分", no input
//   RQIntroducCell  the purchase notes, "<br />" as line breaks, as high as the text
//   RQMoreCell      a red link line ("查看可用分店 >>", "暂无评价", "查看全部23条评论 >>")
//   RQGoodsWebCell  the merchant's HTML (scripts off, links not followed); the page measures it
//   RQAddressCell   the shop: round picture, name and "人均￥68"
#include <memory>
#include <string>

#include "mall/merchants/groupbuy/rq_comment_views.hpp"
#include "mall/merchants/groupbuy/rq_goods_detail_model.hpp"
#include "mall/merchants/groupbuy/rq_comment_model.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/carousels/hh_cyclic_image_view.hpp"

class UITableView;

class RQTopImgCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQTopImgCell";
    static std::shared_ptr<RQTopImgCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCellWithData(const RQGoodsDetailModel& goods);
    CGFloat cellHeight();
    void layoutSubviews() override;
    std::shared_ptr<HHCyclicImageView> cyclicView();

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> titleLab;

private:
    std::shared_ptr<HHCyclicImageView> cyclicView_;
};

class RQMarkCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQMarkCell";
    static std::shared_ptr<RQMarkCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // 0 "套餐", 1 "须知", 2 "评价", 3 "其他团购", any other no text.
    void markType(long type);
    std::shared_ptr<UILabel> markLab;
};

class RQCMarkCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQCMarkCell";
    static std::shared_ptr<RQCMarkCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell(double score);
    std::shared_ptr<RQGoodsHeadView> markView;
};

class RQIntroducCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQIntroducCell";
    static std::shared_ptr<RQIntroducCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell(const std::string& text);
    CGFloat cellHeigh();
    std::shared_ptr<UILabel> contentLab;
};

class RQMoreCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQMoreCell";
    static std::shared_ptr<RQMoreCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    std::shared_ptr<UILabel> titleLab;
};

class RQGoodsWebCell : public UITableViewCell, public UIWebViewDelegate {
public:
    static constexpr const char* kIdentifier = "RQGoodsWebCell";
    static std::shared_ptr<RQGoodsWebCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCellWithString(const std::string& html);
    // ---- UIWebViewDelegate: links in the merchant's text are not followed.
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType type) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    std::shared_ptr<UIWebView> webView;
    // The HTML last loaded (a reload of the table keeps the row as it is).
    std::string loaded;
};

class RQAddressCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQAddressCell";
    static std::shared_ptr<RQAddressCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // Index 0: the goods' shop ("simg", "sname", "人均￥" + "renjun"); 1 its "tel", 2 on its
    // "address" beside an icon.
    void refershCellWithData(const RQGoodsDetailModel& goods, long index);
    // The shop page's own shop (name, "人均￥", picture uncut).
    void refershCellWithData(const RQShopDetailModel& shop);

    std::shared_ptr<UIImageView> photoView, iconView;
    std::shared_ptr<UILabel> titleLab, priceLab;
    std::shared_ptr<UIView> line;

private:
    void showShop(const std::string& name, const std::string& renjun);
};

namespace nw::groupbuy {
// Whether a load of a merchant's description may start: the client's own load of the text, never
// one the page starts (its links go nowhere).
inline bool allowsDescriptionLoad(const UIWebView& webView) { return !webView.navigationStartedByPage(); }
// The description frame of the goods page and the shop page ("; " after the font size on the shop
// page): picture width, font 16 in #333333, the text, then the white body with 10-point margins.
std::string descriptionHTML(const std::string& description, bool shopVariant);
}  // namespace nw::groupbuy
