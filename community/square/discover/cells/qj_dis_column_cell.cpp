/*
 * Shows up to four columns as pictures with names and reports the column that was tapped. setDatas
 * gives records to the items by position, and each item keeps its own record. A tap goes from the
 * item's recognizer to the cell, which drops it if the item has no record and otherwise passes it
 * to the listener. The items are made once and reused for later lists.
 */
#include "community/square/discover/cells/qj_dis_column_cell.hpp"

#include "community/posts/cells/show_look.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {
constexpr const char* kColumnTitleColor = "#333333";
constexpr const char* kColumnBand = "#F4F4F4";
constexpr const char* kColumnPlaceholder = "list_default";
}  // namespace

// ---- QJDisColumnCellItem

void QJDisColumnCellItem::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    imgView = UIView::make<UIImageView>();
    addSubview(imgView);
    lblTitle = UIView::make<UILabel>();
    lblTitle->textColor = UIColor::colorWithHexString(kColumnTitleColor);
    lblTitle->textAlignment = NSTextAlignmentCenter;
    lblTitle->font = nw::posts::showFont(16, 14);
    addSubview(lblTitle);
    std::weak_ptr<QJDisColumnCellItem> weak = sharedAs<QJDisColumnCellItem>();
    addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(shared_from_this(), "itemDidClick:", [weak](const auto&) {
            auto self = weak.lock();
            if (!self) return;
            // model_ is read when the tap happens, not when the handler is made, so an item that
            // was given another column reports the current one.
            if (auto listener = self->delegate.lock()) listener->disColumnCellItemDidClick(self->model_);
        }));
}

void QJDisColumnCellItem::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    const CGFloat W = bounds().size.width;
    imgView->setFrame(CGRectMake(0, 0, W, W));
    // In a 50 point wide item the name starts at 52 and is 50 / 2.5 = 20 high. It ends at 72,
    // within kItemHeight.
    lblTitle->setFrame(CGRectMake(0, CGRectGetMaxY(imgView->frame()) + 2, W, W / 2.5));
}

// A null model clears the record but leaves the picture and name in place. A tap on the item then
// reports null, which the cell filters out.
void QJDisColumnCellItem::setModel(const std::shared_ptr<DOVuzaCategory>& model)
{
    model_ = model;
    if (!model_) return;
    nw::showWebPicture(imgView, model_->mobilecolumnimage, kColumnPlaceholder);
    lblTitle->setText(model_->mobilecolumnname);
}

// ---- QJDisColumnCell

std::shared_ptr<QJDisColumnCell> QJDisColumnCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<QJDisColumnCell>(kIdentifier, UITableViewCellStyleSubtitle);
}

void QJDisColumnCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::clearColor());
    for (std::size_t index = 0; index < kItemCount; ++index) {
        auto item = UIView::make<QJDisColumnCellItem>();
        item->delegate = sharedAs<QJDisColumnCellItemDelegate>();
        contentView()->addSubview(item);
        // The position in items decides both the place in the row and which record setDatas
        // assigns, so this order must be kept.
        items.push_back(item);
    }
    sepView = UIView::make<UIView>();
    sepView->setBackgroundColor(UIColor::colorWithHexString(kColumnBand));
    addSubview(sepView);
}

void QJDisColumnCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    const CGFloat gap = gapFor(W);
    // At 320 wide the gap is 24, so the items start at 24, 98, 172 and 246, and the last one ends
    // 24 points before the edge.
    for (std::size_t index = 0; index < items.size(); ++index)
        items[index]->setFrame(CGRectMake(gap + index * (kItemWidth + gap), 10, kItemWidth, kItemHeight));
    sepView->setFrame(CGRectMake(0, H - 10, W, 10));
}

void QJDisColumnCell::setDatas(const std::vector<std::shared_ptr<DOVuzaCategory>>& datas)
{
    datas_ = datas;
    // The row is clear until it is first given data, then stays white.
    setBackgroundColor(UIColor::whiteColor());
    // The shorter of the two lists sets the end, so extra columns stay in datas_ without being
    // shown.
    for (std::size_t index = 0; index < items.size() && index < datas_.size(); ++index)
        items[index]->setModel(datas_[index]);
}

void QJDisColumnCell::disColumnCellItemDidClick(const std::shared_ptr<DOVuzaCategory>& column)
{
    if (!column) return;
    if (auto listener = delegate.lock()) listener->disColumnCellItemDidClick(column);
}
