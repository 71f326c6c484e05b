/*
 * Builds two endless picture strips on EndlessPager, each with just three image views that hold
 * the previous, current and next item. Setters store the items and set currentIndex; refersh then
 * recentres the strip and refills the three views around that index. In HHCyclicImageView each
 * view is filled by showItem, which picks a named resource or a web load by isURLImg, and the
 * timer depends on autoSroller_ and the item count. CustomView gets its pictures once, before it
 * is built, and only swaps them between its views.
 */
#include "ui-kit/carousels/hh_cyclic_image_view.hpp"

#include "foundation/models/network_probes.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/drawn_pictures.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr const char* kPlaceholder = "banner_default";

// A non-object, a missing key and a value of another type all give an empty string, so callers
// need no checks of their own: {"title": 7} has the key but fails is_string.
std::string textAt(const Json& record, const char* key)
{
    if (!record.is_object()) return {};
    auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The address of an address item or a record; empty for anything else.
std::string addressOf(const Json& item)
{
    if (item.is_string()) return item.get<std::string>();
    return textAt(item, "breviaryimges");
}

// NSUserDefaults gives false for a key never stored, so nothing waits until the setting is saved
// as true, and the network is not even asked. Any status other than 1 counts as not on Wi-Fi.
bool picturesWaitForWifi()
{
    return NSUserDefaults::standardUserDefaults().boolForKey("isHavePicture") &&
           CheckNetwork::checkCurrentNetWorkStatus() != 1;
}

}  // namespace

// ---- the cyclic image view

void HHCyclicImageView::initWithFrame(CGRect frame)
{
    EndlessPager::initWithFrame(frame);
    titles.clear();
    currentIndex = 0;
    autoSroller_ = true;
    timeInterval = 3.0;

    const CGFloat W = frame.size.width, H = frame.size.height;
    auto strip = makeStrip();
    // The carousel owns the views and they hold the recognizers, so a strong capture in the
    // handler would form a cycle and keep the carousel alive.
    std::weak_ptr<HHCyclicImageView> weak = sharedAs<HHCyclicImageView>();
    for (int k = 0; k < 3; ++k) {
        auto view = UIView::make<UIImageView>(CGRectMake(k * W, 0, W, H));
        view->userInteractionEnabled = true;
        view->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
            shared_from_this(), "tap:", [weak](const auto&) {
                if (auto owner = weak.lock()) owner->tapped();
            }));
        strip->addSubview(view);
        imageViews_.push_back(view);
    }
    addSubview(strip);

    showView_ = UIView::make(CGRectMake(0, H - 30, W, 30));
    showView_->setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0.8));
    addSubview(showView_);

    // This frame and that of the dots are provisional; setTextAliment(1) below replaces both.
    textLable_ = UIView::make<UILabel>(CGRectMake(20, 5, W - 160, 20));
    textLable_->setBackgroundColor(UIColor::clearColor());
    textLable_->font = UIFont::systemFontOfSize(15);
    textLable_->textColor = UIColor::whiteColor();
    textLable_->textAlignment = NSTextAlignmentLeft;
    showView_->addSubview(textLable_);

    pageControl_ = UIView::make<TQPageControl>(CGRectMake(W - 110, 5, 100, 20));
    pageControl_->setBackgroundColor(UIColor::clearColor());
    pageControl_->setAlpha(0.4);
    pageControl_->userInteractionEnabled = false;
    showView_->addSubview(pageControl_);

    centreStrip();
    // Needs textLable_ and pageControl_ to exist, so it must stay after their creation.
    setTextAliment(1);
}

// An empty list returns before anything changes, so earlier items and timer stay. Otherwise
// isURLImg and images_ must be set before refersh, because showItem reads the flag and the items
// are picked from the new list.
void HHCyclicImageView::setImageURLArray(std::vector<Json> imageURLArray)
{
    if (imageURLArray.empty()) return;
    isURLImg = true;
    pageControl_->setNumberOfPages(static_cast<long>(imageURLArray.size()));
    setImages(std::move(imageURLArray));
    currentIndex = 0;
    refersh(currentIndex);
}

