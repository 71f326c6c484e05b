/*
 * Builds a modal alert from optional parts, lays them out, animates it in and out and reports
 * which button was tapped. The creation overloads funnel into one that calls build(), which makes
 * only the elements whose texts were given; later code tests those pointers for null. showInView()
 * lays out first, because the drawn mark and some show animations read the resulting frames. A
 * button, a cover tap or the delay started by finishShow() leads to hide(), whose completion takes
 * the alert out of its superview. Layout and animation fields are read at those moments, so they
 * belong before the show call.
 */
#include "ui-kit/alerts/qj_alert_view.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/tools/qj_tool.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/graphics/bezier_path.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/drawn_pictures.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"

namespace {

UIColor hex(unsigned rgb) { return UIColor::colorWithRGB(rgb); }

// Maps by comparison instead of casting, so an unexpected value, a negative one included, still
// gives a valid alignment: right.
NSTextAlignment alignmentOf(long value)
{
    if (value == 0) return NSTextAlignmentLeft;
    if (value == 1) return NSTextAlignmentCenter;
    return NSTextAlignmentRight;
}

std::shared_ptr<UIButton> makeButton(const std::string& title, unsigned background)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(14);
    button->setBackgroundColor(hex(background));
    button->layer()->cornerRadius = 3;
    button->setClipsToBounds(true);
    return button;
}

// Searching backwards from position 0 can match only at the very start, so the rest of a long text
// is never scanned.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// ---- creation

std::shared_ptr<QJAlertView> QJAlertView::initWithIcon(const Text& icon, const Text& title)
{
    return initWithIcon(icon, title, std::nullopt);
}

std::shared_ptr<QJAlertView> QJAlertView::initWithIcon(const Text& icon, const Text& title, const Text& message)
{
    return initWithIcon(icon, title, message, std::nullopt, std::nullopt, Callback{});
}

std::shared_ptr<QJAlertView> QJAlertView::initWithIcon(const Text& icon, const Text& title, const Text& message,
                                                       const Text& cancelButtonTitle,
                                                       const Text& destructiveButtonTitle, Callback callback)
{
    return initWithIcon(icon, title, message, cancelButtonTitle, destructiveButtonTitle, std::any{},
                        std::move(callback));
}

std::shared_ptr<QJAlertView> QJAlertView::initWithIcon(const Text& icon, const Text& title, const Text& message,
                                                       const Text& cancelButtonTitle,
                                                       const Text& destructiveButtonTitle, std::any object,
                                                       Callback callback)
{
    // The alert must already be owned by a shared_ptr when build() runs, since build() takes
    // shared and weak pointers to it for the tap handlers. That is why the elements are made here
    // and not during construction.
    auto alert = UIView::make<QJAlertView>(UIScreen::mainScreen()->bounds());
    alert->object = std::move(object);
    alert->callback = std::move(callback);
    alert->build(icon, title, message, cancelButtonTitle, destructiveButtonTitle);
    return alert;
}

