/*
 * Builds the rows the order screens share and works out the heights that depend on text. For the
 * layout-resource rows, cellWithTableView goes to orderCell, which reuses a queued row or
 * registers the builders and loads a new one by name. The builders place the subviews and store
 * them in the cell's fields, which awakeFromNib and layoutSubviews then use without a null test. A
 * user fills the labels first and asks for cellHeight afterwards, since the height comes from
 * laying out the present text.
 */
#include "mall/orders/mall/order_cells.hpp"

#include <utility>
#include <vector>

#include "foundation/categories/layout_categories.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/screen.hpp"

using nw::orders::largeOr;

namespace {

constexpr CGFloat kOrderCellSide = 10, kPayWayLine = 43, kSelectSize = 26;
// Texts start at 40: the 10-point side, the 20-point pin and another 10 points of space.
constexpr CGFloat kPinSize = 20, kTextX = 40, kArrowWidth = 6, kArrowHeight = 10, kEdgeHeight = 4;
constexpr CGFloat kAddressLineHeight = 20, kOrderCellLineHeight = 1;
constexpr const char* kOrderCellText = "#333333";
constexpr const char* kNumberGrey = "#999999";
constexpr const char* kOrderCellLine = "#EEEEEE";
constexpr const char* kPromptRed = "#D64B49";

CGFloat orderCellsWidth() { return UIScreen::mainScreen()->bounds().size.width; }

std::shared_ptr<UIImageView> orderCellPicture(CGRect frame, const char* name)
{
    auto view = UIView::make<UIImageView>(frame);
    view->setImage(UIImage::imageNamed(name));
    return view;
}

std::shared_ptr<UIView> orderCellLine(CGRect frame)
{
    auto line = UIView::make<UIView>(frame);
    line->setBackgroundColor(UIColor::colorWithHexString(kOrderCellLine));
    return line;
}

template <class T> std::shared_ptr<T> newLayoutRow(CGFloat height)
{
    // The row gets its class's reuse identifier, the same name orderCell dequeues by; with another
    // one it would never be found for reuse. T must therefore declare kReuseIdentifier.
    auto cell = UITableViewCell::withStyle<T>(UITableViewCellStyleDefault, T::kReuseIdentifier);
    cell->setFrame(CGRectMake(0, 0, orderCellsWidth(), height));
    return cell;
}

// The layout resources. Texts the users set are left empty; fixed captions are set here.

std::vector<std::shared_ptr<UIView>> buildAddressRow(const std::shared_ptr<void>&)
{
    const CGFloat W = orderCellsWidth();
    auto cell = newLayoutRow<WMAdressCell>(80);
    auto content = cell->contentView();
    cell->imgPin = orderCellPicture(CGRectMake(kOrderCellSide, 28, kPinSize, kPinSize), "icon_dizhi_zuobiao");
    content->addSubview(cell->imgPin);
    // Leaves 30 points at the right for the arrow. On a 320-point screen the texts are 250 wide:
    // name 40 to 190, phone 190 to 290, arrow 304 to 310.
    const CGFloat textWidth = W - kTextX - 3 * kOrderCellSide;
    cell->labName = nw::orders::orderLabel(CGRectMake(kTextX, kOrderCellSide, textWidth * 0.6, kAddressLineHeight), 14,
                                           kOrderCellText);
    content->addSubview(cell->labName);
    cell->labTel = nw::orders::orderLabel(
        CGRectMake(kTextX + textWidth * 0.6, kOrderCellSide, textWidth * 0.4, kAddressLineHeight), 14, kOrderCellText);
    cell->labTel->textAlignment = NSTextAlignmentRight;
    content->addSubview(cell->labTel);
    cell->labAdress = nw::orders::orderLabel(CGRectMake(kTextX, 38, textWidth, kAddressLineHeight), 14, kOrderCellText);
    // Zero means no limit on lines, which lets the address grow in layoutSubviews.
    cell->labAdress->numberOfLines = 0;
    content->addSubview(cell->labAdress);
    cell->imgArrow =
        orderCellPicture(CGRectMake(W - kOrderCellSide - kArrowWidth, 35, kArrowWidth, kArrowHeight), "arrow");
    content->addSubview(cell->imgArrow);
    // Placed for the starting height of 80; layoutSubviews moves it with the pin and the arrow
    // once the height changes.
    cell->imgEdge = orderCellPicture(CGRectMake(0, 80 - kEdgeHeight, W, kEdgeHeight), "icon_dizhi_kuang");
    content->addSubview(cell->imgEdge);
    // orderCell takes the last object of this list, so the cell has to stay last if others are
    // added.
    return {cell};
}

std::vector<std::shared_ptr<UIView>> buildNoAddressRow(const std::shared_ptr<void>&)
{
    // The height is fixed, so the pictures are centred once, the pin at (60 - 20) / 2 = 20 and the
    // arrow at 25. No field keeps them because nothing moves them later.
    const CGFloat W = orderCellsWidth(), H = WMNoDefaultCell::kHeight;
    auto cell = newLayoutRow<WMNoDefaultCell>(H);
    auto content = cell->contentView();
    content->addSubview(
        orderCellPicture(CGRectMake(kOrderCellSide, (H - kPinSize) / 2, kPinSize, kPinSize), "icon_dizhi_zuobiao"));
    auto hint = nw::orders::orderLabel(CGRectMake(kTextX, 0, W - kTextX - 3 * kOrderCellSide, H), 15, kOrderCellText);
    hint->setText(WMNoDefaultCell::kHint);
    content->addSubview(hint);
    content->addSubview(orderCellPicture(
        CGRectMake(W - kOrderCellSide - kArrowWidth, (H - kArrowHeight) / 2, kArrowWidth, kArrowHeight), "arrow"));
    content->addSubview(orderCellPicture(CGRectMake(0, H - kEdgeHeight, W, kEdgeHeight), "icon_dizhi_kuang"));
    return {cell};
}

std::vector<std::shared_ptr<UIView>> buildFreightRow(const std::shared_ptr<void>&)
{
    const CGFloat W = orderCellsWidth(), H = freightCell::kHeight;
    auto cell = newLayoutRow<freightCell>(H);
    auto content = cell->contentView();
    auto caption = nw::orders::orderLabel(CGRectMake(kOrderCellSide, 0, 100, H), 15, kOrderCellText);
    caption->setText(freightCell::kCaption);
    content->addSubview(caption);
    // Ends 10 points before the right edge and is right-aligned, so amounts of different lengths
    // line up there.
    cell->labFreght = nw::orders::orderLabel(CGRectMake(W - kOrderCellSide - 150, 0, 150, H), 15, kOrderCellText);
    cell->labFreght->textAlignment = NSTextAlignmentRight;
    content->addSubview(cell->labFreght);
    content->addSubview(orderCellLine(CGRectMake(0, H - kOrderCellLineHeight, W, kOrderCellLineHeight)));
    return {cell};
}

std::vector<std::shared_ptr<UIView>> buildPromptRow(const std::shared_ptr<void>&)
{
    const CGFloat W = orderCellsWidth();
    // One line of text: 10 above, 20 for the line and 10 below. cellHeight gives the real value
    // once the notice is set.
    auto cell = newLayoutRow<RQSurePromptCell>(40);
    cell->labPrompt = nw::orders::orderLabel(
        CGRectMake(kOrderCellSide, kOrderCellSide, W - 2 * kOrderCellSide, kAddressLineHeight), 15, kPromptRed);
    cell->labPrompt->numberOfLines = 0;
    cell->contentView()->addSubview(cell->labPrompt);
    return {cell};
}

std::vector<std::shared_ptr<UIView>> buildNumberRow(const std::shared_ptr<void>&)
{
    const CGFloat W = orderCellsWidth(), H = WMSeNumCell::kHeight;
    auto cell = newLayoutRow<WMSeNumCell>(H);
    cell->labSeNum = nw::orders::orderLabel(CGRectMake(kOrderCellSide, 0, W - 2 * kOrderCellSide, H), 12, kNumberGrey);
    cell->contentView()->addSubview(cell->labSeNum);
    return {cell};
}

// A queued row of the table under `name`, or the last top-level object of its layout resource.
template <class T>
std::shared_ptr<T> orderCell(UITableView& tableView, const char* name, const std::shared_ptr<void>& owner)
{
    // A queued row keeps the texts of its last use, so the caller has to fill its labels again.
    if (auto queued = std::dynamic_pointer_cast<T>(tableView.dequeueReusableCellWithIdentifier(name))) return queued;
    // Has to come before the load, which looks the builder up by name. Calling it for each new row
    // is harmless, as names already present are skipped.
    nw::orders::registerOrderCells();
    auto loaded = nw::loadNibNamed(name, owner);
    // Null when the resource gives no objects or its last one is of another type.
    return loaded.empty() ? nullptr : std::dynamic_pointer_cast<T>(loaded.back());
}

// Lays a row out at the screen's width, keeping its place and height.
void layOutOrderCell(UITableViewCell& cell)
{
    CGRect frame = cell.frame();
    frame.size.width = orderCellsWidth();
    cell.setFrame(frame);
    // Marks the layout as stale first; otherwise layoutIfNeeded could do nothing when the width is
    // unchanged, and a newly set text would be reported with its old height.
    cell.setNeedsLayout();
    cell.layoutIfNeeded();
}

}  // namespace

