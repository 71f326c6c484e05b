/*
 * Lays out the home page's tiles, buttons and cells once with placeholder pictures, and fills them
 * later from reply rows. Building and filling are separate: the make and init functions create
 * subviews and tap handlers, while the refersh functions change pictures, texts and visibility, so
 * a refill of a reused cell adds no subviews here. Taps pass through onTouchUp, which holds its
 * owner weakly, to a weakly held delegate; without one a tap does nothing. The cells report the
 * tapped button, whose tag tells the position, while a tile hands over its whole row.
 */
#include "mall/catalogue/home/rq_mall_home_cells.hpp"

#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/lists/image_views.hpp"

using namespace nw::mall;

namespace {

constexpr const char* kGoodsPlaceholder = "shangpin_moren";
constexpr const char* kBannerPlaceholder = "banner_moren";
constexpr const char* kHotBigPlaceholder = "hot_moren01";
constexpr const char* kHotSmallPlaceholder = "hot_moren02";
constexpr const char* kOfferText = "特惠商品";
constexpr const char* kPlaceholderName = "Trovia商城";
constexpr CGFloat kTileGap = 6, kBand = 6;

std::shared_ptr<UILabel> homeLabel(CGRect frame, const std::string& text, const UIFont& font, const char* colour)
{
    auto label = UIView::make<UILabel>(frame);
    label->setText(text);
    label->font = font;
    label->textColor = hex(colour);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

}  // namespace

// ---- RQWButton

std::shared_ptr<RQWButton> RQWButton::make(CGRect frame, const std::vector<std::string>& imgArr,
                                           const std::vector<std::string>& titleArr)
{
    auto row = UIView::make<RQWButton>(frame);
    row->setBackgroundColor(UIColor::whiteColor());
    const std::size_t n = imgArr.size();
    // Without pictures the result is a plain white row, and leaving here keeps the width from
    // being divided by zero.
    if (n == 0) return row;
    // On a 320 x 568 screen four pictures get 80 points each, and the 35-point icon starts 22.5
    // points in. The side uses H for both directions so that the icon stays square.
    const CGFloat w = screenW() / static_cast<CGFloat>(n), side = H(35);
    for (std::size_t i = 0; i < n; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(static_cast<CGFloat>(i) * w, 0, w, frame.size.height));
        button->tag = kTagBase + static_cast<long>(i);
        auto picture = UIView::make<UIImageView>(CGRectMake((w - side) / 2, 10, side, side));
        picture->setImage(UIImage::imageNamed(imgArr[i]));
        // The picture and the title lie on top of the button, so they must let touches through to
        // it.
        picture->userInteractionEnabled = false;
        button->addSubview(picture);
        // A title list shorter than the picture list leaves the remaining buttons without text
        // instead of reading past its end.
        auto title = homeLabel(CGRectMake(0, 10 + side, w, 20), i < titleArr.size() ? titleArr[i] : "",
                               plusFont(14, 12), kBodyText);
        title->textAlignment = NSTextAlignmentCenter;
        title->userInteractionEnabled = false;
        button->addSubview(title);
        onTouchUp(button, row, "btnClicked:", [](RQWButton& self, const auto& sender) { self.btnClicked(sender); });
        row->addSubview(button);
        row->buttons.push_back(button);
    }
    return row;
}

void RQWButton::btnClicked(const std::shared_ptr<UIButton>& button)
{
    if (auto listener = delegate.lock()) listener->btnClickedWButton(button);
}

// ---- RQGCollectionView

CGFloat RQGCollectionView::tileHeight() { return H(220); }