void QJAlertView::build(const Text& icon, const Text& title, const Text& message, const Text& cancelTitle,
                        const Text& confirmTitle)
{
    // The cover goes in before the panel and so lies beneath it. Taps on the panel therefore land
    // on the panel and do not reach the cover's tap recognizer, which would hide the alert.
    cover_ = UIView::make(bounds());
    cover_->setBackgroundColor(UIColor::blackColor());
    cover_->setAlpha(0.3);
    addSubview(cover_);

    pack_ = UIView::make();
    pack_->setBackgroundColor(UIColor::whiteColor());
    pack_->layer()->cornerRadius = 5;
    // Clipping makes the children follow the rounded corners; the dividing line, for one, runs
    // over the panel's full width.
    pack_->setClipsToBounds(true);
    addSubview(pack_);

    if (title) {
        lblTitle_ = UIView::make<UILabel>();
        lblTitle_->setText(*title);
        lblTitle_->textColor = hex(0x797979);
        lblTitle_->font = UIFont::systemFontOfSize(12);
        pack_->addSubview(lblTitle_);
    }
    if (icon) {
        imgView_ = UIView::make<UIImageView>();
        imgView_->contentMode = UIViewContentModeScaleAspectFit;
        pack_->addSubview(imgView_);
        if (startsWith(*icon, "http://") || startsWith(*icon, "https://")) {
            // The download may finish after the alert is gone, so the callback holds the icon view
            // weakly and drops the result in that case. A failed load brings no image and leaves
            // the view empty.
            std::weak_ptr<UIImageView> weak = imgView_;
            nw::WebImageManager::shared().loadImage(
                {imgView_.get(), 0}, *icon,
                [weak](const nw::WebImageRef& image, const std::optional<nw::WebImageError>&, nw::ImageCacheType,
                       const std::string&) {
                    auto view = weak.lock();
                    if (!view || !image) return;
                    if (auto picture = nw::pictureForView(*view, image->url, image->data)) view->setImage(picture);
                });
        } else if (!icon->empty()) {
            imgView_->setImage(UIImage::imageNamed(*icon));
        }
    }
    if (message) {
        lblMessage_ = UIView::make<UILabel>();
        lblMessage_->setText(*message);
        lblMessage_->numberOfLines = 0;
        lblMessage_->textColor = hex(0x575757);
        lblMessage_->font = UIFont::systemFontOfSize(15);
        pack_->addSubview(lblMessage_);
    }
    if (cancelTitle || confirmTitle) {
        lineView_ = UIView::make();
        lineView_->setBackgroundColor(hex(0xF5F5F5));
        pack_->addSubview(lineView_);
    }
    auto self = sharedAs<QJAlertView>();
    // The alert owns the buttons and the cover, and these keep their handlers. A strong capture in
    // a handler would close that circle and the alert would never be freed.
    std::weak_ptr<QJAlertView> weak = self;
    if (cancelTitle) {
        btnCancel_ = makeButton(*cancelTitle, 0xC1C1C1);
        btnCancel_->addTarget(self, "btnCancelClicked:", [weak](const auto&) {
            if (auto alert = weak.lock()) alert->buttonClicked(0);
        }, UIControlEventTouchUpInside);
        pack_->addSubview(btnCancel_);
    }
    if (confirmTitle) {
        btnConfirm_ = makeButton(*confirmTitle, 0xFE6448);
        btnConfirm_->addTarget(self, "btnDestlicked:", [weak](const auto&) {
            if (auto alert = weak.lock()) alert->buttonClicked(1);
        }, UIControlEventTouchUpInside);
        pack_->addSubview(btnConfirm_);
        // With both buttons the separator is always created and added; layoutSubviews() later
        // decides from buttonSeparator whether it stays in the panel.
        if (cancelTitle) {
            separatorView_ = UIView::make();
            separatorView_->setBackgroundColor(hex(0xF5F5F5));
            pack_->addSubview(separatorView_);
        }
    }
    auto tap = UIGestureRecognizer::make<UITapGestureRecognizer>(self, "coverHideAnimation", [weak](const auto&) {
        if (auto alert = weak.lock()) alert->coverHideAnimation();
    });
    cover_->addGestureRecognizer(tap);
}

// ---- write-through settings

void QJAlertView::setCornerRadius(double radius)
{
    pack_->layer()->cornerRadius = radius;
    pack_->setClipsToBounds(true);
}

void QJAlertView::setTitleTextAlignment(long alignment)
{
    if (lblTitle_) lblTitle_->textAlignment = alignmentOf(alignment);
}

void QJAlertView::setMessageTextAlignment(long alignment)
{
    if (lblMessage_) lblMessage_->textAlignment = alignmentOf(alignment);
}

void QJAlertView::setTitleColor(const UIColor& color)
{
    if (lblTitle_) lblTitle_->textColor = color;
}

