#pragma once
// A row of the member centre, made from the layout resource "RQMyCell" (also its reuse
// identifier): the icon at the left, the title beside it and, on the contact row only, the number
// at the right (tag 3 while it is that row's).
#include <memory>

#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class RQMyCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RQMyCell";

    // A queued cell of the table, or a new one from the layout resource.
    static std::shared_ptr<RQMyCell> cellWithTableView(UITableView& tableView);

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labTitle;
    std::shared_ptr<UILabel> labTel;

    void awakeFromNib() override;
};
