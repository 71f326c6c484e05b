/*
 * Decides how the flower widget looks, computes the path of a flying flower and shows the toast
 * for a member with no flowers to give. The first two are plain functions of their arguments: the
 * random draws come from the caller, so equal input gives an equal flight. Only the toast touches
 * views, and it removes itself.
 */
#include "live/room/live_flowers.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/graphics/image.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/layer.hpp"

namespace {

constexpr const char* kFlowerTipImage = "zhibo_flower_tips";
constexpr const char* kFlowerTipTitle = "暂无可送花朵";
constexpr const char* kFlowerTipText = "进入直播间每5分钟可获得一朵";
constexpr double kFlowerTipDuration = 2.0;

}  // namespace

namespace nw::live {

// The order of the tests carries the rules. A signed-in member in a running live is settled first,
// picture lives included; after that picture lives leave, so the last three returns concern video
// lives only.
FlowerWidget flowerWidgetFor(double livestate, double liveclass, bool signedIn)
{
    const bool picture = liveclass == 0;
    if (livestate == 2 && signedIn) return {FlowerButton::Time, true, true, false, true};
    if (picture) return {FlowerButton::Picture, false, false, false, false};
    if (livestate == 2) return {FlowerButton::Time, false, true, true, true};
    if (livestate == 4) return {FlowerButton::Separate, false, false, true, false};
    return {FlowerButton::Time, false, true, true, false};
}

// 98 gives "98", 99 gives "99+", and a negative count shows as "0".
std::string flowerBadgeText(long count) { return count >= 99 ? "99+" : std::to_string(std::max(0L, count)); }

FlowerFlight flowerFlight(const long r[5], CGSize screen, bool videoLive, CGRect timeButton)
{
    const CGFloat W = screen.width, H = screen.height;
    FlowerFlight flight;
    CGFloat x, y;
    if (!videoLive) {
        // On a screen 320 wide, a first draw of 45 gives 320 - 67 + 5 = 258.
        x = W - 67 + static_cast<CGFloat>(r[0] % 20);
        // A height of 568 gives 150 + 20 = 170, the same value that screens up to 480 high get.
        y = H > 480 ? 150 * H / 568 + 20 : 170;
    } else {
        x = timeButton.origin.x + W - 150 + static_cast<CGFloat>(r[0] % 20);
        y = timeButton.origin.y + W / 2;
    }
    x = std::trunc(x);
    y = std::trunc(y);
    // A remainder of 0 counts as an endless quotient.
    auto quotient = [](long value) {
        const long rest = value % 100;
        return rest == 0 ? std::numeric_limits<double>::infinity() : 1.0 / static_cast<double>(rest);
    };
    // The side lies between 25 and 37.5: a remainder of 4 gives 25 * 1.25 = 31.25, and a remainder
    // of 0 or 1 meets the cap of 1.5.
    const CGFloat size = 25 * std::min(1 + quotient(r[1]), 1.5);
    flight.start = CGRectMake(x, y, size, size);
    // The second factor is 3 or 4. Remainders of 10 and 0 give 1.1 * 3 = 3.3 and so 2.3 s; the cap
    // of 5 limits a flight to 4 s.
    const float v = std::min(static_cast<float>((1 + quotient(r[2])) * std::max<long>(r[3] % 5, 3)), 5.0f);
    flight.duration = v > 0 ? v - 1 : 1.5;
    // The first draw is used again for the sideways drift: 45 is odd and moves 45 to the right, 30
    // is even and moves 30 to the left.
    const CGFloat d = static_cast<CGFloat>(r[0] % 75) * (r[0] % 2 == 1 ? 1 : -1);
    // The flight ends with its origin 0 to 49 points above the top edge.
    flight.end = CGRectMake(x + d, -static_cast<CGFloat>(r[4] % 50), size, size);
    return flight;
}

}  // namespace nw::live

std::shared_ptr<UIView> RQLiveTool::showMessage(const std::shared_ptr<UIView>& view)
{
    if (!view) return nullptr;
    const CGPoint centre = view->center();
    const CGRect frame = CGRectMake(centre.x - 100, centre.y - 70, 200, 140);
    auto box = UIView::make<UIView>(frame);
    box->setBackgroundColor(UIColor::blackColor());
    box->setClipsToBounds(true);
    box->setAlpha(0.4);
    box->layer()->cornerRadius = 9;
    view->addSubview(box);
    auto picture = UIView::make<UIImageView>(CGRectMake(79, 25, 42, 42));
    picture->setImage(UIImage::imageNamed(kFlowerTipImage));
    box->addSubview(picture);
    auto title = UIView::make<UILabel>(CGRectMake(20, 40, 160, 80));
    title->setText(kFlowerTipTitle);
    title->font = UIFont::systemFontOfSize(18);
    title->numberOfLines = 0;
    title->textAlignment = NSTextAlignmentCenter;
    title->textColor = UIColor::whiteColor();
    box->addSubview(title);
    auto text = UIView::make<UILabel>(CGRectMake(10, 65, 180, 80));
    text->setText(kFlowerTipText);
    text->numberOfLines = 1;
    text->font = UIFont::systemFontOfSize(13);
    text->textAlignment = NSTextAlignmentCenter;
    text->textColor = UIColor::whiteColor();
    box->addSubview(text);
    // The slow change of opacity from 0.4 to 0.6 serves as the display time. The frame stays the
    // same, and the completion removes the box whether or not the animation finished.
    UIView::animateWithDuration(kFlowerTipDuration, [box, frame] {
        box->setAlpha(0.6);
        box->setFrame(frame);
    }, [box](bool) { box->removeFromSuperview(); });
    return box;
}

std::shared_ptr<UIImage> RQLiveTool::imageWithMediaURL(const std::string&) { return nullptr; }
