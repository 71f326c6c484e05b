#pragma once
// The pop-up ad: a screen-sized veil (black at 0.6) with the ad picture in the middle (256 x 340
// points, scaled with the screen above 480 points of height; red until its picture comes) and a
// round close button 60 points above the picture that removes the view. The owner adds the tap
// on the veil.
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/view.hpp"

class HHAdView : public UIView {
public:
    static constexpr CGFloat kPictureWidth = 256;
    static constexpr CGFloat kPictureHeight = 340;
    static constexpr CGFloat kCloseSide = 40;
    static constexpr CGFloat kCloseGap = 60;

    void initWithFrame(CGRect frame) override;

    // Made on first use.
    std::shared_ptr<UIImageView> imageView();
    std::shared_ptr<UIButton> button();
    // Removes the view from its superview.
    void dismiss();

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIButton> button_;
};
