#pragma once
// One reply nested in a speak row: the name with its role label, then either the video still with
// the play mark or one, two or three pictures ("图集" on the third beyond three), then the text with
// emoji. One picture and the still are cropped to fill, two are shown whole, three cropped in a
// row of squares. refreshView() replaces whatever was shown and sets the view's height to fit its
// content at its current width (the speak row gives it the screen width less 35); heightFor()
// gives that height without a view.
#include <memory>
#include <vector>

#include "live/models/rq_live_speak_model.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class RQReplyView : public UIView {
public:
    void initWithFrame(CGRect frame) override;

    void refreshView(const RQLiveReplyModel& reply);
    static CGFloat heightFor(const RQLiveReplyModel& reply, CGFloat width);

    std::shared_ptr<UILabel> nameLabel;
    std::shared_ptr<UILabel> textLabel;
    std::shared_ptr<UIImageView> videoImage;
    std::shared_ptr<UIImageView> playMark;
    std::shared_ptr<UIImageView> imageOne;
    std::shared_ptr<UIImageView> imageView1, imageView2;
    std::vector<std::shared_ptr<UIImageView>> pictures;  // the three-picture row
    std::shared_ptr<UILabel> moreBadge;                  // "图集"

private:
    // The frames of the views for a reply at a width; returns the height.
    struct Frames {
        CGRect name, text, video, one;
        std::vector<CGRect> two, three;
        CGFloat height = 0;
    };
    static Frames framesFor(const RQLiveReplyModel& reply, CGFloat width);
};
