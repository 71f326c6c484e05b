#pragma once
// The bottom bar of every person-page row: a clock with the relative time at the left; at the
// right the comment count (ending 12 pt from the right edge) and, 20 pt left of it, the like
// button with its count. Both count buttons grow leftwards with their numbers (getAutoFrame).
#include <cstdint>
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class WPersonBottomDelegate {
public:
    virtual ~WPersonBottomDelegate() = default;
    // The like button was tapped.
    virtual void btnClickedBottom(const std::shared_ptr<UIButton>& /*button*/) {}
};

class RQPersonBottom : public UIView {
public:
    static constexpr CGFloat kHeight = 30;

    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UILabel> labTime, labCommentNum, labZanNum;
    std::shared_ptr<UIImageView> imgZan;
    std::shared_ptr<UIButton> btnZan, btnComment;
    std::weak_ptr<WPersonBottomDelegate> delegate;

    // Counts and like state together, then getAutoFrame.
    void setCounts(std::int64_t comments, std::int64_t likes, bool liked);
    void setCounts(const std::string& comments, const std::string& likes, bool liked);
    void getAutoFrame();
};
