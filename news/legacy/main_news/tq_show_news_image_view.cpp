/*
 * Builds the picture strips and keeps their pictures, caption and dots in step. initWithFrame
 * makes the scroll view and lets the subclass add its caption through makeCaption; makeStrip then
 * sets showType and hands over the items. setNewsArray rebuilds every picture, asking the subclass
 * through showItem for the image, and later swipes and taps work from the stored newsArray_.
 * Because isAD is read during that rebuild, changing it takes effect with the next setNewsArray.
 * newsPageControl may be null and is tested before use, whereas makeCaption must create
 * newsTitleLabel.
 */
#include "news/legacy/main_news/tq_show_news_image_view.hpp"

#include <cmath>

#include "news/home/cells/row_look.hpp"
#include "news/legacy/legacy_lists.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

constexpr CGFloat kNewsStripBand = 28;

// The caption text of an item at a rebuild: "notes", replaced by "pname" (ads) or "title" (news).
std::string newsStripCaption(const Json& item, bool isAD)
{
    // Notes serve only as a fallback: notes "A" with title "B" gives "B". A title that is an empty
    // string also replaces them, because only its type is tested.
    std::string caption;
    if (const Json* notes = nw::objectForKey(item, "notes"); notes && notes->is_string()) caption = notes->get<std::string>();
    if (const Json* title = nw::objectForKey(item, isAD ? "pname" : "title"); title && title->is_string())
        caption = title->get<std::string>();
    return caption;
}

// The caption after a swipe: "title", then "pname", then "tlilte", the last one present winning.
std::string newsStripSwipedCaption(const Json& item)
{
    // Each key found overwrites the one before, so title "A" with tlilte "C" gives "C". A value
    // that is not a string is passed over.
    std::string caption;
    for (const char* key : {"title", "pname", "tlilte"})
        if (const Json* value = nw::objectForKey(item, key); value && value->is_string()) caption = value->get<std::string>();
    return caption;
}

}  // namespace

namespace nw::news::legacy {

void NewsImageStrip::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    const CGFloat w = frame.size.width, h = frame.size.height;
    imageViewScrollView = UIView::make<UIScrollView>(CGRect{0, 0, w, h});
    imageViewScrollView->pagingEnabled = true;
    imageViewScrollView->showsHorizontalScrollIndicator = false;
    // The strip is its own scroll delegate. shared_from_this needs an owning shared_ptr, so this
    // setup cannot move into a constructor.
    imageViewScrollView->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
    addSubview(imageViewScrollView);
    // Comes after the scroll view is added, so the caption and dots lie above the pictures.
    makeCaption(frame);
}

std::string NewsImageStrip::pictureAddress(const Json* item, bool isAD)
{
    // A null item, a missing key and a JSON null all end as an empty address, so showItem needs no
    // test of its own before calling this.
    const Json* address = item ? objectForKey(*item, isAD ? "imgurl" : "breviaryimges") : nullptr;
    return address && !address->is_null() ? description(address) : std::string();
}

void NewsImageStrip::setNewsArray(const Json& items)
{
    // Anything other than an array becomes an empty one, so the size and index work below holds
    // for every input.
    newsArray_ = items.is_array() ? items : Json::array();
    // A copy: each removal changes the list of subviews.
    const auto shown = imageViewScrollView->subviews();
    for (const auto& view : shown) view->removeFromSuperview();
    const std::size_t count = newsArray_.size();
    if (newsPageControl) newsPageControl->setNumberOfPages(static_cast<long>(count));
    newsTitleLabel->setText("");
    // The caption follows the page the dots show if that page still exists. With page 3 and two
    // new items, 3 < 2 fails and item 0 supplies the text; with no items the caption stays empty.
    const long page = newsPageControl ? newsPageControl->currentPage() : 0;
    const Json* captionItem = page >= 0 && static_cast<std::size_t>(page) < count ? &newsArray_[static_cast<std::size_t>(page)]
                              : count > 0 ? &newsArray_[0] : nullptr;
    if (captionItem) newsTitleLabel->setText(newsStripCaption(*captionItem, isAD));

    const CGRect strip = imageViewScrollView->frame();
    // The tap closures belong to pictures that the strip owns, so a strong pointer here would form
    // a cycle and keep the strip alive.
    std::weak_ptr<NewsImageStrip> weak = sharedAs<NewsImageStrip>();
    auto addPicture = [&](CGRect frame, long tag, const Json* item, bool single) {
        auto picture = UIView::make<UIImageView>(frame);
        picture->tag = tag;
        picture->userInteractionEnabled = true;
        showItem(picture, item, single);
        picture->addGestureRecognizer(
            UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &NewsImageStrip::tapImageView, tag)));
        imageViewScrollView->addSubview(picture);
    };
    // Single mode still adds a picture when there are no items, passing null so that the subclass
    // can show its placeholder. It also gives the caption its frame, without which the label of
    // TQShowNewsImageView1, made with height 0, would stay invisible.
    if (showType == 1) {
        if (newsPageControl) newsPageControl->setHidden(true);
        newsTitleLabel->setFrame(CGRect{0, frame().size.height - kNewsStripBand, frame().size.width, kNewsStripBand});
        addPicture(CGRect{0, 0, strip.size.width, strip.size.height}, 0, count > 0 ? &newsArray_[0] : nullptr, true);
        return;
    }
    // One strip width for each item: three items at 320 points make 960, and item 2 starts at 640.
    // The tag given below is the item's index, which tapImageView relies on.
    imageViewScrollView->setContentSize(CGSize{strip.size.width * static_cast<CGFloat>(count), strip.size.height});
    for (std::size_t i = 0; i < count; ++i)
        addPicture(CGRect{static_cast<CGFloat>(i) * strip.size.width, 0, strip.size.width, strip.size.height},
                   static_cast<long>(i), &newsArray_[i], false);
}

