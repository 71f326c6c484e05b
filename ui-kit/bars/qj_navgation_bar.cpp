/*
 * Holds the bar's views and places them in two stages: the setters swap views and request a layout
 * where frames depend on the change, and layoutSubviews works out the frames. Side views join the
 * tree only in that pass, whereas a title or centre view is added at once. A tap goes from a
 * view's recognizer through the handler of its side to report, which recovers the position from
 * the tag and tells the delegate. Status bar taps arrive by notification from set-up until
 * destruction.
 */
#include "ui-kit/bars/qj_navgation_bar.hpp"

#include <algorithm>

#include "platform/core/notification_center.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/text_layout.hpp"

void QJNavgationBar::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    auto line = UIView::make();
    line->setBackgroundColor(UIColor::colorWithRed(245 / 255.0, 245 / 255.0, 245 / 255.0, 1));
    lineView_ = line;
    addSubview(line);

    // Needs a shared_ptr that already owns the bar, so the registration can't move into a
    // constructor.
    std::weak_ptr<QJNavgationBar> weak = std::static_pointer_cast<QJNavgationBar>(shared_from_this());
    NSNotificationCenter::defaultCenter().addObserver(this, nw::weakCall(weak, &QJNavgationBar::statusBarTappedAction),
                                                      kStatusBarTappedNotification);
}

// The observer was registered under this address, so it is taken out before the address can be
// reused.
QJNavgationBar::~QJNavgationBar() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// Stored only; the new gap shows at the next layout pass, which this call doesn't request.
void QJNavgationBar::setMargin(CGFloat margin) { margin_ = margin; }

void QJNavgationBar::setPadding(CGFloat padding) { padding_ = padding; }

void QJNavgationBar::setShadowColor(const std::optional<UIColor>& color)
{
    if (auto line = lineView_.lock()) line->setBackgroundColor(color);
}

void QJNavgationBar::statusBarTappedAction()
{
    if (auto target = delegate.lock()) target->navgationBarStatusBarDidClick();
}

void QJNavgationBar::attachTap(const std::shared_ptr<UIView>& view, const std::string& selector, Tap tap)
{
    // The bar holds the view and the view its recognizer, so the handler keeps the bar weakly to
    // avoid a cycle.
    std::weak_ptr<QJNavgationBar> weak = std::static_pointer_cast<QJNavgationBar>(shared_from_this());
    auto recognizer = UIGestureRecognizer::make<UITapGestureRecognizer>(
        shared_from_this(), selector, [weak, tap](const std::shared_ptr<UIGestureRecognizer>& r) {
            if (auto self = weak.lock()) ((*self).*tap)(r);
        });
    view->addGestureRecognizer(recognizer);
}

void QJNavgationBar::setLeftView(const std::shared_ptr<UIView>& view)
{
    setLeftViews(view ? std::vector<std::shared_ptr<UIView>>{view} : std::vector<std::shared_ptr<UIView>>{});
}

void QJNavgationBar::setLeftViews(const std::vector<std::shared_ptr<UIView>>& views)
{
    // Emptied first because tags are counted from the pack's size: the first new view must get 100
    // again.
    removeFromSuperviewLeft();
    packSideViews(leftViewPack_, views, kLeftTag, "leftViewTap:", &QJNavgationBar::leftViewTap);
}

void QJNavgationBar::setRightView(const std::shared_ptr<UIView>& view)
{
    setRightViews(view ? std::vector<std::shared_ptr<UIView>>{view} : std::vector<std::shared_ptr<UIView>>{});
}

void QJNavgationBar::setRightViews(const std::vector<std::shared_ptr<UIView>>& views)
{
    removeFromSuperviewRight();
    packSideViews(rightViewPack_, views, kRightTag, "rightViewTap:", &QJNavgationBar::rightViewTap);
}

void QJNavgationBar::packSideViews(std::vector<std::shared_ptr<UIView>>& pack,
                                   const std::vector<std::shared_ptr<UIView>>& views, long firstTag,
                                   const std::string& selector, Tap tap)
{
    for (const auto& view : views) {
        // Nulls use up no position: {a, null, b} on the left get tags 100 and 101. The views are
        // only recorded here; the layout pass adds them to the bar, so it has to be requested
        // below.
        if (!view) continue;
        view->tag = firstTag + static_cast<long>(pack.size());
        attachTap(view, selector, tap);
        pack.push_back(view);
    }
    setNeedsLayout();
}

void QJNavgationBar::removeFromSuperviewLeft()
{
    for (const auto& view : leftViewPack_) view->removeFromSuperview();
    leftViewPack_.clear();
}

void QJNavgationBar::removeFromSuperviewRight()
{
    for (const auto& view : rightViewPack_) view->removeFromSuperview();
    rightViewPack_.clear();
}

