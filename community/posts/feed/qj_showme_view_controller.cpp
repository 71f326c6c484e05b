/*
 * Fills a table of two sections, the topic strip and the posts, under a search bar that scrolls
 * with the list. A refresh runs initData, which asks for the topics and, once they have answered,
 * for the first page of posts; the search words load independently. loadData adds further pages.
 * Each refresh takes a number from refreshes_, by which late answers to an earlier one are
 * recognised and dropped. The posts sit in owner, which also builds, measures and opens their
 * rows, while this class keeps the topics, the page number and the search word.
 */
#include "community/posts/feed/qj_showme_view_controller.hpp"

#include "community/posts/cells/show_look.hpp"
#include "community/posts/data/qj_shm_data.hpp"
#include "community/posts/detail/qj_showme_detail_view_controller.hpp"
#include "community/posts/detail/qj_showme_support_list_view_controller.hpp"
#include "community/posts/models/person_records.hpp"
#include "community/posts/person/rq_per_de_show_vc.hpp"
#include "community/posts/person/rq_person_details_vc.hpp"
#include "community/posts/person/rq_person_dynamic_vc.hpp"
#include "community/posts/person/rq_zan_member_vc.hpp"
#include "community/posts/publish/qj_showme_publish_view_controller.hpp"
#include "community/posts/report/qj_report_user_view_controller.hpp"
#include "community/posts/search/qj_shm_search_topic_view_controller.hpp"
#include "community/posts/search/qj_shm_search_view_controller.hpp"
#include "community/posts/topics/qj_showme_topic_detail_view_controller.hpp"
#include "community/posts/topics/qj_showme_topic_view_controller.hpp"
#include "community/posts/feed/qj_shm_jump_manager.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr const char* kFeedSearchIcon = "sousuo_new";
constexpr const char* kFeedSearchPlaceholder = "请输入您要搜索的内容";
constexpr CGFloat kFeedBarHeight = 64, kFeedSearchHeight = 40, kFeedSeparator = 10;
constexpr double kFeedSlideDuration = 0.2999;
constexpr long kFeedTopicSection = 0, kFeedPostSection = 1;
constexpr double kFeedTextLines = 6;

}  // namespace

// Removes what was registered for this object, so that no notification reaches a destroyed screen.
QJShowmeViewController::~QJShowmeViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// ---- UIViewController

void QJShowmeViewController::viewDidLoad()
{
    QJShowmeBaseViewController::viewDidLoad();
    // initVar
    hotTopic.clear();
    owner->rows.clear();
    pageIndex = 0;

    // initConfig
    const CGFloat W = nw::posts::screenW(), H = nw::posts::screenH();
    auto table = nw::posts::addShowTable(sharedAs<QJShowmeViewController>(),
                                         CGRectMake(0, kFeedBarHeight, W, H - kFeedBarHeight));
    auto bar = QJSearchBar::make(CGRectMake(10, 5, W - 20, kFeedSearchHeight - 10));
    bar->setFrame(CGRectMake(0, 0, W, kFeedSearchHeight));
    bar->setDelegate(sharedAs<QJSearchBarDelegate>());
    bar->setIcon(kFeedSearchIcon);
    bar->setPlaceholder(kFeedSearchPlaceholder);
    bar->setHidden(true);
    table->setTableHeaderView(bar);
    // The table owns the bar as its header and this pointer is weak, so users of searchBar() test
    // it for null.
    searchBar_ = bar;
    listPostsIn(table, kFeedPostSection);
    owner->refreshOnAdd();

    // The first load is started through the refresh header, not by calling initData here. It comes
    // last because the table, search bar and post section must be in place by then.
    if (auto header = table->refreshHeader()) header->beginRefreshing();
}

// ---- QJViewControllerPlus

bool QJShowmeViewController::navgationBarPlusDidClicked(long side, long index)
{
    // The base class takes the back arrow. Side 2 opens the publish screen with an empty object,
    // meaning no topic is preselected; other sides count as handled without doing anything.
    if (QJShowmeBaseViewController::navgationBarPlusDidClicked(side, index)) return true;
    if (side == 2) QJShmJumpManager::jumpWithVc(navigationController(), std::any(), 5);
    return true;
}

