/*
 * Builds the merchant, goods and seller rows and registers the first two by class name. Each row
 * creates its views once in initWithStyle and a fill method then writes a record into them; since
 * rows are reused, a fill has to undo what an earlier one left behind. Several fills exist per row
 * because the records name their fields differently, and the registered builders choose one from
 * the request's "fill" option. Texts, marks and picture rules come from the merchant_row_texts
 * helpers, while positions follow the screen size through the small scale functions at the top.
 */
#include "mall/merchants/legacy/cells/merchant_rows.hpp"

#include <algorithm>

#include "foundation/screens/row_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/merchants/legacy/cells/merchant_row_texts.hpp"
#include "mall/merchants/legacy/legacy_support.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

using namespace nw::merchants;
using nw::description;
using nw::doubleValue;
using nw::integerValue;

namespace {

constexpr const char* kMerchantRowRed = "#E60006";
constexpr const char* kMerchantRowGrey = "#8C8C8C";
constexpr const char* kMerchantRowLine = "#EEEEEE";

// Screens up to 480 points high keep the fixed base sizes; the scale functions, row height and
// picture sizes all switch on this test.
bool rowTallScreen() { return UIScreen::mainScreen()->bounds().size.height > 480; }
// Width / 320 on screens taller than 480 points, else 1.
CGFloat rowWidthScale() { return rowTallScreen() ? merchantScreenWidth() / 320 : 1; }
// A height of 568 points is the base and gives 1; 667 gives about 1.17.
CGFloat rowHeightScale() { return rowTallScreen() ? UIScreen::mainScreen()->bounds().size.height / 568 : 1; }
// Picks between two hand-set values, the first for large phones; it does not add anything.
CGFloat rowPlus(CGFloat large, CGFloat other) { return nw::isLargePhoneScreen() ? large : other; }

std::shared_ptr<UILabel> rowLabelOf(CGRect frame, UIFont font, UIColor textColour,
                                    NSTextAlignment alignment = NSTextAlignmentLeft)
{
    auto made = UIView::make<UILabel>(frame);
    made->font = font;
    made->textColor = textColour;
    made->textAlignment = alignment;
    made->setBackgroundColor(UIColor::clearColor());
    return made;
}

std::shared_ptr<UIImageView> rowPictureView(CGRect frame, const char* image)
{
    auto made = UIView::make<UIImageView>(frame);
    // A null name leaves the view without a picture.
    if (image) made->setImage(UIImage::imageNamed(image));
    return made;
}

// The row height of the older lists: the picture's rowPlus 20 points.
CGFloat rowListHeight() { return rowTallScreen() ? merchantScreenWidth() / 320 * 60 + 20 : 80; }

}  // namespace

// ---- ChannelDetailCell

void ChannelDetailCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = merchantScreenWidth();
    const bool tall = rowTallScreen();
    // The picture keeps its 4 to 3 shape while growing with the width: at 375 points it is 93.75
    // by about 70.3, and the texts start at x 113.75.
    const CGFloat pictureW = tall ? W / 320 * 80 : 80, pictureH = tall ? W / 320 * 60 : 60;
    const CGFloat textX = 10 + pictureW + 10;
    auto content = contentView();

    imgView = rowPictureView(CGRectMake(10, 10, pictureW, pictureH), "list_default");
    imgView->setBackgroundColor(UIColor::redColor());
    imgView->contentMode = UIViewContentModeScaleAspectFill;
    imgView->setClipsToBounds(true);
    titleLab = rowLabelOf(CGRectMake(textX, rowPlus(14, 10), tall ? W / 320 * 160 : 160, 20),
                          UIFont::systemFontOfSize(rowPlus(17, 14)), UIColor::blackColor());
    starImgBG = rowPictureView(CGRectMake(textX, rowPlus(37, 33), kStarWidth, 17), "star_gray");
    // The lit stars lie exactly over the grey ones. Left alignment and clipping let a narrower
    // frame cut stars off at the right instead of squeezing the picture.
    starImg = rowPictureView(starImgBG->frame(), "star");
    starImg->contentMode = UIViewContentModeLeft;
    starImg->setClipsToBounds(true);
    buinessImg = rowPictureView(CGRectMake(W - 120, rowPlus(16, 12), 47, 15), "att_saler_pic");
    googsLab = rowLabelOf(CGRectMake(textX, rowPlus(56, 52), W - 160, 20), UIFont::systemFontOfSize(rowPlus(15, 14)),
                          UIColor::blackColor());
    // This label and otherPrice are two places for the same per-person price; a fill shows at most
    // one of them and hides the other.
    priceLab = rowLabelOf(CGRectMake(W - 80, 20, 70, 20), UIFont::systemFontOfSize(12), UIColor::lightGrayColor(),
                          NSTextAlignmentRight);
    otherPrice = rowLabelOf(CGRectMake(10 + pictureW + 79, 33, 70, 20), UIFont::systemFontOfSize(12),
                            UIColor::blackColor(), NSTextAlignmentRight);
    distanceLab = rowLabelOf(CGRectMake(W - 80, rowPlus(15, 11), 75, 18), UIFont::systemFontOfSize(rowPlus(13, 12)),
                             UIColor::blackColor(), NSTextAlignmentRight);
    // markImg0 is the left slot and markImg the right one, 2 points apart, with the right slot
    // ending 10 points from the edge.
    markImg0 = rowPictureView(CGRectMake(W - 50, rowPlus(49, 45), 19, 15), "order_pic");
    markImg = rowPictureView(CGRectMake(W - 29, rowPlus(49, 45), 19, 15), "group_pic");
    // The line is the last point of the row, which is the picture height plus 20: y 79 in a row of
    // 80.
    lineImageView = rowPictureView(CGRectMake(0, pictureH + 19, W, 1), "line_cell");
    commend = rowLabelOf(CGRectMake(W - 80, 40, 70, 20), UIFont::systemFontOfSize(15), merchantColour(kMerchantRowRed),
                         NSTextAlignmentCenter);
    commend->setText("推荐");
    commend->setHidden(true);
    for (const std::shared_ptr<UIView>& part : std::initializer_list<std::shared_ptr<UIView>>{
             imgView, titleLab, starImgBG, starImg, buinessImg, googsLab, priceLab, otherPrice, distanceLab, markImg0,
             markImg, lineImageView, commend})
        content->addSubview(part);
    // Lights four of the five stars until the first fill. It reads the frames of both star views,
    // so it has to come after they are made.
    setProgressImgview(Json(4));
}

// Static, so a table can ask for the height before a row exists. It has to match the picture size
// chosen in initWithStyle: at 375 points wide it is 70.3 plus 20, about 90.3.
CGFloat ChannelDetailCell::rowHeight() { return rowListHeight(); }

void ChannelDetailCell::setProgressImgview(const Json& level)
{
    CGRect frame = starImg->frame();
    // The full width is read from the grey bar, which does not change. Taking it from the lit bar
    // would shrink the stars further with each fill.
    frame.size.width = litStarWidth(level, starImgBG->frame().size.width);
    starImg->setFrame(frame);
}

void ChannelDetailCell::setImageWithMark(long mark)
{
    // Changes the right slot's picture alone; whether the slot shows is decided in fillMarks.
    markImg->setImage(UIImage::imageNamed(mark ? "group_pic" : "order_pic"));
}

void ChannelDetailCell::fillMarks(const Json& record)
{
    const RowMarks marks = rowMarks(record);
    // Both slots are shown or hidden on each fill, so marks of the record shown before do not stay
    // in a reused row.
    markImg0->setHidden(!marks.leftShown);
    markImg0->setImage(UIImage::imageNamed("order_pic"));
    markImg->setHidden(!marks.rightShown);
    if (marks.rightShown) markImg->setImage(UIImage::imageNamed(marks.rightImage));
}

void ChannelDetailCell::fillPlace(const Json& record, const char* titleKey, const char* tagKey,
                                  const std::string& distance, const std::shared_ptr<UILabel>& priceShown,
                                  const std::shared_ptr<UILabel>& priceHidden)
{
    // Shared body of refershCell and refershCell1. The callers supply what differs: the keys for
    // title and second line, the finished distance text, and which of the two price labels is
    // used.
    buinessImg->setHidden(true);
    showRowPicture(imgView, textOf(record, "img"));
    titleLab->setText(textOf(record, titleKey));
    googsLab->setText(textOf(record, tagKey));
    commend->setHidden(integerValue(valueOf(record, "iscommend")) == 0);
    distanceLab->setText(distance);
    setProgressImgview(valueOf(record, "starlevel"));
    const std::string price = perCapitaText(valueOf(record, "renjun"));
    priceShown->setText(price);
    // An empty price hides its label, and a later record with a price brings it back.
    priceShown->setHidden(price.empty());
    priceHidden->setHidden(true);
    fillMarks(record);
}

