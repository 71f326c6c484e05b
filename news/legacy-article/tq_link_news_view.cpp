/*
 * Puts a share strip on top of a two-section table and answers the table's data source and
 * delegate calls from two JSON lists. Section 0 reads linkeNewsArray and section 1 reads
 * commentArray, and row counts, cells, heights and headers have to keep to that same split. Both
 * lists are read afresh on each call, so after changing either one the table must be reloaded
 * before it asks for rows again.
 */
#include "news/legacy-article/tq_link_news_view.hpp"

#include "news/legacy-article/cells/link_news_cell.hpp"
#include "news/legacy-article/link_and_comment_rows.hpp"
#include "news/legacy-article/nvr_news_detail_support.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/screen.hpp"

using namespace nw::news::legacyarticle::page;

namespace {

constexpr const char* kLinkViewStripText = "呜呜呜呜呜呜";

// Up to two comments give one row each; from three on the result stays 3. Seven comments thus make
// rows 0 and 1 comments and row 2 the "more" row.
long linkViewCommentRows(std::size_t count) { return count <= 2 ? static_cast<long>(count) : 3; }

}  // namespace

void TQLinkNewsView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    headShareView = TQHeadShareView::make(CGRectMake(0, 0, W, TQHeadShareView::kHeight), kLinkViewStripText);
    headShareView->delegate = sharedAs<TQHeadShareDelegate>();
    linkTable = UITableView::withStyle<UITableView>(CGRectMake(0, 0, W, 0), UITableViewStylePlain);
    linkTable->tag = kTableTag;
    linkTable->separatorInset = UIEdgeInsetsZero;
    linkTable->setDataSource(sharedAs<UITableViewDataSource>());
    linkTable->setDelegate(sharedAs<UITableViewDelegate>());
    linkTable->setTableHeaderView(headShareView);
    addSubview(linkTable);
}

long TQLinkNewsView::numberOfRowsInSection(UITableView&, long section)
{
    return section == 0 ? static_cast<long>(linkeNewsArray.size()) : linkViewCommentRows(commentArray.size());
}

std::shared_ptr<UITableViewCell> TQLinkNewsView::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == 0) return relatedNewsRow(tableView, linkeNewsArray.at(row));
    // Row 2 exists only from three comments on and must be caught before the list is indexed, or
    // the third comment would appear instead.
    if (row == 2) return moreCommentsRow();
    return commentRow(tableView, commentArray.at(row));
}

std::optional<CGFloat> TQLinkNewsView::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) return LinkNewsCell::kHeight;
    return commentSectionRowHeight(commentArray, indexPath.row);
}

std::optional<CGFloat> TQLinkNewsView::heightForHeaderInSection(UITableView&, long section)
{
    const Json& list = section == 0 ? linkeNewsArray : commentArray;
    return list.empty() ? 0 : kLegacyPageSectionHeader;
}

std::shared_ptr<UIView> TQLinkNewsView::viewForHeaderInSection(UITableView&, long section)
{
    const Json& list = section == 0 ? linkeNewsArray : commentArray;
    // Matches the zero height given above for an empty list, so an empty section shows no heading.
    if (list.empty()) return nullptr;
    return legacyPageSectionHeader(section == 0 ? "xiangguanxinwen" : "hot-comment");
}

void TQLinkNewsView::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (block) block(indexPath);
}