void QJAlertView::setTitleFontSize(double size)
{
    if (lblTitle_) lblTitle_->font = UIFont::systemFontOfSize(size);
}

void QJAlertView::setMessageColor(const UIColor& color)
{
    if (lblMessage_) lblMessage_->textColor = color;
}

void QJAlertView::setMessageFontSize(double size)
{
    if (lblMessage_) lblMessage_->font = UIFont::systemFontOfSize(size);
}

void QJAlertView::setLineColor(const UIColor& color)
{
    // Recolours the horizontal line alone; the separator between the buttons keeps the colour it
    // got in build().
    if (lineView_) lineView_->setBackgroundColor(color);
}

void QJAlertView::setCancelTitleColor(const UIColor& color)
{
    if (btnCancel_) btnCancel_->setTitleColor(color, UIControlStateNormal);
}

void QJAlertView::setCancelTitleFontSize(double size)
{
    if (btnCancel_) btnCancel_->titleLabel()->font = UIFont::systemFontOfSize(size);
}

void QJAlertView::setCancelTitleBackgroundColor(const UIColor& color)
{
    if (btnCancel_) btnCancel_->setBackgroundColor(color);
}

void QJAlertView::setConfirmTitleColor(const UIColor& color)
{
    if (btnConfirm_) btnConfirm_->setTitleColor(color, UIControlStateNormal);
}

void QJAlertView::setConfirmTitleFontSize(double size)
{
    if (btnConfirm_) btnConfirm_->titleLabel()->font = UIFont::systemFontOfSize(size);
}

void QJAlertView::setConfirmTitleBackgroundColor(const UIColor& color)
{
    if (btnConfirm_) btnConfirm_->setBackgroundColor(color);
}

void QJAlertView::setBackgroundColor(std::optional<UIColor> color)
{
    // Before build() has made the panel there is nothing to redirect to, so the colour goes to the
    // full-screen view itself.
    if (pack_) pack_->setBackgroundColor(std::move(color));
    else UIView::setBackgroundColor(std::move(color));
}

// ---- layout

