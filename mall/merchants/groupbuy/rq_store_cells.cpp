/*
 * Builds the table cells for the shop's category strip, block row, goods strip and goods rows. In
 * the first three, refershCellWithData throws away the old item views, makes new ones and asks for
 * a layout pass, and layoutSubviews then places them and finds their parts by tag. A tap comes
 * back through the weak cell and its weak delegate as a position in the list last passed in, so
 * the listener must keep its own list in that order. The goods row has fixed views that are only
 * refilled, from either of two record types.
 */
#include "mall/merchants/groupbuy/rq_store_cells.hpp"

#include "foundation/tools/unit.hpp"
#include "mall/merchants/groupbuy/rq_comment_model.hpp"
#include "mall/merchants/rq_shop_class_model.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kShopPlaceholder = "list_default";
constexpr const char* kShopText = "#333333";
constexpr const char* kShopGrey = "#999999";
constexpr const char* kShopPrice = "#ee0c00";
constexpr CGFloat kTopPerScreen = 4, kTopIcon = 40, kStripItemWidth = 100, kStripMoreWidth = 40;
constexpr CGFloat kRowPicture = 75, kRowInset = 10;

CGFloat shopScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

std::shared_ptr<UILabel> shopLabel(CGFloat size, const char* colour, NSTextAlignment alignment = NSTextAlignmentLeft)
{
    auto label = UIView::make<UILabel>();
    label->font = UIFont::systemFontOfSize(size);
    label->textColor = UIColor::colorWithHexString(colour);
    label->textAlignment = alignment;
    return label;
}

// A tappable item: a picture over a caption.
std::shared_ptr<UIView> shopItem(const std::string& picture, const std::string& caption, CGFloat captionSize,
                                 std::function<void()> tapped)
{
    auto item = UIView::make<UIView>();
    auto image = UIView::make<UIImageView>();
    // The tags are how the layoutSubviews methods find the parts again: 1 is the picture and 2 the
    // caption. Changing them here without changing the layouts would make viewWithTag look for a
    // view that is not there.
    image->tag = 1;
    nw::showWebPicture(image, picture, kShopPlaceholder);
    item->addSubview(image);
    auto label = shopLabel(captionSize, kShopText, NSTextAlignmentCenter);
    label->tag = 2;
    label->setText(caption);
    item->addSubview(label);
    // The item keeps this callback for as long as it lives, and the cell keeps the item, so
    // callers must capture their cell weakly.
    item->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        [tapped = std::move(tapped)](const std::shared_ptr<UIGestureRecognizer>&) {
            // Calling an empty std::function throws, so an item made without an action simply
            // ignores taps.
            if (tapped) tapped();
        }));
    return item;
}

template <class Cell> std::shared_ptr<Cell> shopDequeue(UITableView& tableView, const char* identifier)
{
    return tableView.dequeueOrMakeCell<Cell>(identifier);
}

// The row's strip of items, scrolled sideways without an indicator; the row itself does not
// highlight.
std::shared_ptr<UIScrollView> addItemStrip(UITableViewCell& cell)
{
    cell.selectionStyle = UITableViewCellSelectionStyleNone;
    auto scroller = UIView::make<UIScrollView>();
    scroller->showsHorizontalScrollIndicator = false;
    cell.contentView()->addSubview(scroller);
    return scroller;
}

void clearItems(std::vector<std::shared_ptr<UIView>>& items)
{
    // Emptying the vector alone is not enough: the parent view also holds the items and would go
    // on showing them under the new ones.
    for (const auto& item : items) item->removeFromSuperview();
    items.clear();
}

}  // namespace

// ---- RQTopCell

std::shared_ptr<RQTopCell> RQTopCell::cellWithTableView(UITableView& tableView)
{
    return shopDequeue<RQTopCell>(tableView, kIdentifier);
}

void RQTopCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    scroller = addItemStrip(*this);
}

void RQTopCell::refershCellWithData(const std::vector<std::shared_ptr<RQCategoryModel>>& categories)
{
    clearItems(items);
    std::weak_ptr<RQTopCell> weak = sharedAs<RQTopCell>();
    for (std::size_t index = 0; index < categories.size(); ++index) {
        // The position is copied into the callback, since the loop variable is gone by the time of
        // a tap.
        const long at = static_cast<long>(index);
        items.push_back(shopItem(categories[index]->groundico, categories[index]->name, 13, [weak, at] {
            if (auto self = weak.lock())
                if (auto listener = self->delegate.lock()) listener->topCellClickItemIndex(at);
        }));
        scroller->addSubview(items.back());
    }
    // New items have no frame yet. Without this request a reused cell whose size has not changed
    // might not be laid out again, and the items would stay invisible.
    setNeedsLayout();
}

void RQTopCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // Four items fill the visible width and further ones are reached by scrolling. At a width of
    // 375 an item is 93.75 wide, so five categories make 468.75 of content.
    const CGFloat W = bounds().size.width, H = bounds().size.height, w = W / kTopPerScreen;
    scroller->setFrame(bounds());
    for (std::size_t index = 0; index < items.size(); ++index) {
        items[index]->setFrame(CGRectMake(index * w, 0, w, H));
        // Icon and caption are centred as a block of icon height plus 20. In a row 80 high the
        // icon runs from 10 to 50 and the caption from 54 to 70.
        items[index]->viewWithTag(1)->setFrame(CGRectMake((w - kTopIcon) / 2, (H - kTopIcon - 20) / 2, kTopIcon, kTopIcon));
        items[index]->viewWithTag(2)->setFrame(CGRectMake(0, (H - kTopIcon - 20) / 2 + kTopIcon + 4, w, 16));
    }
    scroller->setContentSize(CGSizeMake(items.size() * w, H));
}

// ---- RQStoreCell

std::shared_ptr<RQStoreCell> RQStoreCell::cellWithTableView(UITableView& tableView)
{
    return shopDequeue<RQStoreCell>(tableView, kIdentifier);
}

void RQStoreCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
}

void RQStoreCell::refershCellWithData(const std::vector<std::shared_ptr<RQCategoryModel>>& blocks)
{
    clearItems(items);
    std::weak_ptr<RQStoreCell> weak = sharedAs<RQStoreCell>();
    // Blocks beyond kShown are dropped, because the row does not scroll and its layout divides the
    // width by kShown. Fewer blocks keep that same width and leave the right side empty.
    for (std::size_t index = 0; index < blocks.size() && index < kShown; ++index) {
        const long at = static_cast<long>(index);
        items.push_back(shopItem(blocks[index]->Icon, blocks[index]->Title, 14, [weak, at] {
            if (auto self = weak.lock())
                if (auto listener = self->delegate.lock()) listener->storeCellClickItmeIndex(at);
        }));
        contentView()->addSubview(items.back());
    }
    setNeedsLayout();
}

void RQStoreCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height, w = W / kShown;
    for (std::size_t index = 0; index < items.size(); ++index) {
        items[index]->setFrame(CGRectMake(index * w, 0, w, H));
        // The picture takes whatever height the caption leaves. In a row 120 high it runs from 4
        // to 92, and the caption from 94 to 114.
        items[index]->viewWithTag(1)->setFrame(CGRectMake(4, 4, w - 8, H - 32));
        items[index]->viewWithTag(2)->setFrame(CGRectMake(0, H - 26, w, 20));
    }
}

// ---- RQStoreOtherCell

std::shared_ptr<RQStoreOtherCell> RQStoreOtherCell::cellWithTableView(UITableView& tableView)
{
    return shopDequeue<RQStoreOtherCell>(tableView, kIdentifier);
}

void RQStoreOtherCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    scroller = addItemStrip(*this);
    // Made once here and kept out of items, so clearItems leaves it in place when the goods
    // change.
    moreItem = shopLabel(13, kShopGrey, NSTextAlignmentCenter);
    // Zero means no line limit, which lets the text wrap downwards in a column only 40 - 12 = 28
    // wide.
    moreItem->numberOfLines = 0;
    moreItem->setText(kMoreText);
    // Labels ignore touches by default in UIKit, so the tap recogniser below would not fire
    // without this.
    moreItem->userInteractionEnabled = true;
    moreItem->setBackgroundColor(UIColor::colorWithHexString("#f4f4f4"));
    std::weak_ptr<RQStoreOtherCell> weak = sharedAs<RQStoreOtherCell>();
    moreItem->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        [weak](const std::shared_ptr<UIGestureRecognizer>&) {
            // The same delegate method serves the goods and this label, so a listener must test
            // for kMoreIndex before using the value as a position.
            if (auto self = weak.lock())
                if (auto listener = self->delegate.lock()) listener->storeOtherCellClickIndex(kMoreIndex);
        }));
    scroller->addSubview(moreItem);
}

void RQStoreOtherCell::refershCellWithData(const std::vector<std::shared_ptr<RQGoodsListModel>>& goods)
{
    // An empty list leaves the earlier goods on the strip; it does not clear them.
    if (goods.empty()) return;
    clearItems(items);
    std::weak_ptr<RQStoreOtherCell> weak = sharedAs<RQStoreOtherCell>();
    for (std::size_t index = 0; index < goods.size(); ++index) {
        const long at = static_cast<long>(index);
        const auto& record = goods[index];
        auto item = shopItem(record->pics, record->goodsname, 12, [weak, at] {
            if (auto self = weak.lock())
                if (auto listener = self->delegate.lock()) listener->storeOtherCellClickIndex(at);
        });
        auto price = shopLabel(12, kShopPrice, NSTextAlignmentCenter);
        // A third part that only this cell's items have; layoutSubviews looks it up by this tag.
        price->tag = 3;
        price->setText("¥" + record->salePirce);
        item->addSubview(price);
        items.push_back(item);
        scroller->addSubview(item);
    }
    setNeedsLayout();
}

void RQStoreOtherCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat H = bounds().size.height, w = kStripItemWidth;
    scroller->setFrame(bounds());
    for (std::size_t index = 0; index < items.size(); ++index) {
        items[index]->setFrame(CGRectMake(index * w, 0, w, H));
        // The parts are stacked from the bottom up and the picture gets the rest. In a row 160
        // high the picture ends at 108, the name runs from 112 to 130 and the price from 132 to
        // 150.
        items[index]->viewWithTag(1)->setFrame(CGRectMake(6, 8, w - 12, H - 60));
        items[index]->viewWithTag(2)->setFrame(CGRectMake(4, H - 48, w - 8, 18));
        items[index]->viewWithTag(3)->setFrame(CGRectMake(4, H - 28, w - 8, 18));
    }
    // The label follows the last item. With three goods it starts at 306 and ends at 334, inside a
    // content width of 340, which leaves 6 points on either side.
    moreItem->setFrame(CGRectMake(items.size() * w + 6, 8, kStripMoreWidth - 12, H - 16));
    scroller->setContentSize(CGSizeMake(items.size() * w + kStripMoreWidth, H));
}

// ---- RQRecommendCell

std::shared_ptr<RQRecommendCell> RQRecommendCell::cellWithTableView(UITableView& tableView)
{
    return shopDequeue<RQRecommendCell>(tableView, kIdentifier);
}

void RQRecommendCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    imgView = UIView::make<UIImageView>();
    contentView()->addSubview(imgView);
    labName = shopLabel(15, kShopText);
    labName->numberOfLines = 2;
    contentView()->addSubview(labName);
    labShop = shopLabel(12, kShopGrey);
    contentView()->addSubview(labShop);
    labPrice = shopLabel(15, kShopPrice);
    contentView()->addSubview(labPrice);
    labMarket = shopLabel(12, kShopGrey);
    contentView()->addSubview(labMarket);
}

void RQRecommendCell::refershCellWithData(const std::shared_ptr<RQGoodsListModel>& goods, long /*type*/)
{
    // Without a record the cell keeps its former content and cellHeight, so a reused cell would
    // still show its previous goods.
    if (!goods) return;
    nw::showWebPicture(imgView, goods->pics, kShopPlaceholder);
    labName->setText(goods->goodsname);
    labShop->setText(goods->mshopname);
    labPrice->setText("¥" + goods->salePirce);
    // The empty string is set on purpose: skipping the call would leave the previous row's market
    // price on a reused cell.
    labMarket->setText(goods->marketPrice.empty() ? std::string() : "门市价 ¥" + goods->marketPrice);
    // The height does not depend on the texts: 75 + 2 * 10 = 95 for any record. It is set only
    // here and in the other overload, so it has this value once a record has been shown.
    cellHeight = kRowPicture + 2 * kRowInset;
    setNeedsLayout();
}

void RQRecommendCell::refershCellWithData(const std::shared_ptr<RQGroupBuyModel>& goods, long /*type*/)
{
    if (!goods) return;
    nw::showWebPicture(imgView, goods->img, kShopPlaceholder);
    labName->setText(goods->name);
    // This record carries only a class id, so the line under the name is looked up in the class
    // names stored in the user defaults. An id that is not found, or an entry that is not text,
    // leaves the line blank.
    const Json classes = NSUserDefaults::standardUserDefaults().objectForKey(RQShopClassModel::kDefaultsKey);
    const Json* name = nw::objectForKey(classes, goods->classid);
    labShop->setText(name && name->is_string() ? name->get<std::string>() : "");
    labPrice->setText("￥" + goods->GroupPrice);
    labMarket->setAttributedText(Unit::string("￥" + goods->MarketPrice));
    cellHeight = kRowPicture + 2 * kRowInset;
    setNeedsLayout();
}

void RQRecommendCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat W = shopScreenWidth();
    // The picture has a 4:3 shape, so a height of 75 gives a width of 100.
    const CGFloat pictureWidth = kRowPicture * 4 / 3;
    imgView->setFrame(CGRectMake(kRowInset, kRowInset, pictureWidth, kRowPicture));
    // The text column starts at 10 + 100 + 10 = 120. On a screen 375 wide that leaves 375 - 120 -
    // 10 = 245. The width is the screen's, not the cell's, so a narrower table would cut the texts
    // off.
    const CGFloat x = CGRectGetMaxX(imgView->frame()) + kRowInset, w = W - x - kRowInset;
    labName->setFrame(CGRectMake(x, kRowInset, w, 20));
    labShop->setFrame(CGRectMake(x, kRowInset + 24, w, 18));
    // Both prices share the bottom line, half the column each, and end level with the picture: 10
    // + 75 - 20 = 65, plus a height of 20, gives 85.
    labPrice->setFrame(CGRectMake(x, kRowInset + kRowPicture - 20, w / 2, 20));
    labMarket->setFrame(CGRectMake(x + w / 2, kRowInset + kRowPicture - 20, w / 2, 20));
}
