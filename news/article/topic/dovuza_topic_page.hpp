#pragma once
// The special topic page ("专题"). Reached from news rows of link type 8, the article page's related
// rows and other topics' rows through the screen registry: "DOVuzaSpecialTopicViewController" with
// "connectId" (the topic id).
//
// It asks `DOVuzaData::topicWithCollectId` ("get.project.detial"; offline the feed cache's copy half
// a second later) and shows, in one table, the header (the topic's picture, name and one tag per
// column) and one section per column with the column's news rows. A tag scrolls to its column's
// first row (a column without news does nothing); a row goes to the jump manager first, then opens
// a topic (8), an album (6, its connect id as news and album id) or the article; the header picture
// opens the article it names (an id of 1 or more). Pull to refresh asks again.
//
// Failure: a failed or empty reply keeps the topic already shown, no message; with nothing shown
// yet (offline with nothing cached, a failed or an empty first reply) the kit's reload view covers
// the page below the bar, and its "重新加载" asks again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/news/dovuza_data.hpp"
#include "foundation/screens/qj_view_controller_plus.hpp"
#include "news/article/article_records.hpp"
#include "news/article/topic/qj_topic_header.hpp"
#include "news/home/news_records.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class DOVuzaSpecialTopicViewController : public QJBackViewController,
                                         public UITableViewDataSource,
                                         public UITableViewDelegate,
                                         public QJTopicHeaderDelegate {
public:
    void initWithConnectId(std::int64_t connectId);

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- QJTopicHeaderDelegate
    void topicImageDidClickedNewsId(std::int64_t newsId, const std::string& newsTitle, std::int64_t newsType) override;
    void topicTagItemDidClicked(long index) override;

    // ---- the page's own
    void initData();
    // The news of the column at `section` (none for a missing one).
    std::vector<std::shared_ptr<QJTopicNewsItem>> columnNews(long section) const;

    std::int64_t connectId = 0;
    std::shared_ptr<QJTopic> topic;
    std::vector<std::string> colArray;
    bool firstLoad = false;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<QJTopicHeader> header;
    // Shown while there is no topic to show after a load.
    std::shared_ptr<XTNetReloader> reloader;

private:
    void initDataCallBack(const std::optional<DOVuzaData::Records>& records);
    void showReloader();
    void hideReloader();
    void openRow(const std::shared_ptr<QJTopicNewsItem>& item);
    void open(const std::shared_ptr<UIViewController>& screen);
};

namespace nw::news {
void registerTopicScreen();
}  // namespace nw::news