// Unlike in setImageURLArray, an empty list is stored: the dots get zero pages, setImages stops
// the timer, and no redraw follows. Names become Json strings so that both kinds of item share
// images_.
void HHCyclicImageView::setImageArray(const std::vector<std::string>& imageArray)
{
    isURLImg = false;
    pageControl_->setNumberOfPages(static_cast<long>(imageArray.size()));
    setImages(std::vector<Json>(imageArray.begin(), imageArray.end()));
    if (images_.empty()) return;
    currentIndex = 0;
    refersh(currentIndex);
}

// Does not redraw. The false passed for a short list never reaches autoSroller_, since
// setAutoSroller returns first below two items. With the flag on, going from 3 items to 1 stops
// the timer, and going on to 4 starts it again.
void HHCyclicImageView::setImages(std::vector<Json> images)
{
    images_ = std::move(images);
    setAutoSroller(images_.size() >= 2 ? autoSroller_ : false);
}

void HHCyclicImageView::setAutoSroller(bool autoSroller)
{
    if (images_.size() < 2) {
        stopTimer();
        return;
    }
    autoSroller_ = autoSroller;
    stopTimer();
    if (autoSroller_) startTimer();
}

void HHCyclicImageView::setTextColor(const UIColor& textColor) { textLable_->textColor = textColor; }

void HHCyclicImageView::setHiddenPageControl(bool hidden)
{
    hiddenPageControl_ = hidden;
    pageControl_->setHidden(hidden);
}

void HHCyclicImageView::setTextAliment(long textAliment)
{
    pageControl_->setNumberOfPages(static_cast<long>(images_.size()));
    textAliment_ = textAliment;
    // The band's rows are measured on the screen's width: the banner spans it.
    const CGFloat S = UIScreen::mainScreen()->bounds().size.width;
    // On a screen 375 wide, arrangement 0 runs the caption from x = 10 to 245 and the dots from
    // 265 to 365; arrangement 1 gives 10 to 275 and 285 to 365.
    if (textAliment == 0) {
        textLable_->setFrame(CGRectMake(10, 5, S - 140, 20));
        textLable_->textAlignment = NSTextAlignmentLeft;
        pageControl_->setFrame(CGRectMake(S - 110, 5, 100, 20));
    } else if (textAliment == 1) {
        textLable_->setFrame(CGRectMake(10, 5, S - 110, 20));
        textLable_->textAlignment = NSTextAlignmentLeft;
        pageControl_->setFrame(CGRectMake(S - 90, 5, 80, 20));
    }
}

// Redraws around index but leaves currentIndex alone, so callers set that themselves. Recentring
// comes before the range check and therefore happens with no items too.
void HHCyclicImageView::refersh(long index)
{
    centreStrip();
    const long count = itemCount();
    if (count == 0 || index < 0 || index >= count) return;
    const auto at = [this](long i) -> const Json& { return images_[static_cast<std::size_t>(i)]; };

    if (!titles.empty())
        textLable_->setText(static_cast<std::size_t>(index) < titles.size() ? titles[static_cast<std::size_t>(index)]
                                                                             : std::string());
    pageControl_->setCurrentPage(index);
    // Runs after the titles so that a record decides the caption; a record without a title text
    // clears it.
    if (at(index).is_object()) textLable_->setText(textAt(at(index), "title"));

    // With 5 items and index 0 this is {4, 0, 1}; with one item all three are 0.
    const long indexes[3] = {wrapped(index - 1, count), index, wrapped(index + 1, count)};
    for (int k = 0; k < 3; ++k) showItem(imageViews_[static_cast<std::size_t>(k)], at(indexes[k]));

    if (auto strip = scrollView()) {
        const CGFloat W = strip->frame().size.width;
        // A single item gets content no wider than the strip, which leaves no neighbouring page to
        // scroll to.
        strip->setContentSize(count == 1 ? CGSizeMake(W, 0) : CGSizeMake(3 * W, 0));
    }
}

