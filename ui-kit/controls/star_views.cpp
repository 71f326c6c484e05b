/*
 * Shows star ratings in two ways: by the width of a clipped strip, and by the selected state of
 * five buttons. In RQStarView, build lays out both rows and fixes starWidth, which the setter and
 * both touch handlers then use to turn stars into points and back. Taps and drags also store the
 * count in starNumber. StarView keeps no count of its own: select works it out from the button
 * states and passes it to the delegate.
 */
#include "ui-kit/controls/star_views.hpp"

#include <algorithm>
#include <cmath>

#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/image_view.hpp"

// ---- RQStarView

void RQStarView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    build(frame, true);
}

void RQStarView::initFromNib(CGRect frame)
{
    UIView::initWithFrame(frame);
    build(frame, false);
}

void RQStarView::build(CGRect frame, bool withPan)
{
    setBackgroundColor(UIColor::whiteColor());
    bottomView = UIView::make(bounds());
    // The lit row starts with zero width and clips its children, so no lit star shows until a
    // handler or setStarNumber widens it.
    topView = UIView::make(CGRectZero);
    addSubview(bottomView);
    addSubview(topView);
    topView->setClipsToBounds(true);
    bottomView->userInteractionEnabled = false;
    topView->userInteractionEnabled = false;
    userInteractionEnabled = true;

    // The handlers hold the view weakly, because the view holds their recognizers and a strong
    // capture would keep it alive in a cycle.
    std::weak_ptr<RQStarView> weak = std::static_pointer_cast<RQStarView>(sharedView());
    addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>([weak](const auto& recognizer) {
        if (auto self = weak.lock()) self->tapAt(recognizer->locationInView(self).x);
    }));
    pan_ = UIGestureRecognizer::make<UIPanGestureRecognizer>([weak](const auto& recognizer) {
        if (auto self = weak.lock()) self->dragAt(recognizer->locationInView(self).x);
    });
    if (withPan) addGestureRecognizer(pan_);

    // Slot width comes from the frame given here, not from later bounds: a frame 100 wide gives
    // 20, with 18-point stars at x 0, 20, 40, 60 and 80.
    starWidth = frame.size.width / 5;
    for (int i = 0; i < 5; ++i) {
        CGRect slot = CGRectMake(i * starWidth, 0, 18, 18);
        auto off = UIView::make<UIImageView>(slot);
        off->setImage(UIImage::imageNamed("star_off"));
        bottomView->addSubview(off);
        auto on = UIView::make<UIImageView>(slot);
        on->setImage(UIImage::imageNamed("star_on"));
        topView->addSubview(on);
    }
    enable = true;
}

void RQStarView::setStarNumber(std::int64_t n)
{
    topView->setFrame(CGRectMake(0, 0, static_cast<CGFloat>(n) * starWidth, bounds().size.height));
}

void RQStarView::tapAt(CGFloat x)
{
    // Besides honouring enable, this guards the divisions below against a zero starWidth, as in a
    // view not yet built or one of no width.
    if (!enable || starWidth <= 0) return;
    auto k = static_cast<std::int64_t>(std::trunc(x / starWidth)) + 1;
    // The count on show is read back from the strip's width, so stars set through setStarNumber
    // count too. With starWidth 20, a tap at x 50 gives k = 3; if three stars are already lit, it
    // drops to 2.
    auto shown = static_cast<std::int64_t>(std::lround(topView->frame().size.width / starWidth));
    if (k == shown) {
        k -= 1;
        // Tapping the only lit star leaves it lit unless zero is set.
        if (k == 0) k = zero ? 0 : 1;
    }
    topView->setFrame(CGRectMake(0, 0, static_cast<CGFloat>(k) * starWidth, bounds().size.height));
    starNumber = std::min<std::int64_t>(k, 5);
    if (blcok) blcok(static_cast<long>(starNumber));
}

void RQStarView::dragAt(CGFloat x)
{
    if (!enable || starWidth <= 0) return;
    CGFloat slot = std::trunc(x / starWidth);
    // Checked before the conversion to an integer. Truncation goes toward zero, so with starWidth
    // 20 an x of -5 still counts as the first star, while -20 or 100 is ignored.
    if (slot < 0 || slot > 4) return;
    auto k = static_cast<std::int64_t>(slot);
    if (k + 1 == starNumber) return;
    topView->setFrame(CGRectMake(0, 0, static_cast<CGFloat>(k + 1) * starWidth, bounds().size.height));
    starNumber = k + 1;
}

// ---- StarView

std::shared_ptr<StarView> StarView::make(CGRect frame, bool isAll)
{
    auto view = std::make_shared<StarView>();
    view->initWithFrame(frame, isAll);
    return view;
}

void StarView::initWithFrame(CGRect frame, bool all)
{
    UIView::initWithFrame(frame);
    isAll = all;
    titleLab = UIView::make<UILabel>(CGRectMake(10, 10, 40, 20));
    titleLab->setBackgroundColor(UIColor::clearColor());
    titleLab->font = UIFont::systemFontOfSize(14);
    titleLab->textColor = UIColor::colorWithHexString("#8C8C8C");
    addSubview(titleLab);

    auto normal = UIImage::imageNamed(isAll ? "xing" : "pingjia_lian");
    auto selected = UIImage::imageNamed(isAll ? "xing_after" : "pingjia_xiao");
    std::weak_ptr<StarView> weak = std::static_pointer_cast<StarView>(sharedView());
    for (int i = 0; i < 5; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(60 + 40 * i, 5, 30, 30));
        // The tag carries the button's index plus 100; the tap handler subtracts it again, and the
        // index matches the button's place in arrays.
        button->tag = 100 + i;
        button->setBackgroundImage(normal, UIControlStateNormal);
        // The normal picture is repeated for the highlighted state, so pressing an unlit star does
        // not change its look.
        button->setBackgroundImage(normal, UIControlStateHighlighted);
        button->setBackgroundImage(selected, UIControlStateSelected);
        button->addTarget(nullptr, "select", [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto self = weak.lock()) self->select(sender->tag - 100);
        }, UIControlEventTouchUpInside);
        addSubview(button);
        arrays.push_back(button);
    }
}

void StarView::setTitle(const std::string& title) { titleLab->setText(title); }

void StarView::select(long index)
{
    if (index < 0 || index >= static_cast<long>(arrays.size())) return;
    // Read before the loop changes the states. With three stars lit, tapping index 1 gives a count
    // of 1, while tapping index 4 gives 5; tapping the first star when lit gives 0.
    bool wasSelected = arrays[static_cast<std::size_t>(index)]->selected();
    long count = wasSelected ? index : index + 1;
    for (long i = 0; i < static_cast<long>(arrays.size()); ++i) arrays[static_cast<std::size_t>(i)]->setSelected(i < count);
    if (auto listener = delegate.lock()) listener->selectIndex(*this, count);
}
