/*
 * Works out how many rows each section under an article has and takes in the pages of latest
 * comments. The row counts are derived from the arrays on each call, so changing an array or the
 * expand flag needs a table reload but no other bookkeeping.
 */
#include "news/article/article_sections.hpp"

#include <algorithm>

namespace nw::news {

long ArticleSections::numberOfHotCommentNews() const
{
    const auto all = static_cast<long>(commentHotNewsArray.size());
    return isLoadFullHotCommentNews ? all : std::min(all, kCollapsedHotComments);
}

bool ArticleSections::hasMoreHotComments() const
{
    return static_cast<long>(commentHotNewsArray.size()) > kCollapsedHotComments;
}

long ArticleSections::rowsInSection(long section) const
{
    switch (section) {
    case kArticleAdSection: return advNewsArray.empty() ? 0 : 1;
    case kArticleRelatedSection: return static_cast<long>(linkNewsArray.size());
    // Three hot comments give 2 + 1 rows collapsed and 3 + 1 expanded; an empty list drops its
    // closing row too.
    case kArticleHotSection: return commentHotNewsArray.empty() ? 0 : numberOfHotCommentNews() + 1;
    case kArticleLatestSection: return commentNewsArray.empty() ? 0 : static_cast<long>(commentNewsArray.size()) + 1;
    default: return 0;
    }
}

bool ArticleSections::isClosingRow(long section, long row) const
{
    if (section != kArticleHotSection && section != kArticleLatestSection) return false;
    const long rows = rowsInSection(section);
    return rows > 0 && row == rows - 1;
}

ArticleSections::PageResult ArticleSections::latestPageArrived(
    std::int64_t pageIndex, const std::optional<std::vector<std::shared_ptr<QJModel>>>& records)
{
    latestLoading = false;
    if (!records) return PageResult::Failed;
    auto comments = comments::commentsOf(*records);
    if (comments.empty()) {
        isLoadFullCommentNews = true;
        return PageResult::Empty;
    }
    // Page 1 replaces the list, so a refresh does not duplicate comments; later pages are
    // appended.
    if (pageIndex < 2) commentNewsArray = std::move(comments);
    else commentNewsArray.insert(commentNewsArray.end(), comments.begin(), comments.end());
    commentNewsPageIndex = pageIndex;
    return PageResult::Brought;
}

}  // namespace nw::news
