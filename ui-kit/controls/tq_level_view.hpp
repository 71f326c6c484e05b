#pragma once
// The level badge. `TQLevelView` holds five picture slots (`level1` … `level5`, 22 x 16 at x 0,
// 24, 48, 72, 96) made empty with the view. `levelImage` reads the level L (a number or numeric
// text; anything else is 0) and shows the tier icon "level_0T" in the first n slots, where
// T = (L − 1) / 5 + 1 and n = L mod 5 (truncating; levels above 30 are tier 6 with n = 0), all
// five for n = 0 and none for L = 0; a negative level that is not a multiple of 5 keeps the
// pictures. The view's width then becomes (5 − n) × 22 in every case; callers that want another
// width set the frame again afterwards. Nothing is clipped.
//
// `RQLevelView`: the tag "Lv%@" on the picture "dengji_bg" (32 x 14), then the same five slots from
// x 42, 24 points apart.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class TQLevelView : public UIView {
public:
    static constexpr CGFloat kIconStep = 24;
    static constexpr CGFloat kIconWidth = 22;
    static constexpr CGFloat kIconHeight = 16;

    // What a level draws: the tier (1 to 6), the slots that show it (0 to 5; -1 keeps the
    // pictures), and the width the view takes.
    struct Badge {
        int tier = 1;
        int icons = 0;
        CGFloat width = 0;
    };
    static Badge badgeOf(long level);
    // The level of a number or numeric text ("7.9" is 7); 0 for anything else.
    static long levelOf(const Json& level);
    // The tier icon's animated picture, "level_01.gif" to "level_06.gif".
    static std::string tierImageName(int tier);

    void initWithFrame(CGRect frame) override;
    // The level as a number or numeric text.
    virtual void levelImage(const Json& level);

    // How many icons a level shows and of which tier; {0, 0} for none.
    static std::pair<int, int> iconsOf(long level);
    // The slots, left to right.
    const std::array<std::shared_ptr<UIImageView>, 5>& slots() const { return slots_; }
    // The slots that show a picture now.
    std::vector<std::shared_ptr<UIImageView>> icons() const;
    // The colour of the round level button beside the badge: "fd98c2" for -3 to 5; "ffbc00" for
    // 6-10, 16-20 and 26-30; "#2595e3" for any other level.
    static std::string ringColourText(long level);

protected:
    // Builds the slots from `firstX`.
    void makeSlots(CGFloat firstX);

private:
    std::array<std::shared_ptr<UIImageView>, 5> slots_;
};

class RQLevelView : public TQLevelView {
public:
    void initWithFrame(CGRect frame) override;
    void levelImage(const Json& level) override;

    // Made on first use.
    std::shared_ptr<UIImageView> bgImageView();
    std::shared_ptr<UILabel> levelLab();

private:
    std::shared_ptr<UIImageView> bgImageView_;
    std::shared_ptr<UILabel> levelLab_;
};
