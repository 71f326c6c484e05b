/*
 * Provides two table cells that lay themselves out by the screen width, a two-page goods view and
 * a simple titled screen. The goods cell switches between a goods record with a price and an order
 * line with a mark, while the detail cell measures its texts and reports the height it needs. In
 * the goods view a title strip and a sideways pager move each other, and both of its tables draw
 * the same array. That array is fetched on a background queue and replaced on the main queue,
 * where the tables read it.
 */
#include "gold/mall/older_gold_views.hpp"

#include <algorithm>

#include "api/requests/tq_http_requset.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "gold/mall/gold_balance.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kOlderLine = "#EEEEEE";
constexpr const char* kOlderRed = "#E60006";
constexpr std::size_t kTipCharacters = 28;
// The strip's height is also where the pager starts. The inset is taken from the screen height to
// get the lists' height: 568 gives 455.
constexpr CGFloat kStripHeight = 45, kPagerInset = 113;

CGFloat olderScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

std::shared_ptr<UIView> olderLine(CGRect frame)
{
    auto line = UIView::make<UIView>(frame);
    line->setBackgroundColor(UIColor::colorWithHexString(kOlderLine));
    return line;
}

std::shared_ptr<UILabel> olderLabel(CGRect frame, const UIFont& font, const char* colour)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = font;
    label->textColor = UIColor::colorWithHexString(colour);
    return label;
}

}  // namespace

// ---- GoldMallTableViewCell

void GoldMallTableViewCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    // Builds the subviews once; the two fill methods then only change texts, pictures and
    // visibility, since a table reuses its cells.
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = olderScreenWidth();
    photoView = UIView::make<UIImageView>(CGRectMake(10, 10, 80, 60));
    photoView->setImage(UIImage::imageNamed("list_default"));
    contentView()->addSubview(photoView);
    // Shares the photo's origin and is added after it, so it lies over the photo's upper left
    // corner.
    tipImageView = UIView::make<UIImageView>(CGRectMake(10, 10, 31, 30));
    contentView()->addSubview(tipImageView);
    titleLabel = olderLabel(CGRectMake(100, 10, W - 110, 18), UIFont::boldSystemFontOfSize(16), "#231815");
    contentView()->addSubview(titleLabel);
    tipLabel = olderLabel(CGRectMake(100, 33, W - 110, 42), UIFont::systemFontOfSize(14), "#8C8C8C");
    tipLabel->numberOfLines = 0;
    contentView()->addSubview(tipLabel);
    priceLabel = olderLabel(CGRectMake(W - 60, 53, 50, 17), UIFont::systemFontOfSize(12), kOlderRed);
    priceLabel->textAlignment = NSTextAlignmentRight;
    contentView()->addSubview(priceLabel);
    moneyIcon = UIView::make<UIImageView>(CGRectMake(W - 78, 53, 15, 17));
    moneyIcon->setImage(UIImage::imageNamed("money_red"));
    contentView()->addSubview(moneyIcon);
    // Covers the same corner as the price and its icon, so the two are not meant to show together:
    // refershUI shows the price, refershUI1 the mark.
    markView = UIView::make<UIImageView>(CGRectMake(W - 70, 50, 60, 24));
    markView->setImage(UIImage::imageNamed("yidui_btn"));
    markView->setHidden(true);
    contentView()->addSubview(markView);
    contentView()->addSubview(olderLine(CGRectMake(0, kHeight - 1, W, 1)));
}

void GoldMallTableViewCell::refershUI(const Json& record)
{
    // The default picture is passed along so that a reused cell has something to show in place of
    // the last row's photo.
    nw::showWebPicture(photoView, nw::gold::recordText(record, "pics"), "list_default");
    titleLabel->setText(nw::gold::recordText(record, "mshopname"));
    // Cut by characters before it is measured, so the height below belongs to the shortened text.
    tipLabel->setText(nw::substringToIndex(nw::gold::recordText(record, "name"), kTipCharacters));
    // A tip of two lines keeps to its 42 points.
    const CGFloat tipHeight = std::min<CGFloat>(
        42, nw::measureText(tipLabel->text(), tipLabel->font, tipLabel->frame().size.width).height);
    // A label centres its text vertically, so the frame shrinks to the text to keep it at the top.
    // A measured height of 17 gives 17, one of 50 gives 42. The width stays, which keeps later
    // measurements the same when the cell is reused.
    tipLabel->setFrame(CGRectMake(100, 33, tipLabel->frame().size.width, tipHeight));
    priceLabel->setText(nw::gold::recordText(record, "salePirce"));
    // Undoes what refershUI1 may have hidden or shown when this cell last served an order line.
    priceLabel->setHidden(false);
    markView->setHidden(true);
    // Has to follow the price text, whose width decides where the icon goes; it also shows the
    // icon again.
    placeMoneyIcon();
}

