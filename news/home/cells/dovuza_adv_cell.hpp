#pragma once
// The ad rows of the channel lists.
//
// DOVuzaAdvCell: one ad laid out like a thumbnail news row (picture, name, the mark "广告"). The
// list's placeholder ad (no name) makes a row of height 0 whose views are hidden.
// DOVuzaAdvCellB: a strip of one or more ads (one DOVuzaAdvView per page) that pages by itself
// every 3 s while it has two or more; dragging stops it. Its timer stops when the cell gets a new
// list, is reused, leaves the table or is released.
// A tap on an ad goes to the delegate, which opens the ad's target.
#include <memory>
#include <vector>

#include "app-kit/ads/list_ads.hpp"
#include "foundation/screens/base_cells.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/carousels/qj_circulate_scroll_view.hpp"

class DOVuzaAdvViewDelegate {
public:
    virtual ~DOVuzaAdvViewDelegate() = default;
    virtual void newsAdvViewDidClick(const std::shared_ptr<DOVuzaAdv>& /*adv*/) {}
};
using DOVuzaAdvCellBDelegate = DOVuzaAdvViewDelegate;

class DOVuzaAdvCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "news_list_adv_cell_identifier_qj";
    static std::shared_ptr<DOVuzaAdvCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    void setModel(const std::shared_ptr<DOVuzaAdv>& model);
    const std::shared_ptr<DOVuzaAdv>& model() const { return model_; }
    CGFloat cellHeight() const { return cellHeight_; }
    // The height the row takes for `ad` (0 for the list's placeholder slot), without a cell.
    static CGFloat heightFor(const DOVuzaAdv* ad);

    std::shared_ptr<UIImageView> imgViewBreviary;
    std::shared_ptr<UILabel> lblTitle, lblMark;
    std::shared_ptr<UIView> lineView;

private:
    std::shared_ptr<DOVuzaAdv> model_;
    CGFloat cellHeight_ = 0;
};

class DOVuzaAdvView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void setModel(const std::shared_ptr<DOVuzaAdv>& model);
    const std::shared_ptr<DOVuzaAdv>& model() const { return model_; }
    CGFloat viewHeight() const { return viewHeight_; }
    static CGFloat heightFor();
    std::weak_ptr<DOVuzaAdvViewDelegate> delegate;

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> lblMark, lblTitle;

private:
    std::shared_ptr<DOVuzaAdv> model_;
    CGFloat viewHeight_ = 0;
};

class DOVuzaAdvCellB : public QJBaseCell, public DOVuzaAdvViewDelegate, public UIScrollViewDelegate {
public:
    static constexpr const char* kIdentifier = "news_list_advb_cell_identifier_qj";
    static constexpr double kAdvanceInterval = 3.0;
    static std::shared_ptr<DOVuzaAdvCellB> cellWithTableView(UITableView& tableView);
    ~DOVuzaAdvCellB() override;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    void setData(const std::vector<std::shared_ptr<DOVuzaAdv>>& data);
    const std::vector<std::shared_ptr<DOVuzaAdv>>& data() const { return data_; }
    CGFloat cellHeight() const { return cellHeight_; }
    // The height the row takes for `data` (its first page's), without a cell.
    static CGFloat heightFor(const std::vector<std::shared_ptr<DOVuzaAdv>>& data);
    void setDelegate(const std::shared_ptr<DOVuzaAdvCellBDelegate>& delegate) { delegate_ = delegate; }
    long currentIndex = 0;

    std::shared_ptr<QJCirculateScrollView> scrollView;
    std::shared_ptr<UIView> lineView;

    // ---- UIView / UITableViewCell
    void layoutSubviews() override;
    void prepareForReuse() override;
    void didMoveToWindow() override;
    // ---- UIScrollViewDelegate
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // ---- DOVuzaAdvViewDelegate
    void newsAdvViewDidClick(const std::shared_ptr<DOVuzaAdv>& adv) override;

private:
    std::vector<std::shared_ptr<DOVuzaAdv>> data_;
    std::weak_ptr<DOVuzaAdvCellBDelegate> delegate_;
    CGFloat cellHeight_ = 0;
};
