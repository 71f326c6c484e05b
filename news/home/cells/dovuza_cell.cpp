/*
 * Fills one news row from an item and places its views in one of three arrangements. setModel
 * writes texts and pictures first, then calls the layout method for the item, which measures those
 * texts, sets the frames and leaves the row's height in cellHeight_; the separator is placed last,
 * from that height. heightFor adds up the same parts without any views, using the same title
 * measurement, so a change to a margin or size in a layout method has to be made there as well.
 * Cells are reused, so setModel also undoes what another arrangement may have left behind.
 */
#include "news/home/cells/dovuza_cell.hpp"

#include <algorithm>

#include "foundation/categories/date_categories.hpp"
#include "platform/core/text.hpp"
#include "platform/graphics/image.hpp"
#include "news/home/cells/row_look.hpp"

namespace {

// Sizes in points. The picture sizes and the title cap are passed through scaledX or scaledY where
// they are used; margins, mark, text line and icons keep these values on any screen.
constexpr CGFloat kNewsCellMargin = 10;
constexpr CGFloat kNewsCellMaxTitle = 44;
constexpr int kNewsCellTitleLines = 2;
// The gallery's title label is as tall as its text's lines, up to this many: enough for any title,
// while a text of any length costs no more than these lines.
constexpr int kNewsCellGalleryTitleLines = 10;
constexpr CGFloat kNewsCellMarkWidth = 35;
constexpr CGFloat kNewsCellLineHeight = 20;
constexpr CGFloat kNewsCellIcon = 16;
constexpr CGFloat kNewsCellPlay = 30;
constexpr long kNewsCellGalleryType = 10;
constexpr long kNewsCellVideoType = 9;
constexpr const char* kNewsCellMarkRed = "#ee0c00";
constexpr const char* kNewsCellMarkBlue = "#2595e3";
constexpr const char* kNewsCellGrey = "#999999";
constexpr const char* kNewsCellLine = "#f4f4f4";
// The mark text that counts as no mark: setModel shows neither text nor border for it.
constexpr const char* kNewsCellPlainMark = "普通";

// Splits the comma-separated list, so "a,b,c" gives three pictures. An empty list gives an empty
// vector, which the size checks in setModel read as zero pictures.
std::vector<std::string> newsCellPictures(const std::string& list)
{
    if (list.empty()) return {};
    return nw::componentsSeparatedByString(list, ",");
}

enum class NewsCellLayout { thumbnail, bigPicture, gallery };

// The gallery type is tested first, so an item of type 10 stays a gallery even when isbigimgmodal
// is 1.
NewsCellLayout newsCellLayoutOf(const DOVuza& item)
{
    if (item.articletype == kNewsCellGalleryType) return NewsCellLayout::gallery;
    return item.isbigimgmodal >= 1 ? NewsCellLayout::bigPicture : NewsCellLayout::thumbnail;
}

// Shared by the title label and newsCellTitleHeight. If the two used different fonts, the measured
// height would no longer fit the text drawn.
UIFont newsCellTitleFont() { return nw::news::rowFont(19, 17); }

// The title's width and the height its label is given: two lines within the largest title height,
// or, in the gallery, every line up to kNewsCellGalleryTitleLines (the label still shows two).
CGFloat newsCellTitleWidth(NewsCellLayout layout)
{
    const CGFloat W = nw::news::screenWidth();
    if (layout != NewsCellLayout::thumbnail) return W - 2 * kNewsCellMargin;
    // Takes off the left margin, the picture, the gap and the right margin. With a width of 320
    // and a picture 100 wide this leaves 320 - 120 - 10 = 190.
    return W - (kNewsCellMargin + nw::news::scaledX(100) + kNewsCellMargin) - kNewsCellMargin;
}

CGFloat newsCellTitleHeight(const std::string& title, NewsCellLayout layout)
{
    const CGFloat width = newsCellTitleWidth(layout);
    if (layout == NewsCellLayout::gallery)
        return nw::measureText(title, newsCellTitleFont(), width, kNewsCellGalleryTitleLines).height;
    // The cap is scaled with the screen while the text is measured as it is: at scale 1, two lines
    // measuring 46 are cut to 44, and a single line of 22 stays 22.
    return std::min(nw::measureText(title, newsCellTitleFont(), width, kNewsCellTitleLines).height,
                    nw::news::scaledY(kNewsCellMaxTitle));
}

}  // namespace

