/*
 * Maps the category record's fields and builds the page's two kinds of cell in code. Both cells
 * create their subviews first and then call awakeFromNib for fonts and colours; that order must
 * hold, because awakeFromNib dereferences the subviews. The table cell gets its frames once, from
 * the row size it is given, while the grid cell creates its subviews without frames and places
 * them in layoutSubviews.
 */
#include "mall/catalogue/search/rq_mall_classify_cells.hpp"

#include "mall/catalogue/home/mall_look.hpp"
#include "platform/graphics/image.hpp"

using namespace nw::mall;

const nw::ModelSchema& RQMallClassifyModel::modelSchema()
{
    static const nw::ModelSchema schema("RQMallClassifyModel", nullptr,
                                        {
                                            nw::property("classid", &RQMallClassifyModel::classid),
                                            nw::property("name", &RQMallClassifyModel::name),
                                            nw::property("icon", &RQMallClassifyModel::icon),
                                        });
    return schema;
}

namespace {
constexpr CGFloat kMarkerWidth = 3, kItemLabelHeight = 30;
}  // namespace

// ---- RQClassifyCell

std::shared_ptr<RQClassifyCell> RQClassifyCell::fromNib(CGSize rowSize)
{
    auto cell = UITableViewCell::withStyle<RQClassifyCell>(UITableViewCellStyleDefault, kIdentifier);
    cell->setFrame(CGRectMake(0, 0, rowSize.width, rowSize.height));
    cell->setBackgroundColor(hex(kPageGrey));
    cell->imgView = UIView::make<UIImageView>(CGRectMake(0, 0, kMarkerWidth, rowSize.height));
    cell->contentView()->addSubview(cell->imgView);
    // The title is centred in what the marker leaves free: in a row 90 wide it starts at 3 and is
    // 87 wide.
    cell->labTitle = UIView::make<UILabel>(CGRectMake(kMarkerWidth, 0, rowSize.width - kMarkerWidth, rowSize.height));
    cell->labTitle->textAlignment = NSTextAlignmentCenter;
    cell->labTitle->textColor = hex(kBodyText);
    cell->contentView()->addSubview(cell->labTitle);
    // The category table turns its own separators off, so each row draws its line inside its last
    // point.
    auto line = UIView::make(CGRectMake(0, rowSize.height - 1, rowSize.width, 1));
    line->setBackgroundColor(hex(kLine));
    cell->contentView()->addSubview(line);
    cell->awakeFromNib();
    return cell;
}

void RQClassifyCell::awakeFromNib()
{
    imgView->highlightedImage = UIImage::imageNamed("fenlei_now");
    labTitle->font = plusFont(16, 14);
    labTitle->highlightedTextColor = hex(kMallRed);
    auto selectedBackground = UIView::make(bounds());
    selectedBackground->setBackgroundColor(UIColor::whiteColor());
    setSelectedBackgroundView(selectedBackground);
}

void RQClassifyCell::setSelected(bool selected, bool animated)
{
    UITableViewCell::setSelected(selected, animated);
    // The null checks cover a call that arrives before fromNib has made the subviews. Setting
    // `highlighted` is what switches to the marker picture and the red title chosen in
    // awakeFromNib.
    if (imgView) imgView->highlighted = selected;
    if (labTitle) labTitle->highlighted = selected;
    if (imgView) imgView->setNeedsDisplay();
    if (labTitle) labTitle->setNeedsDisplay();
}

// ---- RQClassifyCollectionCell

void RQClassifyCollectionCell::initWithFrame(CGRect frame)
{
    UICollectionViewCell::initWithFrame(frame);
    imgView = UIView::make<UIImageView>();
    imgView->contentMode = UIViewContentModeScaleAspectFill;
    // An aspect-fill picture that is not square is larger than its frame; without clipping it
    // would spill over the name below.
    imgView->setClipsToBounds(true);
    contentView()->addSubview(imgView);
    labTitle = UIView::make<UILabel>();
    labTitle->textAlignment = NSTextAlignmentCenter;
    contentView()->addSubview(labTitle);
    awakeFromNib();
}

void RQClassifyCollectionCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    // The picture fills the width; the name sits under it.
    const CGSize size = bounds().size;
    // The picture is a square as wide as the item. An item of 60 by 95 gets a 60 by 60 picture and
    // a label from y 65 to 95, with 5 points between them.
    imgView->setFrame(CGRectMake(0, 0, size.width, size.width));
    labTitle->setFrame(CGRectMake(0, size.height - kItemLabelHeight, size.width, kItemLabelHeight));
}

void RQClassifyCollectionCell::awakeFromNib()
{
    imgView->layer()->borderWidth = 1;
    imgView->layer()->borderColor = hex("#f4f4f4");
    labTitle->font = plusFont(14, 12);
    labTitle->textColor = hex(kBodyText);
}