bool QJShowmeViewController::navgationBarPlusStatusBarDidClick()
{
    // The offset is the search bar's height, so the list returns to its first section with the bar
    // just above the visible area.
    if (auto table = tableView()) table->setContentOffset(CGPointMake(0, kFeedSearchHeight), true);
    return true;
}

// ---- loading

void QJShowmeViewController::initData()
{
    pageIndex = 1;
    // If a second refresh starts while the first is waiting, refreshes_ goes from 1 to 2. The
    // first answer still carries 1 and returns early, so it neither replaces the topics nor starts
    // a request for posts.
    const std::uint64_t refresh = ++refreshes_;
    std::weak_ptr<QJShowmeViewController> weak = sharedAs<QJShowmeViewController>();
    QJShmData::shmHottopic([weak, refresh](auto topics) {
        auto self = weak.lock();
        if (!self || refresh != self->refreshes_) return;
        // An empty answer is treated like a failed one: the topics already shown stay.
        if (topics && !topics->empty()) {
            if (auto bar = self->searchBar()) bar->setHidden(false);
            self->hotTopic = *topics;
            if (auto table = self->tableView()) table->reloadData();
        }
        // Called whatever the topics brought, because only the posts' answer ends the refresh
        // header's animation.
        self->loadPosts();
    });
    loadKeywords();
}

void QJShowmeViewController::loadPosts()
{
    // Reads the number without raising it, so this request belongs to the refresh that initData
    // began.
    const std::uint64_t refresh = refreshes_;
    std::weak_ptr<QJShowmeViewController> weak = sharedAs<QJShowmeViewController>();
    QJShmData::shmShowmeWithPageIndex(pageIndex, kPageSize, [weak, refresh](auto posts) {
        auto self = weak.lock();
        if (!self || refresh != self->refreshes_) return;
        self->endRefresh();
        // Cleared when the answer arrives rather than when the request starts, so the old posts
        // stay visible meanwhile. The reload below runs even without new posts, since the table's
        // row count has to follow the emptied rows.
        self->owner->rows.clear();
        if (posts && !posts->empty()) {
            if (auto bar = self->searchBar()) bar->setHidden(false);
            self->owner->appendPosts(*posts, kFeedTextLines);
        }
        if (auto table = self->tableView()) table->reloadData();
    });
}

void QJShowmeViewController::loadKeywords()
{
    std::weak_ptr<QJShowmeViewController> weak = sharedAs<QJShowmeViewController>();
    QJShmData::searchKey([weak](auto keys) {
        auto self = weak.lock();
        if (!self) return;
        auto& defaults = NSUserDefaults::standardUserDefaults();
        // Null means the request failed and the stored words are used. An empty list is a valid
        // answer: it overwrites the stored words and leaves searchKey as it was.
        if (keys) {
            if (!keys->empty()) self->searchKey = keys->front()->curxWord;
            Json stored = Json::array();
            // The whole list is stored, though only its first word is read back.
            for (const auto& key : *keys) stored.push_back(key->dictionary());
            defaults.setObject(stored, kSearchKeyDefaults);
            defaults.synchronize();
        } else {
            const Json stored = defaults.objectForKey(kSearchKeyDefaults);
            // The stored value is checked for shape before front() is used, which needs a
            // non-empty array; anything else leaves searchKey alone.
            if (stored.is_array() && !stored.empty() && stored.front().is_object())
                self->searchKey = QJModel::modelOfDictionary<QJSearchKey>(stored.front())->curxWord;
        }
        if (!self->searchKey.empty())
            if (auto bar = self->searchBar()) bar->setText(self->searchKey);
    });
}

void QJShowmeViewController::loadData()
{
    // initData leaves pageIndex at 1, so the first call here asks for page 2, which at ten a page
    // means posts 11 to 20. The answer goes to takeNextPage even when it is null.
    pageIndex += 1;
    std::weak_ptr<QJShowmeViewController> weak = sharedAs<QJShowmeViewController>();
    QJShmData::shmShowmeWithPageIndex(pageIndex, kPageSize, [weak](auto posts) {
        auto self = weak.lock();
        if (!self) return;
        self->owner->takeNextPage(self->pageIndex, posts, kFeedTextLines);
    });
}

