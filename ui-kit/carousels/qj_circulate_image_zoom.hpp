#pragma once
// Full-screen picture pagers. QJCirculateImageZoom pages endlessly through pictures with three
// pages (no timer); in zoom mode each page is a zooming scroll view so the picture on show can be
// pinched and double-tapped. It shows nothing but the pictures and reports taps and page changes
// to its delegate. `zoomView` is the older viewer: a dimmed pager with one zoomable page per
// picture, hidden by a tap.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"
#include "platform/ui/image_view.hpp"
#include "ui-kit/carousels/endless_pager.hpp"
#include "ui-kit/carousels/qj_scroll_view.hpp"

class QJCirculateImageZoomModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t targetId = 0;
    std::string imageUrl;
};

class QJCirculateImageZoomDelegate {
public:
    virtual ~QJCirculateImageZoomDelegate() = default;
    // Puts the picture at the address into the image view and calls `finish` when done.
    virtual void circulateImageZoomWith(const std::shared_ptr<UIImageView>& /*imageView*/,
                                        const std::string& /*imageUrl*/, std::function<void()> /*finish*/)
    {
    }
    virtual void circulateImageZoomDidScroll(long /*index*/) {}
    virtual void circulateImageZoomDidClicked(const std::shared_ptr<UIView>& /*view*/, long /*index*/) {}
};

class QJCirculateImageZoom : public nw::EndlessPager, public QJScrollViewDelegate {
public:
    using Data = std::vector<std::shared_ptr<QJCirculateImageZoomModel>>;

    // Zoom mode (pages are zooming scroll views) or plain mode (pages are image views).
    static std::shared_ptr<QJCirculateImageZoom> initWithFrame(CGRect frame, Data data, bool zoomImage = true);
    void initWithFrame(CGRect frame) override;

    const Data& data() const { return data_; }
    // With a picture, picture 0 becomes current and is shown.
    void setData(Data data);
    bool zoomImage() const { return zoomImage_; }
    // Zooming allowed on the pages (from the next display).
    bool allowScale = false;
    double topRatio() const { return topRatio_; }
    // Only values strictly between 0 and 1 are taken; anything else becomes 0.
    void setTopRatio(double ratio);
    // Plain mode: the mode of the three image views; ignored in zoom mode.
    void setContentMode(UIViewContentMode mode);

    std::shared_ptr<UIImage> currentImage;
    std::shared_ptr<UIImageView> currentImgView() const { return currentImgView_.lock(); }
    // The three pages: QJScrollView in zoom mode, UIImageView in plain mode.
    const std::vector<std::shared_ptr<UIView>>& pages() const { return pages_; }
    std::weak_ptr<QJCirculateImageZoomDelegate> delegate;

    // Each page zooms the picture view it holds.
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) override;
    void singleTap(const std::shared_ptr<UIGestureRecognizer>& recognizer) override;
    // The tap handler of the plain-mode image views.
    void imageTapped(const std::shared_ptr<UIGestureRecognizer>& recognizer);

protected:
    long itemCount() const override { return static_cast<long>(data_.size()); }
    void refersh(long index) override;
    void didChangePage() override;

private:
    void loadZoomPage(const std::shared_ptr<QJScrollView>& page, bool middle, const std::string& url);

    Data data_;
    bool zoomImage_ = true;
    double topRatio_ = 0;
    std::weak_ptr<UIImageView> currentImgView_;
    std::vector<std::shared_ptr<UIView>> pages_;
};

// The older viewer.
class zoomView : public UIView, public UIScrollViewDelegate {
public:
    static std::shared_ptr<zoomView> init();
    void initWithFrame(CGRect frame) override;

    const std::vector<std::string>& dataArray() const { return dataArray_; }
    // One zoomable page per address; starts on `index` when it is below the number of pictures.
    void setDataArray(std::vector<std::string> addresses);
    int index = 0;
    std::shared_ptr<UIScrollView> scrollview() const { return scrollview_; }

    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) override;
    void scrollViewWillBeginZooming(UIScrollView& scrollView, const std::shared_ptr<UIView>& view) override;
    void scrollViewDidZoom(UIScrollView& scrollView) override;
    void scrollViewDidEndZooming(UIScrollView& scrollView, const std::shared_ptr<UIView>& view,
                                 CGFloat scale) override;

private:
    std::vector<std::string> dataArray_;
    std::shared_ptr<UIScrollView> scrollview_;
    std::vector<std::shared_ptr<UIImageView>> pictures_;
};
