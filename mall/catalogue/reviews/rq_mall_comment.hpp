#pragma once
// One review of a mall goods ("get.goods.comment") and the row that shows it on the goods detail
// page: round avatar, name and time, the score as display-only stars, the text grown to fit, and
// up to four of its pictures in a strip (a tap opens the photo browser over all of them at the
// tapped one). The row reports the height it needs in `cellHeight`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/base_cells.hpp"
#include "mall/catalogue/reviews/wm_star_view.hpp"
#include "platform/data/model.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class RQMallCommentModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string realname, headimg, releasedtime, content;
    std::int64_t fen = 0;
    std::string commentimgs;
};

class RQMallDetailsCell : public BaseCell {
public:
    static constexpr const char* kIdentifier = "RQMallDetailsCell";
    static constexpr std::size_t kShownPictures = 4;

    // The reused row of the table, or a new one.
    static std::shared_ptr<RQMallDetailsCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void awakeFromNib();
    // Fills the row from a review dictionary and sets cellHeight.
    void refershCell(const std::any& review) override;
    void imgClickedForPreview(long index);

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labName, labTime, labTitle;
    std::shared_ptr<WMStarView> starView;
    std::shared_ptr<UIView> imgMoreView;
    std::shared_ptr<UIView> imgLine;
    std::vector<std::string> imgArr;
    double cellHeight = 0;
};
