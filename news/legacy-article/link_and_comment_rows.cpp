/*
 * Builds the rows under the article body and works out the heights of the comment section. News
 * and comment cells are asked of the table by reuse identifier and refilled from the given record,
 * while the "more" row is made anew on each call. The height function and the caller that picks
 * the cells must agree that row 2 of the comments is the "more" row.
 */
#include "news/legacy-article/link_and_comment_rows.hpp"

#include "comments/views/tq_comment_cell.hpp"
#include "news/legacy-article/cells/link_news_cell.hpp"
#include "news/legacy-article/nvr_news_detail_support.hpp"
#include "platform/graphics/color.hpp"

namespace nw::news::legacyarticle::page {

std::shared_ptr<UITableViewCell> relatedNewsRow(UITableView& table, const Json& record)
{
    auto cell = table.dequeueOrMakeCell<LinkNewsCell>("news");
    cell->refershCell(record);
    return cell;
}

std::shared_ptr<UITableViewCell> moreCommentsRow()
{
    auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "more");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->textLabel()->setText(kLegacyPageMore);
    cell->textLabel()->textAlignment = NSTextAlignmentCenter;
    cell->textLabel()->textColor = UIColor::colorWithHexString(kLegacyPageRed);
    return cell;
}

std::shared_ptr<UITableViewCell> commentRow(UITableView& table, const Json& record)
{
    auto cell = table.dequeueOrMakeCell<TQCommentCell>("comment");
    cell->hideSeparator();
    cell->cellFrame(record);
    return cell;
}

CGFloat commentSectionRowHeight(const Json& comments, long row)
{
    // Row 2 is answered before comments.at() is reached, so a list of two comments is not read
    // past its end.
    if (row == 2) return kLegacyPageLinkRowHeight;
    return TQCommentCell::commentCellHeightAtIndexPath(comments.at(static_cast<std::size_t>(row))) +
           TQCommentCell::kRowExtra;
}

}  // namespace nw::news::legacyarticle::page
