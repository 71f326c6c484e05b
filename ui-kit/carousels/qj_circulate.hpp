#pragma once
// The endless carousels: a paged strip that shows one item at a time, moves either way without end
// and, when switched on, moves to the next item every `timeInterval` seconds. QJCirculateImage shows
// pictures and asks its delegate to load each one; QJCirculateView shows views of a class its owner
// names, horizontally or vertically, and asks its delegate to fill each with its item.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "ui-kit/carousels/endless_pager.hpp"

class QJCirculateImageDelegate {
public:
    virtual ~QJCirculateImageDelegate() = default;
    // Puts the picture at `imageUrl` into the image view and calls `finish` when the load is over.
    virtual void circulateImageWith(const std::shared_ptr<UIImageView>& imageView, const std::string& imageUrl,
                                    std::function<void()> finish) = 0;
    // The item at `index` is now on show.
    virtual void circulateImageDidScroll(long /*index*/) {}
    // The picture on show was tapped.
    virtual void circulateImageDidClick(long /*index*/) {}
};

class QJCirculateImage : public nw::EndlessPager {
public:
    // Builds the strip and its three image views; shows nothing until `start` or `data` is set.
    static std::shared_ptr<QJCirculateImage> initWithFrame(CGRect frame, std::vector<std::string> data);
    void initWithFrame(CGRect frame) override;

    const std::vector<std::string>& data() const { return data_; }
    // With at least one item, item 0 becomes current and is shown.
    void setData(std::vector<std::string> data);
    bool start() const { return start_; }
    // YES (re)starts the display at item 0.
    void setStart(bool start);
    bool autoSroll() const { return autoSroll_; }
    // Stops any timer, returns to item 0 (reloading the three pictures) and, on YES, starts the timer.
    void setAutoSroll(bool autoSroll);
    // The content mode of the three image views from the next display on (0 leaves theirs alone);
    // the carousel's own content mode is not changed.
    void setContentMode(UIViewContentMode mode) { imgContentMode = mode; }
    long imgContentMode = 0;

    std::shared_ptr<UIImage> currentImage;
    std::shared_ptr<UIImageView> currentImgView() const { return currentImgView_.lock(); }
    const std::vector<std::shared_ptr<UIImageView>>& imageViews() const { return imageViews_; }
    std::weak_ptr<QJCirculateImageDelegate> delegate;

protected:
    long itemCount() const override { return static_cast<long>(data_.size()); }
    void refersh(long index) override;
    bool wantsTimer() const override { return autoSroll_ && !data_.empty(); }

public:
    // The tap handler of the three views.
    void tapped();

private:
    std::vector<std::string> data_;
    bool start_ = false;
    bool autoSroll_ = false;
    std::weak_ptr<UIImageView> currentImgView_;
    std::vector<std::shared_ptr<UIImageView>> imageViews_;
};

class QJCirculateViewDelegate {
public:
    virtual ~QJCirculateViewDelegate() = default;
    // Fills the view with its item.
    virtual void circulateViewWith(const std::shared_ptr<UIView>& view, const std::any& obj) = 0;
    virtual void circulateViewDidScroll(long /*index*/) {}
    virtual void circulateViewDidClick(long /*index*/) {}
};

class QJCirculateView : public nw::EndlessPager {
public:
    // How the three item views are made: `initWithFrame:` of the owner's class.
    using ItemClass = std::function<std::shared_ptr<UIView>(CGRect frame)>;
    template <class T>
    static ItemClass itemClassOf()
    {
        return [](CGRect frame) -> std::shared_ptr<UIView> { return UIView::make<T>(frame); };
    }

    // Direction 0 is vertical, any other value horizontal.
    static std::shared_ptr<QJCirculateView> initWithFrame(CGRect frame, ItemClass itemCalss,
                                                          std::vector<std::any> data, long direction);
    static std::shared_ptr<QJCirculateView> initWithFrame(CGRect frame, ItemClass itemCalss, long direction = 1);
    static std::shared_ptr<QJCirculateView> initWithItemCalss(ItemClass itemCalss, long direction = 1);
    void initWithFrame(CGRect frame) override;

    const std::vector<std::any>& data() const { return data_; }
    // Item 0 becomes current and is shown; an empty list shows nothing but is still reported.
    void setData(std::vector<std::any> data);
    void setStart(bool start);
    bool autoSroll() const { return autoSroll_; }
    void setAutoSroll(bool autoSroll);
    bool allowDragging() const { return allowDragging_; }
    // Off at creation: only the timer moves the strip.
    void setAllowDragging(bool allow);
    // Gives the strip the new bounds and lays its three views out for the new size.
    void setFrame(CGRect frame) override;

    long direction() const { return direction_; }
    std::shared_ptr<UIView> currentView;
    const std::vector<std::shared_ptr<UIView>>& itemViews() const { return itemViews_; }
    std::weak_ptr<QJCirculateViewDelegate> delegate;

protected:
    long itemCount() const override { return static_cast<long>(data_.size()); }
    void refersh(long index) override;
    bool wantsTimer() const override { return autoSroll_ && dataSet_; }

public:
    // The tap handler of the three views.
    void tapped();

private:
    void initItemsWithScrollView();

    ItemClass itemClass_;
    long direction_ = 1;
    std::vector<std::any> data_;
    bool dataSet_ = false;
    bool autoSroll_ = false;
    bool allowDragging_ = false;
    std::vector<std::shared_ptr<UIView>> itemViews_;
};