// ---- PayWayTableViewCell

void PayWayTableViewCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    // The base class comes first, as the subviews below go into its content view.
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = orderCellsWidth();
    img_payWay = UIView::make<UIImageView>(CGRectMake(20, 7, 50, 30));
    contentView()->addSubview(img_payWay);
    btn_select = UIButton::buttonWithType(UIButtonTypeCustom);
    // The button ends at W - 46 + 26 = W - 20, matching the picture's 20 points at the left. Both
    // are centred at 22 points (9 + 13 and 7 + 15). It gets no picture and no action here; that is
    // left to the row's user.
    btn_select->setFrame(CGRectMake(W - 46, 9, kSelectSize, kSelectSize));
    contentView()->addSubview(btn_select);
    auto line = UIView::make<UIView>(CGRectMake(0, kPayWayLine, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString(kLineColour));
    contentView()->addSubview(line);
}

// ---- WMAdressCell

std::shared_ptr<WMAdressCell> WMAdressCell::cellWithTableView(UITableView& tableView,
                                                              const std::shared_ptr<void>& owner)
{
    // The owner is passed on to the loader; the builders in use here ignore it.
    return orderCell<WMAdressCell>(tableView, kReuseIdentifier, owner);
}

// Runs before the row is measured, so the address's height is worked out with this font and not
// with the builder's.
void WMAdressCell::awakeFromNib()
{
    UITableViewCell::awakeFromNib();
    const auto font = UIFont::systemFontOfSize(largeOr(16, 14));
    labName->font = font;
    labTel->font = font;
    labAdress->font = font;
}

