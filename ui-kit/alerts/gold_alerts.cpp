/*
 * Builds two kinds of short-lived toast and takes each off the screen again through delayed blocks
 * on the main queue. GoldViewAlert is itself the picture, with a label inside, and goes from
 * showInfo to fadeAway to remove without further calls. QJGlodAlert is a container around a
 * content view with title and picture; its flag cus selects the layout, and layoutSubviews places
 * everything from the current frame. The delayed blocks hold the toast strongly, so callers need
 * not keep it.
 */
#include "ui-kit/alerts/gold_alerts.hpp"

#include <algorithm>

#include "foundation/tools/unit.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"

namespace {

CGFloat goldScreenHeight() { return UIScreen::mainScreen()->bounds().size.height; }

}  // namespace

// ---- GoldViewAlert

std::shared_ptr<GoldViewAlert> GoldViewAlert::make(CGRect frame, const UIColor& bgColor, const std::string& info)
{
    auto alert = UIView::make<GoldViewAlert>(CGRect{{0, 0}, frame.size});
    alert->bgcolor_ = bgColor;
    alert->info_ = info;
    alert->fontSize_ = frame.size;
    alert->userInteractionEnabled = false;
    // The text has to be stored before this call: infoLab builds the label from it on first use
    // and returns that same label afterwards.
    alert->addSubview(alert->infoLab());
    alert->setBackgroundColor(UIColor::colorWithWhite(1, 0.1));
    return alert;
}

const std::shared_ptr<UILabel>& GoldViewAlert::infoLab()
{
    if (!infoLab_) {
        const CGFloat height = goldScreenHeight();
        // The size is 14 up to 480 points of screen height and at 568, and about 16.4 at 667.
        const CGFloat size = height <= 480 ? 14 : 14 * height / 568;
        infoLab_ = Unit::createLable(CGRect{{10, 10}, {119, 20}}, info_, size);
        infoLab_->textAlignment = NSTextAlignmentCenter;
        infoLab_->textColor = UIColor::blackColor();
    }
    return infoLab_;
}

std::shared_ptr<GoldViewAlert> GoldViewAlert::showInfo(const std::string& info, const UIColor& bgColor,
                                                       const std::shared_ptr<UIView>& inView, double vertical)
{
    if (!inView) return nullptr;
    vertical = std::clamp(vertical, 0.0, 1.0);
    auto alert = make(CGRect{{0, 0}, kSize}, bgColor, info);
    // The fraction places the toast's centre, not its top: 0.5 in a 568-point view gives y 284,
    // while 0 leaves the upper half of the toast above the view's edge.
    alert->setCenter(CGPoint{inView->center().x, vertical * inView->frame().size.height});
    alert->setAlpha(1);
    alert->setImage(UIImage::imageNamed("img_jifen"));
    inView->addSubview(alert);
    dispatch_after(kShown, dispatch_get_main_queue(), [alert] { alert->fadeAway(); });
    return alert;
}

void GoldViewAlert::fadeAway()
{
    auto self = std::static_pointer_cast<GoldViewAlert>(shared_from_this());
    UIView::animateWithDuration(kFade, [self] { self->setAlpha(0); });
    // This delay counts from the start of the fade, not its end, so the toast leaves about 1.8 s
    // after showInfo, with the 1.5 s animation still under way.
    dispatch_after(kRemovedIntoFade, dispatch_get_main_queue(), [self] { self->remove(); });
}

void GoldViewAlert::remove() { removeFromSuperview(); }

// ---- QJGlodAlert

CGRect QJGlodAlert::standardFrame()
{
    CGFloat width = 150, height = 100;
    if (goldScreenHeight() > 480) {
        // Both sides use the width's scale, so the 3:2 shape is kept: a 375-point wide screen
        // gives about 175.8 x 117.2.
        const CGFloat scale = nw::screenWidth() / 320;
        width *= scale;
        height *= scale;
    }
    return CGRect{{0, 0}, {width, height}};
}

std::shared_ptr<QJGlodAlert> QJGlodAlert::make(CGRect frame, const std::string& title)
{
    auto alert = UIView::make<QJGlodAlert>(frame);
    alert->userInteractionEnabled = false;
    const CGSize size = frame.size;
    auto content = UIView::make<UIView>(CGRect{{0, 0}, size});
    alert->addSubview(content);

    auto label = UIView::make<UILabel>(CGRect{});
    label->numberOfLines = 1;
    label->textAlignment = NSTextAlignmentCenter;
    label->textColor = UIColor::blackColor();
    // The larger phones in their native modes get the larger text.
    CGFloat font = 14;
    if (auto mode = UIScreen::mainScreen()->currentMode()) {
        const CGSize pixels = mode->size;
        if ((pixels.width == 1125 && pixels.height == 2001) || (pixels.width == 1242 && pixels.height == 2208))
            font = 16;
    }
    label->font = UIFont::systemFontOfSize(font);
    label->setText(title);
    content->addSubview(label);

    auto picture = UIView::make<UIImageView>(CGRect{{0, 0}, size});
    picture->setImage(UIImage::imageNamed("img_jifen_new"));
    content->addSubview(picture);

    // These members are weak; the superviews own the three views. Each view is therefore added to
    // its superview before the local pointers go out of scope.
    alert->bgView = content;
    alert->lblTitle = label;
    alert->imgView = picture;
    alert->cus = false;
    alert->layoutSubviews();
    return alert;
}

void QJGlodAlert::glodShowWithTitle(const std::string& title, const UIColor& bgColor, double radius)
{
    if (auto label = lblTitle.lock()) label->setText(title);
    if (auto content = bgView.lock()) {
        content->setBackgroundColor(bgColor);
        content->layer()->cornerRadius = radius;
        content->setClipsToBounds(true);
    }
    // The next layout pass reads this flag, so it is set before that pass is requested. It is not
    // reset here, so later passes keep this layout too.
    cus = true;
    setNeedsLayout();
}

void QJGlodAlert::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGSize size = frame().size;
    auto label = lblTitle.lock();
    auto picture = imgView.lock();
    if (label) label->setFrame(CGRect{{0, 10}, {size.width, 25}});
    if (label && picture) {
        if (!cus) {
            // The picture was added after the title and would cover it, so the title is moved into
            // the picture and drawn on top. The check keeps later passes from adding it again.
            if (label->superview() != picture) picture->addSubview(label);
        } else {
            picture->setFrame(CGRect{{0, 25}, {size.width, size.height - 25}});
        }
    }
    if (auto content = bgView.lock()) {
        const CGSize screen = UIScreen::mainScreen()->bounds().size;
        // These are screen coordinates used inside the alert, so the content is centred only while
        // the alert sits at the window's origin, as standardFrame has it. A 150 x 100 alert on a
        // 320 x 568 screen gets its content at 85, 234.
        content->setFrame(CGRect{{screen.width / 2 - size.width / 2, screen.height / 2 - size.height / 2}, size});
    }
}

void QJGlodAlert::showGlod()
{
    auto self = std::static_pointer_cast<QJGlodAlert>(shared_from_this());
    if (auto window = UIWindow::keyWindow()) window->addSubview(self);
    // The nested closures keep the toast alive until the fade's completion removes it. Without a
    // key window nothing is displayed, but the blocks still run and then release it.
    dispatch_after(kShown, dispatch_get_main_queue(), [self] {
        UIView::animateWithDuration(kFade, [self] { self->setAlpha(0); },
                                    [self](bool) { self->removeFromSuperview(); });
    });
}
