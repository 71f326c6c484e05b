#pragma once
// The input sheets of the older screens: a white panel with "取消", a red title ("畅言一下"
// until the owner changes it), "发送" and a bordered text view. The owner wires the buttons, reads
// the text and moves the sheet itself. TQCommentViewChange is the same sheet whose text view
// shows a placeholder while empty.
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/text_view.hpp"
#include "ui-kit/text/placeholder_text_views.hpp"

namespace nw::comments {

// What both sheets build: the two buttons and the title, above the text view.
class OlderSheet : public UIView {
public:
    static constexpr CGFloat kHeight = 180;
    std::shared_ptr<UIButton> cancelBtn() const { return cancelBtn_; }
    std::shared_ptr<UIButton> sureBtn() const { return sureBtn_; }
    std::shared_ptr<UILabel> titleLab() const { return titleLab_; }

protected:
    void buildBar();
    // The text view's frame and look.
    void styleTextView(UITextView& textView) const;

private:
    std::shared_ptr<UIButton> cancelBtn_, sureBtn_;
    std::shared_ptr<UILabel> titleLab_;
};

}  // namespace nw::comments

class TQCommentView : public nw::comments::OlderSheet {
public:
    void initWithFrame(CGRect frame) override;
    std::shared_ptr<UITextView> textView() const { return textView_; }

private:
    std::shared_ptr<UITextView> textView_;
};

class TQCommentViewChange : public nw::comments::OlderSheet {
public:
    void initWithFrame(CGRect frame) override;
    std::shared_ptr<CustomTextView> customTextView() const { return customTextView_; }

private:
    std::shared_ptr<CustomTextView> customTextView_;
};
