/*
 * Shows a title and a message on a white card over a half-transparent black cover, then takes
 * itself away after kShowDuration. showTitle() drives it all: it covers the key window, fills and
 * measures the labels, sizes and centres the card, starts the pop-in and schedules dismiss(). Card
 * and labels are created on first use and kept for later calls.
 */
#include "ui-kit/alerts/rq_alert_view.hpp"

#include "foundation/categories/layout_categories.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/timer.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/window.hpp"

namespace {

// Without a key window the result is an empty rectangle, so the alert has no size.
CGRect keyWindowBounds()
{
    auto window = UIWindow::keyWindow();
    return window ? window->bounds() : CGRectZero;
}

}  // namespace

std::shared_ptr<RQAlertView> RQAlertView::shareView()
{
    // Each call makes a new view; no instance is shared between callers.
    return UIView::make<RQAlertView>(keyWindowBounds());
}

std::shared_ptr<UIView> RQAlertView::showView()
{
    if (!showView_) {
        showView_ = UIView::make<UIView>(CGRect{{0, 0}, {220, 220}});
        showView_->setBackgroundColor(UIColor::whiteColor());
        showView_->layer()->cornerRadius = 5;
        showView_->setClipsToBounds(true);
    }
    return showView_;
}

std::shared_ptr<UILabel> RQAlertView::titleLab()
{
    if (!titleLab_) {
        titleLab_ = Unit::createLable(CGRect{{10, 12}, {200, 20}}, "", 17);
        titleLab_->textAlignment = NSTextAlignmentCenter;
        titleLab_->font = UIFont::boldSystemFontOfSize(18);
    }
    return titleLab_;
}

std::shared_ptr<UILabel> RQAlertView::detailLab()
{
    if (!detailLab_) {
        // Going through titleLab() makes sure the title label exists before its bottom edge is
        // read: 12 + 20 + 10 puts the message at 42.
        CGFloat top = UIView_Frame::bottom(*titleLab()) + 10;
        detailLab_ = Unit::createLable(CGRect{{10, top}, {200, 20}}, "", 14);
        detailLab_->numberOfLines = 0;
        detailLab_->textAlignment = NSTextAlignmentCenter;
    }
    return detailLab_;
}

void RQAlertView::showTitle(const std::string& title, const std::string& message)
{
    show();
    auto card = showView();
    card->addSubview(titleLab());
    card->addSubview(detailLab());

    titleLab_->setText(title);
    detailLab_->setText(message);
    UILabel_AutoSize::resizeLabelVertical(*detailLab_);

    // The height must follow the resized message: a 20 high text ends at 62 and gives a card of
    // 74. Centring comes after it and relies on show() having set this view's frame.
    UIView_Frame::setHeight(*card, UIView_Frame::bottom(*detailLab_) + 12);
    card->setCenter(center());
    addSubview(card);

    showAlertAnimation();

    auto self = std::static_pointer_cast<RQAlertView>(shared_from_this());
    // The block holds the alert strongly, so it lives until dismissed even if the caller keeps no
    // pointer.
    nw::performSelectorAfterDelay(self, "dismiss", kShowDuration, [self] { self->dismiss(); });
}

void RQAlertView::show()
{
    setFrame(keyWindowBounds());
    setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    if (auto window = UIWindow::keyWindow()) window->addSubview(sharedView());
}

void RQAlertView::dismiss()
{
    removeFromSuperview();
    if (showView_) showView_->removeFromSuperview();
}

void RQAlertView::showAlertAnimation()
{
    auto animation = CAKeyframeAnimation::animationWithKeyPath("transform");
    animation->values = {CATransform3DMakeScale(1.2, 1.2, 1), CATransform3DMakeScale(1.05, 1.05, 1),
                         CATransform3DMakeScale(1, 1, 1)};
    animation->keyTimes = {0, 0.5, 1};
    animation->duration = kPopInDuration;
    // Together with the next line this holds the last keyframe, scale 1, after the animation ends.
    animation->fillMode = kCAFillModeForwards;
    animation->removedOnCompletion = false;
    showView()->layer()->addAnimation(animation, "showAlert");
}

void RQAlertView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect bounds = keyWindowBounds();
    // Writing only a differing frame lets a layout pass caused by this very change find both equal
    // and stop.
    if (frame() != bounds) setFrame(bounds);
}
