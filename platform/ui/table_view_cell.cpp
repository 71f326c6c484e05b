/*
 * Builds table rows from a content view, lazily made labels and image, an accessory and background
 * views, and section headers from a content view with one label. Initialisation has to run first,
 * because it creates the content view that the getters and layout dereference. A change of editing
 * state or accessory view marks the layout stale, while selection and highlight go through
 * updateStateViews, which pushes their combined state to the subviews. Touches change only the
 * highlight here; the owning table, reached through a weak pointer, is asked about highlighting
 * and selection.
 */
#include "platform/ui/table_view_cell.hpp"

#include <algorithm>

#include "platform/graphics/context.hpp"
#include "platform/ui/table_view.hpp"

namespace {

// The disclosure indicator's chevron: two grey strokes meeting at the right, 8 x 13 points.
class DisclosureChevron : public UIView {
public:
    static constexpr CGSize kSize{8, 13};
    // The tick is wider and lower than the chevron, so layoutSubviews picks the frame size by the
    // same flag that picks the shape.
    static constexpr CGSize kCheckSize{14, 11};

    // The check mark's tick in the tint colour instead of the grey chevron.
    bool check = false;

    // Insets the end points by 1.5 so the 2-point strokes with round caps stay inside the rect. In
    // an 8 x 13 rect the chevron runs (1.5, 1.5), (6.5, 6.5), (1.5, 11.5); in a 14 x 11 rect the
    // tick runs (1.5, 5.5), (5.32, 9.5), (12.5, 1.5).
    void drawRect(CGRect rect) override
    {
        CGContextRef context = UIGraphicsGetCurrentContext();
        if (!context) return;
        context->saveGState();
        context->setStrokeColor(check ? tintColor().value_or(UIColor::colorWithRed(0, 122 / 255.0, 1, 1))
                                      : UIColor::colorWithRed(199 / 255.0, 199 / 255.0, 204 / 255.0, 1));
        context->setLineWidth(2);
        context->setLineCap(kCGLineCapRound);
        context->setLineJoin(kCGLineJoinRound);
        context->beginPath();
        if (check) {
            context->moveToPoint(rect.origin.x + 1.5, CGRectGetMidY(rect));
            context->addLineToPoint(rect.origin.x + rect.size.width * 0.38, CGRectGetMaxY(rect) - 1.5);
            context->addLineToPoint(CGRectGetMaxX(rect) - 1.5, rect.origin.y + 1.5);
        } else {
            context->moveToPoint(rect.origin.x + 1.5, rect.origin.y + 1.5);
            context->addLineToPoint(CGRectGetMaxX(rect) - 1.5, CGRectGetMidY(rect));
            context->addLineToPoint(rect.origin.x + 1.5, CGRectGetMaxY(rect) - 1.5);
        }
        context->strokePath();
        context->restoreGState();
    }
};

}  // namespace

void UITableViewCell::initWithFrame(CGRect frame)
{
    // The style initialiser sets a 320 x 44 frame, so the caller's frame has to come after it. A
    // frame with no positive side is ignored and the default size stays; one positive side is
    // enough for the whole frame to apply.
    initWithStyle(UITableViewCellStyleDefault, "");
    if (frame.size.width > 0 || frame.size.height > 0) setFrame(frame);
}

void UITableViewCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    // The qualified base call matters: this class's own initWithFrame calls initWithStyle, so a
    // virtual call here would recurse without end.
    UIView::initWithFrame({0, 0, 320, kDefaultHeight});
    style_ = style;
    reuseIdentifier_ = reuseIdentifier;
    setBackgroundColor(UIColor::whiteColor());
    contentView_ = UIView::make(bounds());
    contentView_->setBackgroundColor(UIColor::clearColor());
    addSubview(contentView_);
}

