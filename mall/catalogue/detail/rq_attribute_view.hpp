#pragma once
// The goods options picker ("规格") of the goods detail page: a sheet that slides up from the
// bottom over a dimmed page, with the goods picture, name, the price of the chosen SKU, one row of
// value buttons per attribute (RQPvsView), the quantity stepper with "库存：…件", and a foot bar
// whose buttons (tag 90 add to cart, 91 buy now) go to the delegate. It starts on the first value
// of every attribute and quantity 1; choices and quantity survive closing and reopening.
//
// The stepper stops at 1 and at the stock of the SKU found last (the toast "购买数量不可以大于库存哦！！！"
// on the key window). A typed quantity is taken when typing ends, within 1 … stock. A choice
// that names no SKU keeps the price and stock last shown and cannot be bought: the foot buttons
// then do nothing. Goods without attributes sell at their group price with their own stock.
#include <memory>
#include <string>
#include <vector>

#include "foundation/tools/money.hpp"
#include "mall/catalogue/detail/rq_mall_details_model.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view.hpp"

class RQPvsView;

class WPvdsClickedDelegate {
public:
    virtual ~WPvdsClickedDelegate() = default;
    virtual void btnClickedForGoodsPvds(const MallGoodsPvsModel& value, long section) = 0;
};

class WAttributeViewDelegate {
public:
    virtual ~WAttributeViewDelegate() = default;
    virtual void btnClickedForBuyGoods(const std::shared_ptr<UIButton>& button) = 0;
};

// One attribute's row: its name over value buttons in flowing lines (tags 100 + index), the first
// value chosen.
class RQPvsView : public UIView {
public:
    static constexpr long kTagBase = 100;
    static constexpr CGFloat kFirstLineTop = 48, kLineStep = 46, kButtonHeight = 36;
    // `initWithFrame:withSection:withModel:`.
    static std::shared_ptr<RQPvsView> make(CGRect frame, long section, const MallGoodsAttrsModel& attribute);
    void btnClickedForPvs(const std::shared_ptr<UIButton>& button);

    CGFloat pvsHeight = 0;
    std::string pvsID, strAtt;
    std::weak_ptr<WPvdsClickedDelegate> delegate;
    std::vector<std::shared_ptr<UIButton>> buttons;

private:
    long section_ = 0;
    std::vector<std::shared_ptr<MallGoodsPvsModel>> values_;
};

class RQAttributeView : public UIView, public WPvdsClickedDelegate, public UITextFieldDelegate {
public:
    static constexpr long kAddToCartTag = 90, kBuyNowTag = 91, kMinusTag = 95, kPlusTag = 96;
    static constexpr double kSlideSeconds = 0.5, kHideDelay = 0.6;
    static constexpr const char* kStockToast = "购买数量不可以大于库存哦！！！";

    // `initWithFrame:withGoodsModel:`.
    static std::shared_ptr<RQAttributeView> make(CGRect frame, const std::shared_ptr<RQMallDetailsModel>& goods);

    // Foot modes: 0 by goodstype ("加入购物车" and "立即购买", or "立即购买" alone), 1 "确定" adding to
    // the cart, 2 "确定" buying now.
    void addButtonForFootView(long mode);
    void showAttributeView();
    void hiddenDeOrderView();
    void closeView();
    void removeView();
    void dismissKeyBoard();
    void btnClickedForDismiss() { closeView(); }
    void btnClickedForCart(const std::shared_ptr<UIButton>& button);
    void btnClickedForBuyGoods(const std::shared_ptr<UIButton>& button);

    // ---- WPvdsClickedDelegate
    void btnClickedForGoodsPvds(const MallGoodsPvsModel& value, long section) override;
    // ---- UITextFieldDelegate
    void textFieldDidEndEditing(UITextField& textField) override;

    // Whether the current choice names a SKU (goods without attributes always do).
    bool hasSku() const { return hasSku_; }
    long stockLimit() const;

    std::shared_ptr<UIView> bgView;
    std::string goodsImgUrl, strPvids, strAtts;
    long goodsNum = 1;
    // Unit price of the SKU found last, in cents; 0 until one is found.
    nw::money::Cents price = 0;
    std::weak_ptr<WAttributeViewDelegate> delegate;

    std::shared_ptr<UILabel> labName, labPrice, labStock;
    std::shared_ptr<UITextField> fieldNum;
    std::shared_ptr<UIView> footView;
    std::shared_ptr<UIScrollView> scrollView;
    std::vector<std::shared_ptr<RQPvsView>> rows;

private:
    void build(const std::shared_ptr<RQMallDetailsModel>& goods);
    void lookUp();
    void showQuantity();
    void slideSheet(CGFloat from, CGFloat to);

    std::shared_ptr<RQMallDetailsModel> goods_;
    std::vector<std::string> attributeNames_, chosenNames_, chosenIds_;
    bool hasSku_ = false;
    CGFloat sheetHeight_ = 0;
};
