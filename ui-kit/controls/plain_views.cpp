#include "ui-kit/controls/plain_views.hpp"

#include "platform/graphics/image.hpp"
#include "platform/ui/nib.hpp"
#include "ui-kit/controls/button_utility.hpp"

namespace {

const UIColor& lineColor()
{
    static const UIColor color = UIColor::colorWithRGB(0xEEEEEE);
    return color;
}

// The cells' interface files, as code.
std::vector<std::shared_ptr<UIView>> buildSelectOrNotCell(const std::shared_ptr<void>&)
{
    auto cell = UITableViewCell::withStyle<SelectOrNotCell>(UITableViewCellStyleDefault, "");
    cell->setFrame(CGRect{{0, 0}, {320, 44}});
    auto label = UIView::make<UILabel>(CGRect{{15, 0}, {240, 44}});
    label->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRect{{270, 7}, {30, 30}});
    button->autoresizingMask = UIViewAutoresizingFlexibleLeftMargin;
    cell->contentView()->addSubview(label);
    cell->contentView()->addSubview(button);
    cell->textLB = label;
    cell->selectBtn = button;
    return {cell};
}

std::vector<std::shared_ptr<UIView>> buildLeftCell(const std::shared_ptr<void>&)
{
    // A class row of a narrow left column: a red marker along the left edge and the title centred
    // in the rest.
    auto cell = UITableViewCell::withStyle<LeftCell>(UITableViewCellStyleDefault, LeftCell::kReuseIdentifier);
    cell->setFrame(CGRect{{0, 0}, {80, 40}});
    cell->layoutIfNeeded();  // the content view takes the cell's size before the parts are placed in it
    auto image = UIView::make<UIImageView>(CGRect{{0, 10}, {3, 20}});
    image->setBackgroundColor(UIColor::colorWithHexString(LeftCell::kMarkerColour));
    image->autoresizingMask = UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin;
    image->setHidden(true);
    auto label = UIView::make<UILabel>(CGRect{{4, 0}, {72, 40}});
    label->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    label->textAlignment = NSTextAlignmentCenter;
    label->textColor = UIColor::colorWithHexString(LeftCell::kTitleColour);
    cell->contentView()->addSubview(image);
    cell->contentView()->addSubview(label);
    cell->leftImg = image;
    cell->titleLabel = label;
    return {cell};
}

const bool registered = [] {
    nw::registerNib(SelectOrNotCell::kNibName, buildSelectOrNotCell);
    nw::registerNib(LeftCell::kNibName, buildLeftCell);
    return true;
}();

}  // namespace

void RQLineView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    paint();
}

void RQLineView::awakeFromNib()
{
    UIView::awakeFromNib();
    paint();
}

void RQLineView::layoutSubviews()
{
    UIView::layoutSubviews();
    paint();
}

void RQLineView::layoutIfNeeded()
{
    UIView::layoutIfNeeded();
    paint();
}

void RQLineView::paint()
{
    (void)registered;
    setBackgroundColor(lineColor());
}

void RQClearView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithRed(0, 0, 0, 0));
}

void SelectOrNotCell::awakeFromNib()
{
    UITableViewCell::awakeFromNib();
    if (auto button = selectBtn.lock()) UIButton_Utility::normalImage(*button, "btn_open");
}

// Defined here so that a program that uses the cell also links the builders registered above.
LeftCell::~LeftCell() = default;
