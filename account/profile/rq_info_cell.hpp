#pragma once
// A row of the profile editor: the title (set by the screen), a grey value on the right, the
// arrow, and by row the identity mark, the level icons with the round "Lv" badge, or the referral
// code with its "分享" button. 55 points high with its own 1-point line at the bottom.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class TQLevelView;
class RQUser;

class RQInfoCell : public UITableViewCell {
public:
    static std::shared_ptr<RQInfoCell> creatCellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Fills the row at (section, row) from the stored member and `infoDic`.
    void refershCellAtIndex(const NSIndexPath& indexPath);

    // The identity record (may be null).
    Json infoDic;
    std::shared_ptr<UILabel> infoLable;
    std::shared_ptr<UIImageView> markView;
    std::shared_ptr<UIImageView> identityMark;
    std::shared_ptr<TQLevelView> levelView;
    std::shared_ptr<UIButton> btnLv;
    std::shared_ptr<UIButton> shareButton;
    // The row's own line, at the bottom of its height.
    std::shared_ptr<UIView> bottomLine;

    // The badge's fill by level: pink to 5, yellow 6-10, 16-20, 26-30, blue otherwise.
    static std::string levelColourHex(long level);
};
