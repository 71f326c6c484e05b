#pragma once
// The rows of the report lists (the report list, the report search, the interaction channel's
// report column): the notice row (BaoLiaoPublicCell) with its picture and indented text over a
// grey strip, and the two report rows, with the first picture of the report (HHPReportCell) or
// text only (HHReportCell), each reportRowHeight() high with a 1-point "#EEEEEE" line at its foot.
#include <memory>

#include "community/reports/models/report_records.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class BaoLiaoPublicCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "BaoLiaoPublicCellID";
    static std::shared_ptr<BaoLiaoPublicCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setBaoLiaoPublicFrameModel(const std::shared_ptr<BaoLiaoPublicFrameModel>& frameModel);

    std::shared_ptr<UILabel> descriptionLabel;
    std::shared_ptr<UIImageView> publicImageView;
    std::shared_ptr<UIView> grayView;
};

// What both report rows share: the title, the second line and the foot line.
class ReportRowBase : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    virtual void refershCell(const HHSourceModel& model);

    std::shared_ptr<UILabel> titleLab;
    std::shared_ptr<UILabel> contentLab;

protected:
    // Where the texts start (after the picture, if any).
    virtual CGFloat textLeft() const;
    std::shared_ptr<UIView> footLine_;
};

class HHPReportCell : public ReportRowBase {
public:
    static constexpr const char* kIdentifier = "HHPReportCell";
    static std::shared_ptr<HHPReportCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    // The title, the second line and the first picture ("list_default" until it comes).
    void refershCell(const HHSourceModel& model) override;

    std::shared_ptr<UIImageView> PhotoImg;

protected:
    CGFloat textLeft() const override;
};

class HHReportCell : public ReportRowBase {
public:
    static constexpr const char* kIdentifier = "HHReportCell";
    static std::shared_ptr<HHReportCell> cellWithTableView(UITableView& tableView);
    // The name the row's second line has in this row.
    std::shared_ptr<UILabel>& contenLab() { return contentLab; }
};

namespace nw::reports {
// The row a report gets: with a picture when its `image` is not empty.
std::shared_ptr<UITableViewCell> reportCell(UITableView& tableView, const HHSourceModel& model);
}  // namespace nw::reports