std::shared_ptr<DOVuzaCell> DOVuzaCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<DOVuzaCell>(kIdentifier, UITableViewCellStyleSubtitle);
}

void DOVuzaCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = contentView();
    imgViewBreviary = UIView::make<UIImageView>();
    imgViewBreviarySub1 = UIView::make<UIImageView>();
    imgViewBreviarySub2 = UIView::make<UIImageView>();
    lblTitle = nw::news::rowLabel(newsCellTitleFont(), UIColor::blackColor());
    lblMark = nw::news::rowLabel(nw::news::rowFont(14, 12), UIColor::colorWithHexString(kNewsCellMarkRed));
    lblMark->textAlignment = NSTextAlignmentCenter;
    lblMark->layer()->borderColor = UIColor::colorWithHexString(kNewsCellMarkRed);
    lblMark->layer()->borderWidth = 1;
    lblMark->layer()->cornerRadius = 4;
    lblMark->setClipsToBounds(true);
    lblTime = nw::news::rowLabel(nw::news::rowFont(14, 12), UIColor::colorWithHexString(kNewsCellGrey));
    lblLook = nw::news::rowLabel(nw::news::rowFont(14, 12), UIColor::colorWithHexString(kNewsCellGrey));
    imgViewLook = UIView::make<UIImageView>();
    playView = UIView::make<UIImageView>();
    lineView = UIView::make<UIView>();
    lineView->setBackgroundColor(UIColor::colorWithHexString(kNewsCellLine));
    // Later subviews are drawn over earlier ones, so playView has to come after imgViewBreviary to
    // be seen on the picture. No frames are set here; they come with the first setModel.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
             imgViewBreviary, imgViewBreviarySub1, imgViewBreviarySub2, lblTitle, lblMark, lblTime, imgViewLook,
             lblLook, playView, lineView})
        content->addSubview(view);
}

// The model is stored before anything else because the layout methods read the title and time from
// model_. A null model ends the call early, and the views and cellHeight_ keep the values of the
// previous item.
void DOVuzaCell::setModel(const std::shared_ptr<DOVuza>& model)
{
    model_ = model;
    if (!model_) return;
    const auto& item = *model_;
    const auto pictures = newsCellPictures(item.breviaryimges);
    const bool gallery = item.articletype == kNewsCellGalleryType;

    lblTitle->numberOfLines = kNewsCellTitleLines;
    lblTitle->setText(item.tlilte);
    nw::news::showPicture(imgViewBreviary, pictures.empty() ? std::string() : pictures[0]);

    // A gallery may take either branch, depending on isbigimgmodal, but ends up without time,
    // count and icons, because the gallery block further down clears them again.
    if (!gallery || item.isbigimgmodal != 0) {
        playView->setImage(UIImage::imageNamed("bofang_new"));
        lblTime->setText(item.updatetime.empty() ? std::string() : NSDate_Extension::timeInfoWithDateString(item.updatetime));
        imgViewLook->setImage(UIImage::imageNamed("liulan_new"));
        lblLook->setText(std::to_string(item.clickNum));
    } else {
        lblTime->setText("");
        imgViewLook->setImage(nullptr);
        lblLook->setText("");
    }
    playView->setHidden(item.articletype != kNewsCellVideoType);

    const auto mark = getMarkStr(item.articletype);
    // The emptied text is also a signal: layoutTimeAndCount takes an empty mark to mean that the
    // time starts at the left edge of the line. The border is set both ways, since a reused cell
    // may come from a row with the other setting.
    const bool noMark = mark == kNewsCellPlainMark || gallery;
    lblMark->setText(noMark ? std::string() : mark);
    lblMark->layer()->borderWidth = noMark ? 0 : 1;

    if (gallery) {
        lblTime->setText("");
        imgViewLook->setImage(nullptr);
        lblLook->setText("");
        playView->setHidden(true);
        imgViewBreviarySub1->setHidden(false);
        // Two tiles are shown for fewer than three pictures, so the second tile stays visible with
        // an empty address when the item has one picture. The third appears from three pictures
        // on.
        imgViewBreviarySub2->setHidden(pictures.size() < 3);
        nw::news::showPicture(imgViewBreviarySub1, pictures.size() > 1 ? pictures[1] : std::string());
        nw::news::showPicture(imgViewBreviarySub2, pictures.size() > 2 ? pictures[2] : std::string());
        layoutGallery(pictures.size());
    } else {
        // A reused cell may have been a gallery, so the side tiles are emptied and hidden. The
        // image is cleared after showPicture, which drops an image that call may have set at once.
        for (const auto& sub : {imgViewBreviarySub1, imgViewBreviarySub2}) {
            nw::news::showPicture(sub, "", "");
            sub->setImage(nullptr);
            sub->setHidden(true);
        }
        if (newsCellLayoutOf(item) == NewsCellLayout::bigPicture) layoutBigPicture();
        else layoutThumbnail();
    }
    // Needs the cellHeight_ the layout method has just computed: in a row 225 high the line lies
    // at 224, inside the row.
    lineView->setFrame(CGRectMake(0, cellHeight_ - 1, nw::news::screenWidth(), 1));
}

