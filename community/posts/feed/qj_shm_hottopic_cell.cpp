/*
 * Builds and fills one table row of four tiles, each a rounded picture above a centred title. The
 * row owns its tiles and is also their delegate through a weak pointer, so a tap passes from tile
 * to row to the row's own delegate, carrying the model that the tile holds at that moment. Rows
 * are reused, so setDatas has to set the visibility of the three topic tiles on each fill. It
 * indexes tiles that initWithStyle creates, so it may run only after that.
 */
#include "community/posts/feed/qj_shm_hottopic_cell.hpp"

#include "platform/graphics/image.hpp"
#include "community/posts/cells/show_look.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {
constexpr const char* kTileTitleColor = "#333333";
constexpr const char* kTileBand = "#F4F4F4";
constexpr const char* kTileFixedPicture = "woxiu_hot_huati_show";
constexpr const char* kTilePlaceholder = "list_default";
// The divisor 3 in layoutSubviews is this count less one, written out there, so the two change
// together.
constexpr std::size_t kTileCount = 4;

bool tileIsWebAddress(const std::string& text)
{
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}
}  // namespace

// ---- QJShmHottopicCellItem

void QJShmHottopicCellItem::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    imgView = UIView::make<UIImageView>();
    imgView->layer()->cornerRadius = 10;
    imgView->setClipsToBounds(true);
    addSubview(imgView);
    lblTitle = UIView::make<UILabel>();
    lblTitle->textAlignment = NSTextAlignmentCenter;
    lblTitle->textColor = UIColor::colorWithHexString(kTileTitleColor);
    lblTitle->font = nw::posts::showFont(16, 14);
    addSubview(lblTitle);
    // The tile holds its recognizer and the recognizer holds this closure, so a strong capture
    // would keep the tile alive for good.
    std::weak_ptr<QJShmHottopicCellItem> weak = sharedAs<QJShmHottopicCellItem>();
    addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(shared_from_this(), "itemDidClick:", [weak](const auto&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto listener = self->delegate.lock()) listener->shmHottopicCellItemDidClick(self->model_);
        }));
}

void QJShmHottopicCellItem::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    const CGFloat width = bounds().size.width;
    const CGFloat side = nw::posts::scaledH(40);
    imgView->setFrame(CGRectMake(nw::posts::scaledW(20), nw::posts::scaledH(10), side, side));
    // The title leaves 7.5% of the width free on both sides: a tile 80 wide gives x = 6 and width
    // 68. Its top is read from the picture's frame, which must therefore be set first.
    lblTitle->setFrame(CGRectMake(0.075 * width, CGRectGetMaxY(imgView->frame()) + nw::posts::scaledH(4), 0.85 * width,
                                  nw::posts::scaledH(20)));
}

void QJShmHottopicCellItem::setModel(const std::shared_ptr<QJShmHottopic>& model, bool bundledPicture)
{
    model_ = model;
    if (!model_) return;
    // The bundled case comes first because a bundled picture's name is no web address and would
    // otherwise end as the placeholder. The last branch also replaces the picture a reused tile
    // had before.
    if (bundledPicture)
        imgView->setImage(UIImage::imageNamed(model_->images));
    else if (tileIsWebAddress(model_->images))
        nw::showWebPicture(imgView, model_->images, kTilePlaceholder);
    else
        imgView->setImage(UIImage::imageNamed(kTilePlaceholder));
    lblTitle->setText(model_->title);
}

// ---- QJShmHottopicCell

std::shared_ptr<QJShmHottopicCell> QJShmHottopicCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<QJShmHottopicCell>(kIdentifier);
}

void QJShmHottopicCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::clearColor());
    for (std::size_t index = 0; index < kTileCount; ++index) {
        auto item = UIView::make<QJShmHottopicCellItem>();
        item->delegate = sharedAs<QJShmHottopicCellDelegate>();
        contentView()->addSubview(item);
        items.push_back(item);
    }
    sepView = UIView::make<UIView>();
    sepView->setBackgroundColor(UIColor::colorWithHexString(kTileBand));
    addSubview(sepView);
}

CGFloat QJShmHottopicCell::rowHeight()
{
    // The added 10 is the room sepView takes at the bottom. A screen 568 high gives 82 + 10 = 92,
    // one 667 high about 96.3 + 10 = 106.3.
    return nw::posts::screenH() <= 480 ? 92 : nw::posts::screenH() * 82 / 568 + 10;
}

void QJShmHottopicCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat width = bounds().size.width, height = bounds().size.height;
    const CGFloat itemWidth = nw::posts::scaledW(80), itemHeight = nw::posts::scaledH(82);
    // What the tiles leave free is split over the three gaps between them, with no outer margin.
    // With a width of 380 and tiles of 80, the gap is (380 - 320) / 3 = 20 and the tiles start at
    // 0, 100, 200 and 300.
    const CGFloat gap = (width - kTileCount * itemWidth) / 3;
    CGFloat x = 0;
    for (const auto& item : items) {
        item->setFrame(CGRectMake(x, 0, itemWidth, itemHeight));
        x += itemWidth + gap;
    }
    sepView->setFrame(CGRectMake(0, height - 10, width, 10));
}

void QJShmHottopicCell::setDatas(const std::vector<std::shared_ptr<QJShmHottopic>>& datas)
{
    setBackgroundColor(UIColor::whiteColor());
    auto fixed = std::make_shared<QJShmHottopic>();
    fixed->title = kFixedTitle;
    fixed->images = kTileFixedPicture;
    // An id below 1 makes the jump manager open the topic list instead of a single topic's detail.
    fixed->id = 0;
    items[0]->setModel(fixed, true);
    // Tile n shows topic n - 1, since tile 0 is fixed. Two topics fill tiles 1 and 2 and hide tile
    // 3; topics after the third are ignored. Starting at 1 keeps the unsigned index - 1 from
    // wrapping.
    for (std::size_t index = 1; index < kTileCount; ++index) {
        const bool shown = index - 1 < datas.size();
        items[index]->setHidden(!shown);
        if (shown) items[index]->setModel(datas[index - 1]);
    }
}

void QJShmHottopicCell::shmHottopicCellItemDidClick(const std::shared_ptr<QJShmHottopic>& topic)
{
    if (auto listener = delegate.lock()) listener->shmHottopicCellItemDidClick(topic);
}
