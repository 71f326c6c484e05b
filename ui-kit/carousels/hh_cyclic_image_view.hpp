#pragma once
// The older banner and a plain carousel.
//
// HHCyclicImageView: a paged strip of pictures, swiped either way without end, that moves on by
// itself every `autoSrollerTimerInterval` seconds while it has two items or more, with a dark band
// at the bottom holding a one-line caption and page dots. Items are picture addresses, records
// ({"breviaryimges": address, "title": caption}) or names of resource pictures. Addresses are
// loaded with "banner_default" as placeholder, or not at all while the member loads pictures on
// Wi-Fi only ("isHavePicture") and the phone is not on Wi-Fi; a loaded picture is cropped about
// its centre to the proportions of the strip. Taps go to the delegate and to `selcetBlock`.
//
// CustomView: three pictures on a paged strip (horizontal or vertical) with a white band holding
// page dots and a "图片N" label; swiped by hand only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "ui-kit/carousels/endless_pager.hpp"
#include "ui-kit/lists/page_dots.hpp"

class HHCylicImageViewDelegate {
public:
    virtual ~HHCylicImageViewDelegate() = default;
    // The picture of item `index` was tapped; `dataDictionary` is that item.
    virtual void cyclicImageViewSelectIndex(long index, const Json& dataDictionary) = 0;
};

class HHCyclicImageView : public nw::EndlessPager {
public:
    // Builds the strip, the band, the caption and the dots with the frame's size; no items, no
    // timer, automatic paging wanted, interval 3 s, caption arrangement 1.
    void initWithFrame(CGRect frame) override;

    // ---- items
    // Addresses or records. Ignored when empty; otherwise item 0 becomes current and is shown.
    void setImageURLArray(std::vector<Json> imageURLArray);
    // Resource picture names. When not empty item 0 becomes current and is shown.
    void setImageArray(const std::vector<std::string>& imageArray);
    const std::vector<Json>& images() const { return images_; }
    // Keeps the items and applies automatic paging again (switched off below two items).
    void setImages(std::vector<Json> images);
    bool isURLImg = false;
    // The item on the middle page.
    long selectIndex() const { return currentIndex; }

    // ---- caption
    // Captions by item index; a record's "title" wins over them.
    std::vector<std::string> titles;
    void setTitleArray(std::vector<std::string> titleArray) { titles = std::move(titleArray); }
    void setTextColor(const UIColor& textColor);

    // ---- automatic paging
    bool autoSroller() const { return autoSroller_; }
    // Below two items: stops any timer and leaves the flag alone. Otherwise keeps the flag and
    // starts the timer afresh when it is YES.
    void setAutoSroller(bool autoSroller);
    double autoSrollerTimerInterval() const { return timeInterval; }
    // Taken at the next start of the timer.
    void setAutoSrollerTimerInterval(double seconds) { timeInterval = seconds; }

    // ---- parts, open to the owner for restyling
    std::shared_ptr<UIScrollView> mySrollerView() const { return scrollView(); }
    const std::vector<std::shared_ptr<UIImageView>>& imageViews() const { return imageViews_; }
    const std::shared_ptr<UIView>& showView() const { return showView_; }
    const std::shared_ptr<UILabel>& textLable() const { return textLable_; }
    const std::shared_ptr<TQPageControl>& pageControl() const { return pageControl_; }

    long textAliment() const { return textAliment_; }
    // Gives the dots one page per item and arranges caption and dots in the band: 0 and 1 have
    // frames of their own, any other value leaves the frames as they are.
    void setTextAliment(long textAliment);
    bool hiddenPageControl() const { return hiddenPageControl_; }
    void setHiddenPageControl(bool hidden);

    std::weak_ptr<HHCylicImageViewDelegate> delegate;
    std::function<void(long index)> selcetBlock;

    // The tap handler of the three image views.
    void tapped();

protected:
    long itemCount() const override { return static_cast<long>(images_.size()); }
    void refersh(long index) override;
    bool wantsTimer() const override { return autoSroller_ && images_.size() >= 2; }
    void willMoveBack(long page) override;

private:
    void showItem(const std::shared_ptr<UIImageView>& view, const Json& item);

    std::vector<Json> images_;
    bool autoSroller_ = true;
    long textAliment_ = 0;
    bool hiddenPageControl_ = false;
    std::vector<std::shared_ptr<UIImageView>> imageViews_;
    std::shared_ptr<UIView> showView_;
    std::shared_ptr<UILabel> textLable_;
    std::shared_ptr<TQPageControl> pageControl_;
};

class CustomView : public nw::EndlessPager {
public:
    using Pictures = std::vector<std::shared_ptr<UIImage>>;

    // A strip of the frame's size, horizontal or vertical, showing picture 0 and its neighbours.
    static std::shared_ptr<CustomView> initWithFrame(CGRect frame, Pictures with, bool withBool);
    void initWithFrame(CGRect frame) override;

    const Pictures& pictures() const { return pictures_; }
    const std::vector<std::shared_ptr<UIImageView>>& imageViews() const { return imageViews_; }
    std::shared_ptr<UIPageControl> pageControl() const { return pageControl_.lock(); }
    std::shared_ptr<UILabel> label() const { return label_.lock(); }

protected:
    long itemCount() const override { return static_cast<long>(pictures_.size()); }
    void refersh(long index) override;

private:
    Pictures pictures_;
    std::vector<std::shared_ptr<UIImageView>> imageViews_;
    std::weak_ptr<UIPageControl> pageControl_;
    std::weak_ptr<UILabel> label_;
};