void QJAlertView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    if (insetForLeftAndRight == 0) insetForLeftAndRight = 25;
    if (marginForLeftAndRight == 0) marginForLeftAndRight = 20;
    if (marginForTopAndBottom == 0) marginForTopAndBottom = 20;
    const double I = insetForLeftAndRight, M = marginForLeftAndRight, T = marginForTopAndBottom;
    const double W = screen.width - 2 * I;
    // G is the general vertical gap, and PorG the gap above the message and the line. Normally
    // both equal T. With marginJustApplyMessage, T serves only PorG and the other gaps follow the
    // side margin: M = 20 and T = 40 give G = 20 and PorG = 40. A T that is not positive makes
    // PorG fall back to G.
    const double G = marginJustApplyMessage ? M : T;
    const double P = marginJustApplyMessage ? T : 0;
    const double PorG = P > 0 ? P : G;
    // y is the bottom edge of what has been placed so far, in panel coordinates. Each block starts
    // from it and moves it down, so the order of the blocks is the order on screen. Worked example
    // for the steps below: a 375 by 667 screen with default margins gives W = 325 and G = PorG =
    // 20, and a title at the top spans 10 to 31.
    double y = 0;

    if (lblTitle_ && titlePosition == 0) {
        lblTitle_->setFrame({M, G / 2, W - 2 * M, 21});
        y = CGRectGetMaxY(lblTitle_->frame());
    }
    if (imgView_) {
        if (iconSize == 0 || iconSize < 30 || iconSize > 100) iconSize = 65;
        const double s = iconSize;
        // Below a title the icon keeps half a gap: in the example it starts at 41 and, at size 65,
        // ends at 106.
        imgView_->setFrame({(W - s) / 2, y + (lblTitle_ ? G / 2 : G), s, s});
        y = CGRectGetMaxY(imgView_->frame());
    }
    if (lblMessage_) {
        // The message column is inset by 2 * M on both sides, here 325 - 80 = 245 wide, and its
        // height is measured for exactly that width. A text 36 high then spans 126 to 162.
        const double mw = W - 4 * M;
        double h = QJTool::sizeWithText(lblMessage_->text(), {mw, 200}, lblMessage_->font).height;
        // The minimum height applies only when the message is the sole element; at a width of 245
        // it is 122.5. Taller texts keep their measured height.
        if (adjustAutoHeight && !btnCancel_ && !btnConfirm_ && !imgView_ && !lblTitle_ && h < mw / 2) h = mw / 2;
        lblMessage_->setFrame({2 * M, y + PorG, mw, h});
        y = CGRectGetMaxY(lblMessage_->frame());
    }
    if (lblTitle_ && titlePosition == 1) {
        lblTitle_->setFrame({M, y + G / 2, W - 2 * M, 21});
        y = CGRectGetMaxY(lblTitle_->frame());
    }
    if (lineView_) {
        lineView_->setFrame({0, y + PorG, W, 1});
        y = CGRectGetMaxY(lineView_->frame());
    }
    double b = 0;
    if (btnCancel_ && btnConfirm_) {
        if (buttonInset == 0) buttonInset = 15;
        // The cap keeps a large gap from eating up the buttons. At W = 325 the gap can be 81.25 at
        // most, which still leaves each button about 102 wide.
        if (buttonInset > W / 4) buttonInset = W / 4;
        b = buttonInset;
        // With a gap of 15 each button is (325 - 40 - 15) / 2 = 135 wide: cancel spans x 20 to 155
        // and confirm 170 to 305. The line ended at 183, so the buttons span y 193 to 223.
        const double bw = (W - 2 * M - b) / 2;
        btnCancel_->setFrame({M, y + G / 2, bw, 30});
        btnConfirm_->setFrame({CGRectGetMaxX(btnCancel_->frame()) + b, y + G / 2, bw, 30});
        y = CGRectGetMaxY(btnCancel_->frame());
    } else if (auto only = btnCancel_ ? btnCancel_ : btnConfirm_) {
        // A single button takes the same inset and width as the message column, 40 and 245 in the
        // example.
        only->setFrame({2 * M, y + G / 2, W - 4 * M, 30});
        y = CGRectGetMaxY(only->frame());
    }
    if (y > 0) {
        // The bottom margin depends on what comes last. Under buttons it is G / 2, matching the
        // space above them, so the example panel is 223 + 10 = 233 high and starts at (667 - 233)
        // / 2 = 217. Without buttons, an alert with a title gets 1.5 * G and any other gets PorG.
        double H = lineView_ ? y + G / 2 : lblTitle_ ? y + 1.5 * G : y + PorG;
        pack_->setFrame({I, (screen.height - H) / 2, W, H});
    } else {
        // Reached when no block moved y. The label is made once and only re-framed by later
        // layouts; with G = 20 the panel is 10 + 21 + 10 = 41 high.
        if (!placeholder_) {
            placeholder_ = UIView::make<UILabel>();
            placeholder_->setText("你在逗我么？");
            placeholder_->textAlignment = NSTextAlignmentCenter;
            placeholder_->font = UIFont::systemFontOfSize(12);
            placeholder_->textColor = hex(0x797979);
            pack_->addSubview(placeholder_);
        }
        placeholder_->setFrame({0, G / 2, W, 21});
        const double H = G / 2 + CGRectGetMaxY(placeholder_->frame());
        pack_->setFrame({I, (screen.height - H) / 2, W, H});
    }
    if (btnCancel_ && btnConfirm_ && separatorView_) {
        if (buttonSeparator) {
            if (separatorView_->superview() != pack_) pack_->addSubview(separatorView_);
            // The separator stands in the middle of the button gap, at x 155 + 7.5 = 162.5. Its
            // height of G plus the button height, 50 here, carries it from the line's bottom at
            // 183 to the panel's bottom at 233.
            separatorView_->setFrame({CGRectGetMaxX(btnCancel_->frame()) + b / 2, CGRectGetMaxY(lineView_->frame()), 1,
                                      G + btnCancel_->frame().size.height});
        } else {
            // The member still holds the view, so a later layout with buttonSeparator set can add
            // it again.
            separatorView_->removeFromSuperview();
        }
    }
}

