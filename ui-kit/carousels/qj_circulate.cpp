/*
 * Runs two endless carousels that leave the filling of their three views to a delegate. Each
 * refersh recentres the strip, hands the delegate the previous, current and next item with the
 * view for each, and then reports currentIndex. QJCirculateImage passes addresses for image views;
 * QJCirculateView passes any item for views made by itemClass_ and rebuilds them when its frame
 * changes. A delegate has to be set before the first display, or that display fills nothing.
 */
#include "ui-kit/carousels/qj_circulate.hpp"

#include "platform/ui/gesture_recognizer.hpp"

namespace {

// The handler holds the pager weakly because the pager owns the views that carry the recognizer.
// Calling tapped from this free function is why both carousels keep it public.
template <class Pager>
std::shared_ptr<UITapGestureRecognizer> tapRecognizer(const std::shared_ptr<Pager>& pager)
{
    std::weak_ptr<Pager> weak = pager;
    return UIGestureRecognizer::make<UITapGestureRecognizer>(pager, "tap:", [weak](const auto&) {
        if (auto owner = weak.lock()) owner->tapped();
    });
}

}  // namespace

// ---- the picture carousel

std::shared_ptr<QJCirculateImage> QJCirculateImage::initWithFrame(CGRect frame, std::vector<std::string> data)
{
    auto carousel = UIView::make<QJCirculateImage>(frame);
    // Stored without a display, which leaves the owner time to set the delegate before setStart or
    // setAutoSroll.
    carousel->data_ = std::move(data);
    return carousel;
}

void QJCirculateImage::initWithFrame(CGRect frame)
{
    EndlessPager::initWithFrame(frame);
    timeInterval = 3.0;
    auto strip = makeStrip();
    const CGSize size = frame.size;
    auto self = sharedAs<QJCirculateImage>();
    for (int k = 0; k < 3; ++k) {
        auto view = UIView::make<UIImageView>(CGRect{{k * size.width, 0}, size});
        view->userInteractionEnabled = true;
        view->addGestureRecognizer(tapRecognizer(self));
        strip->addSubview(view);
        imageViews_.push_back(view);
    }
    addSubview(strip);
}

// An empty list is stored but neither redrawn nor reported, and currentIndex keeps its value.
void QJCirculateImage::setData(std::vector<std::string> data)
{
    data_ = std::move(data);
    if (data_.empty()) return;
    currentIndex = 0;
    refersh(currentIndex);
}

// NO only records the flag; it does not stop the timer or clear the pictures.
void QJCirculateImage::setStart(bool start)
{
    start_ = start;
    if (!start || data_.empty()) return;
    currentIndex = 0;
    refersh(currentIndex);
}

void QJCirculateImage::setAutoSroll(bool autoSroll)
{
    // Stored before the restart because wantsTimer reads it.
    autoSroll_ = autoSroll;
    restartFromFirstItem(autoSroll);
}

// The index is used as given for the middle page, so it must lie in 0..count-1; only the
// neighbours are wrapped. With 4 items and index 3 the views get items 2, 3 and 0.
void QJCirculateImage::refersh(long index)
{
    centreStrip();
    const long count = itemCount();
    if (count == 0) return;
    const long indexes[3] = {wrapped(index - 1, count), index, wrapped(index + 1, count)};
    auto listener = delegate.lock();
    std::weak_ptr<QJCirculateImage> weak = sharedAs<QJCirculateImage>();
    for (int k = 0; k < 3; ++k) {
        auto& view = imageViews_[static_cast<std::size_t>(k)];
        if (imgContentMode != 0) view->contentMode = static_cast<UIViewContentMode>(imgContentMode);
        if (k == 1) currentImgView_ = view;
        if (listener) {
            // Any of the three loads may call this. It reads the middle view rather than the one
            // that finished, so currentImage is right once the middle load is over, whatever the
            // order. The weak pointer covers a load that outlives the carousel.
            listener->circulateImageWith(view, data_[static_cast<std::size_t>(indexes[k])], [weak] {
                auto carousel = weak.lock();
                if (!carousel) return;
                auto middle = carousel->currentImgView();
                carousel->currentImage = middle ? middle->image() : nullptr;
            });
        }
    }
    // Sent on every display with items, including those from setData and setStart, not just after
    // a move.
    if (listener) listener->circulateImageDidScroll(currentIndex);
}

void QJCirculateImage::tapped()
{
    if (auto listener = delegate.lock()) listener->circulateImageDidClick(currentIndex);
}

// ---- the item-view carousel

