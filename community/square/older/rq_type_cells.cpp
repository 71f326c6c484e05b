/*
 * Builds the table cells of tiles laid out in two columns, and the cell that holds a single wide
 * button. A table asks for a cell through creatCellinTableView, which takes one from the reuse
 * queue or makes a new one. The frames are worked out once, in initWithStyle, from the screen's
 * size at that moment, and a reused cell keeps them. Taps run the other way, from a button to the
 * cell's buttonClickBlock with the button's tag, so a tap has an effect only once that block is
 * set.
 */
#include "community/square/older/rq_type_cells.hpp"

#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

constexpr const char* kTypeTitleColour = "#323232";
constexpr const char* kTypeSubtitleColour = "#A0A0A0";
constexpr const char* kTypeLineColour = "#EEEEEE";
constexpr const char* kTypeReportColour = "#FE8500";
constexpr CGFloat kTypeLine = 0.5;
constexpr CGFloat kTypeTall = 120, kTypeShort = 60;
constexpr CGFloat kTypeIcon = 40, kTypeTallIcon = 50;
constexpr CGFloat kTypeReportRow = 55;

CGFloat typeScreenW() { return UIScreen::mainScreen()->bounds().size.width; }

// The class name is the reuse identifier, so each cell class has its own queue, and a dequeued
// cell of another type fails the cast and is replaced by a new one. A reused cell comes back as it
// was left, so its texts, pictures, tags and click block must be set again for the new row.
template <class Cell> std::shared_ptr<Cell> typeReusedOrNew(UITableView& tableView)
{
    if (auto reused = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier(Cell::kClassName)))
        return reused;
    auto cell = UITableViewCell::withStyle<Cell>(UITableViewCellStyleDefault, Cell::kClassName);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

}  // namespace

namespace nw::square {

// Heights are drawn for a screen 568 points high and grow in proportion: 60 becomes about 70.5 on
// a screen of 667. At 480 or less the height stays as given instead of shrinking.
CGFloat typeCellScaled(CGFloat h)
{
    const CGFloat H = UIScreen::mainScreen()->bounds().size.height;
    return H > 480 ? h * H / 568 : h;
}

// The frame is in the content view's coordinates, while the parts inside are placed relative to
// the holder. The returned Block shares its views with the copy kept in blocks_, so a change made
// through either shows in both.
TypeCell::Block TypeCell::makeBlock(CGRect frame, bool pictureAbove)
{
    const bool large = isLargePhoneScreen();
    Block block;
    auto holder = UIView::make<UIView>(frame);
    contentView()->addSubview(holder);
    const CGFloat w = frame.size.width, h = frame.size.height;
    // In a block of 160 by 120 the picture above starts at x 55 and spans y 14 to 64, with the
    // title from 70. In one of 160 by 60 the picture at the side starts at x 105, y 10.
    block.image = UIView::make<UIImageView>(
        pictureAbove ? CGRect{(w - kTypeTallIcon) / 2, h / 2 - kTypeTallIcon + 4, kTypeTallIcon, kTypeTallIcon}
                     : CGRect{w - kTypeIcon - 15, (h - kTypeIcon) / 2, kTypeIcon, kTypeIcon});
    holder->addSubview(block.image);
    // Beside a picture the text is w - 75 wide: for a width of 160 it runs from 15 to 100, five
    // points short of the picture.
    block.title = UIView::make<UILabel>(pictureAbove ? CGRect{10, h / 2 + 10, w - 20, 20}
                                                     : CGRect{15, h / 2 - 20, w - kTypeIcon - 35, 20});
    block.title->font = UIFont::systemFontOfSize(large ? 16 : 14);
    block.title->textColor = UIColor::colorWithHexString(kTypeTitleColour);
    block.subtitle = UIView::make<UILabel>(pictureAbove ? CGRect{10, h / 2 + 32, w - 20, 18}
                                                        : CGRect{15, h / 2 + 2, w - kTypeIcon - 35, 18});
    block.subtitle->font = UIFont::systemFontOfSize(large ? 14 : 12);
    block.subtitle->textColor = UIColor::colorWithHexString(kTypeSubtitleColour);
    if (pictureAbove) {
        block.title->textAlignment = NSTextAlignmentCenter;
        block.subtitle->textAlignment = NSTextAlignmentCenter;
    }
    holder->addSubview(block.title);
    holder->addSubview(block.subtitle);
    block.button = UIButton::buttonWithType(UIButtonTypeCustom);
    block.button->setFrame(CGRect{0, 0, w, h});
    // The button holds this handler and the cell holds the button, so a strong pointer to either
    // would form a cycle and neither would be freed.
    std::weak_ptr<TypeCell> weak = sharedAs<TypeCell>();
    std::weak_ptr<UIButton> weakButton = block.button;
    block.button->addTarget(
        nullptr, "typeBtnClick",
        [weak, weakButton](const std::shared_ptr<UIControl>&) {
            auto self = weak.lock();
            auto button = weakButton.lock();
            if (self && button) self->buttonTapped(button);
        },
        UIControlEventTouchUpInside);
    // Added last, so it lies over the picture and both labels and takes a tap anywhere in the
    // block.
    holder->addSubview(block.button);
    blocks_.push_back(block);
    return block;
}

// Call this after the blocks are made: later subviews lie on top, so the lines stay above the
// holders they divide.
void TypeCell::addSeparator(CGRect frame)
{
    auto line = UIView::make<UIView>(frame);
    line->setBackgroundColor(UIColor::colorWithHexString(kTypeLineColour));
    contentView()->addSubview(line);
    separators_.push_back(line);
}

// The tag is read at the moment of the tap, so a reused cell reports the value set for its current
// row. With no block set, the tap does nothing.
void TypeCell::buttonTapped(const std::shared_ptr<UIButton>& button)
{
    if (buttonClickBlock) buttonClickBlock(button->tag);
}

}  // namespace nw::square

