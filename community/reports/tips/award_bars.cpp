/*
 * Sets up the navigation bars of the tip screens: a red one with white items, and a plain one of
 * which only shadow line, title colour and title size are set. Both do so in viewDidLoad after the
 * base class has run. In the red one, bar taps arrive at a single handler that tells them apart by
 * side.
 */
#include "community/reports/tips/award_bars.hpp"

#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {

constexpr const char* kAwardBarRed = "#ee0c00";
constexpr const char* kAwardBarShadow = "#f4f4f4";
constexpr CGFloat kAwardBarButton = 35, kAwardBarRightWidth = 60, kAwardBarTitleSize = 19;

}  // namespace

void QJReporterAwardBaseViewController::viewDidLoad()
{
    QJViewControllerPlus::viewDidLoad();
    setBackgroundColor(UIColor::colorWithHexString(kAwardBarRed));
    // The same red as the bar, so no line shows beneath it.
    setShadowColor(UIColor::colorWithHexString(kAwardBarRed));
    view()->setBackgroundColor(UIColor::whiteColor());
    auto back = UIButton::buttonWithType(UIButtonTypeCustom);
    back->setFrame(CGRectMake(0, 0, kAwardBarButton, kAwardBarButton));
    back->setImage(UIImage::imageNamed("fanhui_new_w"), UIControlStateNormal);
    setLeftView(back);
    auto mine = UIView::make<UILabel>(CGRectMake(0, 0, kAwardBarRightWidth, kAwardBarButton));
    mine->setText(kMyTips);
    mine->textColor = UIColor::whiteColor();
    mine->font = UIFont::systemFontOfSize(14);
    mine->textAlignment = NSTextAlignmentRight;
    // A UILabel ignores touches by default.
    mine->userInteractionEnabled = true;
    setRightView(mine);
    setCenterTitle(kTitle);
    setCenterTitleColor(UIColor::whiteColor());
    setCenterTitleSize(kAwardBarTitleSize);
}

// Pops only for the left side, and only when there is a navigation controller. A tap elsewhere
// changes nothing here, yet the result is still true.
bool QJReporterAwardBaseViewController::navgationBarPlusDidClicked(long side, long)
{
    if (side == QJNavgationBarProtocol::SideLeft)
        if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    return true;
}

void QJReporterAwardBackViewController::viewDidLoad()
{
    QJBackViewController::viewDidLoad();
    // The title text itself is left to the subclass.
    setShadowColor(UIColor::colorWithHexString(kAwardBarShadow));
    setCenterTitleColor(UIColor::colorWithHexString(kTitleColour));
    setCenterTitleSize(kTitleSize);
}