// Fills the cell from an order line, whose keys differ from those of a goods record. The tip is
// emptied so that a reused cell doesn't keep the last good's text.
void GoldMallTableViewCell::refershUI1(const Json& line)
{
    nw::showWebPicture(photoView, nw::gold::recordText(line, "ProductPic"), "list_default");
    titleLabel->setText(nw::gold::recordText(line, "ProductName"));
    tipLabel->setText("");
    priceLabel->setText(nw::gold::recordText(line, "actualprice"));
    priceLabel->setHidden(true);
    moneyIcon->setHidden(true);
    markView->setHidden(false);
}

// Only swaps the picture: 1 and 0 each choose one, and any other value leaves the picture that is
// there. It doesn't show the mark, which refershUI1 does.
void GoldMallTableViewCell::setMarkWtith(long mark)
{
    if (mark == 1) markView->setImage(UIImage::imageNamed("weidui_btn"));
    if (mark == 0) markView->setImage(UIImage::imageNamed("yidui_btn"));
}

void GoldMallTableViewCell::placeMoneyIcon()
{
    // The icon ends 3 points before the right-aligned price text.
    const CGRect price = priceLabel->frame();
    // Capped at the label's 50 points, since a longer price is cut off there and the icon would
    // otherwise move too far left.
    const CGFloat textWidth = std::min(price.size.width, nw::measureText(priceLabel->text(), priceLabel->font).width);
    // On a 320-point screen the price ends at 310, so a text 30 wide puts the icon at 310 − 30 − 3
    // − 15 = 262. At the cap of 50 it stands at 242, the place it was given at first.
    moneyIcon->setFrame(CGRectMake(CGRectGetMaxX(price) - textWidth - 3 - 15, price.origin.y, 15, 17));
    moneyIcon->setHidden(false);
}

// ---- GoldDetailCell

void GoldDetailCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = olderScreenWidth();
    // Both texts start with no height; setRecord gives them their real frames, so the cell shows
    // them only after that call.
    titleLabel = olderLabel(CGRectMake(10, 10, W - 20, 0), UIFont::systemFontOfSize(14), "#8C8C8C");
    titleLabel->numberOfLines = 0;
    contentView()->addSubview(titleLabel);
    addressLabel = olderLabel(CGRectMake(10, 10, W - 20, 0), UIFont::systemFontOfSize(14), "#8C8C8C");
    addressLabel->numberOfLines = 0;
    contentView()->addSubview(addressLabel);
    line = olderLine(CGRectMake(0, 0, W, 1));
    contentView()->addSubview(line);
    progressBackground = UIView::make<UIImageView>(CGRectMake(10, 0, W - 20, 6));
    progressBackground->setHidden(true);
    contentView()->addSubview(progressBackground);
    progressBar = UIView::make<UIImageView>(CGRectMake(0, 0, 0, 6));
    progressBar->setBackgroundColor(UIColor::colorWithHexString(kOlderRed));
    // The bar is a child of the background, so its frame counts from the background's left edge,
    // and hiding the background hides it too.
    progressBackground->addSubview(progressBar);
}

// Stacks title, address and line from top to bottom, each placed by the one before, and returns
// the height of the row. With a title 17 high and an address 34 high, the title ends at 27, the
// address runs from 30 to 64, the line lies at 73 and the result is 74.
CGFloat GoldDetailCell::setRecord(const Json& record)
{
    // The same width serves for measuring and for the frames; if they differed, the text could
    // wrap into more lines than its height allows.
    const CGFloat width = olderScreenWidth() - 20;
    titleLabel->setText(nw::gold::recordText(record, "name"));
    const CGFloat titleHeight = nw::measureText(titleLabel->text(), titleLabel->font, width).height;
    titleLabel->setFrame(CGRectMake(10, 10, width, titleHeight));
    addressLabel->setText("兑换地址： " + nw::gold::recordText(record, "address"));
    const CGFloat addressHeight = nw::measureText(addressLabel->text(), addressLabel->font, width).height;
    addressLabel->setFrame(CGRectMake(10, CGRectGetMaxY(titleLabel->frame()) + 3, width, addressHeight));
    line->setFrame(CGRectMake(0, CGRectGetMaxY(addressLabel->frame()) + 9, olderScreenWidth(), 1));
    return CGRectGetMaxY(line->frame());
}

void GoldDetailCell::setProgress(double fraction)
{
    const CGRect back = progressBackground->bounds();
    // Held between 0 and 1 so that the bar stays within its background: on a width of 300, 0.25
    // gives 75 and 1.5 gives 300.
    progressBar->setFrame(CGRectMake(0, 0, back.size.width * std::clamp(fraction, 0.0, 1.0), back.size.height));
}

// ---- tableviewFooterView

