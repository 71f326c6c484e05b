/*
 * Shows photos as side-by-side pages of a paging scroll view, taken from a fixed list or asked of
 * a delegate. numberOfPhotos and photoAtIndex hide which source is in use, and layout, paging and
 * recording go through them. current_ is the shared position: the setters move it and scroll the
 * pager to match, and the end of a swipe sets it from the pager's offset. A browser is shown as an
 * ordinary controller or laid straight over the key window, and close leaves by the matching way.
 */
#include "platform/core/weak_call.hpp"
#include "platform/ui/photo_browser.hpp"

#include <algorithm>
#include <cmath>

#include "platform/graphics/image.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"

namespace nw {
namespace {

// The close control: a white ring with a cross at the top left, below the status bar, where the
// screens' back buttons sit.
constexpr CGFloat kCloseLeft = 7;
constexpr CGFloat kCloseTop = 24;
constexpr CGFloat kCloseSide = 40;
constexpr const char* kCloseImage = "close_btn";
constexpr const char* kCloseImagePressed = "close_btn_h";
// Drawn when the bundle has no picture for it.
constexpr const char* kCloseTitle = "×";
constexpr CGFloat kCloseTitleSize = 28;

std::vector<PhotoBrowserRecord>& records()
{
    static auto* list = new std::vector<PhotoBrowserRecord>;  // lives as long as the process
    return *list;
}

// Browsers over the key window. The window holds only the view, and a caller commonly shows the
// browser from a local and lets it go, so the browser is kept here until it leaves the window:
// otherwise its close control and taps would reach a controller already gone.
std::vector<std::shared_ptr<PhotoBrowser>>& overWindow()
{
    static auto* list = new std::vector<std::shared_ptr<PhotoBrowser>>;  // lives as long as the process
    return *list;
}

}  // namespace

std::shared_ptr<PhotoBrowser> PhotoBrowser::withPhotos(std::vector<PhotoBrowserPhoto> photos)
{
    auto browser = UIViewController::make<PhotoBrowser>();
    browser->photos_ = std::move(photos);
    return browser;
}

std::shared_ptr<PhotoBrowser> PhotoBrowser::withDelegate(const std::shared_ptr<PhotoBrowserDelegate>& delegate)
{
    auto browser = UIViewController::make<PhotoBrowser>();
    browser->delegate_ = delegate;
    // Remembers that a delegate was given even after it has died; the browser then counts no
    // photos instead of turning to the empty list.
    browser->hasDelegate_ = delegate != nullptr;
    return browser;
}

std::size_t PhotoBrowser::numberOfPhotos()
{
    if (!hasDelegate_) return photos_.size();
    auto d = delegate_.lock();
    return d ? d->numberOfPhotosInPhotoBrowser(*this) : 0;
}

std::optional<PhotoBrowserPhoto> PhotoBrowser::photoAtIndex(std::size_t index)
{
    if (!hasDelegate_) return index < photos_.size() ? std::optional(photos_[index]) : std::nullopt;
    auto d = delegate_.lock();
    // The count is asked for first, so the delegate never gets an index outside the range it
    // reports.
    if (!d || index >= d->numberOfPhotosInPhotoBrowser(*this)) return std::nullopt;
    return d->photoAtIndex(*this, index);
}

void PhotoBrowser::setCurrentPhotoIndex(std::size_t index)
{
    std::size_t count = numberOfPhotos();
    // Index 9 of 4 photos becomes 3. No photos is a case of its own, because count - 1 would wrap
    // around to a huge number.
    current_ = count == 0 ? 0 : std::min(index, count - 1);
    // Page 2 of a pager 320 wide starts at 640. Before the view is loaded there is no pager, and
    // layoutPages applies the position later.
    if (pager_) pager_->setContentOffset({CGFloat(current_) * pager_->bounds().size.width, 0});
}

void PhotoBrowser::showNextPhoto(bool animated)
{
    // Written as an addition so that a count of zero also stops here; count - 1 would wrap.
    if (current_ + 1 >= numberOfPhotos()) return;
    ++current_;
    if (pager_) pager_->setContentOffset({CGFloat(current_) * pager_->bounds().size.width, 0}, animated);
}

void PhotoBrowser::showPreviousPhoto(bool animated)
{
    if (current_ == 0) return;
    --current_;
    if (pager_) pager_->setContentOffset({CGFloat(current_) * pager_->bounds().size.width, 0}, animated);
}

void PhotoBrowser::reloadData()
{
    // The source may have shrunk, so the position is brought back into range before the pages are
    // built again.
    setCurrentPhotoIndex(current_);
    if (pager_) layoutPages();
}

void PhotoBrowser::loadView()
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    auto root = UIView::make(screen);
    root->setBackgroundColor(UIColor::blackColor());
    pager_ = UIView::make<UIScrollView>(root->bounds());
    pager_->pagingEnabled = true;
    pager_->showsHorizontalScrollIndicator = false;
    pager_->setDelegate(self<PhotoBrowser>());
    root->addSubview(pager_);

    // The view and its controls belong to the browser, so their handlers hold it weakly to avoid
    // keeping it alive in a circle.
    std::weak_ptr<PhotoBrowser> weak = self<PhotoBrowser>();
    root->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &PhotoBrowser::close)));
    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setFrame(CGRectMake(kCloseLeft, kCloseTop, kCloseSide, kCloseSide));
    if (auto image = UIImage::imageNamed(kCloseImage)) {
        closeButton_->setImage(image, UIControlStateNormal);
        closeButton_->setImage(UIImage::imageNamed(kCloseImagePressed), UIControlStateHighlighted);
    } else {
        closeButton_->setTitle(kCloseTitle, UIControlStateNormal);
        closeButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        closeButton_->titleLabel()->font = UIFont::systemFontOfSize(kCloseTitleSize);
    }
    closeButton_->addTarget(nullptr, "close", nw::weakCall(weak, &PhotoBrowser::close), UIControlEventTouchUpInside);
    root->addSubview(closeButton_);
    setView(root);
    layoutPages();
}