// ---- showing

void QJAlertView::show()
{
    showInView(UIApplication::sharedApplication()->keyWindow());
}

void QJAlertView::showInView(const std::shared_ptr<UIView>& view)
{
    // Called directly instead of waiting for the view system: the mark is drawn to the icon view's
    // size, and the drop and rise animations need the panel's height now.
    layoutSubviews();
    if (iconStyle == 0 && imgView_) {
        // The drawn mark replaces any picture already set, which would otherwise show behind its
        // strokes.
        imgView_->setImage(nullptr);
        initLayer();
        DrawLayer(true);
    }
    // With a null view the alert is added nowhere, yet the animations below are started all the
    // same.
    if (view) view->addSubview(sharedView());

    // The cover starts invisible and ends at 0.3, the same alpha build() gave it.
    cover_->setAlpha(0);
    auto cover = cover_;
    UIView::animateWithDuration(0.25, [cover] { cover->setAlpha(0.3); });

    auto pack = pack_;
    // The completion holds the alert weakly, so an animation does not prolong its life; if the
    // alert has gone, no delayed hide is started. The panel is captured strongly and outlasts the
    // whole chain.
    std::weak_ptr<QJAlertView> weak = sharedAs<QJAlertView>();
    auto done = [weak](bool) {
        if (auto alert = weak.lock()) alert->finishShow();
    };
    auto scaleTo = [pack](double scale) {
        return [pack, scale] { pack->layer()->setValueForKeyPath("transform.scale", scale); };
    };
    switch (animateType) {
    case 1:
        pack->setTransform(CGAffineTransformMakeScale(1.2, 1.2));
        UIView::animateWithDuration(0.3, [pack] { pack->setTransform(CGAffineTransformIdentity); }, done);
        break;
    case 2:
        pack->layer()->setValueForKeyPath("transform.scale", 1);
        // Only the innermost step is given `done`, so the hide delay counts from the end of the
        // whole pulse, 0.2 s after the start.
        UIView::animateWithDuration(0.1, scaleTo(0.96), [scaleTo, done](bool) {
            UIView::animateWithDuration(0.1, scaleTo(1.0), done);
        });
        break;
    case 3:
        // The zero-length step sets the scale to 0 before the visible growth begins. The chain
        // then overshoots to 1.1, dips to 0.9 and settles at 1.0, 0.45 s in all.
        UIView::animateWithDuration(0, scaleTo(0), [scaleTo, done](bool) {
            UIView::animateWithDuration(0.25, scaleTo(1.1), [scaleTo, done](bool) {
                UIView::animateWithDuration(0.1, scaleTo(0.9), [scaleTo, done](bool) {
                    UIView::animateWithDuration(0.1, scaleTo(1.0), done);
                });
            });
        });
        break;
    case 4:
    case 5: {
        const CGPoint centre{bounds().size.width / 2, bounds().size.height / 2};
        const double h = pack->frame().size.height;
        // A layer's position is by default its centre, so a full panel height beyond the edge
        // hides it completely. A 233 high panel on a 667 high view starts centred at -233 or at
        // 900, leaving 116.5 between its nearer edge and the screen.
        pack->layer()->setPosition({centre.x, animateType == 4 ? -h : bounds().size.height + h});
        UIView::animateWithDuration(0.8, 0, 0.5, 1.0, UIViewAnimationOptionCurveEaseIn,
                                    [pack, centre] { pack->layer()->setPosition(centre); }, done);
        break;
    }
    default:
        pack->setAlpha(0);
        UIView::animateWithDuration(0.25, [pack] { pack->setAlpha(1); }, done);
        break;
    }
}

