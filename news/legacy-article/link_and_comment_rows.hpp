#pragma once
// The rows the older article page and its link view share under the body: a related news row,
// the centred red "查看更多" row after two comments, and a comment row without its separator.
#include <memory>

#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"

namespace nw::news::legacyarticle::page {

std::shared_ptr<UITableViewCell> relatedNewsRow(UITableView& table, const Json& record);
std::shared_ptr<UITableViewCell> moreCommentsRow();
std::shared_ptr<UITableViewCell> commentRow(UITableView& table, const Json& record);
// The height of row `row` of the comment section: the "查看更多" row's at 2, else the comment's.
CGFloat commentSectionRowHeight(const Json& comments, long row);

}  // namespace nw::news::legacyarticle::page
