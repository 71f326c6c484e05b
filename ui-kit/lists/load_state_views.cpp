/*
 * Shows the user how a network load stands. The HUD functions keep no state: they look up the key
 * window on each call and act on that one. The views are made first and filled by initWithFrame,
 * which has to run before their other methods are used. XTNetReloader makes its parts through
 * getters and places them in layoutSubviews, while the empty and loading views compute their
 * frames once, from the screen width.
 */
#include "ui-kit/lists/load_state_views.hpp"

#include "foundation/categories/image_categories.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/resources.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

// ---- QJNetworkHUD

std::shared_ptr<UIWindow> QJNetworkHUD::window()
{
    return UIApplication::sharedApplication()->keyWindow();
}

void QJNetworkHUD::show()
{
    if (auto w = window()) nw::makeToastActivity(w);
}

void QJNetworkHUD::hide()
{
    // The window is looked up again here, so an indicator is found only if the window that was key
    // at show() is still key.
    if (auto w = window()) nw::hideToastActivity(w);
}

void QJNetworkHUD::showHud()
{
    showHudTitle("加载中");
}

void QJNetworkHUD::showHudTitle(const std::string& title, bool animated)
{
    auto w = window();
    if (!w) return;
    auto hud = nw::ProgressHud::showHUDAddedTo(w, animated);
    hud->setLabelText(title);
    hud->dimBackground = false;
    hud->color = UIColor::clearColor();
    hud->label()->textColor = UIColor::grayColor();
}

void QJNetworkHUD::hideHud(bool animated)
{
    if (auto w = window()) nw::ProgressHud::hideHUDForView(w, animated);
}

void QJNetworkHUD::showError()
{
    showError("网络不给力...");
}

void QJNetworkHUD::showError(const std::string& text)
{
    if (auto w = window()) nw::makeToast(w, text, kErrorDuration, nw::ToastPosition::center());
}

// ---- XTNetReloader

std::shared_ptr<XTNetReloader> XTNetReloader::make(CGRect frame, std::function<void()> reloadBlock)
{
    auto view = std::make_shared<XTNetReloader>();
    // Setup runs after make_shared and not in a constructor, because bt() calls shared_from_this,
    // which needs a shared_ptr that already owns the object.
    view->initWithFrame(frame, std::move(reloadBlock));
    return view;
}

void XTNetReloader::initWithFrame(CGRect frame, std::function<void()> reloadBlock)
{
    UIView::initWithFrame(frame);
    reloadButtonClickBlock = std::move(reloadBlock);
    setBackgroundColor(UIColor::whiteColor());
    // These getters are called for their side effect: each makes its view and adds it. The frames
    // come later, in layoutSubviews.
    nowifiImgView();
    lb();
    bt();
}

void XTNetReloader::showInView(const std::shared_ptr<UIView>& view)
{
    if (view) view->addSubview(sharedView());
}

void XTNetReloader::dismiss()
{
    // Only the superview is left. The block and the subviews stay, so a reloader still held can be
    // shown again with showInView.
    removeFromSuperview();
}

void XTNetReloader::reloadButtonClicked()
{
    // A copy runs, so that a block which lets go of the reloader (and with it the block) finishes.
    const auto block = reloadButtonClickBlock;
    if (block) block();
}

std::shared_ptr<UIImageView> XTNetReloader::nowifiImgView()
{
    if (!nowifiImgView_) {
        nowifiImgView_ = UIView::make<UIImageView>();
        nowifiImgView_->setImage(UIImage::imageNamed("no-wifi"));
        nowifiImgView_->contentMode = UIViewContentModeScaleAspectFit;
    }
    // This check stands outside the creation branch, so a picture taken out of the reloader is put
    // back on the next read, layoutSubviews included.
    if (!nowifiImgView_->superview()) addSubview(nowifiImgView_);
    return nowifiImgView_;
}

std::shared_ptr<UILabel> XTNetReloader::lb()
{
    if (!lb_) {
        lb_ = UIView::make<UILabel>();
        lb_->setText("网络不太顺畅喔~");
        lb_->font = UIFont::boldSystemFontOfSize(17);
        lb_->textAlignment = NSTextAlignmentCenter;
        lb_->textColor = UIColor::darkGrayColor();
    }
    if (!lb_->superview()) addSubview(lb_);
    return lb_;
}

