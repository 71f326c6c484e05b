/*
 * Builds a row of five star buttons and turns a tap into a score. The score is held nowhere but in
 * the buttons' selected flags: setStar writes them and litCount reads them back. A tap runs
 * selectStar, which updates the row before it tells the delegate, so the delegate already sees the
 * new stars.
 */
#include "mall/catalogue/reviews/wm_star_view.hpp"

#include <functional>

#include "mall/catalogue/home/mall_look.hpp"
#include "platform/graphics/image.hpp"

std::shared_ptr<WMStarView> WMStarView::make(CGRect frame, long isSelect)
{
    auto row = UIView::make<WMStarView>(frame);
    for (long k = 0; k < 5; ++k) {
        auto star = UIButton::buttonWithType(UIButtonTypeCustom);
        star->setFrame(CGRectMake(static_cast<CGFloat>(k) * kStar, 0, kStar, kStar));
        star->setImage(UIImage::imageNamed("star_off"), UIControlStateNormal);
        star->setImage(UIImage::imageNamed("star_on"), UIControlStateHighlighted);
        star->setImage(UIImage::imageNamed("star_on"), UIControlStateSelected);
        star->tag = kTagBase + k;
        star->setSelected(true);
        star->userInteractionEnabled = isSelect != 0;
        nw::mall::onTouchUp(star, row, "selectStar:", std::mem_fn(&WMStarView::selectStar));
        row->addSubview(star);
        row->stars.push_back(star);
    }
    row->userInteractionEnabled = isSelect != 0;
    return row;
}

void WMStarView::setStar(long n)
{
    for (long k = 0; k < 5; ++k) stars[static_cast<std::size_t>(k)]->setSelected(k < n);
}

void WMStarView::selectStar(const std::shared_ptr<UIButton>& star)
{
    if (!star) return;
    const long k = star->tag - kTagBase;
    if (k < 0 || k > 4) return;
    // With three stars lit, a tap on the second (k 1) gives 1 and leaves one lit, while a tap on
    // the fourth (k 3) gives 4. Tapping the first star while it is lit gives 0.
    const long score = star->selected() ? k : k + 1;
    setStar(score);
    if (auto listener = delegate.lock()) listener->selectIndex(*this, score);
}

long WMStarView::litCount() const
{
    long lit = 0;
    for (const auto& star : stars) lit += star->selected() ? 1 : 0;
    return lit;
}
