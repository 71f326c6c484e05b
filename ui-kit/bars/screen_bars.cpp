/*
 * Creates the subviews of several navigation bars and gives them frames once, at initialisation;
 * nothing here moves them if the bar is resized later. The two white bars first call
 * buildWithBackPicture() and then add their own parts, while TQBarView wraps a KWNavigationBar and
 * restyles it. The public view pointers are empty until initialisation has run, so owners must
 * configure them afterwards. The order of the addSubview calls is the stacking order, which is why
 * background pictures go in first.
 */
#include "ui-kit/bars/screen_bars.hpp"

#include "foundation/categories/image_categories.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

std::shared_ptr<UIButton> customButton(CGRect frame)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    return button;
}

std::shared_ptr<UIImageView> barBackground(const std::string& picture)
{
    auto view = UIView::make<UIImageView>(CGRect{{0, 0}, {nw::screenWidth(), 64}});
    view->setImage(UIImage::imageNamed(picture));
    // UIKit image views ignore touches by default; this lets the picture take part in hit testing.
    view->userInteractionEnabled = true;
    return view;
}

}  // namespace

// ---- KWNavigationBar

void KWNavigationBar::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // The right and share buttons follow the bar's own width, while the picture, title and line
    // follow the screen's. With both at 320, the right button spans 278 to 310 and the title 60 to
    // 260, centred on the screen; a bar of another width shifts the buttons but not the title.
    const CGFloat w = frame.size.width;
    const CGFloat s = nw::screenWidth();

    backgroudView = UIView::make<UIImageView>(CGRect{{0, 0}, {s, 64}});
    backgroudView->setImage(UIImage::imageNamed("top_ios"));
    addSubview(backgroudView);

    leftBtn = customButton(CGRect{{10, 26}, {32, 32}});
    rightBtn = customButton(CGRect{{w - 42, 26}, {32, 32}});
    shareBtn = customButton(CGRect{{w - 160, 22}, {60, 40}});

    titleLable = UIView::make<UILabel>(CGRect{{60, 31}, {s - 120, 20}});
    titleLable->font = UIFont::systemFontOfSize(18);
    titleLable->textColor = UIColor_ColorUtil::colorwithHexString("#999999");
    titleLable->textAlignment = NSTextAlignmentCenter;

    mainLable = UIView::make<UILabel>(CGRect{{20, 31}, {60, 20}});
    mainLable->font = UIFont::systemFontOfSize(18);
    mainLable->textColor = UIColor::whiteColor();
    mainLable->setBackgroundColor(UIColor::clearColor());

    // Owners reveal the parts they need, as TQBarView does with leftBtn. The right button stays
    // shown, though it has no title or picture yet.
    shareBtn->setHidden(true);
    leftBtn->setHidden(true);
    mainLable->setHidden(true);

    // Covers the lowest point of the 64-point picture, so it has to be added after it.
    auto line = Unit::createImgLine(CGRect{{0, 63}, {s, 1}});
    addSubview(line);
    addSubview(mainLable);
    addSubview(shareBtn);
    addSubview(leftBtn);
    addSubview(rightBtn);
    addSubview(titleLable);
}

// ---- TQBarView

std::shared_ptr<TQBarView> TQBarView::make(CGRect frame, const std::string& title)
{
    // initWithFrame() calls shared_from_this(), which throws unless a shared_ptr already owns the
    // view.
    auto view = std::make_shared<TQBarView>();
    view->initWithFrame(frame, title);
    return view;
}

void TQBarView::initWithFrame(CGRect frame, const std::string& title)
{
    UIView::initWithFrame(frame);
    bar_ = UIView::make<KWNavigationBar>(frame);
    // These settings override what KWNavigationBar chose while building itself, namely the hidden
    // back button, the picture and the title colour, so they must follow its creation.
    bar_->leftBtn->setHidden(false);
    bar_->titleLable->setText(title);
    bar_->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    bar_->leftBtn->setImage(UIImage::imageNamed("fanhui_new"), UIControlStateNormal);
    bar_->titleLable->textColor = UIColor_ColorUtil::colorwithHexString("#333333");
    // The button sits inside this view, so a strong capture in its action would keep the view
    // alive through its own child.
    std::weak_ptr<TQBarView> weakSelf = std::static_pointer_cast<TQBarView>(shared_from_this());
    bar_->leftBtn->addTarget(shared_from_this(), "clicked:",
                             [weakSelf](const std::shared_ptr<UIControl>& sender) {
                                 if (auto self = weakSelf.lock()) {
                                     self->clicked(std::static_pointer_cast<UIButton>(sender));
                                 }
                             },
                             UIControlEventTouchUpInside);
    addSubview(bar_);
}

void TQBarView::clicked(const std::shared_ptr<UIButton>& button)
{
    // Looked up at tap time, so the owner may set or replace the block after creation; without one
    // the tap does nothing.
    if (myblock) myblock(button);
}

void TQBarView::setTitle(const std::string& title)
{
    // Needs bar_, so it may be called only after initWithFrame().
    bar_->titleLable->setText(title);
}

// ---- the white bars