std::shared_ptr<QJCirculateView> QJCirculateView::initWithFrame(CGRect frame, ItemClass itemCalss,
                                                                std::vector<std::any> data, long direction)
{
    // The member initWithFrame reads itemClass_ and direction_, so they are set first. Items given
    // here leave dataSet_ false, and until setData is called wantsTimer stays false and no scroll
    // is reported.
    auto carousel = std::make_shared<QJCirculateView>();
    carousel->itemClass_ = std::move(itemCalss);
    carousel->direction_ = direction;
    carousel->data_ = std::move(data);
    carousel->initWithFrame(frame);
    return carousel;
}

std::shared_ptr<QJCirculateView> QJCirculateView::initWithFrame(CGRect frame, ItemClass itemCalss, long direction)
{
    return initWithFrame(frame, std::move(itemCalss), {}, direction);
}

std::shared_ptr<QJCirculateView> QJCirculateView::initWithItemCalss(ItemClass itemCalss, long direction)
{
    // The views start with zero size; a later setFrame makes them anew at the real size.
    return initWithFrame(CGRectZero, std::move(itemCalss), {}, direction);
}

void QJCirculateView::initWithFrame(CGRect frame)
{
    EndlessPager::initWithFrame(frame);
    horizontal_ = direction_ != 0;
    timeInterval = 3.0;
    allowDragging_ = false;
    auto strip = makeStrip();
    strip->setScrollEnabled(false);
    addSubview(strip);
    initItemsWithScrollView();
}

// Makes the three views from scratch, so pointers an owner took from itemViews() before go stale.
// A vertical strip of 300 by 100 puts them at y = 0, 100 and 200 with a content height of 300; the
// zero width stops sideways scrolling. Without an item class there are no views, and refersh then
// skips the filling.
void QJCirculateView::initItemsWithScrollView()
{
    auto strip = scrollView();
    if (!strip) return;
    strip->removeAllSubviews();
    itemViews_.clear();
    const CGSize size = bounds().size;
    strip->setFrame(bounds());
    strip->setContentSize(horizontal_ ? CGSize{3 * size.width, 0} : CGSize{0, 3 * size.height});
    if (!itemClass_) return;
    auto self = sharedAs<QJCirculateView>();
    for (int k = 0; k < 3; ++k) {
        const CGPoint origin = horizontal_ ? CGPoint{k * size.width, 0} : CGPoint{0, k * size.height};
        auto view = itemClass_(CGRect{origin, size});
        view->addGestureRecognizer(tapRecognizer(self));
        strip->addSubview(view);
        itemViews_.push_back(view);
    }
}

void QJCirculateView::setFrame(CGRect frame)
{
    // Must run first, since the rebuild takes its sizes from bounds().
    EndlessPager::setFrame(frame);
    if (!scrollView()) return;  // still being made
    initItemsWithScrollView();
    // The new views are blank, so the current item and its neighbours are handed out again, which
    // also reports the index once more.
    if (dataSet_ && !data_.empty()) refersh(currentIndex);
}

void QJCirculateView::setData(std::vector<std::any> data)
{
    data_ = std::move(data);
    // Set before refersh, which reports to the delegate only once this is true, even for an empty
    // list.
    dataSet_ = true;
    currentIndex = 0;
    refersh(currentIndex);
}

// Also fills the views with items given at creation, though the index goes unreported until
// setData has been called.
void QJCirculateView::setStart(bool start)
{
    if (!start) return;
    currentIndex = 0;
    refersh(currentIndex);
}

void QJCirculateView::setAutoSroll(bool autoSroll)
{
    autoSroll_ = autoSroll;
    restartFromFirstItem(autoSroll);
}

void QJCirculateView::setAllowDragging(bool allow)
{
    allowDragging_ = allow;
    if (auto strip = scrollView()) strip->setScrollEnabled(allow);
}

void QJCirculateView::refersh(long index)
{
    centreStrip();
    auto listener = delegate.lock();
    const long count = itemCount();
    // The size check guards the indexing below when no item class was given.
    if (count > 0 && itemViews_.size() == 3) {
        const long indexes[3] = {wrapped(index - 1, count), index, wrapped(index + 1, count)};
        for (int k = 0; k < 3; ++k) {
            auto& view = itemViews_[static_cast<std::size_t>(k)];
            if (k == 1) currentView = view;
            if (listener) listener->circulateViewWith(view, data_[static_cast<std::size_t>(indexes[k])]);
        }
    }
    if (dataSet_ && listener) listener->circulateViewDidScroll(currentIndex);
}

void QJCirculateView::tapped()
{
    if (auto listener = delegate.lock()) listener->circulateViewDidClick(currentIndex);
}