// Creates the label on the first call, so even reading it adds a subview and requests layout;
// later calls return the same label.
std::shared_ptr<UILabel> UITableViewCell::textLabel()
{
    if (!textLabel_) {
        textLabel_ = UIView::make<UILabel>();
        textLabel_->setBackgroundColor(UIColor::clearColor());
        textLabel_->highlightedTextColor = UIColor::whiteColor();
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

std::shared_ptr<UILabel> UITableViewCell::detailTextLabel()
{
    if (style_ == UITableViewCellStyleDefault) return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = UIView::make<UILabel>();
        detailTextLabel_->setBackgroundColor(UIColor::clearColor());
        // Subtitle details get 12-point text and the two value styles 17. Value1 alone is grey and
        // right-aligned, which puts its text at the far edge of the half that layoutSubviews gives
        // it.
        detailTextLabel_->font = UIFont::systemFontOfSize(style_ == UITableViewCellStyleSubtitle ? 12 : 17);
        detailTextLabel_->textColor = style_ == UITableViewCellStyleValue1 ? UIColor::grayColor() : UIColor::blackColor();
        if (style_ == UITableViewCellStyleValue1) detailTextLabel_->textAlignment = NSTextAlignmentRight;
        detailTextLabel_->highlightedTextColor = UIColor::whiteColor();
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

std::shared_ptr<UIImageView> UITableViewCell::imageView()
{
    if (!imageView_) {
        imageView_ = UIView::make<UIImageView>();
        // Index 0 puts the image behind labels that were added earlier, whatever order the getters
        // are called in.
        contentView_->insertSubview(imageView_, 0);
        setNeedsLayout();
    }
    return imageView_;
}

void UITableViewCell::setAccessoryView(const std::shared_ptr<UIView>& view)
{
    // A view that moved on to another cell (a table's one switch) stays where it is now.
    if (accessoryView_ && accessoryView_->superview().get() == this) accessoryView_->removeFromSuperview();
    accessoryView_ = view;
    if (view) addSubview(view);
    setNeedsLayout();
}

void UITableViewCell::setBackgroundView(const std::shared_ptr<UIView>& view)
{
    replaceBackgroundView(backgroundView_, view);
}

void UITableViewCell::setSelectedBackgroundView(const std::shared_ptr<UIView>& view)
{
    // The new view is not added directly: updateStateViews inserts it only while the cell shows as
    // selected or highlighted. The old one must be detached first, or it could stay on screen with
    // no member pointing to it.
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = view;
    updateStateViews();
}

void UITableViewCell::setSelected(bool selected, bool /*animated*/)
{
    // The flag is kept even when the selection style is none; only its display is suppressed.
    selected_ = selected;
    updateStateViews();
}

void UITableViewCell::setHighlighted(bool highlighted, bool /*animated*/)
{
    highlighted_ = highlighted;
    updateStateViews();
}

void UITableViewCell::setEditing(bool editing, bool /*animated*/)
{
    // layoutSubviews turns this flag into the content indent, so a new layout is all that is
    // needed.
    editing_ = editing;
    setNeedsLayout();
}

// The selected background shows and the labels take their highlighted colours while the cell is
// selected or highlighted, unless its selection style is none.
void UITableViewCell::updateStateViews()
{
    bool on = (selected_ || highlighted_) && selectionStyle != UITableViewCellSelectionStyleNone;
    if (selectedBackgroundView_) {
        // The superview tests let this run on each state change without inserting twice: a
        // highlighted cell that also becomes selected leaves the view where it is.
        if (on && !selectedBackgroundView_->superview()) {
            selectedBackgroundView_->setFrame(bounds());
            // Counts on the ordinary background being the rearmost subview: index 1 then lands
            // just above it and still beneath the content view. With no background in the cell,
            // index 0 is the very back.
            std::size_t index = backgroundView_ && backgroundView_->superview().get() == this ? 1 : 0;
            insertSubview(selectedBackgroundView_, index);
        } else if (!on && selectedBackgroundView_->superview()) {
            selectedBackgroundView_->removeFromSuperview();
        }
    }
    if (textLabel_) textLabel_->highlighted = on;
    if (detailTextLabel_) detailTextLabel_->highlighted = on;
    if (imageView_) imageView_->highlighted = on;
}

CGFloat UITableViewCell::accessoryWidth() const
{
    // The 20 points are the 15-point right margin used by layoutSubviews plus a 5-point gap. For a
    // 51-point view in a 320-point cell, the content ends at 249 and the view starts at 254. An
    // accessory view takes precedence over the accessory type.
    if (accessoryView_) return accessoryView_->frame().size.width + 20;
    return accessoryType == UITableViewCellAccessoryNone ? 0 : 33;
}

// How far a cell's content moves right while editing: the width of the editing control.
constexpr CGFloat kCellEditingIndent = 38;

void UITableViewCell::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    CGFloat accessory = accessoryWidth();
    // While editing, the content moves right by the editing control's width (also for rows whose
    // editing style shows no control), unless the cell asks not to indent.
    const CGFloat indent = editing_ && shouldIndentWhileEditing ? kCellEditingIndent : 0;
    // The clamp keeps the width from going negative in a narrow cell. In a 320-point cell that is
    // editing and has a chevron, the content view starts at 38 and is 320 - 33 - 38 = 249 wide.
    contentView_->setFrame({indent, 0, std::max<CGFloat>(0, b.size.width - accessory - indent), b.size.height});
    if (accessoryView_) {
        CGSize s = accessoryView_->frame().size;
        accessoryView_->setFrame({b.size.width - 15 - s.width, (b.size.height - s.height) / 2, s.width, s.height});
    }
    // The disclosure indicator draws its chevron, the check mark its tick, where an accessory view
    // would sit.
    const bool check = !accessoryView_ && accessoryType == UITableViewCellAccessoryCheckmark;
    const bool chevron = check || (!accessoryView_ && accessoryType == UITableViewCellAccessoryDisclosureIndicator);
    std::shared_ptr<UIView> disclosure;
    // No member holds the indicator, so it is found by its type among the subviews. Without this
    // search each layout would add another one.
    for (const auto& view : subviews())
        if (std::dynamic_pointer_cast<DisclosureChevron>(view)) disclosure = view;
    if (chevron && !disclosure) {
        disclosure = UIView::make<DisclosureChevron>(CGRect{{0, 0}, DisclosureChevron::kSize});
        // Keeps the indicator from taking touches itself, so that a tap on it still reaches the
        // cell.
        disclosure->userInteractionEnabled = false;
        addSubview(disclosure);
    }
    if (disclosure) {
        // Hidden rather than removed when the accessory type changes, so the same view can serve
        // again later.
        disclosure->setHidden(!chevron);
        auto mark = std::static_pointer_cast<DisclosureChevron>(disclosure);
        // The drawing depends on this flag, so a redraw is requested only when the shape changes.
        if (mark->check != check) {
            mark->check = check;
            mark->setNeedsDisplay();
        }
        const CGSize s = check ? DisclosureChevron::kCheckSize : DisclosureChevron::kSize;
        disclosure->setFrame({b.size.width - 15 - s.width, (b.size.height - s.height) / 2, s.width, s.height});
    }
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);

    // From here on coordinates are the content view's own, with the indent and accessory already
    // taken off.
    CGRect c = contentView_->bounds();
    CGFloat x = 15;
    // An image view without an image takes no room. A 30-point wide image moves the start of the
    // text from 15 to 60.
    if (imageView_ && imageView_->image()) {
        CGSize s = nw::imageSize(imageView_->image());
        imageView_->setFrame({15, (c.size.height - s.height) / 2, s.width, s.height});
        x = 15 + s.width + 15;
    }
    CGFloat width = std::max<CGFloat>(0, c.size.width - x - 15);
    switch (style_) {
    case UITableViewCellStyleDefault:
        if (textLabel_) textLabel_->setFrame({x, 0, width, c.size.height});
        break;
    case UITableViewCellStyleSubtitle: {
        // The two lines are centred as one block, and a label not yet made counts as zero height.
        // With line heights of 20 and 15 in a 44-point cell, y is 4.5 and the detail starts at
        // 24.5.
        CGFloat top = textLabel_ ? textLabel_->font.lineHeight() : 0;
        CGFloat bottom = detailTextLabel_ ? detailTextLabel_->font.lineHeight() : 0;
        CGFloat y = (c.size.height - top - bottom) / 2;
        if (textLabel_) textLabel_->setFrame({x, y, width, top});
        if (detailTextLabel_) detailTextLabel_->setFrame({x, y + top, width, bottom});
        break;
    }
    case UITableViewCellStyleValue1:
    case UITableViewCellStyleValue2:
        // The labels split the text width evenly: with 290 points and no image, the text runs from
        // 15 to 160 and the detail from 160 to 305.
        if (textLabel_) textLabel_->setFrame({x, 0, width / 2, c.size.height});
        if (detailTextLabel_) detailTextLabel_->setFrame({x + width / 2, 0, width / 2, c.size.height});
        break;
    }
}

// ---- touches: highlight while down, select on lift

void UITableViewCell::touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&)
{
    auto table = tableView();
    // Without a table, or when the table declines, the touch leaves the cell as it was.
    if (table && table->shouldHighlightByTouch(*this)) setHighlighted(true);
}