void WhiteBackBar::buildWithBackPicture(const std::string& background, CGRect backFrame, const std::string& backNormal,
                                        const std::string& backHighlighted, CGRect rightFrame)
{
    // Subclasses call this before they touch rightButton or add their own views, which then lie
    // above the picture. The frames are in the bar's coordinates.
    navigationBarImageView = barBackground(background);
    backButton = customButton(backFrame);
    backButton->setBackgroundImage(UIImage::imageNamed(backNormal), UIControlStateNormal);
    backButton->setBackgroundImage(UIImage::imageNamed(backHighlighted), UIControlStateHighlighted);
    rightButton = customButton(rightFrame);
    addSubview(navigationBarImageView);
    addSubview(backButton);
    addSubview(rightButton);
}

void KWWhiteNavigationBar::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    const CGFloat s = nw::screenWidth();

    buildWithBackPicture("top_white_64", CGRect{{10, 24}, {40, 40}}, "back_btn_white", "back_btn_white_h",
                         CGRect{{s - 40, 26}, {32, 32}});
    rightButton->setHidden(true);

    // Shares its place with rightButton: on a 320-point screen this one spans 270 to 310 and the
    // other 280 to 312. If both are shown, this one lies on top because it is added later.
    commentButton = customButton(CGRect{{s - 50, 30}, {40, 28}});
    commentButton->setHidden(true);
    commentButton->titleLabel()->font = UIFont::systemFontOfSize(12);
    // A picture that cannot be loaded leaves the button without a background for that state,
    // instead of being stretched through a null pointer.
    if (auto normal = UIImage::imageNamed("talk_btn1")) {
        commentButton->setBackgroundImage(normal->stretchableImageWithLeftCapWidth(10, 10), UIControlStateNormal);
    }
    if (auto highlighted = UIImage::imageNamed("talk_btn_after1")) {
        // The top cap is 17 points here against 10 for the normal picture, so more of the upper
        // part stays unstretched.
        commentButton->setBackgroundImage(highlighted->stretchableImageWithLeftCapWidth(10, 17),
                                          UIControlStateHighlighted);
    }
    commentButton->contentHorizontalAlignment = UIControlContentHorizontalAlignmentCenter;
    commentButton->contentVerticalAlignment = UIControlContentVerticalAlignmentBottom;
    addSubview(commentButton);
}

void KWWhiteNavigationBarChange::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    const CGFloat s = nw::screenWidth();

    // The right button ends 5 points from the screen's edge, mirroring the back button's 5 points
    // on the left.
    buildWithBackPicture("top_white_WX", CGRect{{5, 26}, {32, 32}}, "back_btn_black", "back_btn_black_h",
                         CGRect{{s - 49, 20}, {44, 44}});
    rightButton->setTitle("提交", UIControlStateNormal);
    // Colour components run from 0 to 1; dividing by 255.0 rather than 255 avoids integer
    // division, which would give 0.
    rightButton->setTitleColor(UIColor::colorWithRed(144 / 255.0, 26 / 255.0, 35 / 255.0, 1), UIControlStateNormal);
    rightButton->setTitleColor(UIColor::grayColor(), UIControlStateHighlighted);

    // Centred on the screen: at a width of 320 the label spans 85 to 235.
    navTitle = UIView::make<UILabel>(CGRect{{s / 2 - 75, 32}, {150, 20}});
    navTitle->font = UIFont::boldSystemFontOfSize(20);
    navTitle->textColor = UIColor_ColorUtil::colorwithHexString("#333333");
    navTitle->textAlignment = NSTextAlignmentCenter;
    addSubview(navTitle);
}

// ---- MyCustomNavView

void MyCustomNavView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    const CGFloat s = nw::screenWidth();

    titleLabel = UIView::make<UILabel>(CGRect{{60, 6}, {130, 28}});
    titleLabel->setBackgroundColor(UIColor::clearColor());
    titleLabel->textColor = UIColor::blackColor();
    titleLabel->textAlignment = NSTextAlignmentCenter;
    titleLabel->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 20 : 18);
    const CGRect own = bounds();
    // Replaces the origin given above and keeps the size. In a bar 64 points high the centre falls
    // at 32 + 10 = 42, level with the back button's centre, 20 + 22.
    titleLabel->setCenter(CGPoint{own.origin.x + own.size.width / 2, own.origin.y + own.size.height / 2 + 10});

    leftButton = customButton(CGRect{{0, 20}, {44, 44}});
    leftButton->setImage(UIImage::imageNamed("btn_back"), UIControlStateNormal);

    rightButton = customButton(CGRect{{s - 90, 28}, {80, 30}});

    // About 0.853 for red, green and blue alike, which gives a light grey.
    const CGFloat grey = 64.0 / 75.0;
    lineLabel = UIView::make<UILabel>(CGRect{{0, 63}, {s, 1}});
    lineLabel->setBackgroundColor(UIColor::colorWithRed(grey, grey, grey, 1));

    addSubview(titleLabel);
    addSubview(leftButton);
    addSubview(rightButton);
    addSubview(lineLabel);
}