void RQGCollectionView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    const CGFloat w = frame.size.width;
    // The container takes its height from tileHeight, not from the frame, so whoever makes a tile
    // has to give it a frame of that height.
    auto container = UIView::make(CGRectMake(0, 0, w, tileHeight()));
    container->setBackgroundColor(UIColor::whiteColor());
    addSubview(container);

    imgView = UIView::make<UIImageView>(CGRectMake(0, 0, w, H(147)));
    imgView->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill lets a picture spill over the edges of its view; clipping cuts it off there,
    // before it covers the name below.
    imgView->setClipsToBounds(true);
    imgView->setImage(UIImage::imageNamed(kGoodsPlaceholder));
    container->addSubview(imgView);

    markView = UIView::make(CGRectMake(0, 0, 34, 40));
    auto markPicture = UIView::make<UIImageView>(CGRectMake(0, 0, 34, 40));
    markPicture->setImage(UIImage::imageNamed("pic_mark"));
    markView->addSubview(markPicture);
    auto markText = homeLabel(CGRectMake(0, 0, 34, 35), kOfferText, UIFont::systemFontOfSize(12), "#ffffff");
    markText->textAlignment = NSTextAlignmentCenter;
    // Four characters of 12 points need about 48 points, more than the badge's 34, so the text
    // must be free to wrap.
    markText->numberOfLines = 0;
    markView->addSubview(markText);
    markView->setHidden(true);
    container->addSubview(markView);

    // At a height of 568 the picture ends at 147, the name runs from 155 to 185, the line lies at
    // 190 and the price row ends at 216, inside the 220-point tile. A change to one of these
    // heights has to keep the sum within tileHeight.
    const CGFloat nameTop = imgView->frame().size.height + 8;
    labTitle = homeLabel(CGRectMake(6, nameTop, w - 12, H(30)), "商品标题", plusFont(14, 12), kBodyText);
    labTitle->numberOfLines = 2;
    container->addSubview(labTitle);
    const CGFloat lineTop = nameTop + H(30) + 5;
    auto line = UIView::make(CGRectMake(6, lineTop, w - 12, 1));
    line->setBackgroundColor(hex("#f4f4f4"));
    container->addSubview(line);
    labPrice = homeLabel(CGRectMake(6, lineTop + 6, w / 2 - 6, 20), "￥1321", plusFont(16, 14), "#d54a49");
    container->addSubview(labPrice);
    labSellNum = homeLabel(CGRectMake(w / 2, lineTop + 6, w / 2 - 6, 20), "已售22", plusFont(16, 14), "#d54a49");
    labSellNum->textAlignment = NSTextAlignmentRight;
    container->addSubview(labSellNum);

    // The clear button is added last so that it lies over the picture and the labels and catches a
    // tap anywhere on the tile. A view added to the container after it could take those taps away.
    auto tap = UIButton::buttonWithType(UIButtonTypeCustom);
    tap->setFrame(container->bounds());
    onTouchUp(tap, sharedAs<RQGCollectionView>(), "btnClickedForGoodsDetails",
              [](RQGCollectionView& self, const auto&) { self.btnClickedForGoodsDetails(); });
    container->addSubview(tap);
}

void RQGCollectionView::setGoodsDic(const Json& row)
{
    // Kept for btnClickedForGoodsDetails, and replaced together with the display, so that a reused
    // tile reports the row it now shows.
    dic = row;
    showGoodsRow(row, kGoodsPlaceholder, imgView, *labTitle, *labPrice, *labSellNum, *markView);
}

void RQGCollectionView::btnClickedForGoodsDetails()
{
    if (auto listener = delegate.lock()) listener->btnClickedForGoodsDetails(dic);
}

// ---- RQGCollectionCell

void RQGCollectionCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(hex("#f4f4f4"));
    contentView()->setBackgroundColor(hex("#f4f4f4"));
    // The 26 is two outer margins of 10 plus kTileGap, so a new gap has to be worked in here too.
    // At 320 points each tile is 147 wide, the right one starting at 163 and ending at 310.
    const CGFloat w = (screenW() - 26) / 2;
    leftView = UIView::make<RQGCollectionView>(CGRectMake(10, 0, w, RQGCollectionView::tileHeight()));
    rightView = UIView::make<RQGCollectionView>(CGRectMake(10 + w + kTileGap, 0, w, RQGCollectionView::tileHeight()));
    contentView()->addSubview(leftView);
    contentView()->addSubview(rightView);
}

