#pragma once
// The mall home page's views. None asks the server for anything; each shows reply rows the page
// hands it and reports taps to its delegate, whose answer decides what opens.
//
//   RQWButton          the shortcut row: n pictures with titles, equal widths, tags 10, 11, ...
//   RQGCollectionView  one goods tile: picture with the "特惠商品" badge, name, price, sales; a tap
//                      reports the row dictionary it shows
//   RQGCollectionCell  two tiles side by side (recommended goods; the right one hidden for an odd
//                      last row)
//   RQHotCell          one big and two small goods pictures (tags 15, 16, 17)
//   RQGoodsCell        an ad banner (tag 20) over three goods with names and prices (tags 21-23)
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/base_cells.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class WButtonDelegate {
public:
    virtual ~WButtonDelegate() = default;
    virtual void btnClickedWButton(const std::shared_ptr<UIButton>& button) = 0;
};

class WMallDetailsDelegate {
public:
    virtual ~WMallDetailsDelegate() = default;
    virtual void btnClickedForGoodsDetails(const Json& row) = 0;
};

class RQWButton : public UIView {
public:
    static constexpr long kTagBase = 10;
    // `initWithFrame:withImgArr:titleArr:`.
    static std::shared_ptr<RQWButton> make(CGRect frame, const std::vector<std::string>& imgArr,
                                           const std::vector<std::string>& titleArr);
    void btnClicked(const std::shared_ptr<UIButton>& button);

    std::weak_ptr<WButtonDelegate> delegate;
    std::vector<std::shared_ptr<UIButton>> buttons;
};

class RQGCollectionView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    // `setGoodsDic:`: keeps the row and shows it by the goods display rules.
    void setGoodsDic(const Json& row);
    void btnClickedForGoodsDetails();
    // The tile's height for the screen, H(220).
    static CGFloat tileHeight();

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labTitle, labPrice, labSellNum;
    std::shared_ptr<UIView> markView;
    Json dic;
    std::weak_ptr<WMallDetailsDelegate> delegate;
};

class RQGCollectionCell : public BaseCell {
public:
    static constexpr const char* kIdentifier = "RQGCollectionCell";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // The rows of row r: 2r and 2r + 1 when both exist, 2r alone when the list's count is odd,
    // otherwise none; shows them.
    std::vector<Json> dataArray(const std::vector<Json>& list, long row);
    // Two rows fill both tiles, one the left tile (the right hidden), none changes nothing.
    void refershCellArr(const std::vector<Json>& rows);

    std::shared_ptr<RQGCollectionView> leftView, rightView;
};

class RQHotCell : public BaseCell {
public:
    static constexpr const char* kIdentifier = "RQHotCell";
    static constexpr long kBigTag = 15, kTopTag = 16, kBottomTag = 17;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // Builds the three buttons.
    void awakeFromNib();
    // At least three rows: the pictures of rows 0, 1, 2; fewer change nothing.
    void refershCellArr(const std::vector<Json>& rows);
    void btnClickedForGoodsDetails(const std::shared_ptr<UIButton>& button);

    std::shared_ptr<UIButton> btnBig, btnTop, btnBottom;
};

class RQGoodsCell : public BaseCell {
public:
    static constexpr long kAdTag = 20, kFirstGoodsTag = 21;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // The ad row's picture on the banner.
    void refershCell(const std::any& adRow) override;
    // Exactly three goods rows into the three places.
    void refershCellArr(const std::vector<Json>& rows);
    void btnClickedForGoodsDetails(const std::shared_ptr<UIButton>& button);
    // The row's height for the screen.
    static CGFloat rowHeight();

    std::shared_ptr<UIButton> btnBig;
    std::vector<std::shared_ptr<UIButton>> goodsButtons;
    std::shared_ptr<UILabel> labDetailsLeft, labDetailsCenter, labDetailsRight;
    std::shared_ptr<UILabel> labPriceLeft, labPriceCenter, labPriceRight;
};
