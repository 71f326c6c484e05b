/*
 * Lays a dimmed view over the whole screen, with a scrolling table of options in one box and a
 * cancel button in another below it. make() stores the options and the callback, show() joins the
 * table to the sheet and puts up the window, and layoutSubviews() sizes the boxes from the number
 * of options. A tap on a row and a tap on the cancel button both end in pressButton(), which
 * closes the sheet and reports a choice. Button indexes run over the options first, and the index
 * just past the last option stands for cancel.
 */
#include "platform/web/select_sheet.hpp"

#include <algorithm>

#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"

namespace nw {

namespace {

// As an action sheet's buttons.
constexpr CGFloat kRowHeight = 57;
constexpr CGFloat kMargin = 8;
constexpr CGFloat kCornerRadius = 13;
// Room left above the box, so that the page still shows that a sheet lies over it.
constexpr CGFloat kRoomAbove = 64;
const char* const kOptionCell = "option";
// The grey of an option that cannot be picked.
constexpr CGFloat kDisabledWhite = 0.6;

std::shared_ptr<UIView> makeBox()
{
    auto box = UIView::make();
    box->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
    box->layer()->cornerRadius = kCornerRadius;
    // Cuts the square corners of the rows, or of the button, to the rounded corners of the box.
    box->setClipsToBounds(true);
    return box;
}

UIColor tint(const UIView& view) { return view.tintColor().value_or(UIColor::blueColor()); }

}  // namespace

std::shared_ptr<SelectSheet> SelectSheet::make(std::vector<std::string> options, int chosen,
                                               std::function<void(int)> picked, std::vector<bool> disabled)
{
    auto sheet = UIView::make<SelectSheet>();
    sheet->options_ = std::move(options);
    sheet->disabled_ = std::move(disabled);
    // An index outside the options becomes -1, which matches no row and is not scrolled to: with 3
    // options, 2 is kept while 3 and -5 both become -1. The size is read from the sheet's member,
    // as the parameter has been moved from by now.
    sheet->chosen_ = chosen >= 0 && static_cast<std::size_t>(chosen) < sheet->options_.size() ? chosen : -1;
    sheet->picked_ = std::move(picked);
    return sheet;
}

void SelectSheet::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    box_ = makeBox();
    addSubview(box_);
    table_ = UIView::make<UITableView>(CGRectZero);
    table_->rowHeight = kRowHeight;
    table_->setBackgroundColor(UIColor::clearColor());
    table_->separatorInset = UIEdgeInsetsZero;
    box_->addSubview(table_);
    cancelBox_ = makeBox();
    addSubview(cancelBox_);
    cancel_ = UIButton::buttonWithType(UIButtonTypeCustom);
    cancel_->setTitle("取消", UIControlStateNormal);
    cancel_->titleLabel()->font = UIFont::boldSystemFontOfSize(20);
    // The sheet owns the button, so a strong pointer in the button's handler would form a cycle
    // and keep both alive.
    std::weak_ptr<SelectSheet> weak = sharedAs<SelectSheet>();
    cancel_->addTarget(
        nullptr, "cancel",
        [weak](const std::shared_ptr<UIControl>&) {
            // One past the last option is cancel, as in buttonTitles(); pressButton() closes the
            // sheet for it without calling back.
            if (auto self = weak.lock()) self->pressButton(self->options_.size());
        },
        UIControlEventTouchUpInside);
    cancelBox_->addSubview(cancel_);
}

void SelectSheet::show()
{
    if (visible_) return;
    visible_ = true;
    auto self = sharedAs<SelectSheet>();
    table_->setDataSource(self);
    table_->setDelegate(self);
    cancel_->setTitleColor(tint(*this), UIControlStateNormal);
    auto window = UIView::make<UIWindow>(UIScreen::mainScreen()->bounds());
    window->windowLevel = UIWindowLevelAlert;
    setFrame(window->bounds());
    window->addSubview(self);
    window->setHidden(false);
    // Held weakly, since the window's view tree holds the sheet and a strong pointer back would
    // form a cycle.
    window_ = window;
    // Lays out at once, so that the boxes have their frames and the chosen row is in place before
    // the sheet is listed as an alert.
    layoutIfNeeded();
    registerAlert(self);
}

void SelectSheet::dismiss()
{
    if (!visible_) return;
    // Leaving the window may drop the last other reference to the sheet, while its members are
    // still used below.
    auto keep = sharedAs<SelectSheet>();
    // Cleared before the teardown, so that a dismiss() reached from the calls below returns at
    // once.
    visible_ = false;
    unregisterAlert(this);
    if (auto window = window_.lock()) window->setHidden(true);
    removeFromSuperview();
    window_.reset();
}

void SelectSheet::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGRect b = bounds();
    const CGFloat width = std::max<CGFloat>(0, b.size.width - 2 * kMargin);
    const CGFloat cancelTop = b.size.height - kMargin - kRowHeight;
    cancelBox_->setFrame({kMargin, cancelTop, width, kRowHeight});
    cancel_->setFrame({0, 0, width, kRowHeight});
    // On a screen 667 high the cancel box starts at 602, which leaves 530 for the options. Three
    // options take 171 and start at 423; twenty would need 1140, so the box stays at 530, starts
    // at 64 and scrolls. The room is at least one row, however low the screen.
    const CGFloat room = std::max<CGFloat>(kRowHeight, cancelTop - kMargin - kRoomAbove);
    const CGFloat height = std::min(room, kRowHeight * static_cast<CGFloat>(options_.size()));
    box_->setFrame({kMargin, cancelTop - kMargin - height, width, height});
    table_->setFrame({0, 0, width, height});
    // Done once, on the first layout with an option to show, so that later layouts keep the place
    // the member scrolled to.
    if (!placed_ && height > 0) {
        placed_ = true;
        if (chosen_ >= 0)
            table_->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(chosen_, 0), UITableViewScrollPositionMiddle,
                                           false);
    }
}

std::vector<std::string> SelectSheet::buttonTitles() const
{
    std::vector<std::string> titles = options_;
    titles.emplace_back("取消");
    return titles;
}

void SelectSheet::pressButton(std::size_t index)
{
    if (!visible_ || index > options_.size() || optionDisabled(index)) return;
    // Keeps the sheet, and the callback in it, alive until the callback returns. The sheet is
    // closed first, so the callback may open another.
    auto keep = sharedAs<SelectSheet>();
    dismiss();
    if (index < options_.size() && picked_) picked_(static_cast<int>(index));
}

long SelectSheet::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(options_.size()); }

std::shared_ptr<UITableViewCell> SelectSheet::cellForRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath)
{
    // A reused cell still has the looks of its former row, so text, font and colour are all set
    // again here.
    auto cell = tableView.dequeueOrMakeCell<UITableViewCell>(kOptionCell);
    cell->setBackgroundColor(UIColor::clearColor());
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto label = cell->textLabel();
    label->setText(row < options_.size() ? options_[row] : std::string());
    // The chosen option in bold (a tick beside it would push its title off the middle).
    label->font = indexPath.row == chosen_ ? UIFont::boldSystemFontOfSize(20) : UIFont::systemFontOfSize(20);
    label->textColor = optionDisabled(row) ? UIColor::colorWithWhite(kDisabledWhite, 1) : tint(*this);
    label->textAlignment = NSTextAlignmentCenter;
    return cell;
}

void SelectSheet::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // Tested before the cast, which would turn a negative row into a huge index.
    if (indexPath.row >= 0) pressButton(static_cast<std::size_t>(indexPath.row));
}

}  // namespace nw
