/*
 * Shows pictures in the pull-to-refresh header and footer according to their state. setImages
 * stores the pictures and the cycle time of a state; setPullingPercent picks a still from the idle
 * pictures during a drag, and setState plays those of pulling and refreshing. Header and footer
 * share this through one template and differ in small hooks for text, idle and no more data. The
 * provider builds either one with its texts hidden and the kit's pictures loaded.
 */
#include "ui-kit/lists/refresh_gif.hpp"

#include <cmath>

#include "platform/graphics/image.hpp"

using nw::RefreshStateIdle;
using nw::RefreshStateNoMoreData;
using nw::RefreshStatePulling;
using nw::RefreshStateRefreshing;

// ---- the shared picture handling

template <class Base>
std::shared_ptr<UIImageView> QJRefreshGifComponent<Base>::gifView()
{
    // Only a weak pointer is kept, as the superview holds the picture view. If that view is gone,
    // the next read makes a new one.
    if (auto view = gifView_.lock()) return view;
    auto view = UIView::make<UIImageView>();
    this->addSubview(view);
    gifView_ = view;
    return view;
}

template <class Base>
void QJRefreshGifComponent<Base>::setImages(const std::optional<QJRefreshImages>& images, double duration, int state)
{
    // No value leaves the state as it was, while an empty list replaces its pictures, and the
    // state then shows nothing new.
    if (!images) return;
    stateImages_[state] = *images;
    stateDurations_[state] = duration;
    if (images->empty() || !images->front()) return;
    const CGFloat pictureHeight = images->front()->size().height;
    CGRect frame = this->frame();
    // Only the first picture is measured, its full height against the frame, and half of it
    // becomes the new height: a 120-point picture in a 54-point component makes it 60 high.
    if (pictureHeight > frame.size.height) {
        frame.size.height = pictureHeight / 2;
        this->setFrame(frame);
    }
}

template <class Base>
void QJRefreshGifComponent<Base>::setImages(const std::optional<QJRefreshImages>& images, int state)
{
    // The cycle grows with the number of pictures, so each one shows equally long whatever the
    // count.
    const double count = images ? static_cast<double>(images->size()) : 0;
    setImages(images, count * kSecondsPerPicture, state);
}

template <class Base>
void QJRefreshGifComponent<Base>::setPullingPercent(double percent)
{
    Base::setPullingPercent(percent);
    if (this->state() != RefreshStateIdle) return;
    const auto found = stateImages_.find(RefreshStateIdle);
    if (found == stateImages_.end() || found->second.empty()) return;
    const QJRefreshImages& images = found->second;
    auto view = gifView();
    // A running animation would cover the still picture set below.
    view->stopAnimating();
    // With four pictures, 0.5 gives position 2 and the third picture; 1.0 or more stays on the
    // last and a negative percentage on the first, so the index is always in range.
    const double position = static_cast<double>(images.size()) * percent;
    std::size_t index = 0;
    if (position >= static_cast<double>(images.size())) index = images.size() - 1;
    else if (position > 0) index = static_cast<std::size_t>(std::floor(position));
    view->setImage(images[index]);
}

template <class Base>
void QJRefreshGifComponent<Base>::placeSubviews()
{
    Base::placeSubviews();
    auto view = gifView();
    const CGRect bounds = this->bounds();
    view->setFrame(bounds);
    if (!showsText()) {
        view->contentMode = UIViewContentModeScaleAspectFit;
    } else {
        // The picture sits left of the centred texts.
        view->contentMode = UIViewContentModeRight;
        CGRect frame = bounds;
        // At a width of 320 the picture view is 70 wide, so its right-aligned picture ends 90
        // points left of the middle.
        frame.size.width = bounds.size.width * 0.5 - 90;
        view->setFrame(frame);
    }
}

