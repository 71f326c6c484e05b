#pragma once
// One reply nested in a speak row: the name with its role label, the text with emoji, and either
// the video still with the play mark or one to three pictures ("图集" on the third beyond three).
// refreshView() replaces whatever was shown and sets the view's height to fit its content at its
// current width; heightFor() gives that height without a view.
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
    std::vector<std::shared_ptr<UIImageView>> pictures;  // three
    std::shared_ptr<UILabel> moreBadge;                  // "图集"

private:
    // The frames of the views for a reply at a width; returns the height.
    struct Frames {
        CGRect name, text, video;
        std::vector<CGRect> pictures;
        CGFloat height = 0;
    };
    static Frames framesFor(const RQLiveReplyModel& reply, CGFloat width);
};
