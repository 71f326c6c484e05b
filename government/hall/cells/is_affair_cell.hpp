#pragma once
// The information row of the institution pages and the subscribed institutions: a title (two
// lines at W - 110) over the time line, the picture 80 x 60 on the right, a 1-point "#EEEEEE"
// separator under both. An item whose "indeximg" is shorter than six characters is laid out as
// text only (the title as high as its text, the time 8 under it); with a picture the time line
// sits level with the picture's bottom when the picture reaches lower than the title, else 10
// under the title. `cellHeigh` is the height of the last fill.
//
// `refershCell:` shows an institution news item ("title", "releasetime"); `refershCell1:` an item
// of the subscribed institutions or media lists ("infoname", and "releasetime" or "times").
//
// Registered at launch as the list row "IsAffairCell" (options {"fill": "refershCell1"} pick the
// second way); the row comes at its height.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class IsAffairCell : public UITableViewCell {
public:
    static constexpr const char* kClassName = "IsAffairCell";
    static constexpr const char* kReuseIdentifier = "isAffairCell";

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell(const Json& record);
    void refershCell1(const Json& record);
    double cellHeigh() const { return cellHeigh_; }

    std::shared_ptr<UILabel> titleLab, addressLab;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UIView> lineView;

private:
    // Lays the row out for `title` and the time text of each layout; `pictureLineExtra` is added
    // under the separator in the picture layout's height (1 for the news, 0 for the subscriptions).
    void lay(const Json& record, const std::string& title, const std::string& textOnlyTime,
             const std::string& pictureTime, CGFloat pictureLineExtra);
    double cellHeigh_ = 0;
};

namespace nw::government {
// Registers the row with the row registry under "IsAffairCell".
void registerAffairRow();
// True when the item has a picture of its own: its "indeximg" reads six characters or more.
bool hasAffairPicture(const Json& record);
// A row of the institution news and the subscription lists: the picture row (IsAffairCell, queued
// as "isAffairCell") for an item whose "indeximg" is a web address, else the text row
// (NOPictureCell, "isAffairCell1"); filled the news way (`refershCell`) or, with
// `subscriptionFill`, the subscriptions' way (`refershCell1`).
std::shared_ptr<UITableViewCell> affairRowCell(UITableView& tableView, const Json& item, bool subscriptionFill);
// The height of such a row's last fill; none for any other cell.
std::optional<CGFloat> affairRowHeight(const std::shared_ptr<UITableViewCell>& cell);
}  // namespace nw::government
