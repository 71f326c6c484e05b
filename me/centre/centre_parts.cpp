/*
 * Supplies the pieces member screens are put together from: a push that hides the tab bar, checked
 * reads of the member record, and styled titles, lines and shortcut tiles. Nothing here keeps
 * state; the record is read from the user defaults at each call. A list title and its underline
 * are added to the parent here, while lines and tiles are returned for the caller to add.
 */
#include "me/centre/centre_parts.hpp"

#include "api/session/member_session.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace nw::me {

namespace {

struct CentreTileFace {
    const char* icon;
    const char* title;
};
constexpr CentreTileFace kCentreTileFaces[4] = {
    {"wo_icon04", "金币商城"}, {"wo_icon02", "我的收藏"}, {"wo_icon03", "消息推送"}, {"user_news", "我的消息"}};
constexpr const char* kCentreLineColour = "#EEEEEE";
constexpr CGFloat kCentreTileIcon = 23, kCentreTileGap = 5, kCentreTileTitle = 20;

}  // namespace

void pushHidingTabBar(UIViewController& from, const std::shared_ptr<UIViewController>& screen)
{
    auto navigation = from.navigationController();
    if (!screen || !navigation) return;
    // The flag has to be set before the push, because UIKit reads it while pushing; set
    // afterwards, the bar would stay for this screen.
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

Json storedMemberRecord()
{
    const Json stored = NSUserDefaults::standardUserDefaults().objectForKey(nw::api::kMemberRecordKey);
    // Anything but a dictionary, no entry included, becomes an empty one, so callers can look up
    // keys without checking the type first.
    return stored.is_object() ? stored : Json::object();
}

UIFont centreFont14()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // A 375 x 667 screen gives 14 * 375 / 320 = 16.4 points; a screen 480 high stays at 14
    // whatever its width.
    return UIFont::systemFontOfSize(screen.height > 480 ? 14 * screen.width / 320 : 14);
}

std::string recordText(const Json& record, const char* key)
{
    const Json* value = nw::objectForKey(record, key);
    return value && !value->is_null() ? nw::description(*value) : std::string();
}

std::shared_ptr<UIButton> makeListTitle(UIView& parent, const char* title, CGFloat x, CGFloat width, const char* colour,
                                        CGFloat fontSize, std::function<void()> tapped,
                                        std::shared_ptr<UIImageView>& underline, bool underlined)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(x, 20, width, 44));
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithHexString(colour), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? fontSize + 2 : fontSize);
    // The title doubles as the action name. The closure takes over `tapped` and calls it
    // unchecked, so it must not be empty.
    button->addTarget(
        nullptr, title, [tapped = std::move(tapped)](const auto&) { tapped(); }, UIControlEventTouchUpInside);
    parent.addSubview(button);
    underline = UIView::make<UIImageView>(CGRectMake(x, 57, width, 2));
    underline->setBackgroundColor(UIColor::colorWithHexString("#ee0c00"));
    underline->setHidden(!underlined);
    parent.addSubview(underline);
    return button;
}

std::shared_ptr<UIView> centreLine(CGRect frame)
{
    auto line = UIView::make<UIView>(frame);
    line->setBackgroundColor(UIColor::colorWithHexString(kCentreLineColour));
    line->userInteractionEnabled = false;
    return line;
}

CentreTile makeCentreTile(long index, CGFloat width, CGFloat height, long tag, const std::string& action,
                          UIControl::Action tapped)
{
    // The face is picked by plain array access, so `index` must be 0 to 3. It also sets the
    // position: with a width of 80, index 2 sits at x 160.
    const auto& face = kCentreTileFaces[index];
    CentreTile tile;
    tile.control = UIView::make<UIControl>(CGRectMake(index * width, 0, width, height));
    tile.control->tag = tag;
    tile.control->addTarget(nullptr, action, std::move(tapped), UIControlEventTouchUpInside);
    tile.icon = UIView::make<UIImageView>(
        CGRectMake((width - kCentreTileIcon) / 2, kCentreTileGap, kCentreTileIcon, kCentreTileIcon));
    tile.icon->setImage(UIImage::imageNamed(face.icon));
    tile.icon->userInteractionEnabled = false;
    tile.control->addSubview(tile.icon);
    // The icon fills y 5 to 28, so the title starts at 33 and ends at 53; a tile lower than that
    // cannot contain it.
    tile.title = UIView::make<UILabel>(
        CGRectMake(0, CGRectGetMaxY(tile.icon->frame()) + kCentreTileGap, width, kCentreTileTitle));
    tile.title->setText(face.title);
    tile.title->font = centreFont14();
    tile.title->textAlignment = NSTextAlignmentCenter;
    tile.title->userInteractionEnabled = false;
    tile.control->addSubview(tile.title);
    return tile;
}

}  // namespace nw::me