std::shared_ptr<UIButton> XTNetReloader::bt()
{
    if (!bt_) {
        bt_ = UIButton::buttonWithType(UIButtonTypeCustom);
        bt_->setTitle("重新加载", UIControlStateNormal);
        bt_->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
        bt_->titleLabel()->font = UIFont::systemFontOfSize(15);
        bt_->layer()->cornerRadius = 5;
        bt_->layer()->borderWidth = 1;
        bt_->layer()->borderColor = UIColor::darkGrayColor();
        // The reloader holds the button and the button keeps its action, so the action refers back
        // weakly; a strong pointer captured there would close a cycle and keep both alive.
        std::weak_ptr<XTNetReloader> weakSelf = std::static_pointer_cast<XTNetReloader>(shared_from_this());
        bt_->addTarget(shared_from_this(), "reloadButtonClicked",
                       nw::weakCall(weakSelf, &XTNetReloader::reloadButtonClicked), UIControlEventTouchUpInside);
    }
    if (!bt_->superview()) addSubview(bt_);
    return bt_;
}

void XTNetReloader::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat w = bounds().size.width;
    const CGFloat h = bounds().size.height;
    // Picture 150, text 35, gap 10 and button 30 make a stack of 225 points, centred in the
    // height. At a height of 425, y0 is 100, the text starts at 250 and the button at 295. Under
    // 225 points y0 turns negative and the stack sticks out equally above and below.
    const CGFloat y0 = (h - 150 - 35 - 10 - 30) / 2;
    // The widths are fixed and each part is centred by itself: in a 320-point view the picture
    // starts at x 60, the text at 10 and the button at 110.
    nowifiImgView()->setFrame(CGRect{{(w - 200) / 2, y0}, {200, 150}});
    lb()->setFrame(CGRect{{(w - 300) / 2, y0 + 150}, {300, 35}});
    bt()->setFrame(CGRect{{(w - 100) / 2, y0 + 150 + 35 + 10}, {100, 30}});
}

// ---- RQNoDataView

std::shared_ptr<RQNoDataView> RQNoDataView::make(CGRect frame, CGFloat imgWidth, CGFloat imgHeight, CGFloat imgY)
{
    auto view = std::make_shared<RQNoDataView>();
    view->initWithFrame(frame, imgWidth, imgHeight, imgY);
    return view;
}

void RQNoDataView::initWithFrame(CGRect frame, CGFloat imgWidth, CGFloat imgHeight, CGFloat imgY)
{
    UIView::initWithFrame(frame);
    // The x of 0 is provisional; the picture is centred on the label once that exists.
    imgView = UIView::make<UIImageView>(CGRect{{0, imgY}, {imgWidth, imgHeight}});
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    // The label takes the screen's width and not the frame's, so picture and text are centred for
    // a view that spans the screen from its left edge.
    labTitle = UIView::make<UILabel>(CGRect{{0, imgY + imgHeight + 40}, {screenWidth, 21}});
    labTitle->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 20 : 18);
    labTitle->textColor = UIColor_ColorUtil::colorwithHexString("#999999");
    labTitle->textAlignment = NSTextAlignmentCenter;
    // On a 320-point screen the label's centre is 160, which puts a 100-point picture at x 110.
    UIView_Frame::setCenterX(*imgView, UIView_Frame::centerX(*labTitle));
    setBackgroundColor(UIColor_ColorUtil::colorwithHexString("#f4f4f4"));
    // Shown over a list, it takes no touch itself: a pull or tap on it reaches the list beneath.
    userInteractionEnabled = false;
    addSubview(imgView);
    addSubview(labTitle);
}

// ---- RQLoadingView

void RQLoadingView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    // The horizontal place comes from the screen and the vertical one from the frame: a 375-point
    // screen and a height of 410 give x 27.5 and y 100.
    imgGif = UIView::make<UIImageView>(
        CGRect{{(screenWidth - 320) / 2, (frame.size.height - 210) / 2}, {320, 210}});
    if (auto data = nw::Resources::shared().dataForResource("loading_news", "gif")) {
        imgGif->setImage(nw::animatedImageWithGIFData(*data));
    } else {
        // A missing resource is only logged; the view still appears, white and without a picture.
        NSLog("RQLoadingView: no loading_news.gif among the resources");
    }
    addSubview(imgGif);
    setBackgroundColor(UIColor::whiteColor());
}

void RQLoadingView::closeImgViewAnimotion()
{
    // imgGif is made in initWithFrame, so that must have run. The picture is not loaded again if
    // the view is added back later.
    imgGif->setImage(nullptr);
    removeFromSuperview();
}
