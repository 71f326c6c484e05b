#pragma once
// The white bar at the foot of the hosts' posting screen: three buttons side by side over the
// screen's width in thirds, 35 points high and 8 below the bar's top: pictures ("fabu_pic"), video
// ("fabu_video") and emoji ("fabu_biaoqing"). The bar only lays its buttons out; the posting screen
// attaches their actions and moves the bar. `lineView`, a 0.5-point hairline along the bar's top
// edge, is made on request and left for the owner to place.
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/view.hpp"

class RQBottomView : public UIView {
public:
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UIButton> imageButton();
    std::shared_ptr<UIButton> videoButton();
    std::shared_ptr<UIButton> faceButton();
    std::shared_ptr<UIButton> lineView();
    void setImageButton(std::shared_ptr<UIButton> button) { imageButton_ = std::move(button); }
    void setVideoButton(std::shared_ptr<UIButton> button) { videoButton_ = std::move(button); }
    void setFaceButton(std::shared_ptr<UIButton> button) { faceButton_ = std::move(button); }
    void setLineView(std::shared_ptr<UIButton> line) { lineView_ = std::move(line); }

private:
    std::shared_ptr<UIButton> imageButton_, videoButton_, faceButton_, lineView_;
};
