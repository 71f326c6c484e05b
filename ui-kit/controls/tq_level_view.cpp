#include "ui-kit/controls/tq_level_view.hpp"

#include <algorithm>
#include <string>

#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"

namespace {

// The tier icons are "level_tier1" to "level_tier6".
const char* const kLevelTierPrefix = "level_tier";

}  // namespace

std::pair<int, int> TQLevelView::iconsOf(long level)
{
    if (level <= 0) return {0, 0};
    const int count = level % 5 == 0 ? 5 : static_cast<int>(level % 5);
    const int tier = static_cast<int>(std::min<long>((level - 1) / 5 + 1, 6));
    return {count, tier};
}

void TQLevelView::levelImage(const Json& level)
{
    for (const auto& icon : icons_) icon->removeFromSuperview();
    icons_.clear();
    const auto [count, tier] = iconsOf(static_cast<long>(nw::integerValue(&level)));
    for (int i = 0; i < count; ++i) {
        auto icon = UIView::make<UIImageView>(CGRect{{i * kIconStep, 0}, {16, 16}});
        icon->setImage(UIImage::imageNamed(kLevelTierPrefix + std::to_string(tier)));
        addSubview(icon);
        icons_.push_back(icon);
    }
}

std::string TQLevelView::ringColourText(long level)
{
    if (level >= -3 && level <= 5) return "fd98c2";
    if ((level >= 6 && level <= 10) || (level >= 16 && level <= 20) || (level >= 26 && level <= 30)) return "ffbc00";
    return "#2595e3";
}