// The empty override leaves the highlight unchanged while the finger moves.
void UITableViewCell::touchesMoved(const UITouchSet&, const std::shared_ptr<UIEvent>&) {}

void UITableViewCell::touchesEnded(const UITouchSet&, const std::shared_ptr<UIEvent>&)
{
    // The touch highlight goes first, so what shows afterwards depends on whether the cell is
    // selected.
    setHighlighted(false);
    if (auto table = tableView()) table->selectCellByTouch(*this);
}

void UITableViewCell::touchesCancelled(const UITouchSet&, const std::shared_ptr<UIEvent>&) { setHighlighted(false); }

// ---- header and footer views

void UITableViewHeaderFooterView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    contentView_ = UIView::make(bounds());
    addSubview(contentView_);
    // Unlike a cell's label, this one is made at once, and layoutSubviews uses it without a null
    // check.
    textLabel_ = UIView::make<UILabel>();
    textLabel_->font = UIFont::systemFontOfSize(14);
    textLabel_->textColor = UIColor::grayColor();
    contentView_->addSubview(textLabel_);
}

void UITableViewHeaderFooterView::layoutSubviews()
{
    UIView::layoutSubviews();
    contentView_->setFrame(bounds());
    CGRect b = bounds();
    // Leaves 15 points on each side: a 320-point header gives a 290-point label, and one narrower
    // than 30 points gives zero width.
    textLabel_->setFrame({15, 0, std::max<CGFloat>(0, b.size.width - 30), b.size.height});
}
