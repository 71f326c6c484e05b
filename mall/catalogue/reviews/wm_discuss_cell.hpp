#pragma once
// The first row of each goods of a mall order's review form: the goods picture, the caption "评分"
// over a tappable star row, and the review text with its hint between two lines. The row is 202
// points high; the form sets the star row's delegate, the picture and the text view's tag.
#include <memory>

#include "foundation/screens/base_cells.hpp"
#include "mall/catalogue/reviews/wm_star_view.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "ui-kit/text/placeholder_text_views.hpp"

class WMDiscussCell : public BaseCell {
public:
    static constexpr const char* kIdentifier = "WMDiscussCell";
    static constexpr CGFloat kRowHeight = 202;
    static constexpr const char* kHint = "商品是否令您满意呢，快快写下你对本商品的评价吧";

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void awakeFromNib();
    void dismissKeyBoard();

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labTitle;
    std::shared_ptr<WMStarView> starView;
    std::shared_ptr<CustomTextView> textView;
};
