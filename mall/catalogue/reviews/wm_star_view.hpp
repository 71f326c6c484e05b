#pragma once
// The mall's five-star row: five 20-point stars at x 0, 20, 40, 60, 80 ("star_off", lit "star_on"),
// all lit at the start. Made with isSelect 0 it only shows a score (`setStar:`); with 1 a tap on a
// lit star puts it and those right of it out (score = its position), a tap on an unlit star lights it
// and those left of it (score = its position + 1), and the delegate hears the score.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/view.hpp"

class WMStarView;

class WMStarViewDelegate {
public:
    virtual ~WMStarViewDelegate() = default;
    // `WMStarView:selectIndex:`.
    virtual void selectIndex(WMStarView& starView, long score) = 0;
};

class WMStarView : public UIView {
public:
    static constexpr long kTagBase = 100;
    static constexpr CGFloat kStar = 20;

    // `initWithFrame:isSelect:`.
    static std::shared_ptr<WMStarView> make(CGRect frame, long isSelect);
    // Lights exactly the stars whose position is below n; tells nobody.
    void setStar(long n);
    // The buttons' action.
    void selectStar(const std::shared_ptr<UIButton>& star);
    // The number of lit stars.
    long litCount() const;

    std::vector<std::shared_ptr<UIButton>> stars;
    std::weak_ptr<WMStarViewDelegate> delegate;
};
