/*
 * Runs two separate picture viewers. The endless one keeps three pages, and each refersh asks the
 * delegate to fill them with the previous, current and next picture; the finish callback then
 * records the current image and, in zoom mode, sizes the picture and hands it to its page. A
 * zooming page asks the pager, as its scroll view delegate, which view to scale, and the pager
 * answers with the one that page holds. The older viewer builds a page per address in setDataArray
 * and loads the images itself, so its index has to be set before that call.
 */
#include "ui-kit/carousels/qj_circulate_image_zoom.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/screen.hpp"

namespace {

// Rounds in 32-bit floats with halves away from zero, so 12.5 gives 13. QJScrollView centres with
// the same arithmetic, so its later centring does not shift a picture placed here.
CGFloat nearest(CGFloat x) { return std::round(static_cast<float>(x)); }

}  // namespace

const nw::ModelSchema& QJCirculateImageZoomModel::modelSchema()
{
    // Built on the first call and shared from then on; QJModel's schema is passed in as the
    // parent.
    static const nw::ModelSchema schema("QJCirculateImageZoomModel", &QJModel::modelSchema(), {
        nw::property("targetId", &QJCirculateImageZoomModel::targetId),
        nw::property("imageUrl", &QJCirculateImageZoomModel::imageUrl),
    });
    return schema;
}

// ---- the endless pager

std::shared_ptr<QJCirculateImageZoom> QJCirculateImageZoom::initWithFrame(CGRect frame, Data data, bool zoomImage)
{
    auto pager = std::make_shared<QJCirculateImageZoom>();
    // Has to be set before initWithFrame, which reads it to decide which kind of page to build.
    // The shared pointer must exist by then too, because initWithFrame calls sharedAs.
    pager->zoomImage_ = zoomImage;
    pager->data_ = std::move(data);
    pager->initWithFrame(frame);
    return pager;
}

void QJCirculateImageZoom::initWithFrame(CGRect frame)
{
    EndlessPager::initWithFrame(frame);
    auto strip = makeStrip();
    const CGSize size = frame.size;
    auto self = sharedAs<QJCirculateImageZoom>();
    std::weak_ptr<QJCirculateImageZoom> weak = self;
    // loadZoomPage passes this flag on to the page at each load, so leaving it false would take
    // away the tap recognisers installed below.
    if (zoomImage_) allowScale = true;
    // For a width of 320 the pages start at 0, 320 and 640. Their order in pages_ matters: refersh
    // and the finish callbacks treat pages_[1] as the one on show.
    for (int k = 0; k < 3; ++k) {
        const CGRect pageFrame{{k * size.width, 0}, size};
        if (zoomImage_) {
            auto page = UIView::make<QJScrollView>(pageFrame);
            page->maximumZoomScale = 2.0;
            // The page finds its zoomed view through this delegate, while taps travel separately
            // through tapDelegate. Without the first, fitting and centring in QJScrollView would
            // do nothing.
            page->setDelegate(self);
            page->tapDelegate = self;
            page->setContentSize(size);
            page->showsHorizontalScrollIndicator = false;
            page->showsVerticalScrollIndicator = false;
            page->setAllowScale(true);
            page->bounces = false;
            strip->addSubview(page);
            pages_.push_back(page);
        } else {
            auto view = UIView::make<UIImageView>(pageFrame);
            view->userInteractionEnabled = true;
            view->contentMode = UIViewContentModeScaleAspectFit;
            view->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
                self, "tap:", [weak](const auto& recognizer) {
                    if (auto pager = weak.lock()) pager->imageTapped(recognizer);
                }));
            strip->addSubview(view);
            pages_.push_back(view);
        }
    }
    addSubview(strip);
}

void QJCirculateImageZoom::setData(Data data)
{
    data_ = std::move(data);
    // An empty list is stored, but the pages and currentIndex stay as they were, since there is no
    // picture 0 to show.
    if (data_.empty()) return;
    currentIndex = 0;
    refersh(currentIndex);
}

// NaN fails both comparisons and so becomes 0 as well. The value is read when a page is next
// loaded; pages already showing a picture do not move.
void QJCirculateImageZoom::setTopRatio(double ratio) { topRatio_ = ratio > 0 && ratio < 1 ? ratio : 0; }

void QJCirculateImageZoom::setContentMode(UIViewContentMode mode)
{
    if (zoomImage_) return;
    for (const auto& page : pages_) page->contentMode = mode;
}