// ---- RQTypeBaseCell: one tall block on the left, two stacked on the right

std::shared_ptr<RQTypeBaseCell> RQTypeBaseCell::creatCellinTableView(UITableView& tableView)
{
    return typeReusedOrNew<RQTypeBaseCell>(tableView);
}

void RQTypeBaseCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    // Both heights scale by the same factor and kTypeTall is twice kTypeShort, so the two
    // right-hand blocks fill exactly the height of the left one. Changing one constant alone would
    // leave a gap or an overlap.
    const CGFloat W = typeScreenW(), tall = nw::square::typeCellScaled(kTypeTall),
                  half = nw::square::typeCellScaled(kTypeShort);
    auto one = makeBlock(CGRect{0, 0, W / 2, tall}, true);
    auto two = makeBlock(CGRect{W / 2, 0, W / 2, half}, false);
    auto three = makeBlock(CGRect{W / 2, half, W / 2, half}, false);
    // Block doesn't carry the holder, so it is reached through the picture, which works as long as
    // makeBlock adds the picture directly to it.
    TypeBaseOneView = one.image->superview();
    TypeBaseTwoView = two.image->superview();
    TypeBaseThreeView = three.image->superview();
    iconImage = one.image, iconImage2 = two.image, iconImage3 = three.image;
    titleLabel = one.title, titleLabel2 = two.title, titleLabel3 = three.title;
    titleSubLabel = one.subtitle, titleSubLabel2 = two.subtitle, titleSubLabel3 = three.subtitle;
    button1 = one.button, button2 = two.button, button3 = three.button;
    // This line starts at the blocks' lower edge; the other two run along the borders between
    // blocks.
    addSeparator(CGRect{0, tall, W, kTypeLine});
    addSeparator(CGRect{W / 2, 0, kTypeLine, tall});
    addSeparator(CGRect{W / 2, half, W / 2, kTypeLine});
}

// ---- RQTypeFoundationCell: four blocks, two by two