void tableviewFooterView::initWithFrame(CGRect frame)
{
    // The parts are sized from the screen, not from the given frame, so the frame should span the
    // screen's width.
    UIView::initWithFrame(frame);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    std::weak_ptr<tableviewFooterView> weak = sharedAs<tableviewFooterView>();
    columnView = UIView::make<TitleColumnView>(CGRectMake(0, 0, screen.width, kStripHeight));
    columnView->setColumnArray({"个人金币兑换", "家庭金币兑换"});
    // The strip belongs to this view and keeps the callback, so the callback holds the view only
    // weakly.
    columnView->TitleSelected = nw::weakForward(weak, &tableviewFooterView::TitleSelected);
    addSubview(columnView);
    addSubview(olderLine(CGRectMake(0, 44, screen.width, 1)));
    const CGFloat listHeight = screen.height - kPagerInset;
    pager = UIView::make<UIScrollView>(CGRectMake(0, kStripHeight, screen.width, listHeight));
    pager->pagingEnabled = true;
    pager->bounces = false;
    pager->showsHorizontalScrollIndicator = false;
    // Two screens wide and exactly as high as the pager, so it moves sideways only and the tables
    // do the vertical scrolling.
    pager->setContentSize(CGSizeMake(screen.width * 2, listHeight));
    pager->setDelegate(sharedAs<UIScrollViewDelegate>());
    addSubview(pager);
    for (long page = 0; page < 2; ++page) {
        auto table = UITableView::withStyle(CGRectMake(screen.width * static_cast<CGFloat>(page), 0, screen.width,
                                                       listHeight),
                                            UITableViewStylePlain);
        table->tag = page == 0 ? kPersonalTag : kFamilyTag;
        table->separatorStyle = UITableViewCellSeparatorStyleNone;
        table->showsVerticalScrollIndicator = false;
        // Both tables take their rows from this one object, which doesn't ask which table is
        // calling, so they show the same goods.
        table->setDataSource(sharedAs<UITableViewDataSource>());
        table->setDelegate(sharedAs<UITableViewDelegate>());
        pager->addSubview(table);
        (page == 0 ? personalTable : familyTable) = table;
    }
    load();
}

// HHCell decides how many goods fit in a row, so the cell is given the whole array and a row
// number rather than a single record.
long tableviewFooterView::numberOfRowsInSection(UITableView&, long) { return HHCell::rowCount(dataArray.size()); }

std::shared_ptr<UITableViewCell> tableviewFooterView::cellForRowAtIndexPath(UITableView& table,
                                                                            const NSIndexPath& indexPath)
{
    auto cell = table.dequeueOrMakeCell<HHCell>(HHCell::kIdentifier);
    cell->dataArray(dataArray, indexPath.row, false);
    // Copied because the block runs on a later tap, when the index path passed by reference may be
    // gone.
    const long row = indexPath.row;
    cell->block = [row](long tile) { NSLog("goods row %ld tile %ld", row, tile); };
    return cell;
}

void tableviewFooterView::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // This view is the tables' delegate as well, so the end of a vertical scroll can arrive here
    // and must not change the title.
    if (&scrollView != pager.get()) return;
    const CGFloat width = pager->bounds().size.width;
    // Adding a half rounds to the nearest page: at a width of 320, an offset of 310 gives 1 and
    // one of 150 gives 0. The width check avoids a division by zero before layout.
    if (width > 0) columnView->selectTitle(static_cast<long>(pager->contentOffset().x / width + 0.5));
}

// The other direction of the link: title 1 moves a 320-point pager to 320. A move made from code
// has no deceleration, so it doesn't come back through scrollViewDidEndDecelerating.
void tableviewFooterView::TitleSelected(long index)
{
    pager->setContentOffset(CGPointMake(pager->bounds().size.width * static_cast<CGFloat>(index), 0));
}

void tableviewFooterView::load()
{
    std::weak_ptr<tableviewFooterView> weak = sharedAs<tableviewFooterView>();
    // getGoodsList returns its reply directly and so holds up the calling thread, which must not
    // be the main one.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak] {
        Json reply = TQHTTPRequset::getGoodsList(
            {{"goodtype", "4"}, {"picwidth", "0"}, {"picheight", "0"}, {"pageSize", 20}});
        dispatch_async(dispatch_get_main_queue(), [weak, reply = std::move(reply)] {
            // Locked only here, on the main queue, so the background work doesn't keep the view
            // alive and a reply for a closed view is dropped.
            auto me = weak.lock();
            const Json* data = nw::objectForKey(reply, "data");
            // The reply needs an array under "data" and a "verification" of 1; otherwise the rows
            // stay as they were.
            if (!me || !data || !data->is_array() || nw::integerValue(nw::objectForKey(reply, "verification")) != 1)
                return;
            // Copied, because data points into the reply, which ends with this block. Both tables
            // read the array, so both are reloaded after it changes.
            me->dataArray = *data;
            me->personalTable->reloadData();
            me->familyTable->reloadData();
        });
    });
}

// ---- RQGoldShopVC

void RQGoldShopVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    setTitleString("金币商城");
}

namespace nw::gold {

// Registers the screen under its class name, the key by which it is opened.
void registerOlderGoldViews() { registerPushedScreen<RQGoldShopVC>(RQGoldShopVC::kClassName); }

}  // namespace nw::gold
