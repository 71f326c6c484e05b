#pragma once
// The column page's block of three news: two pictures on the left, one tall picture on the right,
// each with its title over a band that darkens to black, a head button and a "more" button that
// opens the column's news list. Its views come from the layout "ThreeNewsCell" (built in code and
// registered under that name by `registerThreeNewsCellNib`); the row's own code sets the title
// fonts and adds the three gradient bands when the layout wakes.
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/table_view_cell.hpp"

class ThreeNewsCell : public UITableViewCell {
public:
    void awakeFromNib() override;

    // From the layout.
    std::shared_ptr<UIImageView> backImage1, backImage2, backImage3;
    std::shared_ptr<UILabel> titleLabel1, titleLabel2, titleLabel3;
    std::shared_ptr<UIImageView> labelBackImage, labelBackImage2, labelBackImage3;
    std::shared_ptr<UIView> leftTopView, leftBottomView, rightView;
    std::shared_ptr<UIButton> headButton, newsListButton;
    // Made when the layout wakes.
    std::shared_ptr<UILabel> leftTopLabel, leftBottomLabel, rightLabel;
    std::shared_ptr<CAGradientLayer> gradientLayer1, gradientLayer2, gradientLayer3;

    // 11 on the 640-pixel-wide screens, 13 on 750 × 1334, else 14.
    static CGFloat titleFontSize();
};

namespace nw::news::legacy {
// Registers the "ThreeNewsCell" layout: the row is its last top-level object.
void registerThreeNewsCellNib();
}  // namespace nw::news::legacy