std::shared_ptr<RQTypeFoundationCell> RQTypeFoundationCell::creatCellinTableView(UITableView& tableView)
{
    return typeReusedOrNew<RQTypeFoundationCell>(tableView);
}

void RQTypeFoundationCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    // Blocks and buttons are numbered in reading order: one and two on top, three and four below.
    const CGFloat W = typeScreenW(), tall = nw::square::typeCellScaled(kTypeTall),
                  half = nw::square::typeCellScaled(kTypeShort);
    auto one = makeBlock(CGRect{0, 0, W / 2, half}, false);
    auto two = makeBlock(CGRect{W / 2, 0, W / 2, half}, false);
    auto three = makeBlock(CGRect{0, half, W / 2, half}, false);
    auto four = makeBlock(CGRect{W / 2, half, W / 2, half}, false);
    typeOneImg = one.image, typeTwoImg = two.image, typeThrImg = three.image, typeFourImg = four.image;
    typeOneLabel = one.title, typeTwoLabel = two.title, typeThrLabel = three.title, typeFourLabel = four.title;
    typeOneSubLabel = one.subtitle, typeTwoSubLabel = two.subtitle, typeThrSubLabel = three.subtitle,
    typeFourSubLabel = four.subtitle;
    button1 = one.button, button2 = two.button, button3 = three.button, button4 = four.button;
    addSeparator(CGRect{0, half, W, kTypeLine});
    addSeparator(CGRect{W / 2, 0, kTypeLine, tall});
}

// ---- RQTypeMoreCell: two blocks under a line

std::shared_ptr<RQTypeMoreCell> RQTypeMoreCell::creatCellinTableView(UITableView& tableView)
{
    return typeReusedOrNew<RQTypeMoreCell>(tableView);
}

void RQTypeMoreCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = typeScreenW(), half = nw::square::typeCellScaled(kTypeShort);
    auto one = makeBlock(CGRect{0, 0, W / 2, half}, false);
    auto two = makeBlock(CGRect{W / 2, 0, W / 2, half}, false);
    typeMoreOneImg = one.image, typeMoreTwoImg = two.image;
    typeMoreOneLabel = one.title, typeMoreTwoLabel = two.title;
    typeMoreOneSubLabel = one.subtitle, typeMoreTwoSubLabel = two.subtitle;
    button1 = one.button, button2 = two.button;
    // The line runs along the top, so it divides this row from a four-block cell above, which
    // draws none at its bottom.
    addSeparator(CGRect{0, 0, W, kTypeLine});
    addSeparator(CGRect{W / 2, 0, kTypeLine, half});
}

// ---- RQBrokeCell: the citizen-report button

std::shared_ptr<RQBrokeCell> RQBrokeCell::creatCellinTableView(UITableView& tableView)
{
    return typeReusedOrNew<RQBrokeCell>(tableView);
}

void RQBrokeCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    baoliaoButton = UIButton::buttonWithType(UIButtonTypeCustom);
    // This height isn't scaled: out of 55 points the button takes 39, with 8 left above and below.
    baoliaoButton->setFrame(CGRect{15, 8, typeScreenW() - 30, kTypeReportRow - 16});
    baoliaoButton->setClipsToBounds(true);
    baoliaoButton->layer()->cornerRadius = 5;
    baoliaoButton->setBackgroundColor(UIColor::colorWithHexString(kTypeReportColour));
    baoliaoButton->setTitle(kTitle, UIControlStateNormal);
    baoliaoButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // Weak for the same reason as in makeBlock: the cell owns the button that stores the handler.
    std::weak_ptr<RQBrokeCell> weak = sharedAs<RQBrokeCell>();
    baoliaoButton->addTarget(
        nullptr, "baoliaoBtnClick",
        [weak](const std::shared_ptr<UIControl>& sender) {
            auto self = weak.lock();
            if (self && self->buttonClickBlock && sender) self->buttonClickBlock(sender->tag);
        },
        UIControlEventTouchUpInside);
    contentView()->addSubview(baoliaoButton);
}