void QJShowmeViewController::endRefresh()
{
    auto table = tableView();
    if (!table) return;
    if (auto header = table->refreshHeader()) header->endRefreshing();
    // The animation blocks hold the table weakly, so closing the screen during the slide doesn't
    // prolong its life.
    std::weak_ptr<UITableView> weakTable = table;
    UIView::animateWithDuration(
        kFeedSlideDuration,
        [weakTable] {
            if (auto list = weakTable.lock()) list->setContentOffset(CGPointMake(0, kFeedSearchHeight));
        },
        [weakTable](bool) {
            // Sets the same offset again when the slide ends, so the list settles at 40, with the
            // search bar out of sight, even if it was moved in between.
            if (auto list = weakTable.lock()) list->setContentOffset(CGPointMake(0, kFeedSearchHeight), true);
        });
}

// ---- UITableViewDataSource

long QJShowmeViewController::numberOfSectionsInTableView(UITableView&) { return 2; }

long QJShowmeViewController::numberOfRowsInSection(UITableView&, long section)
{
    // The strip's section stays but has no row until topics exist. The posts thereby keep section
    // number 1, the one given to listPostsIn.
    if (section == kFeedTopicSection) return hotTopic.empty() ? 0 : 1;
    return static_cast<long>(owner->rows.size());
}

std::shared_ptr<UITableViewCell> QJShowmeViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                               const NSIndexPath& indexPath)
{
    if (indexPath.section == kFeedTopicSection) {
        auto cell = QJShmHottopicCell::cellWithTableView(tableView);
        // Set on each fill, because a reused or new cell must report its taps to this screen; the
        // cell holds it weakly.
        cell->delegate = sharedAs<QJShmHottopicCellDelegate>();
        cell->setDatas(hotTopic);
        return cell;
    }
    return owner->postCell(tableView, static_cast<std::size_t>(indexPath.row), kFeedSeparator);
}

// ---- UITableViewDelegate

std::optional<CGFloat> QJShowmeViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.section == kFeedTopicSection) return QJShmHottopicCell::rowHeight();
    return owner->rowHeight(static_cast<std::size_t>(indexPath.row));
}

void QJShowmeViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // A tap on the strip's row is ignored here, since its tiles report taps through their own
    // recognizers.
    if (indexPath.section == kFeedPostSection) owner->openRow(static_cast<std::size_t>(indexPath.row));
}

// ---- QJShmHottopicCellDelegate

void QJShowmeViewController::shmHottopicCellItemDidClick(const std::shared_ptr<QJShmHottopic>& topic)
{
    // The topic is wrapped as a shared_ptr of QJShmHottopic, the exact type the jump manager looks
    // for. The fixed tile's id 0 leads to the topic list, an id of 1 or more to that topic's
    // detail.
    QJShmJumpManager::jumpWithVc(navigationController(), topic, 0);
}

// ---- QJSearchBarDelegate

void QJShowmeViewController::didClicked(QJSearchBar&, const std::string& text)
{
    auto search = nw::ScreenRegistry::make("QJShmSearchViewController", {{"value", text}});
    auto nav = navigationController();
    if (!search || !nav) return;
    // Search is presented inside a navigation controller of its own, so what it pushes stays off
    // this screen's stack.
    nav->presentViewController(UINavigationController::withRootViewController(search), true);
}

namespace nw::posts {

// Must run before the first jump: the jump manager makes screens by name and pushes nothing for a
// name that isn't registered.
void registerPostScreens()
{
    registerShowRecords();
    registerPushedScreen<QJShowmeViewController>(QJShowmeViewController::kClassName);
    registerDetailScreens();
    registerSupportListScreen();
    registerPublishScreen();
    registerTopicScreens();
    registerTopicDetailScreen();
    registerSearchScreens();
    registerSearchTopicScreen();
    registerReportScreens();
    registerPersonRecords();
    registerPersonScreens();
    registerPersonDetailScreens();
    registerPersonShowDetailScreen();
    registerZanMemberScreen();
}

}  // namespace nw::posts
