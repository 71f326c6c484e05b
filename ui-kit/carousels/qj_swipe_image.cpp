/*
 * Builds a picture banner from a list of item models and keeps its caption in step with a
 * carousel. The factory stores the models before the frame initialiser runs, because that
 * initialiser reads them to give the carousel its picture addresses. After that the carousel
 * drives the view through delegate calls: it asks for a picture by address, reports the index on
 * show and reports taps. A scroll report writes the label texts and then lays the band out again,
 * since the title's place depends on whether the mark has text. The subviews are held weakly and
 * live in the view tree, so they are checked before use.
 */
#include "ui-kit/carousels/qj_swipe_image.hpp"

#include "platform/graphics/image.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/drawn_pictures.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

const nw::ModelSchema& QJSwipeImageModel::modelSchema()
{
    // A function-local static, so the table is built once, on the first call, and later calls
    // return the same object.
    static const nw::ModelSchema schema("QJSwipeImageModel", &QJModel::modelSchema(), {
        nw::property("newsid", &QJSwipeImageModel::newsid),
        nw::property("title", &QJSwipeImageModel::title),
        nw::property("notes", &QJSwipeImageModel::notes),
        nw::property("articletype", &QJSwipeImageModel::articletype),
        nw::property("articletypeMark", &QJSwipeImageModel::articletypeMark),
        nw::property("connectid", &QJSwipeImageModel::connectid),
        nw::property("linktype", &QJSwipeImageModel::linktype),
        nw::property("breviaryimges", &QJSwipeImageModel::breviaryimges),
        nw::property("connecturl", &QJSwipeImageModel::connecturl),
    });
    return schema;
}

namespace {

std::shared_ptr<UILabel> bandLabel(const UIColor& colour, NSTextAlignment alignment, CGFloat large, CGFloat other)
{
    auto label = UIView::make<UILabel>();
    label->setBackgroundColor(UIColor::clearColor());
    label->textColor = colour;
    label->textAlignment = alignment;
    // The size is fixed when the label is made: the title, for instance, gets 18 points on a large
    // phone screen and 16 on others.
    label->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? large : other);
    return label;
}

}  // namespace

std::shared_ptr<QJSwipeImage> QJSwipeImage::initWithFrame(CGRect frame, Data data)
{
    auto banner = std::make_shared<QJSwipeImage>();
    banner->data_ = std::move(data);
    banner->initWithFrame(frame);
    return banner;
}

void QJSwipeImage::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    std::vector<std::string> addresses;
    // A null model gives an empty address instead of being skipped, so that carousel indices keep
    // matching positions in data_.
    for (const auto& model : data_) addresses.push_back(model ? model->breviaryimges : std::string());

    auto carousel = QJCirculateImage::initWithFrame(bounds(), std::move(addresses));
    // Needs the banner to be owned by a shared_ptr already, which is why the factory uses
    // make_shared before it calls this initialiser.
    carousel->delegate = sharedAs<QJSwipeImage>();
    cirImage_ = carousel;
    addSubview(carousel);
    carousel->setAutoSroll(true);

    auto shade = UIView::make<QJGradientView>();
    // The shade and the band lie over the lower part of the carousel; with touches off, taps and
    // swipes there still reach the pictures.
    shade->userInteractionEnabled = false;
    shade->setAlpha(0.8);
    shade->setHasGradient(true);
    cover_ = shade;
    addSubview(shade);

    auto band = UIView::make();
    band->userInteractionEnabled = false;
    packView_ = band;
    addSubview(band);

    auto mark = bandLabel(UIColor::whiteColor(), NSTextAlignmentCenter, 14, 12);
    mark->layer()->borderWidth = 0.5;
    mark->layer()->borderColor = UIColor::whiteColor();
    mark->layer()->cornerRadius = 4;
    mark->setClipsToBounds(true);
    auto title = bandLabel(UIColor::whiteColor(), NSTextAlignmentLeft, 18, 16);
    auto index = bandLabel(UIColor::whiteColor(), NSTextAlignmentRight, 20, 18);
    auto total = bandLabel(UIColor::lightGrayColor(), NSTextAlignmentLeft, 17, 15);
    for (const auto& label : {mark, title, index, total}) band->addSubview(label);
    lblMark_ = mark;
    lblTitle_ = title;
    lblIndex_ = index;
    lblTotal_ = total;
}