void QJNavgationBar::removeCenter()
{
    if (lblTitle_) lblTitle_->removeFromSuperview();
    if (centerView_) centerView_->removeFromSuperview();
}

void QJNavgationBar::setCenterTitle(const std::string& title)
{
    removeCenter();
    // A fresh label each time, so a size or colour set for an earlier title is lost and has to be
    // set again afterwards.
    lblTitle_ = UIView::make<UILabel>();
    lblTitle_->font = UIFont::systemFontOfSize(16);
    lblTitle_->textColor = UIColor::blackColor();
    lblTitle_->setText(title);
    addSubview(lblTitle_);
    setNeedsLayout();
}

void QJNavgationBar::setCenterTitleSize(CGFloat size)
{
    if (!lblTitle_) return;
    lblTitle_->font = UIFont::systemFontOfSize(size);
    // The title's width is measured from its font, so a new size needs a new layout; a new colour
    // doesn't.
    setNeedsLayout();
}

void QJNavgationBar::setCenterTitleColor(const UIColor& color)
{
    if (lblTitle_) lblTitle_->textColor = color;
}

void QJNavgationBar::setCenterView(const std::shared_ptr<UIView>& view)
{
    removeCenter();
    centerView_ = view;
    if (!view) return;
    view->tag = kCenterTag;
    attachTap(view, "centerViewTap:", &QJNavgationBar::centerViewTap);
    addSubview(view);
    setNeedsLayout();
}

void QJNavgationBar::report(const std::shared_ptr<UIGestureRecognizer>& recognizer, long side, long baseTag)
{
    auto target = delegate.lock();
    auto view = recognizer ? recognizer->view() : nullptr;
    if (!target || !view) return;
    // A right view tagged 302 is reported as position 2, and the centre view, tagged 200, as
    // position 0.
    target->didClicked(view, side, view->tag - baseTag);
}

void QJNavgationBar::leftViewTap(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    report(recognizer, QJNavgationBarProtocol::SideLeft, kLeftTag);
}

void QJNavgationBar::centerViewTap(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    report(recognizer, QJNavgationBarProtocol::SideCenter, kCenterTag);
}

void QJNavgationBar::rightViewTap(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    report(recognizer, QJNavgationBarProtocol::SideRight, kRightTag);
}

void QJNavgationBar::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat W = bounds().size.width;
    // The top 20 points stay free, so a bar 64 high leaves 44 for the row. A zero gap is replaced
    // in the field itself, so margin() and padding() return 5 afterwards.
    const CGFloat B = bounds().size.height - 20;
    if (margin_ == 0) margin_ = 5;
    if (padding_ == 0) padding_ = 5;

    // Adding a view that is already in the bar would mark the bar for another layout pass.
    auto adopt = [this](const std::shared_ptr<UIView>& view) {
        if (view->superview().get() != this) addSubview(view);
    };
    CGFloat R = 0, Y = 0;
    // Each side's first view decides the row's top; the views keep their own size.
    auto startRow = [&](const UIView& first) {
        // In a 44-point row a first view 30 high gives a top of 20 + 7 = 27. The cap keeps a
        // taller one from starting above 20; it doesn't shrink the view.
        R = std::min(first.frame().size.height, B);
        Y = 20 + (B - R) / 2;
    };

    CGFloat X = margin_;
    for (std::size_t i = 0; i < leftViewPack_.size(); ++i) {
        auto& view = leftViewPack_[i];
        if (i == 0) startRow(*view);
        const CGSize size = view->frame().size;
        view->setFrame(CGRect{{X, Y}, size});
        X += size.width + (i > 0 ? padding_ : 0);
        adopt(view);
    }

    X = margin_;
    // Placed from the right edge inwards, so the first view in the list ends up rightmost.
    for (std::size_t i = 0; i < rightViewPack_.size(); ++i) {
        auto& view = rightViewPack_[i];
        if (i == 0) startRow(*view);
        const CGSize size = view->frame().size;
        X += size.width + (i == 0 ? margin_ : padding_);
        view->setFrame(CGRect{{W - X, Y}, size});
        adopt(view);
    }

    if (centerView_) {
        const CGSize size = centerView_->frame().size;
        centerView_->setFrame(CGRect{{(W - size.width) / 2, 20 + (B - size.height) / 2}, {size.width, std::min(size.height, B)}});
    }
    if (lblTitle_) {
        // Sized to the text and centred: a title 100 wide in a bar of 320 starts at 110.
        const CGFloat t = nw::sizeWithFont(lblTitle_->text(), lblTitle_->font).width;
        lblTitle_->setFrame(CGRect{{(W - t) / 2, 20}, {t, B}});
    }
    // In a 64-point bar this is y 63, the last point.
    if (auto line = lineView_.lock()) line->setFrame(CGRect{{0, B + 20 - 1}, {W, 1}});
}
