#pragma once
// A row of the settings list, made from the layout resource "RQWSetCell" (also its reuse
// identifier): the title, the font word, the disclosure mark, the cache size and the push switch
// (45 x 24, "#898989" off and "#D21114" on, hidden until the push row shows it). A change of the
// switch stores the push flag at once.
#include <memory>

#include "platform/ui/controls.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class RQWSetCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RQWSetCell";

    static std::shared_ptr<RQWSetCell> cellWithTableView(UITableView& tableView);

    // ---- the layout resource's views
    std::weak_ptr<UILabel> labTitle;
    std::weak_ptr<UILabel> labFont;
    std::weak_ptr<UIImageView> imgView;
    std::weak_ptr<UILabel> labCache;
    // ---- made when loaded
    std::shared_ptr<UISwitch> switch_TQ;

    void awakeFromNib() override;
    // The switch's value-changed action.
    void setPushMessage(UISwitch& sender);
};