void ChannelDetailCell::refershCell(const Json& record)
{
    fillPlace(record, "name", "tag", merchantDistanceText(valueOf(record, "distance")), priceLab, otherPrice);
}

void ChannelDetailCell::refershCell1(const Json& record)
{
    // Branch records carry their name in "sname" and show the address where the other fill shows
    // the tag. The price goes to the lower label, and the distance changes to kilometres at 1000
    // metres instead of above 500.
    fillPlace(record, "sname", "address", branchDistanceText(valueOf(record, "distance")), otherPrice, priceLab);
}

void ChannelDetailCell::refershDetailCell(const Json& record)
{
    buinessImg->setHidden(true);
    const std::string pictures = textOf(record, "pics");
    // "pics" may list several addresses split by commas, and the first is shown: "a.jpg,b.jpg"
    // gives "a.jpg". Without a comma, find returns npos and substr keeps the whole text; an empty
    // text stays empty.
    showRowPicture(imgView, pictures.substr(0, pictures.find(',')));
    titleLab->setText(textOf(record, "name"));
    // Cleared because another fill may have left a tag or an address in the reused row.
    googsLab->setText("");
    commend->setHidden(true);
    const std::string price = perCapitaText(valueOf(record, "renjun"));
    priceLab->setText(price);
    priceLab->setHidden(price.empty());
    otherPrice->setHidden(true);
    setProgressImgview(valueOf(record, "starlevel"));
    fillMarks(record);
}

// ---- GoodsCell

void GoodsCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    // Widths and picture sizes use the width scale, while the vertical positions of the texts
    // below the title use the height scale.
    const CGFloat W = merchantScreenWidth(), sx = rowWidthScale(), sy = rowHeightScale();
    const CGFloat pictureW = 80 * sx, right = 10 + pictureW;
    imgView = rowPictureView(CGRectMake(10, 10, pictureW, 60 * sx), "list_default");
    imgView->contentMode = UIViewContentModeScaleAspectFill;
    imgView->setClipsToBounds(true);
    contentView()->addSubview(imgView);
    lineImageView = rowPictureView(CGRectMake(0, 60 * sx + 19, W, 1), "line_cell");
    contentView()->addSubview(lineImageView);

    titleLab = rowLabelOf(CGRectMake(right + 10, rowPlus(10, 5), (W - pictureW - 30), 20),
                          UIFont::systemFontOfSize(rowPlus(18, 15)), UIColor::blackColor());
    titleLab->numberOfLines = 1;
    // Each text is placed from the bottom of the one above, so the order of creation matters. On a
    // 320 by 568 screen that is no large phone, the title ends at 25, the subtitle covers 25 to
    // 57, and the price starts at 53, the market price at 56 and the sold count at 55.
    const CGFloat titleBottom = titleLab->frame().origin.y + 20;
    WIFILab = rowLabelOf(CGRectMake(right + 5, titleBottom * sy, W - right - 20, 32),
                         UIFont::systemFontOfSize(rowPlus(13, 12)), merchantColour(kMerchantRowGrey));
    WIFILab->numberOfLines = 0;
    const CGFloat subtitleBottom = WIFILab->frame().origin.y + 32;
    priceLab = rowLabelOf(CGRectMake(right + 10, (subtitleBottom + rowPlus(-7, 0)) * sy - 4, 60, 18),
                          UIFont::boldSystemFontOfSize(rowPlus(17, 16)), merchantColour(kMerchantRowRed));
    costPriceLab = rowLabelOf(CGRectMake(right + 10 + 60, (subtitleBottom + rowPlus(-5, 2)) * sy - 3, 80, 14),
                              UIFont::systemFontOfSize(rowPlus(15, 14)), UIColor::lightGrayColor());
    // soldTop reads the subtitle's frame, so WIFILab must exist by now.
    buyNumLabel = rowLabelOf(CGRectMake(W - 60, soldTop(), 80, 14), UIFont::systemFontOfSize(rowPlus(15, 14)),
                             UIColor::lightGrayColor());
    distanceLabel = rowLabelOf(CGRectMake(W - 80, rowPlus(14, 6), 75, 18), UIFont::systemFontOfSize(rowPlus(15, 14)),
                               UIColor::lightGrayColor(), NSTextAlignmentRight);
    for (const auto& part : {titleLab, WIFILab, priceLab, costPriceLab, buyNumLabel, distanceLabel})
        contentView()->addSubview(part);
}

