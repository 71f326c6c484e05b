/*
 * Two child screens of the reader: one shows text about the open book, the other a picture from it
 * that can be zoomed and turned. Both reach the reader through the weak epubVC and leave by
 * calling backBlock with an empty Json. The text appears when the presenter calls refresh. The
 * picture screen loads by itself: viewDidLoad settles the path, a background queue reads the file,
 * and the main queue passes the image to refresh. Frames are set in viewWillLayoutSubviews, so
 * they follow every change of size.
 */
#include "reader/viewer/epub_file_info.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/core/dispatch.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "reader/book/book_files.hpp"
#include "reader/book/epub_parser.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"
#include "reader/viewer/epub_screen_parts.hpp"

namespace {

constexpr const char* kFileInfoTitle = "文件信息";
constexpr CGFloat kFileInfoTextSize = 18;
constexpr CGFloat kFileInfoTitleInset = 80;

// Gives an empty string for a missing key or a value that is not a string. The info has to be an
// object, which fileInfoText checks beforehand.
std::string textOf(const Json& info, const char* key)
{
    const Json value = info.value(key, Json());
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

namespace nw::reader {

// Title "A", creator "B" and path "/x/c.epub" give the three lines "标题＝A", "作者＝B" and
// "文件名＝c.epub". Without book info the result is empty, not a set of bare labels.
std::string fileInfoText(const Json& epubInfo, const std::string& fileFullPath)
{
    if (!epubInfo.is_object() || epubInfo.empty()) return {};
    return "标题＝" + textOf(epubInfo, "dc:title") + "\n" + "作者＝" + textOf(epubInfo, "dc:creator") + "\n" + "文件名＝" +
           std::filesystem::path(fileFullPath).filename().string();
}

}  // namespace nw::reader

// ---- EPUBFileInfoViewController

void EPUBFileInfoViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    headView = nw::reader::blackBar();
    lbTitle = nw::reader::headTitle(kFileInfoTitle);
    btnBack = nw::reader::barButton(nw::reader::kChildBackTitle, nw::reader::kChildBackTag, 14);
    // The screen owns the button through its views, so a strong pointer in the button's action
    // would keep both alive for good.
    std::weak_ptr<EPUBFileInfoViewController> weak = self<EPUBFileInfoViewController>();
    btnBack->addTarget(shared_from_this(), "btnClick:",
                       nw::weakCall(weak, &EPUBFileInfoViewController::btnClick, nw::reader::kChildBackTag),
                       UIControlEventTouchUpInside);
    headView->addSubview(lbTitle);
    headView->addSubview(btnBack);
    contentView = UIView::make<UIView>();
    contentView->setBackgroundColor(UIColor::clearColor());
    txtView = UIView::make<UITextView>();
    txtView->setBackgroundColor(UIColor::whiteColor());
    txtView->textAlignment = NSTextAlignmentLeft;
    txtView->setFont(UIFont::boldSystemFontOfSize(kFileInfoTextSize));
    txtView->editable = false;
    contentView->addSubview(txtView);
    view()->addSubview(headView);
    view()->addSubview(contentView);
}

void EPUBFileInfoViewController::viewWillLayoutSubviews()
{
    const CGSize size = view()->bounds().size;
    // Layout may run before viewDidLoad has made the views or while the view has no size yet.
    if (size.width < 1 || size.height < 1 || !headView) return;
    const CGFloat head = nw::reader::kChildHeadHeight;
    headView->setFrame(CGRectMake(0, 0, size.width, head));
    // The inset of 80 on both sides keeps the title clear of the back button, which ends at 10 +
    // 60 = 70. The top 20 points stay free for the status bar.
    lbTitle->setFrame(CGRectMake(kFileInfoTitleInset, 20, size.width - 2 * kFileInfoTitleInset, head - 20));
    btnBack->setFrame(CGRectMake(10, 20, 60, 44));
    // The height stops at 0 when the view is shorter than the head.
    contentView->setFrame(CGRectMake(0, head, size.width, std::max<CGFloat>(0, size.height - head)));
    txtView->setFrame(contentView->bounds());
}

// Needs the view to be loaded, since txtView is made in viewDidLoad. Once the reader is gone the
// text stays as it was.
void EPUBFileInfoViewController::refresh()
{
    auto reader = epubVC.lock();
    if (!reader) return;
    const std::string path = reader->fileInfo.is_object() ? reader->fileInfo.value("fileFullPath", "") : "";
    txtView->setText(nw::reader::fileInfoText(reader->epubInfo, path));
}

void EPUBFileInfoViewController::btnClick(long tag)
{
    if (tag == nw::reader::kChildBackTag && backBlock) backBlock(Json());
}

// ---- EPUBImagePreViewController

void EPUBImagePreViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    image.reset();
    headView = UIView::make<UIView>();
    headView->setBackgroundColor(UIColor::grayColor());
    contentView = UIView::make<UIView>();
    contentView->setBackgroundColor(UIColor::blackColor());
    scrollView = UIView::make<UIScrollView>();
    scrollView->setBackgroundColor(UIColor::clearColor());
    scrollView->showsHorizontalScrollIndicator = true;
    scrollView->showsVerticalScrollIndicator = true;
    scrollView->bounces = true;
    scrollView->bouncesZoom = true;
    scrollView->minimumZoomScale = 1.0;
    scrollView->maximumZoomScale = kMaximumZoom;
    scrollView->delaysContentTouches = true;
    scrollView->scrollsToTop = false;
    // The delegate is this screen itself, which hears about the end of a zoom in
    // scrollViewDidEndZooming.
    scrollView->setDelegate(self<EPUBImagePreViewController>());
    imgView = UIView::make<UIImageView>();
    imgView->setBackgroundColor(UIColor::clearColor());
    imgView->contentMode = UIViewContentModeScaleAspectFit;
    scrollView->addSubview(imgView);
    contentView->addSubview(scrollView);
    view()->addSubview(headView);
    view()->addSubview(contentView);
    addGestures();