void NewsImageStrip::pageDidChange()
{
    const CGFloat width = imageViewScrollView->frame().size.width;
    if (width <= 0 || !newsPageControl) return;
    // Taken before the scroll below starts, so it records the page being left rather than the one
    // the dots now show.
    currentPage = static_cast<long>(std::floor(imageViewScrollView->contentOffset().x / width));
    imageViewScrollView->setContentOffset(
        CGPoint{static_cast<CGFloat>(newsPageControl->currentPage()) * width, 0}, true);
}

void NewsImageStrip::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    const CGFloat width = scrollView.frame().size.width;
    if (width <= 0) return;
    // Offset 640 at width 320 gives page 2. The range test below keeps a position outside the
    // items from indexing the array.
    const long page = static_cast<long>(std::floor(scrollView.contentOffset().x / width));
    if (newsPageControl) newsPageControl->setCurrentPage(page);
    if (page >= 0 && static_cast<std::size_t>(page) < newsArray_.size())
        newsTitleLabel->setText(newsStripSwipedCaption(newsArray_[static_cast<std::size_t>(page)]));
}

void NewsImageStrip::tapImageView(long tag)
{
    auto listener = delegate.lock();
    // Negative tags are refused before the cast, which would turn -1 into a huge index.
    const Json* item = tag >= 0 ? objectAtIndex(newsArray_, static_cast<std::size_t>(tag)) : nullptr;
    if (listener && item) listener->tapDictionary(*this, *item);
}

}  // namespace nw::news::legacy

// ---- TQShowNewsImageView

std::shared_ptr<TQShowNewsImageView> TQShowNewsImageView::make(CGRect frame, const Json& items, long showType)
{
    return makeStrip<TQShowNewsImageView>(frame, items, showType);
}

void TQShowNewsImageView::makeCaption(CGRect frame)
{
    const CGFloat w = frame.size.width, h = frame.size.height;
    newsPageControl = UIView::make<TQPageControl>(CGRect{0, h - kNewsStripBand, w, kNewsStripBand});
    newsPageControl->setBackgroundColor(UIColor::colorWithWhite(0.1, 0.8));
    newsPageControl->contentHorizontalAlignment = UIControlContentHorizontalAlignmentRight;
    std::weak_ptr<TQShowNewsImageView> weak = sharedAs<TQShowNewsImageView>();
    newsPageControl->addTarget(shared_from_this(), "pageDidChange",
                               nw::weakCall(weak, &TQShowNewsImageView::pageDidChange), UIControlEventValueChanged);
    addSubview(newsPageControl);
    // The label ends at 5 + (w - 80), which leaves 75 points on the right for the dots. Its clear
    // background lets the dark band of the dots, added before it, show through.
    newsTitleLabel = UIView::make<UILabel>(CGRect{5, h - kNewsStripBand, w - 80, kNewsStripBand});
    newsTitleLabel->setBackgroundColor(UIColor::clearColor());
    newsTitleLabel->textColor = UIColor::whiteColor();
    newsTitleLabel->textAlignment = NSTextAlignmentLeft;
    newsTitleLabel->font = UIFont::boldSystemFontOfSize(nw::isLargePhoneScreen() ? 15 : 13);
    // Overrides the size just chosen: a 750 by 1334 screen gets a regular 14-point font in place
    // of the bold one.
    if (nw::isScreenMode(750, 1334)) newsTitleLabel->font = UIFont::systemFontOfSize(14);
    addSubview(newsTitleLabel);
}

void TQShowNewsImageView::showItem(const std::shared_ptr<UIImageView>& picture, const Json* item, bool single)
{
    if (single && isAD) picture->setBackgroundColor(UIColor::redColor());
    const std::string address = nw::news::legacy::isNoPictureMode() ? std::string() : pictureAddress(item, isAD);
    nw::news::showPicture(picture, address, "banner_default");
}

// ---- TQShowNewsImageView1

std::shared_ptr<TQShowNewsImageView1> TQShowNewsImageView1::make(CGRect frame, const Json& items, long showType)
{
    return makeStrip<TQShowNewsImageView1>(frame, items, showType);
}

void TQShowNewsImageView1::makeCaption(CGRect)
{
    newsTitleLabel = UIView::make<UILabel>(CGRect{5, 0, 240, 0});
    newsTitleLabel->setBackgroundColor(UIColor::clearColor());
    newsTitleLabel->textColor = UIColor::whiteColor();
    newsTitleLabel->textAlignment = NSTextAlignmentLeft;
    newsTitleLabel->font = UIFont::boldSystemFontOfSize(13);
    addSubview(newsTitleLabel);
}

void TQShowNewsImageView1::showItem(const std::shared_ptr<UIImageView>& picture, const Json* item, bool single)
{
    // Equal flags pick "head.png": a single ad, or news in a paged strip. An ad in a paged strip
    // or a single news picture gets the other placeholder.
    const std::string placeholder = isAD == single ? "head.png" : "banner_default@2x.png";
    nw::news::showPicture(picture, pictureAddress(item, isAD), placeholder);
}
