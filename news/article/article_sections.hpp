#pragma once
// The lists under an article's share row and their paging, without views: section 0 the one ad
// row, 1 the related news, 2 the hot comments (two until expanded, then all; an expand row after
// them), 3 the latest comments ten a page (an end row after them). The latest page index moves on
// only after a page that brought comments: a failed page can be asked again, and only an empty
// page marks the list complete ("已经是最后一条").
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app-kit/ads/list_ads.hpp"
#include "comments/screens/comment_lists.hpp"
#include "news/home/news_records.hpp"

namespace nw::news {

enum ArticleSection : long {
    kArticleAdSection = 0,
    kArticleRelatedSection = 1,
    kArticleHotSection = 2,
    kArticleLatestSection = 3,
    kArticleSectionCount = 4,
};

struct ArticleSections {
    static constexpr std::int64_t kPageSize = 10;
    static constexpr long kCollapsedHotComments = 2;

    std::vector<std::shared_ptr<DOVuzaAdv>> advNewsArray;
    std::vector<std::shared_ptr<DOVuza>> linkNewsArray;
    comments::CommentList commentHotNewsArray;
    comments::CommentList commentNewsArray;
    bool isLoadFullHotCommentNews = false;
    bool isLoadFullCommentNews = false;
    // The last latest page that brought comments (1 before any came).
    std::int64_t commentNewsPageIndex = 1;
    // A latest page is on its way; another is not asked for meanwhile.
    bool latestLoading = false;

    long numberOfHotCommentNews() const;
    long rowsInSection(long section) const;
    // The expand row of the hot comments or the end row of the latest ones.
    bool isClosingRow(long section, long row) const;
    // More hot comments than the collapsed list shows.
    bool hasMoreHotComments() const;

    enum class PageResult { Brought, Empty, Failed };
    // The page after the last one that brought comments.
    std::int64_t nextLatestPage() const { return commentNewsPageIndex + 1; }
    // Page `pageIndex` of the latest comments came back (none: the call failed).
    PageResult latestPageArrived(std::int64_t pageIndex,
                                 const std::optional<std::vector<std::shared_ptr<QJModel>>>& records);
};

}  // namespace nw::news
