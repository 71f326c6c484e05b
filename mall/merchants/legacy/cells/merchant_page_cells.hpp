#pragma once
// The rows only the merchant page shows:
//   CommandCell         the users' recommendations in one wrapped label, each title after three
//                       blanks; `cellHiegh` is the height the last fill needs
//   RecommendGoodsCell  up to three recommendation tiles (`RecommendView`: picture and title); one
//                       to three records fill that many tiles, any other count changes nothing
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class CommandCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershUI(const std::vector<Json>& records);
    CGFloat cellHiegh() const { return cellHiegh_; }

    std::shared_ptr<UILabel> titleLab;
    std::shared_ptr<UIView> lineView;

private:
    CGFloat cellHiegh_ = 0;
};

class RecommendView : public UIControl {
public:
    void initWithFrame(CGRect frame) override;
    void setDataDictionary(const Json& record);

    std::shared_ptr<UIImageView> photoView;
    std::shared_ptr<UILabel> titleLabel;
};

class RecommendGoodsCell;

class RecommendGoodsCellCellDelegate {
public:
    virtual ~RecommendGoodsCellCellDelegate() = default;
    virtual void detaliPhoto(RecommendGoodsCell& cell, long index, RecommendView& tile) = 0;
};

class RecommendGoodsCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCellUI(const std::vector<Json>& records);

    std::shared_ptr<RecommendView> firstView, secondView, thirdView;
    std::weak_ptr<RecommendGoodsCellCellDelegate> delegate;
};
