/*
 * Turns a level into a row of tier icons and a view width. levelImage passes its JSON value
 * through levelOf, which yields a number in 32-bit range, and badgeOf, which holds all the
 * arithmetic; it then fills the slots and resizes the view. The slots must exist first, so each
 * initWithFrame calls makeSlots. RQLevelView starts its slots further right and adds a text tag,
 * built lazily.
 */
#include "ui-kit/controls/tq_level_view.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/values.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"

namespace {

// Tag width plus gap, 32 + 10, is the x of 42 at which RQLevelView starts its icon slots.
constexpr CGFloat kTagWidth = 32, kTagHeight = 14, kTagGap = 10;
// The tier icons are the animations "level_01.gif" to "level_06.gif".
const char* const kLevelTierPrefix = "level_0";
const char* const kLevelTierSuffix = ".gif";

}  // namespace

long TQLevelView::levelOf(const Json& level)
{
    // A text with a fraction counts by its whole part; so does a real number.
    if (level.is_number_float()) {
        const double value = level.get<double>();
        // NaN and infinities have no whole part, so they count as level 0. Clamping before the
        // cast matters because converting an out-of-range double to an integer is undefined.
        if (!std::isfinite(value)) return 0;
        return static_cast<long>(std::clamp(value, -2147483648.0, 2147483647.0));
    }
    const auto value = nw::integerValue(&level);
    return static_cast<long>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max()));
}

TQLevelView::Badge TQLevelView::badgeOf(long L)
{
    // Subtracting 1 keeps multiples of five in the tier they complete: level 10 gives 9 / 5 + 1 =
    // 2, with n = 0 and so five icons. Level 7 is also tier 2, with n = 2, two icons and a width
    // of 3 x 22 = 66. Level 31 skips this branch and keeps tier 6 and n = 0.
    const long a = L - 1;
    long tier = 6, n = 0;
    if (a <= 29) {
        tier = a / 5 + 1;
        n = L % 5;
    }
    Badge badge;
    // The clamp serves low levels: for -5, a is -6 and the tier comes out as 0, which becomes 1.
    badge.tier = static_cast<int>(std::clamp<long>(tier, 1, 6));
    if (L == 0) badge.icons = 0;
    else if (n == 0) badge.icons = 5;
    else if (n >= 1 && n <= 4) badge.icons = static_cast<int>(n);
    else badge.icons = -1;
    // A negative remainder widens the view: level -3 has n = -3, so the width is 8 x 22 = 176.
    badge.width = static_cast<CGFloat>(5 - n) * kIconWidth;
    return badge;
}

std::string TQLevelView::tierImageName(int tier) { return kLevelTierPrefix + std::to_string(std::clamp(tier, 1, 6)) + kLevelTierSuffix; }

std::pair<int, int> TQLevelView::iconsOf(long level)
{
    const Badge badge = badgeOf(level);
    // Both 0 (no icons) and -1 (keep the pictures) are reported as {0, 0}.
    if (badge.icons <= 0) return {0, 0};
    return {badge.icons, badge.tier};
}

void TQLevelView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    makeSlots(0);
}

void TQLevelView::makeSlots(CGFloat firstX)
{
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // Old slots leave the view first, so building again replaces the row instead of stacking a
        // second one over it.
        if (slots_[i]) slots_[i]->removeFromSuperview();
        slots_[i] = UIView::make<UIImageView>(
            CGRect{{firstX + static_cast<CGFloat>(i) * kIconStep, 0}, {kIconWidth, kIconHeight}});
        slots_[i]->contentMode = UIViewContentModeScaleAspectFit;
        addSubview(slots_[i]);
    }
}

void TQLevelView::levelImage(const Json& level)
{
    const Badge badge = badgeOf(levelOf(level));
    if (badge.icons >= 0) {
        const auto icon = badge.icons > 0 ? UIImage::imageNamed(tierImageName(badge.tier)) : nullptr;
        // Slots past the count are set to null, which clears icons left by a higher count shown
        // before.
        for (std::size_t i = 0; i < slots_.size(); ++i)
            slots_[i]->setImage(static_cast<int>(i) < badge.icons ? icon : nullptr);
    }
    CGRect frame = this->frame();
    frame.size.width = badge.width;
    setFrame(frame);
}

std::vector<std::shared_ptr<UIImageView>> TQLevelView::icons() const
{
    std::vector<std::shared_ptr<UIImageView>> shown;
    for (const auto& slot : slots_)
        if (slot && slot->image()) shown.push_back(slot);
    return shown;
}

std::string TQLevelView::ringColourText(long level)
{
    if (level >= -3 && level <= 5) return "fd98c2";
    if ((level >= 6 && level <= 10) || (level >= 16 && level <= 20) || (level >= 26 && level <= 30)) return "ffbc00";
    return "#2595e3";
}

// ---- RQLevelView

void RQLevelView::initWithFrame(CGRect frame)
{
    // Calls UIView's initializer directly, passing over TQLevelView's, so the slots are built
    // once, at their shifted position.
    UIView::initWithFrame(frame);
    makeSlots(kTagWidth + kTagGap);
}

std::shared_ptr<UIImageView> RQLevelView::bgImageView()
{
    if (!bgImageView_) {
        bgImageView_ = UIView::make<UIImageView>(CGRect{{0, 1}, {kTagWidth, kTagHeight}});
        bgImageView_->setImage(UIImage::imageNamed("dengji_bg"));
        // Inserted at the bottom because the slots are already in the view by the time this is
        // first called.
        insertSubview(bgImageView_, 0);
    }
    return bgImageView_;
}

std::shared_ptr<UILabel> RQLevelView::levelLab()
{
    if (!levelLab_) {
        levelLab_ = UIView::make<UILabel>(CGRect{{0, 0}, {kTagWidth, kTagHeight}});
        levelLab_->textColor = UIColor::whiteColor();
        levelLab_->textAlignment = NSTextAlignmentCenter;
        levelLab_->font = UIFont::systemFontOfSize(14);
        // The label sits inside the background picture, so asking for the label also creates the
        // background, and its frame is relative to that picture.
        bgImageView()->addSubview(levelLab_);
    }
    return levelLab_;
}

void RQLevelView::levelImage(const Json& level)
{
    // The tag text is made from the value as given, not from the clamped number that levelOf
    // returns for the icons.
    levelLab()->setText("Lv" + nw::description(&level));
    TQLevelView::levelImage(level);
}