void QJCirculateImageZoom::refersh(long index)
{
    // Comes before the count check, so the strip is recentred even when there is no data.
    centreStrip();
    const long count = itemCount();
    if (count == 0) return;
    // These values index data_ directly, so index must already lie in 0..count-1 and wrapped has
    // to bring -1 and count back into that range. With a single picture all three pages show it.
    const long indexes[3] = {wrapped(index - 1, count), index, wrapped(index + 1, count)};
    auto listener = delegate.lock();
    std::weak_ptr<QJCirculateImageZoom> weak = sharedAs<QJCirculateImageZoom>();
    for (int k = 0; k < 3; ++k) {
        const auto& model = data_[static_cast<std::size_t>(indexes[k])];
        // A null model is tolerated: its page still goes to the delegate, with an empty address.
        const std::string url = model ? model->imageUrl : std::string();
        if (zoomImage_) {
            loadZoomPage(std::static_pointer_cast<QJScrollView>(pages_[static_cast<std::size_t>(k)]), k == 1, url);
            continue;
        }
        auto view = std::static_pointer_cast<UIImageView>(pages_[static_cast<std::size_t>(k)]);
        if (!listener) continue;
        listener->circulateImageZoomWith(view, url, [weak] {
            auto pager = weak.lock();
            if (!pager) return;
            // Whichever of the three loads finishes, the middle page is read, so a neighbour's
            // completion cannot replace currentImage with its own picture.
            auto shown = std::static_pointer_cast<UIImageView>(pager->pages_[1]);
            pager->currentImgView_ = shown;
            pager->currentImage = shown->image();
        });
    }
}

void QJCirculateImageZoom::loadZoomPage(const std::shared_ptr<QJScrollView>& page, bool middle, const std::string& url)
{
    // Each load gets a fresh image view, and the page goes on showing its old one until the
    // callback swaps them. Until then this class holds the new view only weakly, so the delegate
    // must keep it alive up to the finish call.
    auto imageView = UIView::make<UIImageView>();
    imageView->contentMode = UIViewContentModeScaleAspectFit;
    imageView->userInteractionEnabled = true;
    // Recorded before loading starts, so the callback of any page looks up the new middle view and
    // not the one from the previous refresh.
    if (middle) currentImgView_ = imageView;
    double t = 0;
    if (topRatio_ > 0) {
        t = bounds().size.height * topRatio_;
        page->centerZoomingView = false;
        page->isTopRatio = true;
        CGRect frame = page->frame();
        // Taken from the pager's height and not the page's, so repeated loads do not shrink the
        // page further. With a height of 800 and a ratio of 0.25, t is 200 and the page becomes
        // 600 high.
        frame.size.height = bounds().size.height - t;
        page->setFrame(frame);
    }
    page->setAllowScale(allowScale);
    auto listener = delegate.lock();
    if (!listener) return;
    std::weak_ptr<QJCirculateImageZoom> weakPager = sharedAs<QJCirculateImageZoom>();
    std::weak_ptr<QJScrollView> weakPage = page;
    std::weak_ptr<UIImageView> weakView = imageView;
    listener->circulateImageZoomWith(imageView, url, [weakPager, weakPage, weakView, t] {
        auto pager = weakPager.lock();
        auto page = weakPage.lock();
        auto view = weakView.lock();
        if (!pager || !page || !view) return;
        auto shown = pager->currentImgView();
        pager->currentImage = shown ? shown->image() : nullptr;
        auto picture = view->image();
        // Without a picture the page keeps the zoomed view it had, and the new view is never
        // added.
        if (!picture) return;
        const CGSize p = page->frame().size;
        const CGSize i = picture->size();
        if (i.width <= 0 || i.height <= 0) return;
        // The cap of 1 keeps small pictures at their own size. On a 400 x 800 page, a 1000 x 500
        // picture has ratios 0.4 and 1.6, so it is drawn at 400 x 200 and centred at y = 300; a
        // 200 x 100 one stays that size.
        const float s = std::min({static_cast<float>(p.width / i.width), static_cast<float>(p.height / i.height), 1.0f});
        const CGFloat w = i.width * s, h = i.height * s;
        CGRect frame{{0, t}, {w, h}};
        if (page->centerZoomingView) frame.origin = {nearest((p.width - w) / 2), nearest((p.height - h) / 2)};
        else if (p.width > w) frame.origin.x = nearest((p.width - w) / 2);
        view->setFrame(frame);
        page->addViewForZooming(view);
        // Must follow addViewForZooming, because it returns early without a zoomed view and
        // measures the new one. It also undoes a zoom left over from the previous picture.
        page->scaleToFit();
    });
}

void QJCirculateImageZoom::didChangePage()
{
    if (auto listener = delegate.lock()) listener->circulateImageZoomDidScroll(currentIndex);
}

std::shared_ptr<UIView> QJCirculateImageZoom::viewForZoomingInScrollView(UIScrollView& scrollView)
{
    // Only QJScrollView pages zoom; any other scroll view gets null and stays unscaled.
    if (auto page = dynamic_cast<QJScrollView*>(&scrollView)) return page->viewForZooming();
    return nullptr;
}