    // Only a picture inside the open book's folder is read.
    std::string path;
    auto reader = epubVC.lock();
    const std::string asked = info.is_object() ? info.value("imgFileFullPath", "") : "";
    if (reader && !asked.empty()) {
        // The path stays empty when the reader is gone, no picture was asked for or the file lies
        // outside the book. The steps below still run then and end in a refresh that shows
        // nothing.
        if (auto file = nw::reader::fileInsideBook(reader->bookFolder(), reader->bookFolder(), asked)) path = file->string();
    }
    std::weak_ptr<EPUBImagePreViewController> weak = self<EPUBImagePreViewController>();
    // The file is read off the main thread so that a large picture does not block the screen. The
    // blocks hold the screen weakly, so closing it early just drops the picture.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak, path] {
        std::shared_ptr<UIImage> picture;
        if (!path.empty() && EPUBParser::isFileExist(path)) picture = UIImage::imageWithContentsOfFile(path);
        // Views may only be touched on the main queue, so the image is handed over there, after
        // kLoadPause.
        dispatch_after(kLoadPause, dispatch_get_main_queue(), [weak, picture] {
            auto self = weak.lock();
            if (!self) return;
            self->image = picture;
            self->refresh();
        });
    });
}

void EPUBImagePreViewController::addGestures()
{
    std::weak_ptr<EPUBImagePreViewController> weak = self<EPUBImagePreViewController>();
    doubleTap_ = UIGestureRecognizer::make<UITapGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        auto self = weak.lock();
        if (self && r->state() == UIGestureRecognizerStateEnded) self->doubleTaped();
    });
    doubleTap_->numberOfTapsRequired = 2;
    singleTap_ = UIGestureRecognizer::make<UITapGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        auto self = weak.lock();
        if (self && r->state() == UIGestureRecognizerStateEnded) self->singleTaped();
    });
    // A single tap waits until a double tap is ruled out; otherwise the first tap of a double tap
    // would already reset turn and zoom.
    singleTap_->requireGestureRecognizerToFail(doubleTap_);
    rotation_ = UIGestureRecognizer::make<UIRotationGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        auto self = weak.lock();
        auto rotation = std::dynamic_pointer_cast<UIRotationGestureRecognizer>(r);
        // Only the changes during the gesture count; rotated adds each of them to the turn so far.
        if (self && rotation && r->state() == UIGestureRecognizerStateChanged) self->rotated(*rotation);
    });
    view()->addGestureRecognizer(singleTap_);
    view()->addGestureRecognizer(doubleTap_);
    view()->addGestureRecognizer(rotation_);
}

void EPUBImagePreViewController::viewWillLayoutSubviews()
{
    const CGSize size = view()->bounds().size;
    if (size.width < 1 || size.height < 1 || !contentView) return;
    // The head gets no height here, so the picture area takes the whole view.
    headView->setFrame(CGRectMake(0, 0, size.width, 0));
    contentView->setFrame(view()->bounds());
    // A rotated scroll view keeps its centre and size; its frame is the rotated box.
    if (CGAffineTransformIsIdentity(scrollView->transform())) scrollView->setFrame(contentView->bounds());
    // While zoomed, the scroll view scales the picture's frame itself, and setting it here would
    // undo that.
    if (scrollView->zoomScale() == 1.0) imgView->setFrame(scrollView->bounds());
}

void EPUBImagePreViewController::scrollViewDidEndZooming(UIScrollView&, const std::shared_ptr<UIView>& view, CGFloat)
{
    // The parameter hides the view() method here: it is the zoomed view, redrawn at its new scale,
    // and it may be null.
    if (view) view->setNeedsDisplay();
}

// Without an image, as after a failed read, the picture view stays empty.
void EPUBImagePreViewController::refresh()
{
    if (!image || !imgView) return;
    const CGSize own = image->size();
    const CGSize box = imgView->bounds().size;
    // Only a picture smaller than the box in both directions keeps its own size. In a box of 320 x
    // 480, one of 100 x 80 is centred, while one of 400 x 100 is fitted to 320 x 80.
    imgView->contentMode = own.width < box.width && own.height < box.height ? UIViewContentModeCenter : UIViewContentModeScaleAspectFit;
    imgView->setImage(image);
}

void EPUBImagePreViewController::singleTaped()
{
    // The turn is undone first, and with the identity transform back the next layout may set the
    // scroll view's frame again.
    scrollView->setTransform(CGAffineTransformIdentity);
    scrollView->setZoomScale(1.0);
}

// A double tap is this screen's way out, as the head with its zero height offers no button.
void EPUBImagePreViewController::doubleTaped()
{
    if (backBlock) backBlock(Json());
}

void EPUBImagePreViewController::rotated(UIRotationGestureRecognizer& gesture)
{
    // The recognizer reports the angle since its last reset, so it is set to 0 after each step.
    // For a turn of 0.1 and then another 0.1, the second call would otherwise read 0.2 and the
    // picture would stand at 0.3 instead of 0.2.
    scrollView->setTransform(CGAffineTransformRotate(scrollView->transform(), gesture.rotation));
    gesture.rotation = 0;
}