void QJSwipeImage::layoutSubviews()
{
    UIView::layoutSubviews();
    if (auto carousel = cirImage()) carousel->setStart(true);
    reset();
}

void QJSwipeImage::reset()
{
    auto band = packView();
    auto shade = cover();
    auto mark = lblMark();
    auto title = lblTitle();
    auto index = lblIndex();
    auto total = lblTotal();
    // Covers a call that comes before initWithFrame has built the band.
    if (!band || !shade || !mark || !title || !index || !total) return;
    const CGFloat W = frame().size.width, H = frame().size.height;
    const CGFloat S = UIScreen::mainScreen()->bounds().size.width;
    band->setFrame({{0, H - 30 - 2}, {W, 30}});
    shade->setFrame({{0, H - 80}, {W, 80}});
    mark->setFrame({{10, 8}, {34, 20}});
    // The title gives up whatever width the mark takes, so the counter stays put. On a screen 375
    // wide with a mark, x is 54 and the title 271 wide; without one, x is 10 and the width 315.
    // Both end at 325, leaving 50 points for the two 25-point counter labels.
    const CGFloat x = mark->text().empty() ? 10 : CGRectGetMaxX(mark->frame()) + 10;
    title->setFrame({{x, 8}, {S - x - 50, 20}});
    index->setFrame({{CGRectGetMaxX(title->frame()), 8}, {25, 20}});
    total->setFrame({{CGRectGetMaxX(index->frame()), 13}, {25, 15}});
}

void QJSwipeImage::circulateImageWith(const std::shared_ptr<UIImageView>& imageView, const std::string& imageUrl,
                                      std::function<void()> finish)
{
    if (!imageView) return;
    // The placeholder shows during the load and stays if no picture comes of it.
    imageView->setImage(UIImage::imageNamed("banner_default"));
    std::weak_ptr<UIImageView> weak = imageView;
    nw::WebImageManager::shared().loadImage(
        {imageView.get(), 0}, imageUrl,
        [weak, finish](const nw::WebImageRef& image, const std::optional<nw::WebImageError>&, nw::ImageCacheType,
                       const std::string&) {
            // The view is held weakly, so a pending load does not keep it alive. finish runs on
            // success, on failure and when the view is gone, so the carousel is told in each case.
            if (auto view = weak.lock(); view && image) {
                if (auto picture = nw::pictureForView(*view, image->url, image->data)) view->setImage(picture);
            }
            if (finish) finish();
        });
}

void QJSwipeImage::circulateImageDidScroll(long index)
{
    // Stored before the range check, so it can hold an index outside data_; the click handler
    // therefore checks the range again.
    currentIndex = index;
    auto mark = lblMark();
    auto title = lblTitle();
    auto counter = lblIndex();
    auto total = lblTotal();
    if (index < 0 || static_cast<std::size_t>(index) >= data_.size() || !mark || !title || !counter || !total) return;
    const auto& model = data_[static_cast<std::size_t>(index)];
    mark->setText(model ? model->articletypeMark : std::string());
    title->setText(model ? model->title : std::string());
    // The blank text makes reset() start the title at the left edge, and the border goes too, or
    // an empty frame would remain. The other branch restores the border because the same label
    // serves each item in turn.
    if (mark->text() == "普通") {
        mark->setText("");
        mark->layer()->borderWidth = 0;
    } else {
        mark->layer()->borderWidth = 1.0;
    }
    counter->setText(std::to_string(index + 1) + "/");
    total->setText(std::to_string(data_.size()));
    reset();
}

void QJSwipeImage::circulateImageDidClick(long /*index*/)
{
    // The tapped index is ignored in favour of the one last reported by scrolling. The model
    // handed over can be null if data_ holds a null there.
    auto listener = delegate.lock();
    if (!listener || currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= data_.size()) return;
    listener->swipeImageDidClick(currentIndex, data_[static_cast<std::size_t>(currentIndex)]);
}