void QJCirculateImageZoom::singleTap(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    // The view reported here is the whole page, since the recogniser sits on the QJScrollView; in
    // plain mode imageTapped reports the image view itself.
    if (auto listener = delegate.lock()) listener->circulateImageZoomDidClicked(recognizer->view(), currentIndex);
}

void QJCirculateImageZoom::imageTapped(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    if (auto listener = delegate.lock()) listener->circulateImageZoomDidClicked(recognizer->view(), currentIndex);
}

// ---- the older viewer

std::shared_ptr<zoomView> zoomView::init() { return UIView::make<zoomView>(UIScreen::mainScreen()->bounds()); }

void zoomView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(0, 0.9));
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // Sized from the screen and not from the frame argument, as are the pages and offsets in
    // setDataArray.
    scrollview_ = UIView::make<UIScrollView>(CGRect{{0, 0}, screen});
    scrollview_->pagingEnabled = true;
    scrollview_->setBackgroundColor(UIColor::clearColor());
    scrollview_->setDelegate(sharedAs<zoomView>());
    addSubview(scrollview_);
    std::weak_ptr<zoomView> weak = sharedAs<zoomView>();
    addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(sharedAs<zoomView>(), "hide", [weak](const auto&) {
        // Hiding leaves the pages and pictures in place, so the owner can show the viewer again
        // without reloading.
        if (auto viewer = weak.lock()) viewer->setHidden(true);
    }));
}

void zoomView::setDataArray(std::vector<std::string> addresses)
{
    scrollview_->removeAllSubviews();
    pictures_.clear();
    dataArray_ = std::move(addresses);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // Three addresses on a 390-point screen give a width of 1170, one screen per page for the
    // paging to stop at.
    scrollview_->setContentSize({static_cast<CGFloat>(dataArray_.size()) * screen.width, screen.height});
    auto placeholder = UIImage::imageNamed("加载图片-图标");
    for (std::size_t k = 0; k < dataArray_.size(); ++k) {
        auto page = UIView::make<UIScrollView>(CGRect{{static_cast<CGFloat>(k) * screen.width, 0}, screen});
        page->setDelegate(sharedAs<zoomView>());
        page->maximumZoomScale = 3;
        page->minimumZoomScale = 1;
        page->bouncesZoom = false;
        auto picture = UIView::make<UIImageView>(CGRect{{0, 0}, screen});
        picture->contentMode = UIViewContentModeScaleAspectFit;
        picture->setImage(placeholder);
        // Held weakly so that a load finishing after the list was replaced does not keep the old
        // picture view alive.
        std::weak_ptr<UIImageView> weakPicture = picture;
        nw::WebImageManager::shared().loadImage(
            {picture.get(), 0}, dataArray_[k],
            [weakPicture](const nw::WebImageRef& image, const std::optional<nw::WebImageError>&, nw::ImageCacheType,
                          const std::string&) {
                auto view = weakPicture.lock();
                // A failed load, or data that does not decode, leaves the placeholder in place.
                if (!view || !image) return;
                if (auto decoded = UIImage::imageWithData(image->data)) view->setImage(decoded);
            });
        page->addSubview(picture);
        page->setZoomScale(1);
        scrollview_->addSubview(page);
        pictures_.push_back(picture);
    }
    if (index >= 0 && static_cast<std::size_t>(index) < dataArray_.size())
        scrollview_->setContentOffset({index * screen.width, 0});
}

std::shared_ptr<UIView> zoomView::viewForZoomingInScrollView(UIScrollView& scrollView)
{
    // The outer pager shares this delegate with the zoomable pages and must not scale itself.
    if (&scrollView == scrollview_.get()) return nullptr;
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    if (width <= 0) return nullptr;
    // The picture is chosen by the pager's offset, not by the scroll view that asks. At 390 points
    // per page an offset of 780 gives picture 2; a pull past the left edge to -10 gives -1, which
    // the range check turns into null.
    const auto page = static_cast<long>(std::floor(scrollview_->contentOffset().x / width));
    if (page < 0 || static_cast<std::size_t>(page) >= pictures_.size()) return nullptr;
    return pictures_[static_cast<std::size_t>(page)];
}

// The three zoom callbacks only log; no state here depends on them.
void zoomView::scrollViewWillBeginZooming(UIScrollView&, const std::shared_ptr<UIView>&) { NSLog("开始缩放"); }

void zoomView::scrollViewDidZoom(UIScrollView&) { NSLog("缩放中"); }

void zoomView::scrollViewDidEndZooming(UIScrollView&, const std::shared_ptr<UIView>&, CGFloat) { NSLog("结束缩放"); }
