#pragma once
// The one ad row under an article: a title with a boxed "广告" mark and a wide picture. Given the
// article's whole ad list it shows one ad picked at random (the pick can be fixed by tests); the
// page opens the shown ad's address on a tap. An empty list leaves the ad shown before.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "app-kit/ads/list_ads.hpp"
#include "foundation/screens/base_cells.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class DOVuzaDetailAdvCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "news_detail_adv_cell_identifier_qj";
    // An index below the count, uniformly at random unless a test sets its own.
    static std::function<std::size_t(std::size_t count)> pickIndex;

    static std::shared_ptr<DOVuzaDetailAdvCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    void setData(const std::vector<std::shared_ptr<DOVuzaAdv>>& data);
    const std::shared_ptr<DOVuzaAdv>& model() const { return model_; }
    void setHideLine(bool hide);
    CGFloat cellHeight() const { return cellHeight_; }
    void layoutSubviews() override;

    std::shared_ptr<UIImageView> imgView() const { return imgView_.lock(); }
    std::shared_ptr<UILabel> lblMark() const { return lblMark_.lock(); }
    std::shared_ptr<UILabel> lblTitle() const { return lblTitle_.lock(); }

private:
    std::vector<std::shared_ptr<DOVuzaAdv>> data_;
    std::shared_ptr<DOVuzaAdv> model_;
    CGFloat cellHeight_ = 0;
    std::weak_ptr<UIImageView> imgView_;
    std::weak_ptr<UILabel> lblMark_, lblTitle_;
    std::weak_ptr<UIView> lineView_;
};
