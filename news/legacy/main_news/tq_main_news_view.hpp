#pragma once
// A self-contained list of the older news (channel 2): one pull-to-refresh table of three sections,
// the headline carousel, a top list of at most three and the paged news (10 a page, no repeated
// "newsid"). Made with a frame, it loads at once; it opens nothing itself and hands each tap to its
// delegate as a kind (1 article, 2 live, 3 special topic, 4 gallery) with the record.
//
// Calls: "get.news.picture" (place 102, page 1 only, when the server's review switch is on),
// "get.news.list" top list (place 101, 3) on page 1, and the news page on every load. A failed
// news page shows "网络不给力呀" and keeps the rows; a further page moves the page number only when
// it brought rows. News rows carry their read mark ("isReaded_tq_tq_tq") from the read-mark store;
// a tap on a news row writes it.
#include <cstdint>
#include <memory>

#include "news/legacy/main_news/tq_show_news_image_view.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/pull_table_view.hpp"

class TQMainNewsDelegate {
public:
    virtual ~TQMainNewsDelegate() = default;
    // `TQNewsSelect:withDictionary:`.
    virtual void TQNewsSelect(long kind, const Json& record) = 0;
};

class TQMainNewsView : public UIView,
                       public UITableViewDataSource,
                       public UITableViewDelegate,
                       public PullTableViewDelegate,
                       public TQShowNewsImageViewDelegate {
public:
    static constexpr long kCarouselTag = 1213;
    void initWithFrame(CGRect frame) override;

    std::weak_ptr<TQMainNewsDelegate> delegate;

    void refreshTable();
    void loadMoreDataToTable();
    // The tap kind of an article type.
    static long tapKind(std::int64_t articleType);

    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView&) override;
    void pullTableViewDidTriggerLoadMore(PullTableView&) override;
    // ---- TQShowNewsImageViewDelegate
    void tapDictionary(UIView& imageView, const Json& item) override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 3; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 0; }
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long) override { return 0; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    std::int64_t pageSize = 10;
    std::int64_t pageIndex = 1;
    Json focusPictures = Json::array();
    Json topList = Json::array();
    Json newsList = Json::array();
    std::shared_ptr<PullTableView> tableView;

private:
    void requestPage(std::int64_t page);
    static CGFloat carouselHeight();
};

namespace nw::news::legacy {
// Registers "TQMainNewsView" as a screen by class name: the list under a bar, its taps opening the
// article, live, special-topic and gallery pages.
void registerMainNewsScreen();
}  // namespace nw::news::legacy