// The width is set before the vertical resize because it decides where the address wraps. The
// pictures then follow the row's present height: at 100 points the pin is at 40, the arrow at 45
// and the edge strip at 96. Name and phone keep the builder's frames.
void WMAdressCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    CGRect address = labAdress->frame();
    address.size.width = W - kTextX - 3 * kOrderCellSide;
    labAdress->setFrame(address);
    UILabel_AutoSize::resizeLabelVertical(*labAdress, kAddressLineHeight);
    imgArrow->setFrame(CGRectMake(W - kOrderCellSide - kArrowWidth, (H - kArrowHeight) / 2, kArrowWidth, kArrowHeight));
    imgPin->setFrame(CGRectMake(kOrderCellSide, (H - kPinSize) / 2, kPinSize, kPinSize));
    imgEdge->setFrame(CGRectMake(0, H - kEdgeHeight, W, kEdgeHeight));
}

// Set the address before calling. The row's old height doesn't disturb the result, since the
// address hangs from the top: starting at 38 and 40 high, it ends at 78 and gives 88. The row
// isn't resized to this value; the caller passes it to the table.
CGFloat WMAdressCell::cellHeight()
{
    layOutOrderCell(*this);
    return CGRectGetMaxY(labAdress->frame()) + kOrderCellSide;
}

// ---- the other layout-resource rows

std::shared_ptr<WMNoDefaultCell> WMNoDefaultCell::cellWithTableView(UITableView& tableView,
                                                                    const std::shared_ptr<void>& owner)
{
    return orderCell<WMNoDefaultCell>(tableView, kReuseIdentifier, owner);
}

// This row has no cellHeight; its users take the fixed kHeight.
std::shared_ptr<freightCell> freightCell::cellWithTableView(UITableView& tableView, const std::shared_ptr<void>& owner)
{
    return orderCell<freightCell>(tableView, kReuseIdentifier, owner);
}

std::shared_ptr<WMSeNumCell> WMSeNumCell::cellWithTableView(UITableView& tableView, const std::shared_ptr<void>& owner)
{
    return orderCell<WMSeNumCell>(tableView, kReuseIdentifier, owner);
}

// ---- RQSurePromptCell

std::shared_ptr<RQSurePromptCell> RQSurePromptCell::cellWithTableView(UITableView& tableView,
                                                                      const std::shared_ptr<void>& owner)
{
    return orderCell<RQSurePromptCell>(tableView, kReuseIdentifier, owner);
}

// As in the address row, the font must be in place before the first measuring.
void RQSurePromptCell::awakeFromNib()
{
    UITableViewCell::awakeFromNib();
    labPrompt->font = UIFont::systemFontOfSize(largeOr(17, 15));
}

void RQSurePromptCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    CGRect prompt = labPrompt->frame();
    // Sides of 10 points each, as in the builder; the width must be right before the resize below
    // wraps the notice.
    prompt.size.width = bounds().size.width - 2 * kOrderCellSide;
    labPrompt->setFrame(prompt);
    UILabel_AutoSize::resizeLabelVertical(*labPrompt, kAddressLineHeight);
}

// Needs labPrompt filled first. A notice 60 points high starting at 10 ends at 70 and gives 80.
CGFloat RQSurePromptCell::cellHeight()
{
    layOutOrderCell(*this);
    return CGRectGetMaxY(labPrompt->frame()) + kOrderCellSide;
}

namespace nw::orders {

void registerOrderCells()
{
    // Each name must equal the one its class passes to orderCell. A new layout-resource row needs
    // an entry here, or its load finds no builder.
    const std::pair<const char*, NibBuilder> rows[] = {
        {WMAdressCell::kReuseIdentifier, buildAddressRow}, {WMNoDefaultCell::kReuseIdentifier, buildNoAddressRow},
        {freightCell::kReuseIdentifier, buildFreightRow},  {RQSurePromptCell::kReuseIdentifier, buildPromptRow},
        {WMSeNumCell::kReuseIdentifier, buildNumberRow},
    };
    for (const auto& [name, builder] : rows)
        if (!nibExists(name)) registerNib(name, builder);
}

}  // namespace nw::orders