void QJAlertView::finishShow()
{
    // The delay begins once the show animation has completed. With the pop animation and a delay
    // of 2, hide() starts about 2.45 s after showing and the alert leaves its superview half a
    // second later.
    if (hideDelayInSeconds != 0) hideDuration(hideDelayInSeconds);
}

void QJAlertView::hide()
{
    auto pack = pack_;
    auto cover = cover_;
    std::weak_ptr<QJAlertView> weak = sharedAs<QJAlertView>();
    // Removal waits for the animation's completion; removing the alert at once would cut the fade
    // off.
    auto remove = [weak](bool) {
        if (auto alert = weak.lock()) alert->removeFromSuperview();
    };
    if (animateType != 0) {
        pack->layer()->setTransform(CATransform3DMakeScale(1, 1, 0));
        UIView::animateWithDuration(0.5, [pack, cover] {
            pack->layer()->setTransform(CATransform3DMakeScale(0.8, 0.8, 0));
            pack->setAlpha(0);
            cover->setAlpha(0);
        }, remove);
    } else {
        UIView::animateWithDuration(0.5, [pack, cover] {
            pack->setAlpha(0);
            cover->setAlpha(0);
        }, remove);
    }
    if (backIcon) {
        // The mark is rebuilt from the current status, so a status changed while the alert was
        // visible decides which mark is played backwards. Without an icon view DrawLayer() returns
        // early and nothing is drawn.
        initLayer();
        DrawLayer(false);
    }
}

void QJAlertView::hideDuration(double seconds)
{
    auto self = sharedAs<QJAlertView>();
    dispatch_after(seconds, dispatch_get_main_queue(), [self] { self->hide(); });
}

void QJAlertView::buttonClicked(long index)
{
    // hide() only starts the animation, so the alert is still in the view tree while the delegate
    // and the callback run. The delegate is asked first; the callback gets the index only if there
    // is no delegate or it returned false.
    hide();
    auto answered = false;
    if (auto listener = delegate.lock()) answered = listener->didClickedWithIndex(*this, index);
    if (!answered && callback) callback(index);
}

void QJAlertView::coverHideAnimation()
{
    // With a hide delay set, taps on the cover are ignored and the alert goes at its own time. A
    // cover tap reports no index to the delegate or the callback.
    if (hideDelayInSeconds == 0) hide();
}

// ---- status marks

std::shared_ptr<CAShapeLayer> QJAlertView::markLayer(const CGPath& path, const UIColor& color) const
{
    auto layer = CAShapeLayer::layer();
    // Shape layers fill with black by default; a clear fill leaves just the outline, so the circle
    // and triangle do not cover the strokes inside them.
    layer->fillColor = UIColor::clearColor();
    layer->lineWidth = 3;
    layer->strokeColor = color;
    layer->path = path;
    return layer;
}

std::shared_ptr<CAShapeLayer> QJAlertView::successShapeLayerWithView(const std::shared_ptr<UIView>& view)
{
    if (!iconSuccessColor) iconSuccessColor = UIColor::greenColor();
    const CGSize size = view ? view->frame().size : CGSize{};
    const double W = size.width, H = size.height;
    auto path = UIBezierPath::bezierPath();
    path->lineCapStyle = kCGLineCapRound;
    path->lineJoinStyle = kCGLineJoinRound;
    path->addArcWithCenter({W / 2, H / 2}, H / 2, 0, 2 * std::numbers::pi, true);
    // Moving the pen starts a new subpath, so no line joins the circle to the tick. In a 65 by 65
    // view the tick runs from (16.9, 36.4) down to about (27.7, 47.2) and up to (49.4, 20.15). A
    // null view counts as size zero and collapses the whole path to one point.
    path->moveToPoint({0.26 * W, 0.56 * H});
    path->addLineToPoint({0.26 * W + W / 6, 0.56 * H + H / 6});
    path->addLineToPoint({0.26 * W + 0.5 * W, 0.56 * H - 0.25 * H});
    return markLayer(path->CGPath(), *iconSuccessColor);
}

