#pragma once
// The headline carousels of the older lists: a horizontally paged strip of pictures with a
// caption. Neither moves by itself; the strip moves when swiped or when its dots are tapped.
//
// TQShowNewsImageView: full pictures ("banner_default" meanwhile), a dark 28-point band at the
// bottom with the item's title on the left and the page dots on the right; in no-picture mode it
// shows only "banner_default". TQShowNewsImageView1: the ad-banner variant, no dots, a caption only
// in single-picture mode, other placeholders, pictures always load.
//
// Items are ad records ("imgurl", "pname", "notes") when `isAD`, else news records
// ("breviaryimges", "title", "tlilte", "notes"). `showType` 1 shows item 0 alone. Setting the items
// rebuilds the strip; a tap on a picture reports its item to the delegate.
#include <memory>

#include "platform/core/json.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "ui-kit/lists/page_dots.hpp"

class TQShowNewsImageViewDelegate {
public:
    virtual ~TQShowNewsImageViewDelegate() = default;
    // `ImageView:tapDictionary:`: the carousel and the tapped item.
    virtual void tapDictionary(UIView& /*imageView*/, const Json& /*item*/) {}
};

namespace nw::news::legacy {

// What the two carousels share: the strip, the caption, the items and the taps.
class NewsImageStrip : public UIView, public UIScrollViewDelegate {
public:
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UIScrollView> imageViewScrollView;
    std::shared_ptr<TQPageControl> newsPageControl;
    std::shared_ptr<UILabel> newsTitleLabel;
    long currentPage = 0;
    std::weak_ptr<TQShowNewsImageViewDelegate> delegate;
    long showType = 0;
    bool isAD = false;

    const Json& newsArray() const { return newsArray_; }
    void setNewsArray(const Json& items);
    // The dots were tapped.
    void pageDidChange();
    // A picture was tapped (its tag).
    void tapImageView(long tag);
    // ---- UIScrollViewDelegate
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

protected:
    // `initWithFrame:withArray:showType:`: the mode first, then the items, clipped to the frame.
    template <class T>
    static std::shared_ptr<T> makeStrip(CGRect frame, const Json& items, long showType)
    {
        auto view = UIView::make<T>(frame);
        view->showType = showType;
        view->setNewsArray(items);
        view->setClipsToBounds(true);
        return view;
    }
    // Builds the dots and the caption.
    virtual void makeCaption(CGRect frame) = 0;
    // Shows the item's picture (or its placeholder) in a strip picture.
    virtual void showItem(const std::shared_ptr<UIImageView>& picture, const Json* item, bool single) = 0;
    static std::string pictureAddress(const Json* item, bool isAD);

private:
    Json newsArray_ = Json::array();
};

}  // namespace nw::news::legacy

class TQShowNewsImageView : public nw::news::legacy::NewsImageStrip {
public:
    // `initWithFrame:withArray:showType:`.
    static std::shared_ptr<TQShowNewsImageView> make(CGRect frame, const Json& items, long showType = 0);

protected:
    void makeCaption(CGRect frame) override;
    void showItem(const std::shared_ptr<UIImageView>& picture, const Json* item, bool single) override;
};

class TQShowNewsImageView1 : public nw::news::legacy::NewsImageStrip {
public:
    static std::shared_ptr<TQShowNewsImageView1> make(CGRect frame, const Json& items, long showType = 0);

protected:
    void makeCaption(CGRect frame) override;
    void showItem(const std::shared_ptr<UIImageView>& picture, const Json* item, bool single) override;
};
