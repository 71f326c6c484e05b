#pragma once
// The 49-point comment bar of the newer detail screens: a field button ("  我来说两句...", tag 0)
// that opens the owner's input sheet, a count mark (tag 1) that opens the comment list, and the
// text "抱歉，本文不支持评论" for articles without comments. Styles: 0 field and mark, 1 the field
// only, 2 comments disabled. It never talks to the server; taps go to the delegate.
#include <cstdint>
#include <memory>

#include "foundation/screens/article_types.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class QJBackBar;

class QJBackBarDelegate {
public:
    virtual ~QJBackBarDelegate() = default;
    // index 0 the field, 1 the count mark.
    virtual void backBarDidClicked(QJBackBar& /*bar*/, long /*index*/) {}
};

class QJBackBar : public QJBaseView {
public:
    static constexpr CGFloat kHeight = 49;

    // `initWithFrame:barStyle:barColor:` (bar colour 1 the dark bar, anything else the light one).
    static std::shared_ptr<QJBackBar> make(CGRect frame, long barStyle, long barColor = 0);
    // Builds every subview and applies no style (all visible, the mark without its picture).
    void initWithFrame(CGRect frame) override;
    void initWithFrame(CGRect frame, long barStyle, long barColor);

    long barStyle = 0;
    long commentNumber() const { return commentNumber_; }
    // 0 leaves the mark as it was; below 10000 " %ld", from 10000 " 9999+".
    void setCommentNumber(long number);
    // Colours the background view, not the bar itself.
    void setBackgroundColor(std::optional<UIColor> color) override;

    std::weak_ptr<QJBackBarDelegate> delegate;
    std::shared_ptr<UIImageView> bgView() const { return bgView_.lock(); }
    std::shared_ptr<UIButton> btnComment() const { return btnComment_.lock(); }
    std::shared_ptr<UIButton> btnCommentMark() const { return btnCommentMark_.lock(); }
    std::shared_ptr<UIView> lineView() const { return lineView_.lock(); }
    std::shared_ptr<UILabel> lblDisable() const { return lblDisable_.lock(); }

    void btnClicked(const std::shared_ptr<UIControl>& button);
    void layoutSubviews() override;

private:
    using UIView::initWithFrame;
    long commentNumber_ = 0;
    std::weak_ptr<UIImageView> bgView_;
    std::weak_ptr<UIButton> btnComment_, btnCommentMark_;
    std::weak_ptr<UIView> lineView_;
    std::weak_ptr<UILabel> lblDisable_;
};