// Has to give the same sum as the layout method of each case. For a big picture at scale 1 with a
// title 44 high: 10 + 44 + 10 + 121 + 10 + 20 + 10 = 225, which is also what layoutBigPicture
// stores.
CGFloat DOVuzaCell::heightFor(const DOVuza& item)
{
    const NewsCellLayout layout = newsCellLayoutOf(item);
    switch (layout) {
    case NewsCellLayout::thumbnail: return kNewsCellMargin + nw::news::scaledY(70) + kNewsCellMargin;
    case NewsCellLayout::bigPicture:
        return kNewsCellMargin + newsCellTitleHeight(item.tlilte, layout) + kNewsCellMargin + nw::news::scaledY(121) +
               kNewsCellMargin + kNewsCellLineHeight + kNewsCellMargin;
    case NewsCellLayout::gallery:
        return kNewsCellMargin + newsCellTitleHeight(item.tlilte, layout) + kNewsCellMargin + nw::news::scaledY(65) +
               kNewsCellMargin;
    }
    // Not reached for the three layouts, as each case returns.
    return 0;
}

// Call this after lblMark has its frame and the labels have their texts, since both decide the
// positions. With a mark at 120 the time starts at 120 + 35 + 10 = 165; without one it starts at
// x.
void DOVuzaCell::layoutTimeAndCount(CGFloat x, CGFloat y)
{
    const CGFloat W = nw::news::screenWidth();
    const bool marked = !lblMark->text().empty();
    const CGFloat timeX = marked ? CGRectGetMaxX(lblMark->frame()) + kNewsCellMargin : x;
    // The width is that of the server's raw time text, as the row always measured it, on one line
    // no wider than the row (so a text of any length costs one line's layout).
    const CGFloat timeWidth =
        model_->updatetime.empty() ? 0 : nw::measureText(model_->updatetime, lblTime->font, W, 1).width;
    lblTime->setFrame(CGRectMake(timeX, y, timeWidth, kNewsCellLineHeight));
    const CGFloat countWidth = nw::measureText(lblLook->text(), lblLook->font).width;
    // The count is aligned to the right margin with the icon touching its left side: at width 320
    // a count 30 wide spans 280 to 310 and the icon 264 to 280. The 2 points centre the 16-point
    // icon on the 20-point line.
    lblLook->setFrame(CGRectMake(W - countWidth - kNewsCellMargin, y + 2, countWidth, kNewsCellIcon));
    imgViewLook->setFrame(CGRectMake(W - countWidth - kNewsCellMargin - kNewsCellIcon, y + 2, kNewsCellIcon, kNewsCellIcon));
}

