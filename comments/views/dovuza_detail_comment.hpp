#pragma once
// The parts of the newer comment row (DOVuzaDetailCommentCell):
//
//   DOVuzaDetailComment          the comment: portrait, name (or IPaddress), time, like button, text
//   DOVuzaDetailCommentItem      one answer's content: "<author> 回复：" in blue, the name answered,
//                                its text below (no time)
//   DOVuzaDetailCommentItemDash  a dashed line, 5 points drawn and 5 left out
//   DOVuzaDetailCommentSub       one answer row: the item and a dashed line under it; a tap reports
//                                the answer's own id, name and user id
//
// Each lays itself out when given its record, so its height is valid at once.
#include <cstdint>
#include <memory>
#include <optional>

#include "comments/models/dovuza_comment.hpp"
#include "foundation/screens/article_types.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "ui-kit/controls/small_controls.hpp"

class DOVuzaDetailComment;
class DOVuzaDetailCommentSub;

class DOVuzaDetailCommentDelegate {
public:
    virtual ~DOVuzaDetailCommentDelegate() = default;
    virtual void commentSupportDidClicked(const std::shared_ptr<QJSupportButton>& /*button*/) {}
    virtual void commentIconDidClicked(const std::shared_ptr<UIView>& /*view*/) {}
};

class DOVuzaDetailComment : public QJBaseView {
public:
    void initWithFrame(CGRect frame) override;
    // `initWithFrame:bgColor:radius:borderColor:leftImgPadding:` and its shorter forms.
    void initWithFrame(CGRect frame, const UIColor& bgColor, CGFloat radius = 0,
                       std::optional<UIColor> borderColor = UIColor::grayColor(), bool leftImgPadding = false);

    void setModel(const std::shared_ptr<DOVuzaComment>& model);
    const std::shared_ptr<DOVuzaComment>& model() const { return model_; }
    bool hasSupport() const { return hasSupport_; }
    void setHasSupport(bool hasSupport);
    bool leftImgPadding = false;
    std::weak_ptr<DOVuzaDetailCommentDelegate> delegate;

    std::shared_ptr<UIImageView> imgView() const { return imgView_.lock(); }
    std::shared_ptr<UILabel> lblName() const { return lblName_.lock(); }
    std::shared_ptr<UILabel> lblTime() const { return lblTime_.lock(); }
    std::shared_ptr<UILabel> lblContent() const { return lblContent_.lock(); }
    std::shared_ptr<QJSupportButton> btnSupport() const { return btnSupport_.lock(); }

    void layoutSubviews() override;

private:
    using UIView::initWithFrame;
    std::shared_ptr<DOVuzaComment> model_;
    bool hasSupport_ = true;
    std::weak_ptr<UIImageView> imgView_;
    std::weak_ptr<UILabel> lblName_, lblTime_, lblContent_;
    std::weak_ptr<QJSupportButton> btnSupport_;
};

class DOVuzaDetailCommentItem : public QJBaseView {
public:
    void initWithFrame(CGRect frame) override;
    void setModel(const std::shared_ptr<DOVuzaComment>& model);
    const std::shared_ptr<DOVuzaComment>& model() const { return model_; }
    std::shared_ptr<UILabel> lblReName() const { return lblReName_.lock(); }
    std::shared_ptr<UILabel> lblName() const { return lblName_.lock(); }
    std::shared_ptr<UILabel> lblTime() const { return lblTime_.lock(); }
    std::shared_ptr<UILabel> lblContent() const { return lblContent_.lock(); }
    void layoutSubviews() override;

private:
    std::shared_ptr<DOVuzaComment> model_;
    std::weak_ptr<UILabel> lblReName_, lblName_, lblTime_, lblContent_;
};

class DOVuzaDetailCommentItemDash : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    const UIColor& dashColor() const { return dashColor_; }
    void setDashColor(const UIColor& color);
    void drawRect(CGRect rect) override;

private:
    UIColor dashColor_ = UIColor::grayColor();
};

class DOVuzaDetailCommentSubDelegate {
public:
    virtual ~DOVuzaDetailCommentSubDelegate() = default;
    virtual void newsDetailCommentSubDidClicked(DOVuzaDetailCommentSub& /*sub*/, std::int64_t /*commentId*/,
                                                const std::string& /*nameStr*/, std::int64_t /*userId*/,
                                                const std::shared_ptr<UIView>& /*view*/) {}
};

class DOVuzaDetailCommentSub : public QJBaseView {
public:
    void initWithFrame(CGRect frame) override;
    void setModel(const std::shared_ptr<DOVuzaComment>& model);
    const std::shared_ptr<DOVuzaComment>& model() const { return model_; }
    void setHideLine(bool hide);
    bool hideLine() const { return hideLine_; }
    CGFloat cellHeight() const { return cellHeight_; }
    CGFloat margin = 10;
    std::weak_ptr<DOVuzaDetailCommentSubDelegate> delegate;
    std::shared_ptr<DOVuzaDetailCommentItem> commentView() const { return commentView_.lock(); }
    std::shared_ptr<DOVuzaDetailCommentItemDash> lineView() const { return lineView_.lock(); }

    void commentSubClicked(const std::shared_ptr<UIView>& view);
    void layoutSubviews() override;

private:
    std::shared_ptr<DOVuzaComment> model_;
    bool hideLine_ = false;
    CGFloat cellHeight_ = 0;
    std::weak_ptr<DOVuzaDetailCommentItem> commentView_;
    std::weak_ptr<DOVuzaDetailCommentItemDash> lineView_;
};