template <class Base>
void QJRefreshGifComponent<Base>::setState(int state)
{
    // Setting the same state again must not restart a running animation.
    if (state == this->state()) return;
    Base::setState(state);
    if (state == RefreshStatePulling || state == RefreshStateRefreshing) {
        const auto found = stateImages_.find(state);
        // A state without pictures leaves the picture view as it is.
        if (found == stateImages_.end() || found->second.empty()) return;
        const QJRefreshImages& images = found->second;
        willShowStatePictures();
        auto view = gifView();
        view->stopAnimating();
        if (images.size() == 1) {
            view->setImage(images.front());
        } else {
            view->animationImages = images;
            // setImages fills both maps together, so a state that has pictures has a duration too.
            view->animationDuration = stateDurations_[state];
            view->startAnimating();
        }
    } else if (state == RefreshStateIdle || state == RefreshStateNoMoreData) {
        idleOrNoMoreData(state);
    }
}

// The template's members are defined in this source file, so other files can link only against the
// bases instantiated here; a further base needs its own line.
template class QJRefreshGifComponent<nw::RefreshStateHeader>;
template class QJRefreshGifComponent<nw::RefreshBackStateFooter>;

// ---- header and footer

bool QJRefreshGifHeader::showsText() const
{
    // One visible label is enough to move the picture to the left; with both hidden it fills the
    // header.
    return !(stateLabel()->hidden() && lastUpdatedTimeLabel()->hidden());
}

void QJRefreshGifHeader::idleOrNoMoreData(int state)
{
    if (state == RefreshStateIdle) gifView()->stopAnimating();
}

bool QJRefreshBackGifFooter::showsText() const { return !stateLabel()->hidden(); }

void QJRefreshBackGifFooter::idleOrNoMoreData(int state)
{
    // Idle shows the picture again after a no-more-data state had hidden it.
    gifView()->setHidden(state == RefreshStateNoMoreData);
}

// The footer can go from no more data straight to pulling or refreshing without passing idle, so
// the picture is unhidden here as well.
void QJRefreshBackGifFooter::willShowStatePictures() { gifView()->setHidden(false); }

// ---- provider

namespace {

template <class Component>
void setKitPictures(Component& component)
{
    // A picture that cannot be found is skipped, and its state stays without pictures.
    if (auto idle = UIImage::imageNamed("xiala_hi")) component.setImages(QJRefreshImages{idle}, RefreshStateIdle);
    if (auto pulling = UIImage::imageNamed("xiala_nor"))
        component.setImages(QJRefreshImages{pulling}, RefreshStatePulling);
    QJRefreshImages frames;
    // Missing frames are left out and the rest close up: 25 found of 27 play as a cycle of 25
    // times kSecondsPerPicture.
    for (int i = 1; i <= 27; ++i)
        if (auto frame = UIImage::imageNamed("xiala_" + std::to_string(i))) frames.push_back(frame);
    if (!frames.empty()) component.setImages(frames, RefreshStateRefreshing);
}

}  // namespace

QJRefreshProvider& QJRefreshProvider::sharedInstance()
{
    // Made on the first call; the language guarantees a single construction even when threads race
    // for it.
    static QJRefreshProvider provider;
    return provider;
}

std::shared_ptr<QJRefreshGifHeader> QJRefreshProvider::headerGifWithTarget(const std::shared_ptr<void>& target,
                                                                           const std::string& selector,
                                                                           nw::RefreshComponent::Action action) const
{
    auto header = nw::RefreshComponent::withRefreshingTarget<QJRefreshGifHeader>(target, selector, std::move(action));
    // With both labels hidden showsText() is false, so placeSubviews gives the picture the whole
    // header.
    header->lastUpdatedTimeLabel()->setHidden(true);
    header->stateLabel()->setHidden(true);
    setKitPictures(*header);
    return header;
}

std::shared_ptr<QJRefreshBackGifFooter> QJRefreshProvider::footerGifWithTarget(const std::shared_ptr<void>& target,
                                                                               const std::string& selector,
                                                                               nw::RefreshComponent::Action action) const
{
    auto footer =
        nw::RefreshComponent::withRefreshingTarget<QJRefreshBackGifFooter>(target, selector, std::move(action));
    footer->stateLabel()->setHidden(true);
    setKitPictures(*footer);
    return footer;
}
