#pragma once
// The shop rows of the square's recommend page (so far the least they need: pictures, names and
// prices, each tap reported by index):
//
//   RQTopCell         the goods categories in a row that scrolls sideways, four to a screen
//   RQStoreCell       the first three featured blocks (fewer when fewer come) as equal thirds
//   RQStoreOtherCell  a strip of goods that ends in the more item ("查看更多", one character a
//                     line; index 100); an empty list leaves the strip as it was
//   RQRecommendCell   one goods row (type 0: the list layout) with its own height
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/base_cells.hpp"
#include "mall/catalogue/search/rq_category_model.hpp"
#include "mall/catalogue/web/rq_goods_list_model.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"

class RQTopCellDelegate {
public:
    virtual ~RQTopCellDelegate() = default;
    virtual void topCellClickItemIndex(long /*index*/) {}
};

class RQStoreCellDelegate {
public:
    virtual ~RQStoreCellDelegate() = default;
    virtual void storeCellClickItmeIndex(long /*index*/) {}
};

class RQStoreOhterCellDelegate {
public:
    virtual ~RQStoreOhterCellDelegate() = default;
    virtual void storeOtherCellClickIndex(long /*index*/) {}
};

class RQTopCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQTopCell";
    static std::shared_ptr<RQTopCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void refershCellWithData(const std::vector<std::shared_ptr<RQCategoryModel>>& categories);

    std::weak_ptr<RQTopCellDelegate> delegate;
    std::shared_ptr<UIScrollView> scroller;
    std::vector<std::shared_ptr<UIView>> items;
};

class RQStoreCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQStoreCell";
    static constexpr std::size_t kShown = 3;
    static std::shared_ptr<RQStoreCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void refershCellWithData(const std::vector<std::shared_ptr<RQCategoryModel>>& blocks);

    std::weak_ptr<RQStoreCellDelegate> delegate;
    std::vector<std::shared_ptr<UIView>> items;
};

class RQStoreOtherCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQStoreOtherCell";
    static constexpr long kMoreIndex = 100;
    static constexpr const char* kMoreText = "查\r\n看\r\n更\r\n多";
    static std::shared_ptr<RQStoreOtherCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void refershCellWithData(const std::vector<std::shared_ptr<RQGoodsListModel>>& goods);

    std::weak_ptr<RQStoreOhterCellDelegate> delegate;
    std::shared_ptr<UIScrollView> scroller;
    std::vector<std::shared_ptr<UIView>> items;
    std::shared_ptr<UILabel> moreItem;
};

class RQRecommendCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQRecommendCell";
    static std::shared_ptr<RQRecommendCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void refershCellWithData(const std::shared_ptr<RQGoodsListModel>& goods, long type);
    // A group buy of a merchant (any type but 0): name, picture, group and market prices, and the
    // name of its shop class from the stored class table.
    void refershCellWithData(const std::shared_ptr<class RQGroupBuyModel>& goods, long type);
    // The height of the row as configured.
    CGFloat cellHeight = 0;
    // The height of a row showing that record as `type`, measured on `measure` (made on first use).
    template <class Record>
    static CGFloat measuredHeight(std::shared_ptr<RQRecommendCell>& measure, const std::shared_ptr<Record>& record,
                                  long type)
    {
        if (!measure) measure = UITableViewCell::withStyle<RQRecommendCell>(UITableViewCellStyleDefault, kIdentifier);
        measure->refershCellWithData(record, type);
        return measure->cellHeight;
    }

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labName, labShop, labPrice, labMarket;
};
