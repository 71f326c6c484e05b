#pragma once
// Small views of the comment screens:
//
//   QJReportUserItem   one reason row of the report forms: a full-width white button, black
//                      title, red ("#ee0c00") while it is the chosen reason
//   DOVuzaCommentPop   a dark pop menu of three items (回复, 复制, 赞) reporting the tapped item's
//                      tag (0, 1, 2) with the owner's target number; popStyle non-zero hides reply
//   CommentView        one comment from a reply record (portrait, name or "IPaddress", time,
//                      text, separator) that measures its own height (text height + 36)
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/screens/article_types.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view_controller.hpp"

class QJReportUserItem : public UIButton {
public:
    static std::shared_ptr<QJReportUserItem> make(CGRect frame, const std::string& title = "");
    void initWithFrame(CGRect frame) override { initWithFrame(frame, ""); }
    void initWithFrame(CGRect frame, const std::string& title);
    void setTitle(const std::string& title) { UIButton::setTitle(title, UIControlStateNormal); }
    std::string title() const { return titleForState(UIControlStateNormal).value_or(""); }
    using UIButton::setTitle;
};

class DOVuzaCommentPopItem : public QJBaseView {
public:
    void initWithFrame(CGRect frame) override;
    void setImage(const std::string& name);
    void setTitle(const std::string& title);
    std::shared_ptr<UIImageView> imgView() const { return imgView_.lock(); }
    std::shared_ptr<UILabel> lblTitle() const { return lblTitle_.lock(); }
    void layoutSubviews() override;

private:
    std::weak_ptr<UIImageView> imgView_;
    std::weak_ptr<UILabel> lblTitle_;
};

class DOVuzaCommentPop;

class DOVuzaCommentPopDelegate {
public:
    virtual ~DOVuzaCommentPopDelegate() = default;
    virtual void newsCommentPopItemDidClicked(std::int64_t /*target*/, DOVuzaCommentPop& /*view*/,
                                              std::int64_t /*popType*/) {}
};

class DOVuzaCommentPop : public UIImageView {
public:
    static std::shared_ptr<DOVuzaCommentPop> make(CGRect frame, std::int64_t target, std::int64_t popStyle = 0);
    void initWithFrame(CGRect frame) override;
    std::int64_t target = 0;
    std::int64_t popStyle = 0;
    std::weak_ptr<DOVuzaCommentPopDelegate> delegate;
    std::shared_ptr<DOVuzaCommentPopItem> itemReplay() const { return itemReplay_.lock(); }
    std::shared_ptr<DOVuzaCommentPopItem> itemCopy() const { return itemCopy_.lock(); }
    std::shared_ptr<DOVuzaCommentPopItem> itemSupport() const { return itemSupport_.lock(); }
    void itemTap(long tag);
    void layoutSubviews() override;

private:
    std::weak_ptr<DOVuzaCommentPopItem> itemReplay_, itemCopy_, itemSupport_;
};

class CommentView : public UIControl {
public:
    void initWithFrame(CGRect frame) override;
    void cellFrame(const Json& record);
    CGFloat cellHeight() const { return cellHeight_; }
    std::shared_ptr<UIImageView> userIMG;
    std::shared_ptr<UILabel> userNameLabel, dateLabel, contentLabel;
    std::shared_ptr<UIView> lineImageView;

private:
    CGFloat cellHeight_ = 0;
};

// An empty list screen: it adds nothing to the base screen.
class ListCommenController : public UIViewController {};