void PhotoBrowser::layoutPages()
{
    // The pages are built anew each time, one image view for every photo; a missing photo leaves
    // an empty page, so the offsets of the others still match their indexes.
    pager_->removeAllSubviews();
    CGSize page = pager_->bounds().size;
    std::size_t count = numberOfPhotos();
    for (std::size_t i = 0; i < count; ++i) {
        auto imageView = UIView::make<UIImageView>(CGRectMake(CGFloat(i) * page.width, 0, page.width, page.height));
        imageView->contentMode = UIViewContentModeScaleAspectFit;
        if (auto photo = photoAtIndex(i)) {
            imageView->setImage(photo->image);
            // A photo given by address comes through the web image cache when it arrives.
            if (!photo->image && !photo->url.empty()) {
                // The picture may arrive after the pages were rebuilt or the browser closed; the
                // weak pointer lets the old image view go, and the late result is dropped. A
                // failed load leaves the page empty.
                std::weak_ptr<UIImageView> weak = imageView;
                WebImageManager::shared().loadImage(
                    {imageView.get(), 0}, photo->url,
                    [weak](const WebImageRef& image, const std::optional<WebImageError>&, ImageCacheType, const std::string&) {
                        auto view = weak.lock();
                        if (view && image) view->setImage(UIImage::imageWithData(image->data));
                    });
            }
        }
        pager_->addSubview(imageView);
    }
    pager_->setContentSize({CGFloat(count) * page.width, page.height});
    pager_->setContentOffset({CGFloat(current_) * page.width, 0});
}

void PhotoBrowser::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Above whatever the caller laid over the photos.
    view()->bringSubviewToFront(closeButton_);
    record();
}

void PhotoBrowser::record()
{
    // Both ways of showing lead here and a view can appear many times, but a browser is recorded
    // once, with the state of its first showing.
    if (recorded_) return;
    recorded_ = true;
    PhotoBrowserRecord r;
    for (std::size_t i = 0, n = numberOfPhotos(); i < n; ++i) {
        auto photo = photoAtIndex(i);
        // A missing photo still gets an entry, so that positions in both lists equal photo
        // indexes.
        r.urls.push_back(photo ? photo->url : std::string());
        r.sourceViews.push_back(photo ? photo->sourceView : std::weak_ptr<UIView>());
    }
    r.startIndex = current_;
    r.actionButton = displayActionButton;
    records().push_back(std::move(r));
    // The opening photo is reported here, since no swipe has ended to report it.
    if (auto d = delegate_.lock()) d->didDisplayPhotoAtIndex(*this, current_);
}

void PhotoBrowser::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    CGFloat width = scrollView.bounds().size.width;
    if (width <= 0) return;
    // Rounds to the nearest page: offset 500 at width 320 is 1.56, so page 2. A negative offset is
    // raised to 0 first, because it cannot be converted to an unsigned index.
    std::size_t index = std::size_t(std::max<CGFloat>(0, std::round(scrollView.contentOffset().x / width)));
    std::size_t count = numberOfPhotos();
    if (count == 0 || index == current_) return;
    current_ = std::min(index, count - 1);
    if (auto d = delegate_.lock()) d->didDisplayPhotoAtIndex(*this, current_);
}

void PhotoBrowser::showInKeyWindow()
{
    auto window = UIWindow::keyWindow();
    // Without a key window nothing happens, and a second call while shown would otherwise add the
    // browser to the held list twice.
    if (!window || inWindow_) return;
    auto root = view();
    root->setFrame(window->bounds());
    root->bringSubviewToFront(closeButton_);
    window->addSubview(root);
    inWindow_ = true;
    overWindow().push_back(self<PhotoBrowser>());
    record();
}

void PhotoBrowser::dismissFromWindow()
{
    if (!inWindow_) return;
    // Cleared before the delegate is told, so a delegate that calls back into this method finds
    // nothing left to do.
    inWindow_ = false;
    auto me = self<PhotoBrowser>();  // kept to the end of this call
    auto& held = overWindow();
    held.erase(std::remove(held.begin(), held.end(), me), held.end());
    view()->removeFromSuperview();
    if (auto d = delegate_.lock()) d->photoBrowserDidFinishModalPresentation(*this);
}

void PhotoBrowser::close()
{
    // The window case comes first, as such a browser was neither pushed nor presented by
    // showInKeyWindow.
    if (inWindow_) {
        dismissFromWindow();
        return;
    }
    auto me = self<PhotoBrowser>();
    if (auto navigation = navigationController()) {
        const auto& stack = navigation->viewControllers();
        auto it = std::find(stack.begin(), stack.end(), me);
        // Needs a controller beneath the browser to go back to. With a stack of A, B, browser it
        // pops to B, which also removes anything pushed above the browser.
        if (it != stack.end() && it != stack.begin()) {
            navigation->popToViewController(*(it - 1), true);
            return;
        }
    }
    // The first screen of a presented stack, or presented alone.
    dismissViewControllerAnimated(true);
}

const std::vector<PhotoBrowserRecord>& PhotoBrowser::openedBrowsers() { return records(); }
void PhotoBrowser::resetRecords()
{
    records().clear();
    overWindow().clear();
}

}  // namespace nw
