/*
 * Builds the first-run guide and takes it down again. viewDidLoad lays the pages out side by side
 * and puts a page-sized button on the last one. Its tap runs loginAction, which stores the flag,
 * starts the ripple and schedules moveToLeftSide, where the view slides out and is removed.
 */
#include "app/launch/guide_view_controller.hpp"

#include <cmath>
#include <cstdio>

#include "app/launch/launch_support.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/screen.hpp"

namespace {

using nw::app::kSmallScreenHeight;
using nw::app::kDesignHeight;

constexpr CGFloat kTallScreenHeight = 568;
constexpr CGFloat kEndPictureWidth = 130;
constexpr CGFloat kEndPictureHeight = 46;
constexpr CGFloat kEndPictureTop = 400;
constexpr const char* kEndPicture = "guide.bundle/guide_btn";
constexpr const char* kRipple = "rippleEffect";

}  // namespace

std::string GuideViewController::pageImageName(int page)
{
    char name[64];
    bool tall = UIScreen::mainScreen()->bounds().size.height >= kTallScreenHeight;
    std::snprintf(name, sizeof name, tall ? "guide.bundle/guide_%02d@1136.png" : "guide.bundle/guide_%02d.png", page);
    return name;
}

void GuideViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // Keeps the system from insetting the scroll view, which would shift the screen-high pages
    // downwards.
    automaticallyAdjustsScrollViewInsets = false;

    CGRect screen = UIScreen::mainScreen()->bounds();
    scrollView = UIView::make<UIScrollView>(screen);
    scrollView->pagingEnabled = true;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
    view()->addSubview(scrollView);

    const CGFloat pageWidth = scrollView->bounds().size.width;
    for (int page = 1; page <= kPageCount; ++page) {
        // With pages 375 points wide, the four start at 0, 375, 750 and 1125, and the content
        // below is 1500 wide.
        CGFloat x = std::floor((page - 1) * pageWidth);
        auto picture = UIView::make<UIImageView>(CGRectMake(x, 0, screen.size.width, screen.size.height));
        // Image views ignore touches by default, and a button inside one would then get no taps.
        picture->userInteractionEnabled = true;
        picture->setImage(UIImage::imageNamed(pageImageName(page)));
        scrollView->addSubview(picture);
        if (page != kPageCount) continue;

        endButton = UIButton::buttonWithType(UIButtonTypeCustom);
        // Uses bounds, not frame: the button lies in the picture's own coordinates, and the
        // frame's x would push it three pages further right.
        endButton->setFrame(picture->bounds());
        endButton->setBackgroundColor(UIColor::clearColor());
        // The controller owns the button, so a strong pointer in the button's action would keep
        // both alive for good.
        std::weak_ptr<GuideViewController> weak = self<GuideViewController>();
        endButton->addTarget(nullptr, "loginAction", nw::weakCall(weak, &GuideViewController::loginAction),
                             UIControlEventTouchUpInside);
        picture->addSubview(endButton);

        // Above the small height the top edge scales with the screen: 1.1 times kDesignHeight
        // gives 440 instead of 400. The size stays fixed.
        CGFloat top = screen.size.height > kSmallScreenHeight ? screen.size.height / kDesignHeight * kEndPictureTop
                                                              : kEndPictureTop;
        auto endPicture = UIView::make<UIImageView>(
            CGRectMake((screen.size.width - kEndPictureWidth) / 2, top, kEndPictureWidth, kEndPictureHeight));
        endPicture->setImage(UIImage::imageNamed(kEndPicture));
        // Lies above the button but leaves touches disabled, so taps on it still reach the button.
        picture->addSubview(endPicture);
    }
    scrollView->setContentSize(CGSizeMake(kPageCount * pageWidth, screen.size.height));
}

void GuideViewController::loginAction()
{
    // Stored before the animations, so the guide counts as seen even if the app ends during the
    // wait.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setBool(true, "firstLaunch");
    defaults.synchronize();

    auto ripple = CATransition::animation();
    ripple->type = kRipple;
    ripple->duration = kRippleDuration;
    view()->layer()->addAnimation(ripple, "animation");

    std::weak_ptr<GuideViewController> weak = self<GuideViewController>();
    nw::RunLoop::main().schedule(kSlideDelay, nw::weakCall(weak, &GuideViewController::moveToLeftSide));
}

void GuideViewController::moveToLeftSide()
{
    // The blocks hold the view itself, so the slide finishes even if the controller is released
    // meanwhile.
    auto guideView = view();
    UIView::animateWithDuration(
        kSlideDuration,
        [guideView] {
            CGRect frame = guideView->frame();
            frame.origin.x = -frame.size.width;
            guideView->setFrame(frame);
        },
        [guideView](bool) {
            // The finished flag is ignored: an interrupted slide removes the view too.
            guideView->setHidden(true);
            guideView->removeFromSuperview();
        });
}