std::vector<Json> RQGCollectionCell::dataArray(const std::vector<Json>& list, long row)
{
    std::vector<Json> rows;
    // With five goods, row 0 takes items 0 and 1, and row 2 starts at 4, where no pair is left, so
    // the odd count gives item 4 alone. Row 3 would start at 6, past the end, and gets nothing.
    const auto first = static_cast<std::size_t>(2 * row);
    if (list.size() >= first + 2)
        rows = {list[first], list[first + 1]};
    else if (list.size() % 2 == 1 && first < list.size())
        rows = {list[first]};
    refershCellArr(rows);
    return rows;
}

void RQGCollectionCell::refershCellArr(const std::vector<Json>& rows)
{
    if (rows.empty()) return;
    leftView->setHidden(false);
    leftView->setGoodsDic(rows[0]);
    // Set in both directions, because a reused cell may have been the odd last row and still have
    // its right tile hidden.
    rightView->setHidden(rows.size() < 2);
    if (rows.size() >= 2) rightView->setGoodsDic(rows[1]);
}

// ---- RQHotCell

void RQHotCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    // This call creates the three buttons; refershCellArr needs them in place before it can show
    // pictures.
    awakeFromNib();
}

void RQHotCell::awakeFromNib()
{
    selectionStyle = UITableViewCellSelectionStyleNone;
    // This local W hides the scaling function of the same name, which is why the calls below spell
    // out nw::mall::W.
    const CGFloat W = screenW();
    const auto make = [this](CGRect frame, const char* placeholder, long tag) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(frame);
        button->setBackgroundImage(UIImage::imageNamed(placeholder), UIControlStateNormal);
        button->tag = tag;
        onTouchUp(button, sharedAs<RQHotCell>(), "btnClickedForGoodsDetails:", [](RQHotCell& self, const auto& sender) {
            self.btnClickedForGoodsDetails(sender);
        });
        contentView()->addSubview(button);
        return button;
    };
    btnBig = make(CGRectMake(10, 0, nw::mall::W(190), H(110)), kHotBigPlaceholder, kBigTag);
    // Keeps a 10-point margin on the right: at 320 points it gives 204, four points beyond the big
    // picture's right edge at 200.
    const CGFloat smallX = W - nw::mall::W(106) - 10;
    btnTop = make(CGRectMake(smallX, 0, nw::mall::W(106), H(53)), kHotSmallPlaceholder, kTopTag);
    // Aligned with the big picture's lower edge: at a height of 568 it starts at 57 and ends at
    // 110, four points below the top one.
    btnBottom = make(CGRectMake(smallX, H(110) - H(53), nw::mall::W(106), H(53)), kHotSmallPlaceholder, kBottomTag);
}

void RQHotCell::refershCellArr(const std::vector<Json>& rows)
{
    if (rows.size() < 3) return;
    const auto picture = [](const Json& row) { return nw::modelOfDictionary<RQMallGoodsModel>(row)->imagesurl; };
    // Rows go to the buttons in tag order, and the page turns a tag back into a row by subtracting
    // kBigTag. Both sides have to change together.
    nw::showWebBackground(btnBig, picture(rows[0]), kHotBigPlaceholder);
    nw::showWebBackground(btnTop, picture(rows[1]), kHotSmallPlaceholder);
    nw::showWebBackground(btnBottom, picture(rows[2]), kHotSmallPlaceholder);
}

void RQHotCell::btnClickedForGoodsDetails(const std::shared_ptr<UIButton>& button)
{
    if (auto listener = delegate.lock()) listener->btnClicked(button, sharedAs<BaseCell>());
}

// ---- RQGoodsCell

CGFloat RQGoodsCell::rowHeight() { return H(150) + 6 + nw::mall::W(96) + 5 + H(30) + 25 + kBand; }

void RQGoodsCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = screenW(), side = nw::mall::W(96);
    const auto self = sharedAs<RQGoodsCell>();
    // The reference to self is good only while this function runs, which is as long as hook is
    // used. onTouchUp stores a weak copy, so the buttons do not keep their own cell alive.
    const auto hook = [&self](const std::shared_ptr<UIButton>& button) {
        onTouchUp(button, self, "btnClickedForGoodsDetails:", [](RQGoodsCell& cell, const auto& sender) {
            cell.btnClickedForGoodsDetails(sender);
        });
    };
    btnBig = UIButton::buttonWithType(UIButtonTypeCustom);
    btnBig->setFrame(CGRectMake(0, 0, W, H(150)));
    btnBig->setBackgroundImage(UIImage::imageNamed(kBannerPlaceholder), UIControlStateNormal);
    btnBig->tag = kAdTag;
    hook(btnBig);
    contentView()->addSubview(btnBig);

    // Pointers to the label fields, so that the loop can assign the fields themselves and not
    // copies of them.
    std::shared_ptr<UILabel>* names[3] = {&labDetailsLeft, &labDetailsCenter, &labDetailsRight};
    std::shared_ptr<UILabel>* prices[3] = {&labPriceLeft, &labPriceCenter, &labPriceRight};
    CGFloat priceBottom = 0;
    for (int i = 0; i < 3; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        // At 320 points the three places start at 10, 112 and 214, and the last ends at 310.
        const CGFloat x = 10 + static_cast<CGFloat>(i) * (side + 6);
        button->setFrame(CGRectMake(x, H(150) + 6, side, side));
        button->layer()->borderWidth = 1;
        button->layer()->borderColor = hex(kLine);
        button->setBackgroundImage(UIImage::imageNamed(kGoodsPlaceholder), UIControlStateNormal);
        // The tag offset equals the index in goodsButtons, and the page relies on it to find the
        // goods within its group of three.
        button->tag = kFirstGoodsTag + i;
        hook(button);
        contentView()->addSubview(button);
        goodsButtons.push_back(button);
        *names[i] =
            homeLabel(CGRectMake(x, H(150) + 6 + side + 5, side, H(30)), kPlaceholderName, plusFont(14, 12), kBodyText);
        (*names[i])->textAlignment = NSTextAlignmentCenter;
        (*names[i])->numberOfLines = 2;
        contentView()->addSubview(*names[i]);
        *prices[i] = homeLabel(CGRectMake(x, H(150) + 6 + side + 5 + H(30), side, 20), "", plusFont(14, 12), kTabRed);
        (*prices[i])->textAlignment = NSTextAlignmentCenter;
        contentView()->addSubview(*prices[i]);
        priceBottom = H(150) + 6 + side + 5 + H(30) + 20;
    }
    // The 20-point price label and this 5-point gap are the 25 in rowHeight. At 320 x 568 the band
    // runs from 312 to 318, exactly the row's height, so the two sums must stay in step.
    auto band = UIView::make(CGRectMake(0, priceBottom + 5, W, kBand));
    band->setBackgroundColor(hex("#f4f4f4"));
    contentView()->addSubview(band);
}

void RQGoodsCell::refershCell(const std::any& adRow)
{
    // The pointer form of any_cast yields null for another type instead of throwing; an empty
    // object then stands in for the row.
    const Json* row = std::any_cast<Json>(&adRow);
    const auto ad = nw::modelOfDictionary<RQMallAdModel>(row && row->is_object() ? *row : Json::object());
    nw::showWebBackground(btnBig, ad->imgurl, kBannerPlaceholder);
}

void RQGoodsCell::refershCellArr(const std::vector<Json>& rows)
{
    // The fixed indexes below depend on this check; any other count leaves the three places as
    // they are.
    if (rows.size() != 3) return;
    const std::shared_ptr<UILabel> names[3] = {labDetailsLeft, labDetailsCenter, labDetailsRight};
    const std::shared_ptr<UILabel> prices[3] = {labPriceLeft, labPriceCenter, labPriceRight};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto goods = nw::modelOfDictionary<RQMallGoodsModel>(rows[i].is_object() ? rows[i] : Json::object());
        nw::showWebBackground(goodsButtons[i], goods->imagesurl, kGoodsPlaceholder);
        names[i]->setText(goods->goodsname);
        prices[i]->setText(priceText(fieldOf(rows[i], "groupprice")));
    }
}

// The cell goes along with the button because the same tags occur in each goods cell; the page
// looks up the cell's index path to learn which row was tapped.
void RQGoodsCell::btnClickedForGoodsDetails(const std::shared_ptr<UIButton>& button)
{
    if (auto listener = delegate.lock()) listener->btnClicked(button, sharedAs<BaseCell>());
}