void DOVuzaCell::layoutThumbnail()
{
    const CGFloat PW = nw::news::scaledX(100), PH = nw::news::scaledY(70);
    imgViewBreviary->setFrame(CGRectMake(kNewsCellMargin, kNewsCellMargin, PW, PH));
    playView->setFrame(CGRectMake((PW - kNewsCellPlay) / 2 + kNewsCellMargin, (PH - kNewsCellPlay) / 2 + kNewsCellMargin,
                                  kNewsCellPlay, kNewsCellPlay));
    const CGFloat X = kNewsCellMargin + PW + kNewsCellMargin;
    lblTitle->setFrame(CGRectMake(X, kNewsCellMargin, newsCellTitleWidth(NewsCellLayout::thumbnail),
                                  newsCellTitleHeight(model_->tlilte, NewsCellLayout::thumbnail)));
    // Aligns the bottom of the mark line with the bottom of the picture. At scale 1 the line runs
    // from 60 to 80, below a title that ends at 54 at the latest.
    const CGFloat Y = kNewsCellMargin + PH - kNewsCellLineHeight;
    lblMark->setFrame(CGRectMake(X, Y, kNewsCellMarkWidth, kNewsCellLineHeight));
    // Text and border colour are set on each layout because the big picture row uses blue and the
    // same cell may serve both.
    lblMark->textColor = UIColor::colorWithHexString(kNewsCellMarkRed);
    lblMark->layer()->borderColor = UIColor::colorWithHexString(kNewsCellMarkRed);
    layoutTimeAndCount(X, Y);
    cellHeight_ = kNewsCellMargin + PH + kNewsCellMargin;
}

void DOVuzaCell::layoutBigPicture()
{
    const CGFloat W = nw::news::screenWidth();
    lblTitle->setFrame(CGRectMake(kNewsCellMargin, kNewsCellMargin, newsCellTitleWidth(NewsCellLayout::bigPicture),
                                  newsCellTitleHeight(model_->tlilte, NewsCellLayout::bigPicture)));
    const CGFloat BH = nw::news::scaledY(121);
    // Hangs below the title's frame, so the title has to be placed first; the mark line then
    // follows from the picture's bottom edge.
    imgViewBreviary->setFrame(
        CGRectMake(kNewsCellMargin, CGRectGetMaxY(lblTitle->frame()) + kNewsCellMargin, W - 2 * kNewsCellMargin, BH));
    // A video's play icon sits in the middle of the big picture.
    const auto picture = imgViewBreviary->frame();
    playView->setFrame(CGRectMake(CGRectGetMidX(picture) - kNewsCellPlay / 2, CGRectGetMidY(picture) - kNewsCellPlay / 2,
                                  kNewsCellPlay, kNewsCellPlay));
    const CGFloat Y = CGRectGetMaxY(picture) + kNewsCellMargin;
    lblMark->setFrame(CGRectMake(kNewsCellMargin, Y, kNewsCellMarkWidth, kNewsCellLineHeight));
    lblMark->textColor = UIColor::colorWithHexString(kNewsCellMarkBlue);
    lblMark->layer()->borderColor = UIColor::colorWithHexString(kNewsCellMarkBlue);
    layoutTimeAndCount(kNewsCellMargin, Y);
    cellHeight_ = Y + kNewsCellLineHeight + kNewsCellMargin;
}

void DOVuzaCell::layoutGallery(std::size_t pictureCount)
{
    const CGFloat W = nw::news::screenWidth();
    lblTitle->setFrame(CGRectMake(kNewsCellMargin, kNewsCellMargin, newsCellTitleWidth(NewsCellLayout::gallery),
                                  newsCellTitleHeight(model_->tlilte, NewsCellLayout::gallery)));
    const bool three = pictureCount >= 3;
    // 40 is four margins and 30 is three, so both numbers depend on kNewsCellMargin. At width 320,
    // three tiles are about 93.3 wide and two are 145.
    const CGFloat TW = three ? (W - 40) / 3 : (W - 30) / 2;
    const CGFloat TH = nw::news::scaledY(65);
    const CGFloat Y = CGRectGetMaxY(lblTitle->frame()) + kNewsCellMargin;
    imgViewBreviary->setFrame(CGRectMake(kNewsCellMargin, Y, TW, TH));
    imgViewBreviarySub1->setFrame(CGRectMake(kNewsCellMargin + TW + kNewsCellMargin, Y, TW, TH));
    // With two tiles this frame starts at the screen's right edge (10 + 2 * 155 = 320), and
    // setModel has hidden the view.
    imgViewBreviarySub2->setFrame(CGRectMake(kNewsCellMargin + 2 * (TW + kNewsCellMargin), Y, TW, TH));
    // Empty frames remove what a reused cell had from another layout. playView needs none, as
    // setModel hides it for a gallery.
    lblMark->setFrame(CGRectZero);
    lblTime->setFrame(CGRectZero);
    lblLook->setFrame(CGRectZero);
    imgViewLook->setFrame(CGRectZero);
    cellHeight_ = Y + TH + kNewsCellMargin;
}
