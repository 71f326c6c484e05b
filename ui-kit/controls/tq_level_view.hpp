#pragma once
// The level badge: L mod 5 icons (five when the remainder is 0) of the tier
// min((L - 1) / 5 + 1, 6), 24 points apart, from the left; a missing or zero level shows none. The
// caller sets the frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/view.hpp"

class TQLevelView : public UIView {
public:
    static constexpr CGFloat kIconStep = 24;

    // The level as a number or numeric text.
    void levelImage(const Json& level);

    // How many icons a level shows and of which tier (1 to 6); {0, 0} for none.
    static std::pair<int, int> iconsOf(long level);
    const std::vector<std::shared_ptr<UIImageView>>& icons() const { return icons_; }
    // The colour of the round level button beside the badge: "fd98c2" for -3 to 5; "ffbc00" for
    // 6-10, 16-20 and 26-30; "#2595e3" for any other level.
    static std::string ringColourText(long level);

private:
    std::vector<std::shared_ptr<UIImageView>> icons_;
};
