/*
 * Gives two base screens the same bar and the same back behaviour through shared helper functions.
 * Each viewDidLoad runs the parent's first and then decorates the bar, differing only in title and
 * add button. Each click handler passes the side to showBarPopOnBack, whose result tells a
 * subclass whether the tap is already dealt with.
 */
#include "community/posts/feed/qj_showme_base_view_controller.hpp"

#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {

constexpr const char* kShowBarShadow = "#e6e6e6";
constexpr const char* kShowBarTitleColor = "#909090";
constexpr CGFloat kShowBarTitleSize = 19, kShowBarButtonSide = 35;

// The button gets a size and a picture but no action; the click handlers tell taps apart by their
// side number.
std::shared_ptr<UIButton> showBarButton(const char* image)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, kShowBarButtonSide, kShowBarButtonSide));
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    return button;
}

void decorateShowBar(QJViewControllerPlus& screen, const char* title, bool addButton)
{
    screen.setBackgroundColor(UIColor::whiteColor());
    screen.setShadowColor(UIColor::colorWithHexString(kShowBarShadow));
    screen.view()->setBackgroundColor(UIColor::whiteColor());
    screen.setLeftView(showBarButton("fanhui_new"));
    if (addButton) screen.setRightView(showBarButton("woxiu_add_show"));
    screen.setCenterTitle(title);
    screen.setCenterTitleColor(UIColor::colorWithHexString(kShowBarTitleColor));
    screen.setCenterTitleSize(kShowBarTitleSize);
}

// Side 0 counts as handled even without a navigation controller, when nothing is popped. Other
// sides give false, so a subclass that calls its base first can still act on side 2.
bool showBarPopOnBack(UIViewController& screen, long side)
{
    if (side != 0) return false;
    if (auto nav = screen.navigationController()) nav->popViewControllerAnimated(true);
    return true;
}

}  // namespace

void QJShowmeBaseViewController::viewDidLoad()
{
    QJViewControllerPlus::viewDidLoad();
    decorateShowBar(*this, "我秀", true);
}

bool QJShowmeBaseViewController::navgationBarPlusDidClicked(long side, long) { return showBarPopOnBack(*this, side); }

void QJShowmeDetailBaseViewController::viewDidLoad()
{
    QJViewControllerPlus::viewDidLoad();
    decorateShowBar(*this, "详情", false);
}

bool QJShowmeDetailBaseViewController::navgationBarPlusDidClicked(long side, long)
{
    return showBarPopOnBack(*this, side);
}
