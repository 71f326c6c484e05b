/*
 * Draws one topic as a table row and holds the page-joining step that topic lists share. rowOf
 * takes a cell from the table and passes the topic to setModel, which fills the views and forces a
 * layout at once, because layoutSubviews derives the text frames from the texts. appendTopicPage
 * is separate from the cell and works on the caller's list and page index.
 */
#include "community/posts/topics/qj_shm_hottopic_list_cell.hpp"

#include <algorithm>

#include "community/posts/cells/show_look.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "platform/ui/refresh_control.hpp"
#include "ui-kit/lists/image_views.hpp"

std::shared_ptr<QJShmHottopicListCell> QJShmHottopicListCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<QJShmHottopicListCell>(kIdentifier, UITableViewCellStyleSubtitle);
}

std::shared_ptr<QJShmHottopicListCell> QJShmHottopicListCell::rowOf(
    UITableView& tableView, const std::vector<std::shared_ptr<QJShmHottopic>>& topics, const NSIndexPath& indexPath)
{
    auto cell = cellWithTableView(tableView);
    // Zero inset and zero margins together let the separator run the full width of the row.
    cell->separatorInset = UIEdgeInsetsZero;
    cell->layoutMargins = UIEdgeInsetsZero;
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end is returned without a new topic, so a reused cell may still hold its
    // former one.
    if (row < topics.size()) cell->setModel(topics[row]);
    return cell;
}

// At scale 1 this is the 80-point picture plus the 10-point margins above and below it in
// layoutSubviews.
CGFloat QJShmHottopicListCell::rowHeight() { return nw::posts::scaledH(100); }

void QJShmHottopicListCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    imgViewBreviary = UIView::make<UIImageView>();
    imgViewBreviary->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill lets a picture reach beyond its frame; clipping cuts it off there.
    imgViewBreviary->setClipsToBounds(true);
    contentView()->addSubview(imgViewBreviary);
    lblTitle = UIView::make<UILabel>();
    lblTitle->textColor = UIColor::colorWithHexString("#333333");
    lblTitle->font = nw::posts::showFont(19, 17);
    contentView()->addSubview(lblTitle);
    lblContent = UIView::make<UILabel>();
    lblContent->textColor = UIColor::grayColor();
    lblContent->numberOfLines = 2;
    lblContent->font = nw::posts::showFont(16, 14);
    contentView()->addSubview(lblContent);
    lineView = UIView::make<UIView>();
    lineView->setBackgroundColor(UIColor::colorWithHexString("#f4f4f4"));
    contentView()->addSubview(lineView);
}

void QJShmHottopicListCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat W = nw::posts::screenW(), h = bounds().size.height, m = nw::posts::scaledW(10);
    imgViewBreviary->setFrame(CGRectMake(m, m, nw::posts::scaledW(80), nw::posts::scaledH(80)));
    // At scale 1 with W 320 the picture ends at 90, so the texts start at 100 and are 320 - 100 -
    // 10 = 210 wide.
    const CGFloat x = CGRectGetMaxX(imgViewBreviary->frame()) + m, width = W - x - m;
    const CGFloat titleHeight = NSString_QJExt::sizeOfTextWithFont(lblTitle->text(), lblTitle->font).height;
    lblTitle->setFrame(CGRectMake(x, 1.5 * m, width, titleHeight));
    const CGFloat contentHeight = NSString_QJExt::sizeOfTextWithMaxSize(
                                      lblContent->text(), CGSizeMake(width, nw::posts::scaledH(35)), lblContent->font)
                                      .height;
    // The description hangs from the bottom while the title hangs from the top. In a row of 100
    // with a text height of 34 and m 10 it runs from 51 to 85.
    lblContent->setFrame(CGRectMake(x, h - contentHeight - 1.5 * m, width, contentHeight));
    lineView->setFrame(CGRectMake(0, h - 1, W, 1));
}

void QJShmHottopicListCell::setModel(const std::shared_ptr<QJShmHottopic>& record)
{
    model = record;
    // Without a topic the views keep what they showed before; just the model is cleared.
    if (!model) return;
    nw::showWebPicture(imgViewBreviary, model->images, "list_default");
    lblTitle->setText(model->title);
    lblContent->setText(model->details);
    // layoutIfNeeded acts only on a pending layout, so the layout is marked as needed first.
    setNeedsLayout();
    layoutIfNeeded();
}

namespace nw::posts {

void appendTopicPage(std::vector<std::shared_ptr<QJShmHottopic>>& list, std::int64_t& pageIndex,
                     const std::optional<std::vector<std::shared_ptr<QJShmHottopic>>>& page,
                     const std::shared_ptr<UITableView>& table)
{
    if (page && !page->empty()) {
        list.insert(list.end(), page->begin(), page->end());
        if (table) table->reloadData();
    } else {
        // Undoes the step the caller took before asking, for a failed page and an empty one alike:
        // 3 becomes 2, and 1 stays 1.
        pageIndex = std::max<std::int64_t>(pageIndex - 1, 1);
    }
    // Runs for both outcomes, since the footer would otherwise keep spinning after a page without
    // topics.
    if (table && table->refreshFooter()) table->refreshFooter()->endRefreshing();
}

}  // namespace nw::posts