CGFloat GoodsCell::rowHeight() { return rowListHeight(); }

CGFloat GoodsCell::soldTop() const
{
    // Worked out from the subtitle's current frame, so initWithStyle and refershCell1 place the
    // sold count at the same height.
    const CGFloat subtitleBottom = WIFILab->frame().origin.y + WIFILab->frame().size.height;
    return (subtitleBottom + rowPlus(-5, 2)) * rowHeightScale() - 4;
}

void GoodsCell::fillPrices(const Json& price, const Json& market, bool groupBuy)
{
    priceLab->setText(goodsPriceText(price));
    CGRect frame = priceLab->frame();
    // The price label is fitted to its text first, because the market price is placed behind it.
    // With the label at x 100 and a text 48 points wide, the label becomes 50 wide and the market
    // price starts at 152.
    frame.size.width = Unit::widthWithString(priceLab->text(), priceLab->font) + 2;
    priceLab->setFrame(frame);
    const std::string marketText = goodsPriceText(market);
    costPriceLab->setAttributedText(Unit::string(marketText));
    CGRect cost = costPriceLab->frame();
    cost.origin.x = frame.origin.x + frame.size.width + 2;
    // Where the 640 by 1136 screen mode holds, a group-buy row gives the market price a fixed 70
    // points whatever its text; in the other cases the label follows the measured text.
    cost.size.width =
        groupBuy && nw::isScreenMode(640, 1136) ? 70 : Unit::widthWithString(marketText, costPriceLab->font) + 2;
    costPriceLab->setFrame(cost);
}

void GoodsCell::refershCell1(const Json& record)
{
    const Json sold = valueOf(record, "buypeople");
    // A missing count leaves the label empty, while a count of 0 that was sent is still written.
    buyNumLabel->setText(sold.is_null() ? std::string() : "已售:" + description(&sold));
    const CGFloat soldWidth = Unit::widthWithString(buyNumLabel->text(), buyNumLabel->font);
    // Refitted on each fill so that the text ends 5 points from the right edge: on a 320 point
    // screen a text 50 points wide starts at x 265.
    buyNumLabel->setFrame(CGRectMake(merchantScreenWidth() - 5 - soldWidth, soldTop(), soldWidth, 14));
    distanceLabel->setText(goodsDistanceText(valueOf(record, "distance")));
    showRowPicture(imgView, textOf(record, "pics"));
    const std::string brand = textOf(record, "brandname");
    // The shop's name stands in when the record has no brand.
    titleLab->setText(brand.empty() ? textOf(record, "mshopname") : brand);
    WIFILab->setText(goodsSubtitle(record));
    // Keys are matched letter for letter, so this spelling has to agree with the record; a
    // mismatch reads as null and leaves the price empty.
    fillPrices(valueOf(record, "salePirce"), valueOf(record, "marketPrice"), true);
}

void GoodsCell::refershCell(const Json& record)
{
    const Json sold = valueOf(record, "ActualBuyNum");
    buyNumLabel->setText(sold.is_null() ? std::string() : "已售:" + description(&sold));
    showRowPicture(imgView, textOf(record, "img"));
    titleLab->setText(textOf(record, "name"));
    // This fill has no subtitle, so one left by refershCell1 in a reused row is removed.
    WIFILab->setText("");
    fillPrices(valueOf(record, "GroupPrice"), valueOf(record, "MarketPrice"), false);
}

// ---- SellerInfoCell

void SellerInfoCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = merchantScreenWidth();
    titleLab = rowLabelOf(CGRectMake(15, 10, W - 76, 20), UIFont::systemFontOfSize(16), UIColor::blackColor());
    // Starts with no height; refershLableFrame sets it once an address is known.
    addressLab =
        rowLabelOf(CGRectMake(15, 35, W - 16, 0), UIFont::systemFontOfSize(14), merchantColour(kMerchantRowGrey));
    addressLab->numberOfLines = 0;
    addressLab->lineBreakMode = NSLineBreakByWordWrapping;
    auto divider = UIView::make(CGRectMake(W - 60, 10, 1, 30));
    divider->setBackgroundColor(merchantColour(kMerchantRowLine));
    auto bottom = UIView::make(CGRectMake(0, kHeight - 1, W, 1));
    bottom->setBackgroundColor(merchantColour(kMerchantRowLine));
    auto circle = UIView::make(CGRectMake(W - 45, 10, 30, 30));
    // A radius of half the 30 point side turns the square into a circle. The button inside is 20
    // points wide and set in by 5, which centres it.
    circle->layer()->cornerRadius = 15;
    circle->setClipsToBounds(true);
    circle->layer()->borderWidth = 2;
    circle->layer()->borderColor = merchantColour(kMerchantRowRed);
    CallBtn = Unit::creatButton(CGRectMake(5, 5, 20, 20), "", UIImage::imageNamed("phone_btn_after@2x"),
                                UIImage::imageNamed("phone_btn_after@2x"), nullptr);
    CallBtn->setBackgroundColor(UIColor::whiteColor());
    circle->addSubview(CallBtn);
    for (const std::shared_ptr<UIView>& part :
         std::initializer_list<std::shared_ptr<UIView>>{titleLab, addressLab, divider, bottom, circle})
        contentView()->addSubview(part);
}

void SellerInfoCell::refersh(const Json& record)
{
    const std::string address = textOf(record, "address");
    addressLab->setText(address);
    // The frame depends on the address, so it is measured again with every record.
    refershLableFrame(address);
    titleLab->setText(textOf(record, "sname"));
}

void SellerInfoCell::refershLableFrame(const std::string& text)
{
    CGRect frame = addressLab->frame();
    frame.size.width = merchantScreenWidth() - 16;
    // The measuring width equals the label's own: with x at 15 on a 320 point screen both are 304.
    // If the two drifted apart, lines could be cut off or leave a gap. An empty address takes no
    // height and is not measured.
    frame.size.height =
        text.empty() ? 0 : Unit::heightWithString(text, addressLab->font, merchantScreenWidth() - 1 - frame.origin.x);
    addressLab->setFrame(frame);
}

// ---- registration

namespace nw::merchants {

void registerMerchantRows()
{
    RowRegistry::registerRow(ChannelDetailCell::kClassName, [](UITableView& tableView, const RowRequest& request) {
        // The row may come back from the reuse pool filled by a different method, since the
        // identifier is the caller's choice and "fill" is read separately.
        auto cell = tableView.dequeueOrMakeCell<ChannelDetailCell>(request.identifier);
        const std::string fill = textOf(request.options, "fill");
        // A missing or unknown "fill" ends in refershCell.
        if (fill == "refershCell1")
            cell->refershCell1(request.record);
        else if (fill == "refershDetailCell")
            cell->refershDetailCell(request.record);
        else
            cell->refershCell(request.record);
        // Set after the fill, and to the same height as rowHeight gives, so the row and the
        // table's layout agree.
        cell->setFrame(CGRectMake(0, 0, merchantScreenWidth(), ChannelDetailCell::rowHeight()));
        return std::shared_ptr<UITableViewCell>(cell);
    });
    RowRegistry::registerRow(GoodsCell::kClassName, [](UITableView& tableView, const RowRequest& request) {
        auto cell = tableView.dequeueOrMakeCell<GoodsCell>(request.identifier);
        // The default is the other way round from the merchant row: without a "fill" option, goods
        // are written by refershCell1, and refershCell has to be asked for by name.
        if (textOf(request.options, "fill") == "refershCell")
            cell->refershCell(request.record);
        else
            cell->refershCell1(request.record);
        cell->setFrame(CGRectMake(0, 0, merchantScreenWidth(), GoodsCell::rowHeight()));
        return std::shared_ptr<UITableViewCell>(cell);
    });
}

}  // namespace nw::merchants
