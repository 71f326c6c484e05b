#pragma once
// The photo browser: pages through photos given by address (or picture), full screen, starting
// at an index; built from a list of photos or asked of a data source. It is a controller that the
// client pushes or presents, or shows over the key window from a source view (the view the first
// photo zooms out of). However it was shown, it carries its own way out: the close control at the
// top left and a tap on the photos close it (pop, dismiss, or off the window). Every browser that
// opens is recorded (its photos, the source views, the start index and whether the action button
// shows) so tests can see what the member was shown.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image_ref.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw {

class PhotoBrowser;

struct PhotoBrowserPhoto {
    std::string url;
    std::shared_ptr<UIImage> image;
    std::string caption;
    // The view the photo zooms out of and back into, if any.
    std::weak_ptr<UIView> sourceView;

    static PhotoBrowserPhoto photoWithURL(const std::string& url) { return {url, nullptr, {}, {}}; }
};

class PhotoBrowserDelegate {
public:
    virtual ~PhotoBrowserDelegate() = default;
    virtual std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) = 0;
    // None when there is no photo at the index.
    virtual std::optional<PhotoBrowserPhoto> photoAtIndex(PhotoBrowser&, std::size_t index) = 0;
    virtual void didDisplayPhotoAtIndex(PhotoBrowser&, std::size_t /*index*/) {}
    virtual void photoBrowserDidFinishModalPresentation(PhotoBrowser&) {}
};

struct PhotoBrowserRecord {
    std::vector<std::string> urls;
    std::vector<std::weak_ptr<UIView>> sourceViews;
    std::size_t startIndex = 0;
    bool actionButton = true;
};

class PhotoBrowser : public UIViewController, public UIScrollViewDelegate {
public:
    static std::shared_ptr<PhotoBrowser> withPhotos(std::vector<PhotoBrowserPhoto> photos);
    static std::shared_ptr<PhotoBrowser> withDelegate(const std::shared_ptr<PhotoBrowserDelegate>& delegate);

    std::size_t numberOfPhotos();
    std::optional<PhotoBrowserPhoto> photoAtIndex(std::size_t index);
    std::size_t currentIndex() const { return current_; }
    // Held within the photos.
    void setCurrentPhotoIndex(std::size_t index);
    void showNextPhoto(bool animated);
    void showPreviousPhoto(bool animated);
    void reloadData();

    bool displayActionButton = true;
    bool displayNavArrows = false;
    bool zoomPhotosToFill = true;
    bool alwaysShowControls = false;

    // Over the key window (the source-view form); close() or dismissFromWindow takes it off. The
    // browser holds itself while it is there, so a caller need not keep it.
    void showInKeyWindow();
    void dismissFromWindow();
    bool isShownInWindow() const { return inWindow_; }
    // Leaves the browser the way it came: off the window, popped from its navigation stack (back
    // to the screen under it), or dismissed when it is presented. What the close control and a
    // tap on the photos do.
    void close();

    std::shared_ptr<UIScrollView> pagingScrollView() const { return pager_; }
    std::shared_ptr<UIButton> closeButton() const { return closeButton_; }
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    static const std::vector<PhotoBrowserRecord>& openedBrowsers();
    // Forgets the opened browsers and lets go of any left over the window.
    static void resetRecords();

private:
    void record();
    void layoutPages();

    std::vector<PhotoBrowserPhoto> photos_;
    std::weak_ptr<PhotoBrowserDelegate> delegate_;
    bool hasDelegate_ = false;
    std::size_t current_ = 0;
    bool recorded_ = false;
    bool inWindow_ = false;
    std::shared_ptr<UIScrollView> pager_;
    std::shared_ptr<UIButton> closeButton_;
};

}  // namespace nw
