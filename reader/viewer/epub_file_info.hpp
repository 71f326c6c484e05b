#pragma once
// Two small screens the reader presents over itself.
//
// EPUBFileInfoViewController ("文件信息", the head bar's "i"): the book's "标题＝", "作者＝" and
// "文件名＝" lines in a text view; a label without its value when the book names none, and an
// empty text for a book without metadata. "返回" closes it.
//
// EPUBImagePreViewController (a double tap on a picture of a page): the picture alone on black,
// scaled to fit or centred at its own size when smaller; two fingers zoom it (1 to 4 times) and
// rotate it, a tap sets it upright and unzoomed, a double tap closes it. Only a picture inside the
// book folder is shown; a missing or unreadable one leaves the black area, which a double tap
// still closes.
#include <functional>
#include <memory>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/view_controller.hpp"

class EPUBReadMainViewController;

namespace nw::reader {
// The information text of a book: its metadata and the book file's path.
std::string fileInfoText(const Json& epubInfo, const std::string& fileFullPath);
}  // namespace nw::reader

class EPUBFileInfoViewController : public UIViewController {
public:
    std::weak_ptr<EPUBReadMainViewController> epubVC;
    std::function<void(const Json& answer)> backBlock;
    std::shared_ptr<UIView> headView, contentView;
    std::shared_ptr<UILabel> lbTitle;
    std::shared_ptr<UIButton> btnBack;
    std::shared_ptr<UITextView> txtView;

    ~EPUBFileInfoViewController() override { backBlock = nullptr; }
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void refresh();
    void btnClick(long tag);
};

class EPUBImagePreViewController : public UIViewController, public UIScrollViewDelegate {
public:
    static constexpr CGFloat kMaximumZoom = 4.0;
    static constexpr double kLoadPause = 0.2;

    std::weak_ptr<EPUBReadMainViewController> epubVC;
    std::function<void(const Json& answer)> backBlock;
    Json info = Json::object();
    std::shared_ptr<UIImage> image;
    std::shared_ptr<UIView> headView, contentView;
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UIImageView> imgView;

    ~EPUBImagePreViewController() override { backBlock = nullptr; }
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // ---- UIScrollViewDelegate
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return imgView; }
    void scrollViewDidEndZooming(UIScrollView&, const std::shared_ptr<UIView>& view, CGFloat scale) override;

    void refresh();
    void singleTaped();
    void doubleTaped();
    void rotated(UIRotationGestureRecognizer& gesture);

private:
    void addGestures();
    std::shared_ptr<UITapGestureRecognizer> singleTap_, doubleTap_;
    std::shared_ptr<UIRotationGestureRecognizer> rotation_;
};
