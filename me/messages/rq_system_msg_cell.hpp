#pragma once
// A system notice row, from the layout resource "RQSystemMsgCell" (also its reuse identifier): a
// bell picture, the mark "系统通知", the time and the notice, which wraps; the row is as high as
// the lower of the notice and the picture, plus 10.
#include <memory>

#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class RQSystemMsgCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RQSystemMsgCell";

    static std::shared_ptr<RQSystemMsgCell> cellWithTableView(UITableView& tableView);

    std::weak_ptr<UIImageView> imgView;
    std::weak_ptr<UILabel> labMark;
    std::weak_ptr<UILabel> lanTime;
    std::weak_ptr<UILabel> labTitle;

    void awakeFromNib() override;
    void layoutSubviews() override;
    // The row's height once filled: the cell takes the screen's width and lays itself out.
    CGFloat fittedHeight();
};