std::shared_ptr<CAShapeLayer> QJAlertView::warningShapeLayerWithView(const std::shared_ptr<UIView>& view)
{
    if (!iconWarningColor) iconWarningColor = UIColor::orangeColor();
    const CGSize size = view ? view->frame().size : CGSize{};
    const double W = size.width, H = size.height;
    auto path = UIBezierPath::bezierPath();
    path->lineCapStyle = kCGLineCapRound;
    path->lineJoinStyle = kCGLineJoinRound;
    path->moveToPoint({W / 2, 0});
    path->addLineToPoint({0, H});
    path->addLineToPoint({W, H});
    path->closePath();
    // The exclamation mark inside the triangle: at height 65 the bar runs from about 18.1 to 46.9
    // and the dot is a short stroke from about 50.6 to 53.6.
    path->moveToPoint({W / 2, H / 3.6});
    path->addLineToPoint({W / 2, H - H / 3.6});
    path->moveToPoint({W / 2, H - H / 4.5});
    path->addLineToPoint({W / 2, H - H / 4.5 + 3});
    return markLayer(path->CGPath(), *iconWarningColor);
}

std::shared_ptr<CAShapeLayer> QJAlertView::failShapeLayerWithView(const std::shared_ptr<UIView>& view)
{
    if (!iconFailColor) iconFailColor = UIColor::redColor();
    const CGSize size = view ? view->frame().size : CGSize{};
    const double W = size.width, H = size.height;
    // d is the distance of the cross's ends from the edges. In a 65 by 65 view it is 16.9, so the
    // strokes run between 16.9 and 48.1 both ways.
    const double d = 0.26 * W;
    auto path = UIBezierPath::bezierPath();
    path->lineCapStyle = kCGLineCapRound;
    path->lineJoinStyle = kCGLineJoinRound;
    path->addArcWithCenter({W / 2, H / 2}, H / 2, 0, 2 * std::numbers::pi, true);
    path->moveToPoint({d, d});
    path->addLineToPoint({W - d, H - d});
    path->moveToPoint({W - d, d});
    path->addLineToPoint({d, H - d});
    return markLayer(path->CGPath(), *iconFailColor);
}

void QJAlertView::initLayer()
{
    // The mark is a snapshot of the status, colour and icon view size at this moment; a later
    // change shows only after another initLayer() and DrawLayer().
    if (status == 0) shapeLayer_ = successShapeLayerWithView(imgView_);
    else if (status == 1) shapeLayer_ = warningShapeLayerWithView(imgView_);
    else shapeLayer_ = failShapeLayerWithView(imgView_);
}

void QJAlertView::DrawLayer(bool forwards)
{
    if (!imgView_ || !shapeLayer_) return;
    auto host = imgView_->layer();
    host->removeAllAnimations();
    // The list is taken before the loop because removing a layer changes the host's own sublayers.
    const auto previous = host->sublayers();
    for (const auto& layer : previous) layer->removeFromSuperlayer();
    auto stroke = CABasicAnimation::animationWithKeyPath("strokeEnd");
    // strokeEnd is the fraction of the path that is drawn, so the pen follows the order in which
    // the path was built. The animation leaves the layer's own value at its default of 1, and a
    // forward run therefore ends on the complete mark. Its 0.5 s equals the fade in hide(), so a
    // backward run ends as the panel vanishes.
    stroke->fromValue = forwards ? 0.0 : 1.0;
    stroke->toValue = forwards ? 1.0 : 0.0;
    stroke->duration = 0.5;
    shapeLayer_->addAnimation(stroke, "strokeEnd");
    host->addSublayer(shapeLayer_);
}
