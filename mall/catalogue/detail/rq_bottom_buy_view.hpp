#pragma once
// The 49-point bar at the bottom of the group-buy screens: two texts and the red action button,
// whose action the screen adds itself.
//   type 1  the group-buy goods page: the sale price (red, large) and the market price struck
//           through (grey, small), "立即购买"
//   type 2  the payment choice: "应付：" and the amount, "去付款" (100 points wide)
//   type 3  the order information: "合计：" and the amount, "提交订单"
// The goods record is read for its texts "salePirce" and "marketPrice".
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"

class RQBottomBuyView : public UIView {
public:
    static constexpr CGFloat kHeight = 49;
    // `initWithFrame:withType:`.
    static std::shared_ptr<RQBottomBuyView> make(CGRect frame, long type);
    // The bar of that type along the bottom of the screen, the full width.
    static std::shared_ptr<RQBottomBuyView> atScreenBottom(long type);

    // `refeshData:withType:`: fills types 3 and 1; any other type changes nothing.
    void refeshData(const Json& goods, long type);
    // `payforGoodsPrice:`: "应付：" and the amount as given.
    void payforGoodsPrice(const std::string& amount);

    std::shared_ptr<UILabel> leftLab();
    std::shared_ptr<UILabel> rightLab();
    std::shared_ptr<UIButton> clickButton();

    long type = 0;

    // The fonts of the three screen classes: the large phones, the 750 x 1334 ones, the rest.
    static CGFloat smallFontSize();
    static CGFloat largeFontSize();

private:
    void showAmount(const char* caption, const std::string& amount);
    std::shared_ptr<UILabel> leftLab_, rightLab_;
    std::shared_ptr<UIButton> clickButton_;
};