void HHCyclicImageView::showItem(const std::shared_ptr<UIImageView>& view, const Json& item)
{
    auto& loader = nw::WebImageManager::shared();
    const nw::WebImageOwner owner{view.get(), 0};
    if (!isURLImg) {
        // A web load begun earlier for this view could otherwise finish later and replace the
        // named picture.
        loader.cancelLoad(owner);
        view->setImage(item.is_string() ? UIImage::imageNamed(item.get<std::string>()) : nullptr);
        return;
    }
    // Set before the load so that the previous item's picture does not linger; it also stays when
    // the load brings no image.
    view->setImage(UIImage::imageNamed(kPlaceholder));
    if (picturesWaitForWifi()) {
        // Nothing is fetched; a load still under way for this view must not replace the placeholder.
        loader.cancelLoad(owner);
        return;
    }
    std::weak_ptr<UIImageView> weak = view;
    loader.loadImage(owner, addressOf(item),
                     [weak](const nw::WebImageRef& image, const std::optional<nw::WebImageError>&, nw::ImageCacheType,
                            const std::string&) {
                         auto shown = weak.lock();
                         if (!shown || !image) return;
                         auto picture = nw::pictureForView(*shown, image->url, image->data);
                         const CGSize size = shown->frame().size;
                         // The size check must precede the ratio below, which divides by the
                         // height. A view of 320 by 160 asks for a crop to 2.0.
                         if (!picture || size.width <= 0 || size.height <= 0) return;
                         if (auto cropped = Unit::imageWithScale(size.width / size.height, picture))
                             shown->setImage(cropped);
                     });
}

void HHCyclicImageView::willMoveBack(long page) { NSLog("------向右滑动------%ld", page); }

// The range check also covers an empty carousel. The index is copied first, so selcetBlock gets
// the same number even if the delegate changes the current item. The delegate receives a reference
// into images_, which holds only until the items are replaced.
void HHCyclicImageView::tapped()
{
    const long index = currentIndex;
    if (index < 0 || index >= itemCount()) return;
    if (auto listener = delegate.lock()) listener->cyclicImageViewSelectIndex(index, images_[static_cast<std::size_t>(index)]);
    NSLog("点击的%ld图片", index);
    if (selcetBlock) selcetBlock(index);
}

// ---- the plain carousel

std::shared_ptr<CustomView> CustomView::initWithFrame(CGRect frame, Pictures with, bool withBool)
{
    // The pictures and the direction must be stored before the member initWithFrame runs, because
    // it reads both for the layout, the dot count and the first display.
    auto view = std::make_shared<CustomView>();
    view->pictures_ = std::move(with);
    view->horizontal_ = withBool;
    view->initWithFrame(frame);
    return view;
}

void CustomView::initWithFrame(CGRect frame)
{
    EndlessPager::initWithFrame(frame);
    auto strip = makeStrip();
    const CGSize size = frame.size;
    for (int k = 0; k < 3; ++k) {
        const CGPoint origin = horizontal_ ? CGPointMake(k * size.width, 0) : CGPointMake(0, k * size.height);
        auto view = UIView::make<UIImageView>(CGRect{origin, size});
        strip->addSubview(view);
        imageViews_.push_back(view);
    }
    addSubview(strip);

    auto band = UIView::make(CGRectMake(0, size.height - 40, 320, 40));
    band->setBackgroundColor(UIColor::whiteColor());
    band->setAlpha(0.7);
    addSubview(band);

    auto dots = UIView::make<UIPageControl>(CGRectMake(90, 10, 160, 20));
    dots->currentPageIndicatorTintColor = UIColor::redColor();
    dots->pageIndicatorTintColor = UIColor::blueColor();
    dots->setNumberOfPages(static_cast<long>(pictures_.size()));
    band->addSubview(dots);
    // Only a weak pointer is kept, here and for the caption; the band holds both views, so the
    // accessors may return null and refersh tests for it.
    pageControl_ = dots;

    auto caption = UIView::make<UILabel>(CGRectMake(20, 10, 60, 20));
    caption->setText("图片0");
    band->addSubview(caption);
    label_ = caption;

    currentIndex = 0;
    refersh(currentIndex);
}

// The label counts from zero: index 2 reads "图片2". With no pictures the method stops after
// recentring, and the first text stays.
void CustomView::refersh(long index)
{
    centreStrip();
    const long count = itemCount();
    if (count == 0 || index < 0 || index >= count) return;
    const long indexes[3] = {wrapped(index - 1, count), index, wrapped(index + 1, count)};
    for (int k = 0; k < 3; ++k)
        imageViews_[static_cast<std::size_t>(k)]->setImage(pictures_[static_cast<std::size_t>(indexes[k])]);
    if (auto dots = pageControl()) dots->setCurrentPage(index);
    if (auto caption = label()) caption->setText("图片" + std::to_string(index));
}
