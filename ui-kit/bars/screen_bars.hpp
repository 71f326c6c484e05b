#pragma once
// The bar views of the older screens: plain 64-point views built once from fixed geometry (a
// background picture, a back button, optional right buttons, a title and sometimes a bottom line).
// They hold no logic: the screen adds its own targets, sets the title and shows or hides parts.
//
// Geometry uses two widths: the bar's own width at creation and the main screen's width.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

// The general bar: background picture "top_ios", back button (hidden), right button (empty),
// share button (hidden), centred title, small white label (hidden) and a 1-point bottom line.
class KWNavigationBar : public UIView {
public:
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UILabel> titleLable;
    std::shared_ptr<UIButton> leftBtn;
    std::shared_ptr<UIButton> rightBtn;
    std::shared_ptr<UIButton> shareBtn;
    std::shared_ptr<UILabel> mainLable;
    std::shared_ptr<UIImageView> backgroudView;
};

// A white bar with a shown back button and a title, made of a KWNavigationBar; the back tap goes
// to `myblock` with the button.
class TQBarView : public UIView {
public:
    // `initWithFrame:withString:`.
    static std::shared_ptr<TQBarView> make(CGRect frame, const std::string& title);
    void initWithFrame(CGRect frame, const std::string& title);

    std::function<void(const std::shared_ptr<UIButton>& button)> myblock;
    void clicked(const std::shared_ptr<UIButton>& button);
    void setTitle(const std::string& title);
    std::shared_ptr<KWNavigationBar> bar() const { return bar_; }

private:
    using UIView::initWithFrame;
    std::shared_ptr<KWNavigationBar> bar_;
};

// The white bars' common part: a 64-point background picture, a back button and a right button.
class WhiteBackBar : public UIView {
public:
    std::shared_ptr<UIImageView> navigationBarImageView;
    std::shared_ptr<UIButton> backButton;
    std::shared_ptr<UIButton> rightButton;

protected:
    // Makes and adds, in this order, the background picture, the back button with its normal and
    // highlighted pictures, and an empty right button.
    void buildWithBackPicture(const std::string& background, CGRect backFrame, const std::string& backNormal,
                              const std::string& backHighlighted, CGRect rightFrame);
};

// A white bar with a back button and a hidden right button and comment button.
class KWWhiteNavigationBar : public WhiteBackBar {
public:
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UIButton> commentButton;
};

// A white bar with a back button, a "提交" button and a bold title.
class KWWhiteNavigationBarChange : public WhiteBackBar {
public:
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UILabel> navTitle;
};

// A bar on the view's own background: a title, a back button, a free right button and a grey
// bottom line.
class MyCustomNavView : public UIView {
public:
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<UIButton> leftButton;
    std::shared_ptr<UIButton> rightButton;
    std::shared_ptr<UILabel> lineLabel;
};
